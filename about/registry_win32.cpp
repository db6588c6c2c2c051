// Windows' own registry, through the UTF-16 calls of advapi32: a text comes as
// stored, where the ANSI calls would hand out a best-fit look-alike ("x" for a
// fullwidth "ｘ", "\" for a fullwidth "＼") of every character outside the code
// page.
#include <windows.h>

#include <string>

#include "about/sysinfo.h"
#include "about/wide_text_win32.h"

namespace velistra {

namespace {

// The predefined roots are 32-bit values that Windows sign-extends into a
// handle; an opened key's handle is passed through as it is.
HKEY HandleOf(RegistryKey key) {
    if (key >= 0x80000000 && key <= 0x800000FF) {
        return reinterpret_cast<HKEY>(
            static_cast<ULONG_PTR>(static_cast<LONG>(static_cast<DWORD>(key))));
    }
    return reinterpret_cast<HKEY>(key);
}

class Win32Registry final : public Registry {
public:
    RegistryResult OpenKey(RegistryKey root, const std::string &name, std::uint32_t options,
                           std::uint32_t access, RegistryKey &key) override {
        HKEY opened = nullptr;
        const LSTATUS result =
            RegOpenKeyExW(HandleOf(root), Wide(name).c_str(), options, access, &opened);
        key = reinterpret_cast<RegistryKey>(opened);
        return result;
    }

    RegistryResult QueryValue(RegistryKey key, const std::string &valueName, std::uint32_t &type,
                              ValueBuffer data, std::uint32_t &size) override {
        DWORD valueType = 0;
        DWORD valueSize = size < data.size() ? size : static_cast<DWORD>(data.size());
        const LSTATUS result = RegQueryValueExW(HandleOf(key), Wide(valueName).c_str(), nullptr,
                                                &valueType, data.data(), &valueSize);
        type = valueType;
        size = valueSize;
        return result;
    }

    void CloseKey(RegistryKey key) override { RegCloseKey(HandleOf(key)); }
};

}  // namespace

Registry &PlatformRegistry() {
    static Win32Registry registry;
    return registry;
}

}  // namespace velistra
