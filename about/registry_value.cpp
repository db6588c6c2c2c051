#include "about/registry_value.h"

#include <algorithm>
#include <optional>

namespace velistra {

namespace {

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

}  // namespace

DecodedValue DecodeRegistryValue(std::uint32_t type,
                                 std::span<const std::uint8_t, kValueBufferSize> buffer,
                                 std::uint32_t size, const AnsiDecoder &textFromAnsi) {
    // Byte n of the data is the character at position n: the ANSI code pages
    // that hold such paths give one character per byte, so the text is cut by
    // bytes first and decoded afterwards.
    if (size == 0) {
        return {ValueDecoding::kNoData, {}};
    }
    std::size_t kept = std::min<std::size_t>(size, buffer.size());
    if (buffer[kept - 1] == 0) {
        --kept;  // the text's terminating NUL
    }
    const std::span<const std::uint8_t> text = buffer.first(kept);

    switch (type) {
        case kRegSz:
            return {ValueDecoding::kText, textFromAnsi(text)};
        case kRegDword: {
            const std::optional<std::uint32_t> number = NumberFromHexLiteral(HexLiteral(text));
            if (!number) {
                return {ValueDecoding::kNumberTooLong, {}};
            }
            return {ValueDecoding::kText, std::to_string(*number)};
        }
        default:
            return {ValueDecoding::kOtherType, {}};
    }
}

}  // namespace velistra
