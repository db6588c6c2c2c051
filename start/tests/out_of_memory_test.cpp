// An allocation that fails unhandled ends the program with one line and its
// own status; any other unhandled failure still ends it as C++ does.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "start/out_of_memory.h"

namespace velistra {
namespace {

void Throw(bool out_of_memory) {
    if (out_of_memory) {
        throw std::bad_alloc();
    }
    throw std::logic_error("altro");
}

// Through a noexcept frame, as a failure inside Qt's code comes.
void FailWith(bool out_of_memory) noexcept {
    Throw(out_of_memory);
}

TEST(OutOfMemoryDeathTest, AFailedAllocationEndsWithOneLine) {
    EXPECT_EXIT(
        {
            EndCleanlyWhenMemoryRunsOut("/usr/games/velistra");
            FailWith(true);
        },
        testing::ExitedWithCode(kStatusNoMemory),
        "^velistra: memoria insufficiente, il programma non può continuare.\n$");
}

TEST(OutOfMemoryDeathTest, NamedByTheTitleWithoutArgument0) {
    EXPECT_EXIT(
        {
            EndCleanlyWhenMemoryRunsOut(nullptr);
            FailWith(true);
        },
        testing::ExitedWithCode(kStatusNoMemory), "^velistra: memoria insufficiente");
}

// The name as the program's other messages give it: cut at the last dot, and
// on one line whatever argv[0] holds.
struct NameRow {
    const char *Argument0;
    // A regular expression in the forms that GoogleTest's simple syntax on
    // Windows reads as well: no brackets.
    const char *Line;
};

class OutOfMemoryNameDeathTest : public testing::TestWithParam<NameRow> {};

TEST_P(OutOfMemoryNameDeathTest, NamesTheProgramOnOneLine) {
    EXPECT_EXIT(
        {
            EndCleanlyWhenMemoryRunsOut(GetParam().Argument0);
            FailWith(true);
        },
        testing::ExitedWithCode(kStatusNoMemory), GetParam().Line);
}

INSTANTIATE_TEST_SUITE_P(
    Names, OutOfMemoryNameDeathTest,
    testing::Values(
        NameRow{"/opt/velistra.bin.x86", "^velistra\\.bin: memoria insufficiente"},
        NameRow{"/tmp/vel\nistra\t",
                "^vel\\?istra\\?: memoria insufficiente, il programma non può continuare\\.\n$"},
        NameRow{"/tmp/.velistra", "^velistra: memoria insufficiente"}));

TEST(OutOfMemoryDeathTest, OtherFailuresEndAsBefore) {
    EXPECT_DEATH(
        {
            EndCleanlyWhenMemoryRunsOut("velistra");
            FailWith(false);
        },
        "logic_error");
}

}  // namespace
}  // namespace velistra
