// The registry of systems other than Windows: nothing is registered in it, so
// the system-information tool is never found there. It answers as a registry
// with no keys below its roots answers a standard user.
#include <map>
#include <optional>
#include <string>

#include "about/sysinfo.h"

namespace velistra {

namespace {

class EmptyRegistry final : public Registry {
public:
    RegistryResult OpenKey(RegistryKey root, const std::string &name, std::uint32_t /*options*/,
                           std::uint32_t access, RegistryKey &key) override {
        const auto opened = RootOf(root);
        if (!opened) {
            return kErrorInvalidHandle;
        }
        // Only a root itself is there to open again.
        if (!name.empty()) {
            return kErrorFileNotFound;
        }
        if (!GrantedToStandardUser(*opened, access)) {
            return kErrorAccessDenied;
        }
        key = m_nextHandle;
        m_nextHandle += 4;
        m_open.emplace(key, *opened);
        return kErrorSuccess;
    }

    RegistryResult QueryValue(RegistryKey key, const std::string & /*valueName*/,
                              std::uint32_t & /*type*/, ValueBuffer /*data*/,
                              std::uint32_t & /*size*/) override {
        return RootOf(key) ? kErrorFileNotFound : kErrorInvalidHandle;
    }

    void CloseKey(RegistryKey key) override { m_open.erase(key); }

private:
    // The root a predefined key or an open handle stands for; none for a
    // handle that is not open.
    std::optional<RegistryKey> RootOf(RegistryKey key) const {
        if (IsPredefinedKey(key)) {
            return key;
        }
        if (const auto open = m_open.find(key); open != m_open.end()) {
            return open->second;
        }
        return std::nullopt;
    }

    std::map<RegistryKey, RegistryKey> m_open;  // handle -> root it was opened on
    RegistryKey m_nextHandle = 0x1000;
};

}  // namespace

Registry &PlatformRegistry() {
    static EmptyRegistry registry;
    return registry;
}

}  // namespace velistra
