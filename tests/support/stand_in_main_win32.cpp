// The stand-in program of the window tests on Windows: creates the file whose
// path (UTF-16) it finds in "<its own path>.marker", and ends.
#include <windows.h>

#include <string>

int main() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring sidecar = std::wstring(self) + L".marker";
    const HANDLE in = CreateFileW(sidecar.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE) {
        return 1;
    }
    wchar_t marker[MAX_PATH + 1] = {};
    DWORD read = 0;
    ReadFile(in, marker, MAX_PATH * sizeof(wchar_t), &read, nullptr);
    CloseHandle(in);
    const HANDLE out = CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        return 1;
    }
    CloseHandle(out);
    return 0;
}
