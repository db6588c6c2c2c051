#include "start/command_line_output.h"

#include <windows.h>
#include <QString>

#include "toolkit/toolkit.h"

namespace velistra {

namespace {

// A GUI program has a standard handle only when its starter gave it one, as a
// redirection in a console or a pipe of the program that started it does.
HANDLE StandardHandle(bool is_error) {
    const HANDLE handle = GetStdHandle(is_error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
        GetFileType(handle) == FILE_TYPE_UNKNOWN) {
        return nullptr;
    }
    return handle;
}

// Qt's UTF-16, as Windows' wide calls take it.
LPCWSTR WideChars(const QString &text) {
    return reinterpret_cast<LPCWSTR>(text.utf16());
}

}  // namespace

void ShowCommandLineText(std::string_view text, bool is_error, std::string_view title) {
    if (const HANDLE handle = StandardHandle(is_error)) {
        DWORD written = 0;
        const QString wide = FromUtf8(text);
        // A console takes wide text whatever its code page; a file or a pipe the UTF-8.
        if (GetFileType(handle) == FILE_TYPE_CHAR &&
            WriteConsoleW(handle, WideChars(wide), static_cast<DWORD>(wide.size()), &written,
                          nullptr)) {
            return;
        }
        WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    // Started from Explorer or a shortcut, there is nowhere to write: as Qt's
    // own command line parser does, the text goes into a message box.
    const UINT icon = is_error ? MB_ICONERROR : MB_ICONINFORMATION;
    MessageBoxW(nullptr, WideChars(FromUtf8(text)), WideChars(FromUtf8(title)),
                MB_OK | MB_TOPMOST | MB_SETFOREGROUND | icon);
}

}  // namespace velistra
