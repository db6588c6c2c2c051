/*
 * Checks how a random value in [0, 1) becomes a draw from 1 to 21, and how a draw becomes the
 * answer posted for a question. A scripted source stands in for the generator, so each test
 * chooses the values and can count how many were taken. That count matters as much as the result:
 * a press that took none or two would shift every later draw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>

#include "engine/catalogue.h"
#include "engine/draw.h"

namespace {

using velistra::DrawAnswer;
using velistra::DrawValue;

// Serves a fixed list of values and counts how many were taken.
class ScriptedSource : public velistra::RandomSource {
public:
    ScriptedSource(std::initializer_list<double> values) : m_values(values) {}
    double Next() override {
        ++m_taken;
        const double r = m_values.front();
        // The script must hold at least as many values as the code under test takes, since front()
        // needs a non-empty deque.
        m_values.pop_front();
        return r;
    }
    int taken() const { return m_taken; }

private:
    std::deque<double> m_values;
    int m_taken = 0;
};

struct DrawCase {
    double r;
    int draw;
};

class DrawValueTest : public testing::TestWithParam<DrawCase> {};

TEST_P(DrawValueTest, FloorOfRTimes21PlusOne) {
    ScriptedSource source{GetParam().r};
    EXPECT_EQ(DrawValue(source), GetParam().draw);
    EXPECT_EQ(source.taken(), 1);
}

// The neighbours from nextafter sit just below a boundary, where rounding in the product could tip
// the draw over: 1/21 already draws 2, the double before it still 1.
INSTANTIATE_TEST_SUITE_P(Boundaries, DrawValueTest,
                         testing::Values(DrawCase{0.0, 1}, DrawCase{0.5, 11}, DrawCase{0.999, 21},
                                         DrawCase{std::nextafter(1.0, 0.0), 21},
                                         DrawCase{std::nextafter(1.0 / 21.0, 0.0), 1},
                                         DrawCase{1.0 / 21.0, 2}, DrawCase{20.0 / 21.0, 21},
                                         DrawCase{std::nextafter(20.0 / 21.0, 0.0), 20},
                                         DrawCase{std::numeric_limits<double>::denorm_min(), 1}));

TEST(DrawAnswer, NoSelectionConsumesOneValueAndYieldsNothing) {
    // Had the empty press left 0.3 in place, the second press would draw 7 (0.3 * 21 = 6.3)
    // instead of 11.
    ScriptedSource source{0.3, 0.5};
    EXPECT_FALSE(DrawAnswer(std::nullopt, source).has_value());
    EXPECT_EQ(source.taken(), 1);

    // The next press uses the following value: 0.5 draws 11.
    const auto posting = DrawAnswer(4, source);
    ASSERT_TRUE(posting.has_value());
    EXPECT_EQ(source.taken(), 2);
    EXPECT_EQ(posting->Text, velistra::AnswerText(4, 11));
}

TEST(DrawAnswer, EveryDrawOfEveryQuestionPostsIntoThatQuestionsSlot) {
    for (int q = velistra::kFirstQuestion; q <= velistra::kLastQuestion; ++q) {
        for (int d = velistra::kFirstDraw; d <= velistra::kLastDraw; ++d) {
            // The middle of the interval of r that draws d.
            ScriptedSource source{(d - 0.5) / 21.0};
            const auto posting = DrawAnswer(q, source);
            ASSERT_TRUE(posting.has_value());
            EXPECT_EQ(posting->SlotIndex, q) << "question " << q << ", draw " << d;
            // Comparing data() asks for the catalogue's own storage, so an equal text held
            // elsewhere fails.
            EXPECT_EQ(posting->Text.data(), velistra::AnswerText(q, d).data())
                << "question " << q << ", draw " << d;
            EXPECT_EQ(source.taken(), 1);
        }
    }
}

}  // namespace
