// Prints what a user reads in the visible top-level windows whose caption
// holds TEXT: the caption, then every control inside, one per line as
// "class|text|enabled|checked", in UTF-8 (texts cut at 300 characters).
//   window_texts TEXT
// The installer test reads the installer's pages with it.
#include <windows.h>

#include <cstdio>
#include <string>

#include "about/wide_text_win32.h"

namespace {

using velistra::Utf8;

// The text the system keeps for a window, read without a message to its
// program, which may be too busy to answer.
std::wstring Text(HWND window) {
    wchar_t text[301] = {};
    InternalGetWindowText(window, text, 301);
    return text;
}

std::wstring ClassName(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
    if (!IsWindowVisible(control)) {
        return TRUE;
    }
    std::wstring text = Text(control);
    for (wchar_t &c : text) {
        c = (c == L'\r' || c == L'\n' || c == L'|') ? L' ' : c;
    }
    // Asked with a time limit: the installer may be busy and not answer.
    DWORD_PTR checked = 0;
    if (ClassName(control) == L"Button") {
        SendMessageTimeoutW(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 1000, &checked);
    }
    std::printf("%s|%s|%d|%d\n", Utf8(ClassName(control)).c_str(), Utf8(text).c_str(),
                IsWindowEnabled(control) ? 1 : 0, checked == BST_CHECKED ? 1 : 0);
    return TRUE;
}

BOOL CALLBACK PrintWindow(HWND window, LPARAM wanted) {
    const std::wstring caption = Text(window);
    if (IsWindowVisible(window) &&
        caption.find(reinterpret_cast<const wchar_t *>(wanted)) != std::wstring::npos) {
        std::printf("window|%s|1|0\n", Utf8(caption).c_str());
        EnumChildWindows(window, PrintControl, 0);
    }
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t *argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_texts TEXT\n");
        return 2;
    }
    EnumWindows(PrintWindow, reinterpret_cast<LPARAM>(argv[1]));
    return 0;
}
