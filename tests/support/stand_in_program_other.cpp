#include <QFile>
#include <QString>

#include "tests/support/stand_in_program.h"

namespace velistra::test {

QString PlantStandInProgram(const QString &path, const QString &marker) {
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly)) {
        return {};
    }
    script.write(QStringLiteral("#!/bin/sh\n: > '%1'\n").arg(marker).toUtf8());
    // Flushes the buffered text; Linux also refuses to execute a file still open for writing.
    script.close();
    if (!script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        return {};
    }
    return path;
}

}  // namespace velistra::test
