// The system-information launcher behind the About window's "System Info..."
// button: StartSysInfo looks for the system-information tool in two registry
// locations and launches it, or shows one fixed message; GetKeyValue reads one
// registry value as text. Plain C++ over injected platform services (a
// registry, a file-existence test, a program launcher, a message box), so the
// same logic runs against Windows' registry and the tests' in-memory registry
// and fakes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "about/registry_value.h"

namespace velistra {

// A registry key handle: one of the predefined roots below, or a handle that
// Registry::OpenKey gave out.
using RegistryKey = std::uintptr_t;
inline constexpr RegistryKey kHkeyLocalMachine = 0x80000002;

// Result codes as Windows returns them.
using RegistryResult = std::int32_t;
inline constexpr RegistryResult kErrorSuccess = 0;
inline constexpr RegistryResult kErrorFileNotFound = 2;
inline constexpr RegistryResult kErrorAccessDenied = 5;
inline constexpr RegistryResult kErrorInvalidHandle = 6;
inline constexpr RegistryResult kErrorMoreData = 234;

// Access rights: KEY_READ is the standard read right with query value,
// enumerate subkeys and notify.
inline constexpr std::uint32_t kKeyQueryValue = 0x0001;
inline constexpr std::uint32_t kKeyRead = 0x20019;
// Flags that choose a registry view (KEY_WOW64_64KEY, KEY_WOW64_32KEY) rather
// than asking for a right.
inline constexpr std::uint32_t kKeyWow64Flags = 0x0100 | 0x0200;

// Whether `key` is one of the predefined roots, HKEY_CLASSES_ROOT to
// HKEY_CURRENT_CONFIG, which are open without being opened.
inline constexpr bool IsPredefinedKey(RegistryKey key) {
    return key >= 0x80000000 && key <= 0x80000006;
}

// Whether Windows grants a standard user `access` to a key below `root`: below
// HKEY_LOCAL_MACHINE reading and nothing more, elsewhere what is asked.
inline constexpr bool GrantedToStandardUser(RegistryKey root, std::uint32_t access) {
    return root != kHkeyLocalMachine || (access & ~(kKeyRead | kKeyWow64Flags)) == 0;
}

// The data buffer of one query.
using ValueBuffer = std::span<std::uint8_t, kValueBufferSize>;

// The three registry operations that GetKeyValue calls, with the contract of
// RegOpenKeyExW, RegQueryValueExW and RegCloseKey. Names are UTF-8 here; texts
// come back as the registry keeps them, in UTF-16 (little-endian), never
// through a code page that could put a look-alike in place of a character.
class Registry {
public:
    virtual ~Registry() = default;

    // Opens `name` below `root`. On kErrorSuccess `key` holds a handle that must
    // be closed; on any other result `key` is not to be used.
    virtual RegistryResult OpenKey(RegistryKey root, const std::string &name, std::uint32_t options,
                                   std::uint32_t access, RegistryKey &key) = 0;

    // Reads the value `valueName` of an open key into `data`. `size` goes in as
    // the buffer's size; on kErrorSuccess it holds the number of bytes stored
    // and `type` the value's type code. Data that does not fit gives
    // kErrorMoreData.
    virtual RegistryResult QueryValue(RegistryKey key, const std::string &valueName,
                                      std::uint32_t &type, ValueBuffer data,
                                      std::uint32_t &size) = 0;

    virtual void CloseKey(RegistryKey key) = 0;
};

// The registry of the platform the program runs on: Windows' own
// (registry_win32.cpp), or on other systems one in which nothing is registered
// (registry_other.cpp).
Registry &PlatformRegistry();

// How GetKeyValue ends: true or false as its callers read it, or an error that
// leaves it at once and reaches StartSysInfo's trap.
enum class KeyValueResult {
    kRead,     // true: KeyVal holds the value as text
    kNotRead,  // false: the key or value could not be read; KeyVal is empty
    kError,    // no data, a number too long for 32 bits, or a text that is no Unicode
};

// Reads the value `SubKeyRef` of the key `KeyName` below `KeyRoot` into
// `KeyVal`: a REG_SZ value as its UTF-8 text without a terminating NUL, a
// REG_DWORD value as unsigned decimal digits; a value of any other type leaves
// `KeyVal` as it was. A value beyond kValueLimit is not read. A key that it
// opened is closed whichever way it ends.
KeyValueResult GetKeyValue(Registry &registry, const RegistryKey &KeyRoot,
                           const std::string &KeyName, const std::string &SubKeyRef,
                           std::string &KeyVal);

// What StartSysInfo needs besides the registry.
struct SysInfoServices {
    // Whether `path` names an ordinary file; std::nullopt when the test itself
    // fails (a malformed path, a drive that is not ready).
    std::function<std::optional<bool>(const std::string &path)> FileExists;
    // Starts the program file `program` as a separate process, with no
    // arguments, in a normal window with the focus, and returns at once; false
    // when it could not be started. `program` is a path, never a command line:
    // it is neither split at blanks nor handed to a shell. The registered path
    // normally lies under "C:\Program Files\..."; run as an unquoted command
    // line, Windows would first try "C:\Program.exe", which anyone allowed to
    // write to C:\ could have put there.
    std::function<bool(const std::string &program)> LaunchProgram;
    // A modal box with the text, an OK button and the program title.
    std::function<void(const std::string &text)> ShowMessage;
};

// Whether `folder` names a folder of its own on Windows: one below a drive's
// root ("X:\..."), or below a network share ("\\server\share..."). Any other
// text, empty, relative, a drive with no root ("X:") or a path from the root of
// whatever drive is current ("\folder"), does not. Nor does a text with a NUL
// or a quote in it, which no Windows path holds.
bool IsRootedFolder(std::string_view folder);

inline constexpr const char *kSysInfoUnavailable =
    "Le informazioni sul sistema non sono attualmente disponibili.";

// Launches the system-information tool, or shows kSysInfoUnavailable when it
// cannot be found or started. Only a program file is launched, a path ending
// in ".exe" in any case: Windows would run a ".bat" or ".cmd" file through the
// command shell, which reads %VAR%, & and ^ as its own, and a ".com", ".lnk"
// or any other file is not the tool. Every failure ends in that message;
// nothing is passed back to the caller.
void StartSysInfo(Registry &registry, const SysInfoServices &services);

}  // namespace velistra
