// Prints a registry value below HKEY_LOCAL_MACHINE as the About window's
// registry reader receives it: RegQueryValueExW into a 2048-byte buffer, texts
// in UTF-16 as stored.
//   registry_probe KEY VALUE   ->   "type T size N data HEX" or "error E"
// The tests use it to prove that a value they wrote holds the bytes they meant.
#include <windows.h>

#include <cstdio>

int main() {
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc != 3) {
        std::fprintf(stderr, "usage: registry_probe KEY VALUE\n");
        return 2;
    }
    HKEY key = nullptr;
    LONG result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, argv[1], 0, KEY_READ, &key);
    if (result != ERROR_SUCCESS) {
        std::printf("error open %ld\n", result);
        return 0;
    }
    BYTE data[2048] = {};
    DWORD type = 0;
    DWORD size = sizeof data;
    result = RegQueryValueExW(key, argv[2], nullptr, &type, data, &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) {
        std::printf("error query %ld\n", result);
        return 0;
    }
    std::printf("type %lu size %lu data ", type, size);
    for (DWORD i = 0; i < size && i < sizeof data; ++i) {
        std::printf("%02x", data[i]);
    }
    std::printf("\n");
    return 0;
}
