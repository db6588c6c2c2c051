// The decoding of one registry value as a query hands it back (type code, the
// 1,024-byte data buffer, the size stored) into the text that GetKeyValue
// yields. Plain C++ with no platform header: Windows' registry and the
// in-memory one share it, and it is fuzzed wherever the program builds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace velistra {

// Registry type codes.
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;

// Every query reads into a buffer of this many bytes, all zero beforehand.
inline constexpr std::size_t kValueBufferSize = 1024;

// Turns bytes in the system's ANSI code page into UTF-8 text.
using AnsiDecoder = std::function<std::string(std::span<const std::uint8_t> bytes)>;

enum class ValueDecoding {
    kText,           // a REG_SZ or REG_DWORD value: Text holds it
    kOtherType,      // any other type: there is no text, the caller keeps its own
    kNoData,         // zero bytes stored: there is no last character to look at
    kNumberTooLong,  // a REG_DWORD whose bytes hold a number of more than 32 bits
};

struct DecodedValue {
    ValueDecoding Outcome;
    std::string Text;  // empty unless Outcome is kText
};

// Decodes the data of a successful query: `buffer` as the query left it and
// `size` the number of bytes it reported (a size beyond the buffer keeps the
// whole buffer). A final NUL is dropped. REG_SZ bytes become text through
// `textFromAnsi`; the bytes of a REG_DWORD, least significant first, become
// its unsigned value in decimal digits.
DecodedValue DecodeRegistryValue(std::uint32_t type,
                                 std::span<const std::uint8_t, kValueBufferSize> buffer,
                                 std::uint32_t size, const AnsiDecoder &textFromAnsi);

}  // namespace velistra
