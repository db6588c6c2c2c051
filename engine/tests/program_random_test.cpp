/*
 * Pins the generator to a default-seeded std::mt19937 whose 32-bit outputs are scaled into [0, 1),
 * and to the same start for each new instance.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "engine/draw.h"
#include "engine/program_random.h"

namespace {

TEST(ProgramRandom, FollowsTheStandardMersenneTwisterSequence) {
    velistra::ProgramRandom generator;
    std::mt19937 reference;
    double r = 0;
    for (int i = 1; i <= 10000; ++i) {
        const std::uint32_t expected = reference();
        r = generator.Next();
        // Exact equality holds because a double stores any 32-bit integer times a power of two
        // without rounding.
        ASSERT_EQ(r, expected * 0x1p-32) << "value " << i;
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
    // The C++ standard fixes the 10000th output of a default-seeded mt19937.
    EXPECT_EQ(r, 4123659995.0 * 0x1p-32);
}

TEST(ProgramRandom, EveryRunStartsFromTheSameState) {
    velistra::ProgramRandom first, second;
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(velistra::DrawValue(first), velistra::DrawValue(second));
    }
}

}  // namespace
