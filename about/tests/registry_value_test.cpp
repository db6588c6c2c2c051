#include "about/registry_value.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using velistra::DecodeRegistryValue;
using velistra::kRegDword;
using velistra::kRegSz;
using velistra::ValueDecoding;
using Bytes = std::vector<std::uint8_t>;

// The buffer as the query leaves it, its reported size, and what it decodes to.
struct DecodeCase {
    const char *Name;
    std::uint32_t Type;
    Bytes Data;  // the start of the zeroed buffer
    std::uint32_t Size;
    ValueDecoding Outcome;
    std::string Text;
};

std::ostream &operator<<(std::ostream &out, const DecodeCase &c) {
    return out << c.Name;
}

class DecodeRegistryValueTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeRegistryValueTest, DecodesTheStoredBytes) {
    const DecodeCase &c = GetParam();
    std::array<std::uint8_t, velistra::kValueBufferSize> buffer{};
    ASSERT_LE(c.Data.size(), buffer.size());
    std::copy(c.Data.begin(), c.Data.end(), buffer.begin());

    const velistra::DecodedValue decoded = DecodeRegistryValue(c.Type, buffer, c.Size);

    EXPECT_EQ(decoded.Outcome, c.Outcome);
    EXPECT_EQ(decoded.Text, c.Text);
}

Bytes Repeated(std::size_t count, std::uint8_t byte, Bytes tail = {}) {
    Bytes bytes(count, byte);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// ASCII letters as UTF-16 code units.
Bytes Units(const std::string &text, Bytes tail = {}) {
    Bytes bytes;
    for (const char c : text) {
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c), 0});
    }
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

const auto kText = ValueDecoding::kText;

INSTANTIATE_TEST_SUITE_P(
    Buffers, DecodeRegistryValueTest,
    testing::Values(
        // The reported size says which bytes count, not the buffer's content.
        DecodeCase{"SizeShorterThanTheData", kRegSz, Units("abcd"), 6, kText, "abc"},
        DecodeCase{"SizeEndingOnANul", kRegSz, Units("ab", {0, 0, 'c', 0, 0, 0}), 6, kText, "ab"},
        DecodeCase{"SizeBeyondTheBuffer", kRegSz, Units(std::string(1024, 'q')), 5000, kText,
                   std::string(1024, 'q')},
        DecodeCase{"SizeBeyondTheBufferEndingOnANul", kRegSz, Units(std::string(1023, 'q'), {0, 0}),
                   0xFFFFFFFF, kText, std::string(1023, 'q')},
        DecodeCase{"SizeCoveringZeroedBytes", kRegSz, Units("a"), 6, kText, std::string("a\0", 2)},
        // A NUL is a whole code unit: a zero high byte is part of a character.
        DecodeCase{"NulIsTwoZeroBytes", kRegSz, {'a', 0, 0, 1}, 4, kText, "a\u0100"},
        DecodeCase{"OddSizeCutsHalfACharacter", kRegSz, Units("abc"), 5, kText, "ab"},
        DecodeCase{"HalfACharacterIsNoData", kRegSz, {'a'}, 1, ValueDecoding::kNoData, ""},
        // Texts of another type are counted as texts but give no text.
        DecodeCase{"ExpandableTextOfTheLongestLength", 2, Units(std::string(1024, 'e')), 2048,
                   ValueDecoding::kOtherType, ""},
        // Zero bytes are refused before the type is looked at.
        DecodeCase{"NoDataWhateverTheBuffer", kRegSz, {'a', 'b', 0}, 0, ValueDecoding::kNoData, ""},
        DecodeCase{"NoDataOfAnotherType", 7, {}, 0, ValueDecoding::kNoData, ""},
        // A number counts the bytes within the size only.
        DecodeCase{"DwordCutBySize", kRegDword, {0x05, 0x01, 0x07, 0x09}, 2, kText, "261"},
        DecodeCase{"Dword8000", kRegDword, {0x00, 0x80, 0x00, 0x00}, 4, kText, "32768"},
        DecodeCase{"DwordFFFF", kRegDword, {0xFF, 0xFF, 0x00, 0x00}, 4, kText, "65535"},
        DecodeCase{"Dword7FFFFFFF", kRegDword, {0xFF, 0xFF, 0xFF, 0x7F}, 4, kText, "2147483647"},
        DecodeCase{"DwordHighZeroBytesBeyondFour",
                   kRegDword,
                   {0x01, 0x02, 0x03, 0x04, 0x00, 0x00},
                   6,
                   kText,
                   "67305985"},
        DecodeCase{"DwordWholeLimitZeroed", kRegDword, {}, 1024, kText, "0"},
        DecodeCase{"DwordLastByteOfTheLimitSet", kRegDword, Repeated(1023, 0, {1}), 1024,
                   ValueDecoding::kNumberTooLong, ""},
        // Beyond 1,024 bytes, data other than text is not read, as it would not
        // fit the 1,024 bytes of an ANSI read either.
        DecodeCase{"DwordBeyondTheLimit", kRegDword, {5}, 1025, ValueDecoding::kTooLong, ""},
        DecodeCase{"BinaryBeyondTheLimit", 3, {}, 2048, ValueDecoding::kTooLong, ""},
        DecodeCase{
            "DwordBigEndianIsAnotherType", 5, {0, 0, 1, 5}, 4, ValueDecoding::kOtherType, ""},
        DecodeCase{"QwordIsAnotherType", 11, Repeated(8, 1), 8, ValueDecoding::kOtherType, ""}),
    [](const testing::TestParamInfo<DecodeCase> &info) { return std::string(info.param.Name); });

}  // namespace
