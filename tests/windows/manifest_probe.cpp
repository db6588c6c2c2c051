// Prints what Windows makes of a program's manifest (resource 24, number 1)
// when it starts the program: the DPI awareness it reads, and the version of
// the common controls library the manifest's activation context loads.
//   manifest_probe PROGRAM.exe  ->  "dpiAwareness X dpiAware Y comctl32 MAJOR.MINOR PATH"
//                                   or "error WHAT CODE"
#include <windows.h>

#include <shlwapi.h>

#include <cstdio>

namespace {

// One setting of the manifest's windowsSettings ("" when it has none).
void Setting(HANDLE context, const wchar_t *space, const wchar_t *name, wchar_t *out, SIZE_T size) {
    out[0] = L'\0';
    SIZE_T written = 0;
    if (!QueryActCtxSettingsW(0, context, space, name, out, size, &written)) {
        out[0] = L'\0';
    }
}

}  // namespace

int wmain(int argc, wchar_t *argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: manifest_probe PROGRAM.exe\n");
        return 2;
    }
    ACTCTXW description = {};
    description.cbSize = sizeof(description);
    description.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    description.lpSource = argv[1];
    description.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE context = CreateActCtxW(&description);
    if (context == INVALID_HANDLE_VALUE) {
        std::printf("error CreateActCtx %lu\n", GetLastError());
        return 0;
    }
    wchar_t awareness[64];
    wchar_t aware[64];
    Setting(context, L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness",
            awareness, 64);
    Setting(context, L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware", aware,
            64);

    ULONG_PTR cookie = 0;
    if (!ActivateActCtx(context, &cookie)) {
        std::printf("error ActivateActCtx %lu\n", GetLastError());
        return 0;
    }
    DWORD major = 0;
    DWORD minor = 0;
    wchar_t path[MAX_PATH] = L"-";
    if (HMODULE controls = LoadLibraryW(L"comctl32.dll")) {
        GetModuleFileNameW(controls, path, MAX_PATH);
        auto get_version =
            reinterpret_cast<DLLGETVERSIONPROC>(GetProcAddress(controls, "DllGetVersion"));
        DLLVERSIONINFO version = {};
        version.cbSize = sizeof(version);
        if (get_version && SUCCEEDED(get_version(&version))) {
            major = version.dwMajorVersion;
            minor = version.dwMinorVersion;
        }
    }
    DeactivateActCtx(0, cookie);
    ReleaseActCtx(context);
    std::printf("dpiAwareness %ls dpiAware %ls comctl32 %lu.%lu %ls\n",
                awareness[0] ? awareness : L"-", aware[0] ? aware : L"-", major, minor, path);
    return 0;
}
