// Recording stand-ins for the launcher's services: a registry wrapper that
// logs every open and checks every close, toolkit services that record what
// was tested, launched and shown, and texts as the registry stores them.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "about/sysinfo.h"

namespace velistra::fakes {

// A UTF-8 text as the registry stores it, in UTF-16 little-endian, with no
// terminating NUL.
inline std::vector<std::uint8_t> StoredText(std::string_view utf8) {
    std::vector<std::uint8_t> bytes;
    const auto unit = [&bytes](char32_t c) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += length;
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return bytes;
}

struct OpenCall {
    RegistryKey Root;
    std::string Name;
    std::uint32_t Options;
    std::uint32_t Access;
    RegistryResult Result;
};

// Passes every call on to `inner` and records it.
class RecordingRegistry final : public Registry {
public:
    explicit RecordingRegistry(Registry &inner) : m_inner(inner) {}

    RegistryResult OpenKey(RegistryKey root, const std::string &name, std::uint32_t options,
                           std::uint32_t access, RegistryKey &key) override {
        const RegistryResult result = m_inner.OpenKey(root, name, options, access, key);
        m_opens.push_back({root, name, options, access, result});
        if (result == kErrorSuccess) {
            m_openKeys.insert(key);
        }
        return result;
    }

    RegistryResult QueryValue(RegistryKey key, const std::string &valueName, std::uint32_t &type,
                              ValueBuffer data, std::uint32_t &size) override {
        if (!m_openKeys.contains(key)) {
            ++m_strayCalls;
        }
        return m_inner.QueryValue(key, valueName, type, data, size);
    }

    void CloseKey(RegistryKey key) override {
        if (m_openKeys.erase(key) == 0) {
            ++m_strayCalls;  // never opened, or closed twice
        }
        m_inner.CloseKey(key);
    }

    const std::vector<OpenCall> &Opens() const { return m_opens; }
    std::vector<std::string> OpenedNames() const {
        std::vector<std::string> names;
        for (const OpenCall &call : m_opens) {
            names.push_back(call.Name);
        }
        return names;
    }
    std::size_t KeysLeftOpen() const { return m_openKeys.size(); }
    int StrayCalls() const { return m_strayCalls; }

private:
    Registry &m_inner;
    std::vector<OpenCall> m_opens;
    std::set<RegistryKey> m_openKeys;
    int m_strayCalls = 0;
};

// Files that exist and programs that start are given; everything else is
// missing or fails to start.
struct RecordingServices {
    std::set<std::string> Files;
    std::set<std::string> Programs;
    bool FileTestFails = false;

    std::vector<std::string> FileTests;
    std::vector<std::string> Launches;  // every attempt, started or not
    std::vector<std::string> Messages;

    SysInfoServices Services() {
        return SysInfoServices{
            [this](const std::string &path) -> std::optional<bool> {
                FileTests.push_back(path);
                if (FileTestFails) {
                    return std::nullopt;
                }
                return Files.contains(path);
            },
            [this](const std::string &program) {
                Launches.push_back(program);
                return Programs.contains(program);
            },
            [this](const std::string &text) { Messages.push_back(text); },
        };
    }
};

}  // namespace velistra::fakes
