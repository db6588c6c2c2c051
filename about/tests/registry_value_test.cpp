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
// Texts go through a decoder that keeps every byte as it is, so that the rows
// are about which bytes count, not about code pages.
struct DecodeCase {
    const char *Name;
    std::uint32_t Type;
    Bytes Data;  // the start of the zeroed 1,024-byte buffer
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
    int decoderCalls = 0;

    const velistra::DecodedValue decoded =
        DecodeRegistryValue(c.Type, buffer, c.Size, [&](std::span<const std::uint8_t> bytes) {
            ++decoderCalls;
            return std::string(bytes.begin(), bytes.end());
        });

    EXPECT_EQ(decoded.Outcome, c.Outcome);
    EXPECT_EQ(decoded.Text, c.Text);
    EXPECT_EQ(decoderCalls, c.Outcome == ValueDecoding::kText && c.Type == kRegSz ? 1 : 0);
}

Bytes Repeated(std::size_t count, std::uint8_t byte, Bytes tail = {}) {
    Bytes bytes(count, byte);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

const auto kText = ValueDecoding::kText;

INSTANTIATE_TEST_SUITE_P(
    Buffers, DecodeRegistryValueTest,
    testing::Values(
        // The reported size says which bytes count, not the buffer's content.
        DecodeCase{"SizeShorterThanTheData", kRegSz, {'a', 'b', 'c', 'd'}, 3, kText, "abc"},
        DecodeCase{"SizeEndingOnANul", kRegSz, {'a', 'b', 0, 'c', 0}, 3, kText, "ab"},
        DecodeCase{"SizeBeyondTheBuffer", kRegSz, Repeated(1024, 'q'), 5000, kText,
                   std::string(1024, 'q')},
        DecodeCase{"SizeBeyondTheBufferEndingOnANul", kRegSz, Repeated(1023, 'q', {0}), 0xFFFFFFFF,
                   kText, std::string(1023, 'q')},
        DecodeCase{"SizeCoveringZeroedBytes", kRegSz, {'a'}, 3, kText, std::string("a\0", 2)},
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
        DecodeCase{"DwordWholeZeroedBuffer", kRegDword, {}, 1024, kText, "0"},
        DecodeCase{"DwordLastByteOfTheBufferSet", kRegDword, Repeated(1023, 0, {1}), 1024,
                   ValueDecoding::kNumberTooLong, ""},
        DecodeCase{
            "DwordBigEndianIsAnotherType", 5, {0, 0, 1, 5}, 4, ValueDecoding::kOtherType, ""},
        DecodeCase{"QwordIsAnotherType", 11, Repeated(8, 1), 8, ValueDecoding::kOtherType, ""}),
    [](const testing::TestParamInfo<DecodeCase> &info) { return std::string(info.param.Name); });

}  // namespace
