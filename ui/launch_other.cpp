// Launching a program on systems other than Windows.
#include <QProcess>
#include <QString>

#include "ui/toolkit.h"

namespace velistra {

bool LaunchProgram(const QString &path) {
    // A NUL would end the path early for the system, at another file.
    if (path.contains(QChar(u'\0'))) {
        return false;
    }
    // The path is the program itself, with no arguments and no shell, so it
    // is never split at blanks.
    return QProcess::startDetached(path, {});
}

}  // namespace velistra
