// Launching a program on Windows.
#include <windows.h>

#include <QString>
#include <string>

#include "toolkit/toolkit.h"

namespace velistra {

namespace {

bool IsSeparator(QChar c) {
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// A path from a drive's root ("X:\...") or from a network share
// ("\\server\..."). Windows looks any other path up from the current drive
// and folder, wherever those happen to be: "msinfo32.exe", "Tools\x.exe" or
// "\x.exe" would start whatever lies there.
bool IsFullPath(const QString &path) {
    if (path.size() < 3) {
        return false;
    }
    const bool drive = path[0].unicode() < 128 && path[0].isLetter() &&
                       path[1] == QLatin1Char(':') && IsSeparator(path[2]);
    const bool share = IsSeparator(path[0]) && IsSeparator(path[1]) && !IsSeparator(path[2]);
    return drive || share;
}

// CreateProcessW hands a ".bat" or ".cmd" file to the command shell, which
// expands %VAR% and reads &, ^ and more in the path: only a program file is
// started, so that no shell is ever involved. The System Info logic checks
// the same before it asks (tested on every platform); this stays as the last
// guard before CreateProcessW, for every caller.
bool IsProgramFile(const QString &path) {
    return path.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
}

}  // namespace

bool LaunchProgram(const QString &path) {
    // A quote or a NUL cannot be part of a Windows file name: such a path
    // names no program, and passed on it would change what the new process
    // reads as its command line.
    if (path.contains(QLatin1Char('"')) || path.contains(QChar(u'\0')) || !IsFullPath(path) ||
        !IsProgramFile(path)) {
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
