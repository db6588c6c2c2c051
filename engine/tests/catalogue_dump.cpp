// Writes every distinct answer text, one a line; with --sameness, the
// catalogue's figures for each sameness rule instead.
#include <iostream>
#include <set>
#include <string_view>

#include "engine/catalogue.h"
#include "sameness.h"

namespace {

int PrintSameness() {
    using namespace velistra::sameness;
    for (const Rule &rule : kRules) {
        std::cout << Figure(rule, CatalogueAnswers(rule)) << '\n';
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--sameness") {
        return PrintSameness();
    }
    // A wrong or extra argument ends with status 2 and a message on stderr, so stdout carries
    // nothing but texts or figures.
    if (argc != 1) {
        std::cerr << "usage: catalogue_dump [--sameness]\n";
        return 2;
    }
    // Holds the addresses of the characters, not their content: entries that share one stored text
    // print once, at their first (question, draw) position, while equal texts stored twice would
    // both appear.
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
