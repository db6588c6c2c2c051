/*
 * Serves registry calls from two maps: one from root and path to a key's values, the other from
 * each open handle to the path it was opened on. Setting a value first creates the keys above it;
 * opening joins a parent's path with a name and hands out a new handle; querying goes from handle
 * to path to value. Paths and names are folded to lower case on the way in, so lookups are plain
 * map finds.
 */
#include "about/tests/registry_memory.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace velistra {

namespace {

// Registry names compare without regard to case.
std::string Folded(const std::string &name) {
    std::string folded = name;
    // std::tolower is undefined for negative values, hence the unsigned char.
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

// An empty side adds no backslash, so opening "" on a handle gives that handle's own path.
std::string Joined(const std::string &parent, const std::string &child) {
    if (parent.empty()) {
        return child;
    }
    if (child.empty()) {
        return parent;
    }
    return parent + '\\' + child;
}

}  // namespace

void MemoryRegistry::SetValue(RegistryKey root, const std::string &keyName,
                              const std::string &valueName, std::uint32_t type,
                              std::vector<std::uint8_t> data) {
    CreateKey(root, keyName);
    m_keys[{root, Folded(keyName)}].Values[Folded(valueName)] = Value{type, std::move(data)};
}

void MemoryRegistry::CreateKey(RegistryKey root, const std::string &keyName) {
    std::string path;
    std::size_t start = 0;
    const std::string folded = Folded(keyName);
    while (start <= folded.size()) {
        // The last piece has no backslash after it: find gives npos and min cuts that to the
        // length. "A\B" creates "a", then "a\b".
        const std::size_t end = std::min(folded.find('\\', start), folded.size());
        path = Joined(path, folded.substr(start, end - start));
        m_keys[{root, path}];
        start = end + 1;
    }
}

std::optional<MemoryRegistry::Path> MemoryRegistry::KeyOf(RegistryKey key) const {
    if (IsPredefinedKey(key)) {
        return Path{key, ""};
    }
    if (const auto open = m_open.find(key); open != m_open.end()) {
        return open->second;
    }
    return std::nullopt;
}

RegistryResult MemoryRegistry::OpenKey(RegistryKey root, const std::string &name,
                                       std::uint32_t /*options*/, std::uint32_t access,
                                       RegistryKey &key) {
    const std::optional<Path> parent = KeyOf(root);
    if (!parent) {
        return kErrorInvalidHandle;
    }

    const Path path{parent->first, Joined(parent->second, Folded(name))};
    // A root itself needs no entry. A missing key is reported before the rights are looked at.
    if (!path.second.empty() && !m_keys.contains(path)) {
        return kErrorFileNotFound;
    }
    if (!GrantedToStandardUser(path.first, access)) {
        return kErrorAccessDenied;
    }

    key = m_nextHandle;
    // The next open gets another number, so a closed handle does not come back to life.
    m_nextHandle += 4;
    m_open.emplace(key, path);
    return kErrorSuccess;
}

RegistryResult MemoryRegistry::QueryValue(RegistryKey key, const std::string &valueName,
                                          std::uint32_t &type, ValueBuffer data,
                                          std::uint32_t &size) {
    const std::optional<Path> opened = KeyOf(key);
    if (!opened) {
        return kErrorInvalidHandle;
    }
    const Path &path = *opened;

    const auto stored = m_keys.find(path);
    if (stored == m_keys.end()) {
        return kErrorFileNotFound;
    }
    const auto value = stored->second.Values.find(Folded(valueName));
    if (value == stored->second.Values.end()) {
        return kErrorFileNotFound;
    }

    const std::vector<std::uint8_t> &bytes = value->second.Data;
    type = value->second.Type;
    // Both the caller's size and the real buffer limit the copy; on failure size becomes the
    // length needed and the buffer stays untouched.
    if (bytes.size() > size || bytes.size() > data.size()) {
        size = static_cast<std::uint32_t>(bytes.size());
        return kErrorMoreData;
    }
    std::copy(bytes.begin(), bytes.end(), data.begin());
    size = static_cast<std::uint32_t>(bytes.size());
    return kErrorSuccess;
}

void MemoryRegistry::CloseKey(RegistryKey key) {
    m_open.erase(key);
}

}  // namespace velistra
