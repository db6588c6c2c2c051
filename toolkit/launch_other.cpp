// Launching a program on systems other than Windows.
#include <QDir>
#include <QProcess>
#include <QString>

#include "toolkit/toolkit.h"

namespace velistra {

bool LaunchProgram(const QString &path) {
    // A NUL would end the path early for the system, at another file. A
    // relative path would start whatever lies at it in the current folder.
    if (path.contains(QChar(u'\0')) || !QDir::isAbsolutePath(path)) {
        return false;
    }
    // The path is the program itself, with no arguments and no shell, so it
    // is never split at blanks.
    return QProcess::startDetached(path, {});
}

}  // namespace velistra
