// libFuzzer target over GetKeyValue: a registry whose every answer comes from
// the fuzzer's bytes (open result, type code, reported size, query result and
// data). GetKeyValue must never read past its buffer (AddressSanitizer), must
// close every key it opened exactly once, and must end as its contract says.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "about/registry_memory.h"
#include "about/sysinfo.h"

namespace {

void Require(bool condition, const char *what) {
    if (!condition) {
        std::fprintf(stderr, "GetKeyValue broke its contract: %s\n", what);
        std::abort();
    }
}

// Takes bytes from the front of the input; zero once it is used up.
class Input {
public:
    Input(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint32_t Take32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value = value << 8 | Take8();
        }
        return value;
    }
    std::uint8_t Take8() {
        if (m_size == 0) {
            return 0;
        }
        --m_size;
        return *m_data++;
    }
    const std::uint8_t *Rest() const { return m_data; }
    std::size_t RestSize() const { return m_size; }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
};

constexpr velistra::RegistryResult kResults[] = {
    velistra::kErrorSuccess, velistra::kErrorFileNotFound, velistra::kErrorAccessDenied,
    velistra::kErrorInvalidHandle, velistra::kErrorMoreData};

class FuzzRegistry final : public velistra::Registry {
public:
    explicit FuzzRegistry(Input &input) : m_input(input) {}

    velistra::RegistryResult OpenKey(velistra::RegistryKey, const std::string &, std::uint32_t,
                                     std::uint32_t access, velistra::RegistryKey &key) override {
        Require(access == velistra::kKeyRead, "keys are opened for reading only");
        const velistra::RegistryResult result = kResults[m_input.Take8() % 5];
        key = result == velistra::kErrorSuccess ? 0x4000 : m_input.Take32();
        if (result == velistra::kErrorSuccess) {
            ++m_opened;
        }
        return result;
    }

    velistra::RegistryResult QueryValue(velistra::RegistryKey key, const std::string &,
                                        std::uint32_t &type, velistra::ValueBuffer data,
                                        std::uint32_t &size) override {
        Require(m_opened == 1 && m_closed == 0 && key == 0x4000, "queried an open key");
        Require(size == velistra::kValueBufferSize, "size goes in as the buffer's size");
        for (const std::uint8_t byte : data) {
            Require(byte == 0, "the buffer starts zeroed");
        }
        const velistra::RegistryResult result = kResults[m_input.Take8() % 5];
        type = m_input.Take32();
        m_type = type;
        size = m_input.Take32();
        const std::size_t count = std::min(m_input.RestSize(), data.size());
        std::memcpy(data.data(), m_input.Rest(), count);
        return result;
    }

    void CloseKey(velistra::RegistryKey key) override {
        Require(key == 0x4000, "closed the key it opened");
        ++m_closed;
    }

    std::string TextFromAnsi(std::span<const std::uint8_t> bytes) const override {
        Require(bytes.size() <= velistra::kValueBufferSize, "text within the buffer");
        return m_decoder.TextFromAnsi(bytes);
    }

    int Opened() const { return m_opened; }
    int Closed() const { return m_closed; }
    std::uint32_t Type() const { return m_type; }

private:
    Input &m_input;
    velistra::MemoryRegistry m_decoder;
    int m_opened = 0;
    int m_closed = 0;
    std::uint32_t m_type = 0;
};

bool IsDecimal(const std::string &text) {
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0')) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return std::stoull(text) <= 0xFFFFFFFFull;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    Input input(data, size);
    FuzzRegistry registry(input);
    const std::string entry = "entry";
    std::string keyVal = entry;

    const velistra::KeyValueResult result = velistra::GetKeyValue(
        registry, velistra::kHkeyLocalMachine, "SOFTWARE\\Velistra", "Value", keyVal);

    Require(registry.Opened() <= 1, "one key opened at most");
    Require(registry.Closed() == registry.Opened(), "every opened key closed exactly once");
    switch (result) {
        case velistra::KeyValueResult::kNotRead:
            Require(keyVal.empty(), "KeyVal empty when not read");
            break;
        case velistra::KeyValueResult::kError:
            Require(registry.Opened() == 1, "errors only after a successful query");
            Require(keyVal == entry, "KeyVal untouched by an error");
            break;
        case velistra::KeyValueResult::kRead:
            Require(registry.Opened() == 1, "read from an opened key");
            if (registry.Type() == velistra::kRegSz) {
                Require(keyVal.size() <= 3 * velistra::kValueBufferSize,
                        "text from at most 1024 bytes");
            } else if (registry.Type() == velistra::kRegDword) {
                Require(IsDecimal(keyVal), "a number as unsigned 32-bit decimal digits");
            } else {
                Require(keyVal == entry, "other types keep the entry text");
            }
            break;
    }
    return 0;
}
