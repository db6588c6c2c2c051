#include "about/sysinfo.h"

#include <algorithm>
#include <array>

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

// The bytes of a number, least significant first, as a literal "&h" followed by
// two hexadecimal digits per byte from the last byte to the first.
std::string HexLiteral(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string literal = "&h";
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
        literal += kDigits[*byte >> 4];
        literal += kDigits[*byte & 0x0F];
    }
    return literal;
}

// The value of a "&h" literal as an unsigned 32-bit number, so that FF FF FF FF
// reads 4294967295 and not -1. Leading zeros do not count; a literal whose
// value needs more than 32 bits is no REG_DWORD number and gives std::nullopt.
// "&h" with no digits is 0.
std::optional<std::uint32_t> NumberFromHexLiteral(const std::string &literal) {
    std::uint64_t value = 0;
    for (std::size_t i = 2; i < literal.size(); ++i) {
        const char c = literal[i];
        const int digit = c <= '9' ? c - '0' : c - 'A' + 10;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFu) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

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

// The lookups and launches of StartSysInfo; false sends it to the message.
bool FindAndLaunchSysInfo(Registry &registry, const SysInfoServices &services) {
    std::string path;

    switch (GetKeyValue(registry, kHkeyLocalMachine, kLocation1Key, kLocation1Value, path)) {
        case KeyValueResult::kError:
            return false;
        case KeyValueResult::kRead:
            // Launched as it stands, with no existence test; a failed launch does
            // not fall back on the second location.
            return !HoldsNul(path) && services.LaunchProgram(path);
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

    // Byte n of the data is the character at position n: the ANSI code pages
    // that hold such paths give one character per byte, so the text is cut by
    // bytes first and decoded afterwards. A size beyond the buffer keeps the
    // whole buffer. Zero bytes leave no position n to look at: an error.
    if (size == 0) {
        return KeyValueResult::kError;
    }
    std::size_t kept = std::min<std::size_t>(size, kValueBufferSize);
    if (buffer[kept - 1] == 0) {
        --kept;  // the text's terminating NUL
    }
    const std::span<const std::uint8_t> text(buffer.data(), kept);

    switch (type) {
        case kRegSz:
            KeyVal = registry.TextFromAnsi(text);
            break;
        case kRegDword: {
            const std::optional<std::uint32_t> number = NumberFromHexLiteral(HexLiteral(text));
            if (!number) {
                return KeyValueResult::kError;
            }
            KeyVal = std::to_string(*number);
            break;
        }
        default:
            break;  // other types keep the text held on entry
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
