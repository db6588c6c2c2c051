// A registry for the tests: keys and values held in memory, with the result
// codes, sizes and access rules of Windows' registry for a standard user, and
// the data as stored (texts in UTF-16). Each test fills its own.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "about/sysinfo.h"

namespace velistra {

class MemoryRegistry final : public Registry {
public:
    // Stores a value, creating its key (and the keys above it) when missing.
    void SetValue(RegistryKey root, const std::string &keyName, const std::string &valueName,
                  std::uint32_t type, std::vector<std::uint8_t> data);
    // Creates a key with no values.
    void CreateKey(RegistryKey root, const std::string &keyName);

    // Keys opened and not closed yet.
    std::size_t OpenKeyCount() const { return m_open.size(); }

    RegistryResult OpenKey(RegistryKey root, const std::string &name, std::uint32_t options,
                           std::uint32_t access, RegistryKey &key) override;
    RegistryResult QueryValue(RegistryKey key, const std::string &valueName, std::uint32_t &type,
                              ValueBuffer data, std::uint32_t &size) override;
    void CloseKey(RegistryKey key) override;

private:
    struct Value {
        std::uint32_t Type;
        std::vector<std::uint8_t> Data;
    };
    struct Key {
        std::map<std::string, Value> Values;  // by lower-case name
    };
    // Keys by root and lower-case path without surrounding backslashes.
    using Path = std::pair<RegistryKey, std::string>;

    std::map<Path, Key> m_keys;
    std::map<RegistryKey, Path> m_open;  // handle -> key it was opened on

    // The key a predefined root or an open handle stands for; none for a
    // handle that is not open.
    std::optional<Path> KeyOf(RegistryKey key) const;
    RegistryKey m_nextHandle = 0x1000;
};

}  // namespace velistra
