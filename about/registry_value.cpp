#include "about/registry_value.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace velistra {

namespace {

// The bytes of a number, least significant first, as an unsigned 32-bit
// number, so that FF FF FF FF reads 4294967295 and not -1. Leading zero bytes
// do not count; bytes whose value needs more than 32 bits are no REG_DWORD
// number and give std::nullopt. No bytes at all are 0.
std::optional<std::uint32_t> NumberFromBytes(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
        value = value * 256 + *byte;
        if (value > 0xFFFFFFFFu) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

bool IsText(std::uint32_t type) {
    return type == kRegSz || type == kRegExpandSz || type == kRegMultiSz;
}

void AppendUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 code units as UTF-8, character for character; std::nullopt for half
// of a surrogate pair, which would come back from UTF-8 as another character.
std::optional<std::string> Utf8FromUtf16(std::span<const char16_t> units) {
    std::string text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            AppendUtf8(text, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            return std::nullopt;
        } else {
            AppendUtf8(text, unit);
        }
    }
    return text;
}

}  // namespace

DecodedValue DecodeRegistryValue(std::uint32_t type,
                                 std::span<const std::uint8_t, kValueBufferSize> buffer,
                                 std::uint32_t size) {
    // The value's characters: UTF-16 code units for a text, bytes otherwise.
    // Character n is looked at as a whole, so a text is cut by characters and
    // never inside one.
    const std::size_t bytes = std::min<std::size_t>(size, buffer.size());
    const bool text = IsText(type);
    const std::size_t length = text ? bytes / 2 : bytes;
    if (length == 0) {
        return {ValueDecoding::kNoData, {}};
    }
    if (!text && length > kValueLimit) {
        return {ValueDecoding::kTooLong, {}};
    }

    switch (type) {
        case kRegSz: {
            std::vector<char16_t> units(length);
            for (std::size_t i = 0; i < length; ++i) {
                units[i] = static_cast<char16_t>(buffer[2 * i] | (buffer[2 * i + 1] << 8));
            }
            if (units.back() == 0) {
                units.pop_back();  // the text's terminating NUL
            }
            std::optional<std::string> utf8 = Utf8FromUtf16(units);
            if (!utf8) {
                return {ValueDecoding::kNotUnicode, {}};
            }
            return {ValueDecoding::kText, std::move(*utf8)};
        }
        case kRegDword: {
            std::size_t kept = length;
            if (buffer[kept - 1] == 0) {
                --kept;  // as a text's terminating NUL
            }
            const std::optional<std::uint32_t> number = NumberFromBytes(buffer.first(kept));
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
