#include "about/sysinfo.h"

#include <array>
#include <utility>

namespace velistra {

namespace {

constexpr const char *kLocation1Key = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr const char *kLocation1Value = "PATH";
constexpr const char *kLocation2Key = "SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr const char *kLocation2Value = "MSINFO";
constexpr const char *kToolFileName = "\\MSINFO32.EXE";

// Closes an opened key on every way out of GetKeyValue, the errors included.
class OpenedKey {
public:
    OpenedKey(Registry &registry, RegistryKey key) : m_registry(registry), m_key(key) {}
    OpenedKey(const OpenedKey &) = delete;
    OpenedKey &operator=(const OpenedKey &) = delete;
    ~OpenedKey() { m_registry.CloseKey(m_key); }

private:
    Registry &m_registry;
    RegistryKey m_key;
};

// The lookups and launches of StartSysInfo; false sends it to the message.
bool FindAndLaunchSysInfo(Registry &registry, const SysInfoServices &services) {
    std::string path;

    switch (GetKeyValue(registry, kHkeyLocalMachine, kLocation1Key, kLocation1Value, path)) {
        case KeyValueResult::kError:
            return false;
        case KeyValueResult::kRead:
            // Launched as it stands, with no existence test; a failed launch does
            // not fall back on the second location.
            return services.LaunchProgram(path);
        case KeyValueResult::kNotRead:
            break;
    }

    if (GetKeyValue(registry, kHkeyLocalMachine, kLocation2Key, kLocation2Value, path) !=
        KeyValueResult::kRead) {
        return false;
    }
    const std::optional<bool> exists = services.FileExists(path + kToolFileName);
    if (!exists || !*exists) {
        return false;
    }
    path += kToolFileName;
    return services.LaunchProgram(path);
}

}  // namespace

KeyValueResult GetKeyValue(Registry &registry, const RegistryKey &KeyRoot,
                           const std::string &KeyName, const std::string &SubKeyRef,
                           std::string &KeyVal) {
    // Read access only. Windows refuses a standard user the set-value,
    // create-subkey and create-link rights below HKEY_LOCAL_MACHINE, and asking
    // for them there would make the button fail for everyone but
    // administrators.
    RegistryKey key = 0;
    if (registry.OpenKey(KeyRoot, KeyName, 0, kKeyRead, key) != kErrorSuccess) {
        KeyVal.clear();
        return KeyValueResult::kNotRead;
    }
    const OpenedKey opened(registry, key);

    std::array<std::uint8_t, kValueBufferSize> buffer{};
    std::uint32_t type = 0;
    std::uint32_t size = kValueBufferSize;
    if (registry.QueryValue(key, SubKeyRef, type, buffer, size) != kErrorSuccess) {
        KeyVal.clear();
        return KeyValueResult::kNotRead;
    }

    DecodedValue decoded = DecodeRegistryValue(
        type, buffer, size,
        [&registry](std::span<const std::uint8_t> bytes) { return registry.TextFromAnsi(bytes); });
    switch (decoded.Outcome) {
        case ValueDecoding::kText:
            KeyVal = std::move(decoded.Text);
            break;
        case ValueDecoding::kOtherType:
            break;  // other types keep the text held on entry
        case ValueDecoding::kNoData:
        case ValueDecoding::kNumberTooLong:
            return KeyValueResult::kError;
    }
    return KeyValueResult::kRead;
}

void StartSysInfo(Registry &registry, const SysInfoServices &services) {
    if (!FindAndLaunchSysInfo(registry, services)) {
        services.ShowMessage(kSysInfoUnavailable);
    }
}

}  // namespace velistra
