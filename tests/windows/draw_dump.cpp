// Writes what the engine and the program's generator give, one item a line,
// so that two builds of the program can be compared byte for byte:
//   - the 21 question captions and all 441 answer texts, keyed by question
//     and draw value;
//   - the generator's first values, each as the 32-bit whole number k of
//     r = k / 2^32, which is exact and needs no floating-point formatting;
//   - the answers that a long series of "VAI" presses draws, some with no
//     question selected, from a fresh generator as a run of the program has.
#include <cmath>
#include <cstdint>
#include <iostream>
#include <optional>

#include "engine/catalogue.h"
#include "engine/draw.h"
#include "engine/program_random.h"

namespace {

constexpr int kValues = 2000;
constexpr int kPresses = 2000;

}  // namespace

int main() {
    std::ostream &out = std::cout;
    for (int q = velistra::kFirstQuestion; q <= velistra::kLastQuestion; ++q) {
        out << "question " << q << ' ' << velistra::QuestionCaption(q) << '\n';
        for (int d = velistra::kFirstDraw; d <= velistra::kLastDraw; ++d) {
            out << "answer " << q << ' ' << d << ' ' << velistra::AnswerText(q, d) << '\n';
        }
    }

    velistra::ProgramRandom values;
    for (int i = 0; i < kValues; ++i) {
        const double r = values.Next();
        out << "value " << i << ' ' << static_cast<std::uint64_t>(std::ldexp(r, 32)) << '\n';
    }

    velistra::ProgramRandom &source = velistra::TheProgramRandom();
    for (int press = 0; press < kPresses; ++press) {
        // Every 22nd press finds no question selected: it still uses up a value.
        std::optional<int> selection;
        if (press % 22 != 21) {
            selection = (press * 5) % velistra::kQuestionCount;
        }
        const std::optional<velistra::AnswerPosting> posting =
            velistra::DrawAnswer(selection, source);
        out << "press " << press << ' ';
        if (posting) {
            out << posting->SlotIndex << ' ' << posting->Text << '\n';
        } else {
            out << "none\n";
        }
    }
    return out.good() ? 0 : 1;
}
