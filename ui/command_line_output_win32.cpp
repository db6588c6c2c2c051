#include "ui/command_line_output.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace velistra {

namespace {

std::wstring Wide(std::string_view utf8) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

// A GUI program started from Explorer or a shortcut has nowhere to write: it
// speaks through a message box, unless it was given a console or handles.
bool HasStandardHandles() {
    if (GetConsoleWindow() != nullptr) {
        return true;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    return (startup.dwFlags & STARTF_USESTDHANDLES) != 0;
}

}  // namespace

void ShowCommandLineText(std::string_view text, bool is_error, std::string_view title) {
    if (HasStandardHandles()) {
        std::FILE *stream = is_error ? stderr : stdout;
        std::fwrite(text.data(), 1, text.size(), stream);
        std::fflush(stream);
        return;
    }
    const UINT icon = is_error ? MB_ICONERROR : MB_ICONINFORMATION;
    MessageBoxW(nullptr, Wide(text).c_str(), Wide(title).c_str(),
                MB_OK | MB_TOPMOST | MB_SETFOREGROUND | icon);
}

}  // namespace velistra
