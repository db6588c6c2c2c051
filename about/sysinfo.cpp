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

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The program would see a shorter path than the one stored: no launch.
bool HoldsNul(const std::string &path) {
    return path.find('\0') != std::string::npos;
}

// Only a program file is started. Checked here as well as in the Windows
// launcher: here the rule is plain logic, tested on every platform with the
// launcher stood in; the launcher keeps it as the last guard before
// CreateProcessW, whoever calls it.
bool EndsInExe(std::string_view path) {
    constexpr std::string_view kExtension = ".exe";
    if (path.size() < kExtension.size()) {
        return false;
    }
    const std::string_view tail = path.substr(path.size() - kExtension.size());
    for (std::size_t i = 0; i < kExtension.size(); ++i) {
        const char c =
            tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
        if (c != kExtension[i]) {
            return false;
        }
    }
    return true;
}

// Launches `path` when it names a program file, exactly as stored.
bool LaunchProgramFile(const SysInfoServices &services, const std::string &path) {
    return !HoldsNul(path) && EndsInExe(path) && services.LaunchProgram(path);
}

// The lookups and launches of StartSysInfo; false sends it to the message.
bool FindAndLaunchSysInfo(Registry &registry, const SysInfoServices &services) {
    std::string path;

    switch (GetKeyValue(registry, kHkeyLocalMachine, kLocation1Key, kLocation1Value, path)) {
        case KeyValueResult::kError:
            return false;
        case KeyValueResult::kRead:
            // Launched as it stands, with no existence test; a failed launch does
            // not fall back on the second location.
            return LaunchProgramFile(services, path);
        case KeyValueResult::kNotRead:
            break;
    }

    if (GetKeyValue(registry, kHkeyLocalMachine, kLocation2Key, kLocation2Value, path) !=
        KeyValueResult::kRead) {
        return false;
    }
    // An empty or relative folder would find the tool wherever the current
    // drive and folder happen to be, "\MSINFO32.EXE" at a drive's root.
    if (!IsRootedFolder(path)) {
        return false;
    }
    const std::optional<bool> exists = services.FileExists(path + kToolFileName);
    if (!exists || !*exists) {
        return false;
    }
    path += kToolFileName;
    return LaunchProgramFile(services, path);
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

    DecodedValue decoded = DecodeRegistryValue(type, buffer, size);
    switch (decoded.Outcome) {
        case ValueDecoding::kText:
            KeyVal = std::move(decoded.Text);
            break;
        case ValueDecoding::kOtherType:
            break;  // other types keep the text held on entry
        case ValueDecoding::kTooLong:
            KeyVal.clear();
            return KeyValueResult::kNotRead;
        case ValueDecoding::kNoData:
        case ValueDecoding::kNumberTooLong:
        case ValueDecoding::kNotUnicode:
            return KeyValueResult::kError;
    }
    return KeyValueResult::kRead;
}

bool IsRootedFolder(std::string_view folder) {
    if (folder.find_first_of(std::string_view("\0\"", 2)) != std::string_view::npos) {
        return false;
    }
    if (folder.size() >= 3 && IsAsciiLetter(folder[0]) && folder[1] == ':' &&
        IsSeparator(folder[2])) {
        return true;
    }
    if (folder.size() < 2 || !IsSeparator(folder[0]) || !IsSeparator(folder[1])) {
        return false;
    }
    // "\\server\share": a server name, then a share name, neither empty.
    const std::string_view unc = folder.substr(2);
    const std::size_t serverEnd = unc.find_first_of("\\/");
    if (serverEnd == 0 || serverEnd == std::string_view::npos) {
        return false;
    }
    const std::string_view rest = unc.substr(serverEnd + 1);
    return !rest.empty() && !IsSeparator(rest.front());
}

void StartSysInfo(Registry &registry, const SysInfoServices &services) {
    if (!FindAndLaunchSysInfo(registry, services)) {
        services.ShowMessage(kSysInfoUnavailable);
    }
}

}  // namespace velistra
