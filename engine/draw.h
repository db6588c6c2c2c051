// One press of "VAI" without any window: draw a value from 1 to 21 from a
// RandomSource and, when a question is selected, yield the answer to post into
// that question's slot. The caller performs the write.
#pragma once

#include <optional>
#include <string_view>

namespace velistra {

// The program's only source of chance. Next() yields r with 0 <= r < 1 and
// advances the sequence by one value.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double Next() = 0;
};

// The integer part of r * 21 + 1 for one value r taken from `source`: 1 .. 21.
int DrawValue(RandomSource &source);

// What a press yields when a question is selected: the slot to write (always
// the selected question's own slot) and the text to write there.
struct AnswerPosting {
    int SlotIndex;
    std::string_view Text;
};

// One press: always takes exactly one value from `source`, also when nothing
// is selected, and then yields nothing.
std::optional<AnswerPosting> DrawAnswer(std::optional<int> selection, RandomSource &source);

}  // namespace velistra
