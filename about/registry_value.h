// The decoding of one registry value as a query hands it back (type code, the
// data buffer, the size stored) into the text that GetKeyValue yields. Plain
// C++ with no platform header: Windows' registry and the in-memory one share
// it, and it is fuzzed wherever the program builds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace velistra {

// Registry type codes.
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kRegMultiSz = 7;

// The longest value read: 1,024 characters of a text, its terminating NUL
// included, or 1,024 bytes of any other data. Texts come as the registry keeps
// them, in UTF-16, one code unit per character of a single-byte code page.
inline constexpr std::size_t kValueLimit = 1024;

// Every query reads into a buffer of this many bytes, all zero beforehand:
// room for the longest text.
inline constexpr std::size_t kValueBufferSize = 2 * kValueLimit;

enum class ValueDecoding {
    kText,           // a REG_SZ or REG_DWORD value: Text holds it
    kOtherType,      // any other type: there is no text, the caller keeps its own
    kNoData,         // no character stored: there is no last one to look at
    kTooLong,        // data of another type than text beyond kValueLimit bytes
    kNumberTooLong,  // a REG_DWORD whose bytes hold a number of more than 32 bits
    kNotUnicode,     // a REG_SZ with half a surrogate pair, which UTF-8 cannot carry
};

struct DecodedValue {
    ValueDecoding Outcome;
    std::string Text;  // empty unless Outcome is kText
};

// Decodes the data of a successful query: `buffer` as the query left it and
// `size` the number of bytes it reported (a size beyond the buffer keeps the
// whole buffer). Texts (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) count in UTF-16
// code units, an odd last byte being no character; other data in bytes. A
// final NUL character is dropped. A REG_SZ becomes its UTF-8 text, exactly the
// characters stored; the bytes of a REG_DWORD, least significant first, become
// its unsigned value in decimal digits.
DecodedValue DecodeRegistryValue(std::uint32_t type,
                                 std::span<const std::uint8_t, kValueBufferSize> buffer,
                                 std::uint32_t size);

}  // namespace velistra
