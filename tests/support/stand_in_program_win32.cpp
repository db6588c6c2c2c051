#include <QFile>
#include <QString>

#include "tests/support/stand_in_program.h"

namespace velistra::test {

// A copy of the stand-in program (stand_in_main_win32.cpp), with the path of
// its mark beside it in "<program>.marker".
QString PlantStandInProgram(const QString &path, const QString &marker) {
    const QString program = path + QStringLiteral(".exe");
    QFile::remove(program);
    if (!QFile::copy(QStringLiteral(VELISTRA_STAND_IN_PROGRAM), program)) {
        return {};
    }
    QFile markerPath(program + QStringLiteral(".marker"));
    if (!markerPath.open(QIODevice::WriteOnly)) {
        return {};
    }
    const QByteArray wide(reinterpret_cast<const char *>(marker.utf16()),
                          marker.size() * qsizetype(sizeof(char16_t)));
    return markerPath.write(wide) == wide.size() ? program : QString();
}

}  // namespace velistra::test
