#include "engine/draw.h"

#include <cmath>

#include "engine/catalogue.h"

namespace velistra {

int DrawValue(RandomSource &source) {
    const double r = source.Next();
    return static_cast<int>(std::floor(r * 21.0 + 1.0));
}

std::optional<AnswerPosting> DrawAnswer(std::optional<int> selection, RandomSource &source) {
    // The draw comes first: a press with nothing selected still uses up one value.
    const int draw = DrawValue(source);
    if (!selection) {
        return std::nullopt;
    }
    return AnswerPosting{*selection, AnswerText(*selection, draw)};
}

}  // namespace velistra
