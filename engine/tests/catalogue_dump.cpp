// Writes every distinct answer text, one a line.
#include <iostream>
#include <set>
#include <string_view>

#include "engine/catalogue.h"

int main() {
    std::set<const char *> printed;
    for (int q = velistra::kFirstQuestion; q <= velistra::kLastQuestion; ++q) {
        for (int d = velistra::kFirstDraw; d <= velistra::kLastDraw; ++d) {
            const std::string_view text = velistra::AnswerText(q, d);
            if (printed.insert(text.data()).second) {
                std::cout << text << '\n';
            }
        }
    }
}
