// Launching a program on Windows.
#include <windows.h>

#include <QString>
#include <string>

#include "ui/toolkit.h"

namespace velistra {

bool LaunchProgram(const QString &path) {
    // A quote or a NUL cannot be part of a Windows file name: such a path
    // names no program, and passed on it would change what the new process
    // reads as its command line.
    if (path.isEmpty() || path.contains(QLatin1Char('"')) || path.contains(QChar(u'\0'))) {
        return false;
    }
    // The path is the application itself, never searched for or split at
    // blanks (QProcess would build and re-quote a command line). The command
    // line is the program's own, its path quoted as one argument.
    const std::wstring application = path.toStdWString();
    std::wstring commandLine = L"\"" + application + L"\"";

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;  // a normal window, activated
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &process)) {
        return false;
    }
    // The started program may take the foreground from this one.
    AllowSetForegroundWindow(process.dwProcessId);
    // Not watched: the handles go at once.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace velistra
