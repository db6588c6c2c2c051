// libFuzzer target over the launcher's registry reading. One input drives it
// three ways:
//   1. DecodeRegistryValue on the input's type, size and data, against what
//      the value must decode to;
//   2. GetKeyValue over a registry whose every answer comes from the input
//      (open result, query result, type code, reported size, data); it must
//      never read past its buffer (AddressSanitizer), must close every key it
//      opened exactly once, and must end as its contract says;
//   3. StartSysInfo over the in-memory registry holding the same value at one
//      or both locations, with file tests and launches that succeed or fail as
//      the input says; it must launch once or show its message once.
//
// Input, little-endian (missing bytes read as zero):
//   0      open result (index into kResults)
//   1      query result (index into kResults)
//   2..5   type code
//   6..9   size reported by the query
//   10     StartSysInfo: bit 0 value at location 1, bit 1 value at location 2,
//          bit 2 the tool file exists, bit 3 launches start, bit 4 the file
//          test fails
//   11...  data (the first 2,048 bytes fill the query's buffer; texts are
//          UTF-16 little-endian, as the registry keeps them)
// tools/gen_fuzz_corpus.py writes the seed corpus in this layout.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "about/registry_value.h"
#include "about/sysinfo.h"
#include "about/tests/registry_memory.h"
#include "tests/support/launcher_fakes.h"

namespace {

using velistra::DecodedValue;
using velistra::kValueBufferSize;
using velistra::kValueLimit;
using velistra::ValueDecoding;

void Require(bool condition, const char *what) {
    if (!condition) {
        std::fprintf(stderr, "the registry reading broke its contract: %s\n", what);
        std::abort();
    }
}

// Takes bytes from the front of the input; zero once it is used up.
class Input {
public:
    Input(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t Take8() {
        if (m_size == 0) {
            return 0;
        }
        --m_size;
        return *m_data++;
    }
    std::uint32_t Take32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<std::uint32_t>(Take8()) << (8 * i);
        }
        return value;
    }
    std::span<const std::uint8_t> Rest() const { return {m_data, m_size}; }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
};

constexpr velistra::RegistryResult kResults[] = {
    velistra::kErrorSuccess, velistra::kErrorFileNotFound, velistra::kErrorAccessDenied,
    velistra::kErrorInvalidHandle, velistra::kErrorMoreData};
constexpr std::size_t kResultCount = std::size(kResults);

struct Header {
    velistra::RegistryResult OpenResult;
    velistra::RegistryResult QueryResult;
    std::uint32_t Type;
    std::uint32_t Size;
    std::uint8_t Flags;
    std::span<const std::uint8_t> Data;
};

Header ReadHeader(const std::uint8_t *data, std::size_t size) {
    Input input(data, size);
    Header header{};
    header.OpenResult = kResults[input.Take8() % kResultCount];
    header.QueryResult = kResults[input.Take8() % kResultCount];
    header.Type = input.Take32();
    header.Size = input.Take32();
    header.Flags = input.Take8();
    header.Data = input.Rest();
    return header;
}

// The query's buffer: zeroed, then as much of the data as fits.
std::vector<std::uint8_t> FilledBuffer(std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> buffer(kValueBufferSize, 0);
    std::copy_n(data.begin(), std::min(data.size(), buffer.size()), buffer.begin());
    return buffer;
}

bool EndsInExe(const std::string &path) {
    if (path.size() < 4) {
        return false;
    }
    std::string tail = path.substr(path.size() - 4);
    for (char &c : tail) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    return tail == ".exe";
}

bool IsSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// 1. What the bytes must decode to, worked out another way than the decoder
// does it: the number as the sum of its bytes' weights, a text by encoding it
// back into the code units stored.
void FuzzDecoding(const Header &header) {
    const std::vector<std::uint8_t> buffer = FilledBuffer(header.Data);
    const std::span<const std::uint8_t, kValueBufferSize> view(buffer.data(), kValueBufferSize);
    const DecodedValue decoded = velistra::DecodeRegistryValue(header.Type, view, header.Size);

    const std::size_t bytes = std::min<std::size_t>(header.Size, kValueBufferSize);
    const bool text = header.Type == velistra::kRegSz || header.Type == velistra::kRegExpandSz ||
                      header.Type == velistra::kRegMultiSz;
    const std::size_t length = text ? bytes / 2 : bytes;
    if (length == 0) {
        Require(decoded.Outcome == ValueDecoding::kNoData, "no character is no data");
        return;
    }
    if (!text && length > kValueLimit) {
        Require(decoded.Outcome == ValueDecoding::kTooLong, "data beyond 1,024 bytes is not read");
        return;
    }

    if (header.Type == velistra::kRegSz) {
        std::vector<char16_t> units;
        for (std::size_t i = 0; i < length; ++i) {
            units.push_back(static_cast<char16_t>(buffer[2 * i] | (buffer[2 * i + 1] << 8)));
        }
        if (units.back() == 0) {
            units.pop_back();
        }
        bool paired = true;
        for (std::size_t i = 0; i < units.size(); ++i) {
            if (units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size() &&
                units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
                ++i;
            } else if (IsSurrogate(units[i])) {
                paired = false;
            }
        }
        if (!paired) {
            Require(decoded.Outcome == ValueDecoding::kNotUnicode, "half a pair is refused");
            Require(decoded.Text.empty(), "a refused text is empty");
            return;
        }
        Require(decoded.Outcome == ValueDecoding::kText, "REG_SZ gives text");
        const std::vector<std::uint8_t> stored = velistra::fakes::StoredText(decoded.Text);
        Require(stored.size() == 2 * units.size() &&
                    std::equal(stored.begin(), stored.end(), buffer.begin()),
                "the text is the characters stored, without the last NUL");
        return;
    }
    std::size_t kept = length;
    if (buffer[kept - 1] == 0) {
        --kept;
    }
    if (header.Type == velistra::kRegDword) {
        std::uint64_t value = 0;
        bool fits = true;
        for (std::size_t i = 0; i < kept; ++i) {
            if (i < 4) {
                value |= static_cast<std::uint64_t>(buffer[i]) << (8 * i);
            } else if (buffer[i] != 0) {
                fits = false;
            }
        }
        if (!fits) {
            Require(decoded.Outcome == ValueDecoding::kNumberTooLong,
                    "a number beyond 32 bits is refused");
            Require(decoded.Text.empty(), "a refused number has no text");
        } else {
            Require(decoded.Outcome == ValueDecoding::kText, "a 32-bit number gives text");
            Require(decoded.Text == std::to_string(value), "the number's unsigned decimal digits");
        }
        return;
    }
    Require(decoded.Outcome == ValueDecoding::kOtherType, "other types give no text");
    Require(decoded.Text.empty(), "other types give no text");
}

// 2. GetKeyValue over a registry that answers from the input.
class FuzzRegistry final : public velistra::Registry {
public:
    explicit FuzzRegistry(const Header &header) : m_header(header) {}

    velistra::RegistryResult OpenKey(velistra::RegistryKey, const std::string &, std::uint32_t,
                                     std::uint32_t access, velistra::RegistryKey &key) override {
        Require(access == velistra::kKeyRead, "keys are opened for reading only");
        if (m_header.OpenResult == velistra::kErrorSuccess) {
            key = kHandle;
            ++m_opened;
        } else {
            key = 0xDEAD;  // whatever Windows leaves there is not to be used
        }
        return m_header.OpenResult;
    }

    velistra::RegistryResult QueryValue(velistra::RegistryKey key, const std::string &,
                                        std::uint32_t &type, velistra::ValueBuffer data,
                                        std::uint32_t &size) override {
        Require(m_opened == 1 && m_closed == 0 && key == kHandle, "queried an open key");
        Require(size == kValueBufferSize, "size goes in as the buffer's size");
        Require(std::all_of(data.begin(), data.end(), [](std::uint8_t b) { return b == 0; }),
                "the buffer starts zeroed");
        ++m_queries;
        type = m_header.Type;
        size = m_header.Size;
        const std::size_t count = std::min(m_header.Data.size(), data.size());
        std::copy_n(m_header.Data.begin(), count, data.begin());
        return m_header.QueryResult;
    }

    void CloseKey(velistra::RegistryKey key) override {
        Require(key == kHandle, "closed the key it opened");
        ++m_closed;
    }

    int Opened() const { return m_opened; }
    int Closed() const { return m_closed; }
    int Queries() const { return m_queries; }

private:
    static constexpr velistra::RegistryKey kHandle = 0x4000;
    const Header &m_header;
    int m_opened = 0;
    int m_closed = 0;
    int m_queries = 0;
};

void FuzzGetKeyValue(const Header &header) {
    FuzzRegistry registry(header);
    const std::string entry = "entry";
    std::string keyVal = entry;

    const velistra::KeyValueResult result = velistra::GetKeyValue(
        registry, velistra::kHkeyLocalMachine, "SOFTWARE\\Velistra", "Value", keyVal);

    Require(registry.Opened() <= 1, "one key opened at most");
    Require(registry.Closed() == registry.Opened(), "every opened key closed exactly once");
    Require(registry.Queries() == (header.OpenResult == velistra::kErrorSuccess ? 1 : 0),
            "one query, on an opened key only");
    const bool read = header.OpenResult == velistra::kErrorSuccess &&
                      header.QueryResult == velistra::kErrorSuccess;
    if (!read) {
        Require(result == velistra::KeyValueResult::kNotRead, "a failed open or query is not read");
        Require(keyVal.empty(), "KeyVal empty when not read");
        return;
    }

    // A read ends as the decoding of the same bytes says.
    const std::vector<std::uint8_t> buffer = FilledBuffer(header.Data);
    const DecodedValue decoded = velistra::DecodeRegistryValue(
        header.Type,
        std::span<const std::uint8_t, kValueBufferSize>(buffer.data(), kValueBufferSize),
        header.Size);
    switch (decoded.Outcome) {
        case ValueDecoding::kText:
            Require(result == velistra::KeyValueResult::kRead, "decoded text is read");
            Require(keyVal == decoded.Text, "KeyVal is the decoded text");
            if (header.Type == velistra::kRegSz) {
                Require(keyVal.size() <= 3 * kValueLimit, "text of at most 1,024 characters");
            }
            break;
        case ValueDecoding::kOtherType:
            Require(result == velistra::KeyValueResult::kRead, "another type is read");
            Require(keyVal == entry, "other types keep the entry text");
            break;
        case ValueDecoding::kTooLong:
            Require(result == velistra::KeyValueResult::kNotRead, "overlong data is not read");
            Require(keyVal.empty(), "KeyVal empty when not read");
            break;
        case ValueDecoding::kNoData:
        case ValueDecoding::kNumberTooLong:
        case ValueDecoding::kNotUnicode:
            Require(result == velistra::KeyValueResult::kError, "undecodable data is an error");
            Require(keyVal == entry, "KeyVal untouched by an error");
            break;
    }
}

// 3. StartSysInfo over the in-memory registry.
void FuzzStartSysInfo(const Header &header) {
    const std::string location1 = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
    const std::string location2 = "SOFTWARE\\Microsoft\\Shared Tools Location";
    const std::vector<std::uint8_t> data(header.Data.begin(), header.Data.end());
    velistra::MemoryRegistry memory;
    if ((header.Flags & 1) != 0) {
        memory.SetValue(velistra::kHkeyLocalMachine, location1, "PATH", header.Type, data);
    }
    if ((header.Flags & 2) != 0) {
        memory.SetValue(velistra::kHkeyLocalMachine, location2, "MSINFO", header.Type, data);
    }
    const bool fileExists = (header.Flags & 4) != 0;
    const bool launchesStart = (header.Flags & 8) != 0;
    const bool fileTestFails = (header.Flags & 16) != 0;

    velistra::fakes::RecordingRegistry registry(memory);
    std::vector<std::string> fileTests;
    std::vector<std::string> launches;
    std::vector<std::string> messages;
    bool started = false;
    velistra::StartSysInfo(
        registry,
        velistra::SysInfoServices{[&](const std::string &path) -> std::optional<bool> {
                                      fileTests.push_back(path);
                                      if (fileTestFails) {
                                          return std::nullopt;
                                      }
                                      return fileExists;
                                  },
                                  [&](const std::string &program) {
                                      launches.push_back(program);
                                      // No program starts from an empty path.
                                      started = launchesStart && !program.empty();
                                      return started;
                                  },
                                  [&](const std::string &text) { messages.push_back(text); }});

    Require(registry.KeysLeftOpen() == 0 && memory.OpenKeyCount() == 0, "every key closed");
    Require(registry.StrayCalls() == 0, "no call on a key that is not open");
    Require(launches.size() <= 1, "one launch at most");
    Require(
        launches.empty() || (EndsInExe(launches[0]) && launches[0].find('\0') == std::string::npos),
        "only a program file is launched");
    Require(started ? messages.empty()
                    : messages == std::vector<std::string>{velistra::kSysInfoUnavailable},
            "a started tool or the one message");
    Require(fileTests.size() <= 1, "one file test at most");
    if (!fileTests.empty()) {
        // A folder from the second location: only the tool file tested and
        // found is launched.
        Require(fileTests[0].ends_with("\\MSINFO32.EXE"), "the tool file is tested");
        Require(launches.empty() || (fileExists && !fileTestFails && launches[0] == fileTests[0]),
                "only the tool file found is launched");
    }

    // The first location decides alone when it can be read.
    std::string path;
    std::string keyVal;
    velistra::MemoryRegistry alone;
    if ((header.Flags & 1) != 0) {
        alone.SetValue(velistra::kHkeyLocalMachine, location1, "PATH", header.Type, data);
    }
    const velistra::KeyValueResult first =
        velistra::GetKeyValue(alone, velistra::kHkeyLocalMachine, location1, "PATH", keyVal);
    if (first != velistra::KeyValueResult::kNotRead) {
        Require(registry.OpenedNames() == std::vector<std::string>{location1},
                "a value read at the first location keeps the second one unread");
        Require(fileTests.empty(), "the first location's path is not tested");
        // A path with a NUL inside would reach the system shorter than it was
        // stored: it is never launched.
        const bool launchable = first == velistra::KeyValueResult::kRead &&
                                keyVal.find('\0') == std::string::npos && EndsInExe(keyVal);
        Require(launchable ? launches == std::vector<std::string>{keyVal} : launches.empty(),
                "the first location's path launched as read");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const Header header = ReadHeader(data, size);
    FuzzDecoding(header);
    FuzzGetKeyValue(header);
    FuzzStartSysInfo(header);
    return 0;
}
