// Windows' own registry, through the ANSI calls of advapi32.
#include <windows.h>

#include <string>
#include <vector>

#include "about/sysinfo.h"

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

std::wstring Wide(UINT codePage, const char *bytes, int length) {
    if (length <= 0) {
        return {};
    }
    const int count = MultiByteToWideChar(codePage, 0, bytes, length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    MultiByteToWideChar(codePage, 0, bytes, length, wide.data(), count);
    return wide;
}

std::string Narrow(UINT codePage, const std::wstring &wide) {
    if (wide.empty()) {
        return {};
    }
    const int length = static_cast<int>(wide.size());
    const int count =
        WideCharToMultiByte(codePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), length, narrow.data(), count, nullptr, nullptr);
    return narrow;
}

// The program's texts are UTF-8; the ANSI calls take the system's code page.
std::string AnsiFromUtf8(const std::string &text) {
    return Narrow(CP_ACP, Wide(CP_UTF8, text.data(), static_cast<int>(text.size())));
}

class Win32Registry final : public Registry {
public:
    RegistryResult OpenKey(RegistryKey root, const std::string &name, std::uint32_t options,
                           std::uint32_t access, RegistryKey &key) override {
        HKEY opened = nullptr;
        const LSTATUS result =
            RegOpenKeyExA(HandleOf(root), AnsiFromUtf8(name).c_str(), options, access, &opened);
        key = reinterpret_cast<RegistryKey>(opened);
        return result;
    }

    RegistryResult QueryValue(RegistryKey key, const std::string &valueName, std::uint32_t &type,
                              ValueBuffer data, std::uint32_t &size) override {
        DWORD valueType = 0;
        DWORD valueSize = size < data.size() ? size : static_cast<DWORD>(data.size());
        const LSTATUS result = RegQueryValueExA(HandleOf(key), AnsiFromUtf8(valueName).c_str(),
                                                nullptr, &valueType, data.data(), &valueSize);
        type = valueType;
        size = valueSize;
        return result;
    }

    void CloseKey(RegistryKey key) override { RegCloseKey(HandleOf(key)); }

    std::string TextFromAnsi(std::span<const std::uint8_t> bytes) const override {
        return Narrow(CP_UTF8, Wide(CP_ACP, reinterpret_cast<const char *>(bytes.data()),
                                    static_cast<int>(bytes.size())));
    }
};

}  // namespace

Registry &PlatformRegistry() {
    static Win32Registry registry;
    return registry;
}

}  // namespace velistra
