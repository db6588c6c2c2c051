/*
 * Turns answer texts into marks and holds the marks to limits. Bytes are decoded and cut into
 * words, the hinge splits a text in two, and each rule's function reduces a text to a mark or to
 * nothing. Breaches and Figure both run that function over a list and either take the share of
 * marked texts or group equal marks within a question. The list should come from CatalogueAnswers
 * with the same rule, because the kind of rule decides which answers belong in it.
 */
#include "sameness.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>

#include "engine/catalogue.h"

namespace velistra::sameness {
namespace {

bool IsLetter(char32_t c) {
    // Everything beyond ASCII counts as a letter, so accented letters stay inside their word, and
    // so does the U+FFFD of a bad byte.
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c > 0x7F;
}

bool HasWords(std::string_view s) {
    return !Words(s).empty();
}

// The program's fixed texts, kept as they are: no rule weighs them.
const std::set<Key> kModelKeys = {{0, 1}, {0, 14}, {1, 6}, {2, 1}, {5, 10}, {17, 15}};

// The keys, each with its mark unless every mark is the same.
std::string Keys(const std::vector<std::pair<Key, std::string>> &marked) {
    // For an empty list all_of is true without calling the lambda, so front() is not reached.
    const bool oneMark = std::all_of(marked.begin(), marked.end(), [&](const auto &m) {
        return m.second == marked.front().second;
    });
    std::string out;
    for (const auto &[key, mark] : marked) {
        out += " " + Name(key);
        if (!oneMark) {
            out += " " + mark;
        }
    }
    return out;
}

std::vector<std::pair<Key, std::string>> Marked(const Rule &rule,
                                                const std::vector<Answer> &answers) {
    std::vector<std::pair<Key, std::string>> marked;
    for (const Answer &answer : answers) {
        if (auto mark = rule.mark(answer.text)) {
            marked.emplace_back(answer.key, *mark);
        }
    }
    return marked;
}

// Per question, the answers that bear each mark.
std::map<int, std::map<std::string, std::vector<std::pair<Key, std::string>>>> ByQuestion(
    const Rule &rule, const std::vector<Answer> &answers) {
    std::map<int, std::map<std::string, std::vector<std::pair<Key, std::string>>>> groups;
    // The ordered maps give reports a stable order: questions ascending, then marks by their
    // bytes, with the keys in list order.
    for (auto &entry : Marked(rule, answers)) {
        groups[entry.first.first][entry.second].push_back(entry);
    }
    return groups;
}

std::string Percent(size_t part, size_t whole) {
    char buffer[32];
    std::snprintf(
        buffer, sizeof buffer, "%.1f %%",
        whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return buffer;
}

}  // namespace

std::string Name(Key key) {
    return "(" + std::to_string(key.first) + ", " + std::to_string(key.second) + ")";
}

std::u32string Decode(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80           ? 1
                  : (b >> 5) == 0x6  ? 2
                  : (b >> 4) == 0xE  ? 3
                  : (b >> 3) == 0x1E ? 4
                                     : 0;
        // A stray or cut-off lead byte costs one U+FFFD and one step, so decoding picks up again
        // at the very next byte.
        if (len == 0 || i + len > s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The shift leaves the payload bits of the lead byte. For C3 A8, C3 & 1F gives 3, and 3 <<
        // 6 | 28 gives E8, "è".
        char32_t cp = len == 1 ? b : b & (0x7F >> len);
        for (int k = 1; k < len; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string Encode(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::vector<std::u32string> Words(std::string_view text) {
    std::vector<std::u32string> words;
    std::u32string word;
    for (char32_t c : Decode(text)) {
        // Only ASCII capitals are folded, so "È" and "è" remain different letters when words are
        // compared.
        if (c >= U'A' && c <= U'Z') {
            c += U'a' - U'A';
        }
        if (IsLetter(c)) {
            word.push_back(c);
        } else if (!word.empty()) {
            words.push_back(std::exchange(word, {}));
        }
    }
    // A text that ends on a letter has no mark to close its last word.
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

std::optional<Halves> SplitAtHinge(std::string_view text) {
    // The marks are ASCII, so the UTF-8 bytes can be split where they stand.
    std::optional<size_t> strong, comma;
    int quoted = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') {
            ++quoted;
        } else if (c == '>') {
            // Clamping at zero keeps a stray '>' from cancelling a later '<'.
            quoted = std::max(0, quoted - 1);
        }
        // A mark with no words before it opens the text, as a dash of dialogue
        // may; one with none after it closes it. Neither joins two halves.
        if (quoted > 0 || !HasWords(text.substr(0, i)) || !HasWords(text.substr(i + 1))) {
            continue;
        }
        // One blank beside the '-' is enough; a hyphen with none, as in "porta-voce", is no hinge.
        const bool dash = c == '-' && ((i > 0 && text[i - 1] == ' ') ||
                                       (i + 1 < text.size() && text[i + 1] == ' '));
        if (dash || c == ':' || c == '.' || c == '?' || c == '!' || c == ';') {
            // Overwriting keeps the last mark of each kind. In "Uno: due, tre." the full stop has
            // no words after it and the colon outranks the later comma, so the hinge is the colon.
            strong = i;
        } else if (c == ',') {
            comma = i;
        }
    }
    const std::optional<size_t> at = strong ? strong : comma;
    if (!at) {
        return std::nullopt;
    }
    // Both halves are views into the caller's text and live only as long as it does.
    return Halves{text.substr(0, *at), text[*at], text.substr(*at + 1)};
}

std::optional<std::string> LazyRhyme(std::string_view text) {
    static const std::array<std::u32string_view, 12> kEndings = {
        U"are", U"ere",   U"ire",  U"ato",   U"ata",  U"uto",
        U"ito", U"zione", U"ezza", U"mente", U"anza", U"enza"};
    const auto halves = SplitAtHinge(text);
    if (!halves) {
        return std::nullopt;
    }
    const auto first = Words(halves->first), second = Words(halves->second);
    if (first.empty() || second.empty()) {
        return std::nullopt;
    }
    const std::u32string &a = first.back(), &b = second.back();
    // Covers equal words as well as "anno/inganno".
    bool lazy = a.ends_with(b) || b.ends_with(a);
    for (std::u32string_view ending : kEndings) {
        // Both words must share the same ending: "amare/cantare" is lazy through "are",
        // "vedere/cantare" is not.
        lazy = lazy || (a.size() > ending.size() && b.size() > ending.size() &&
                        a.ends_with(ending) && b.ends_with(ending));
    }
    if (!lazy) {
        return std::nullopt;
    }
    return Encode(a) + "/" + Encode(b);
}

std::optional<std::string> ColonHinge(std::string_view text) {
    const auto halves = SplitAtHinge(text);
    // A colon followed by a later strong mark is not the hinge: "Uno: due. Tre" turns at the full
    // stop.
    if (!halves || halves->hinge != ':') {
        return std::nullopt;
    }
    return ":";
}

std::optional<std::string> Opening(std::string_view text) {
    const auto words = Words(text);
    if (words.size() < 2) {
        return std::nullopt;
    }
    return Encode(words[0]) + " " + Encode(words[1]);
}

std::optional<std::string> Frame(std::string_view text) {
    // Takes the first colon wherever it stands, even inside quoted speech or where another mark is
    // the hinge.
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    return Opening(text.substr(colon + 1));
}

// The last number is a percentage for a share rule and a count of answers for a per-question rule.
const std::vector<Rule> kRules = {
    {"lazy rhymes", LazyRhyme, Rule::Over::kShareOfTexts, 10},
    {"two-word opening", Opening, Rule::Over::kAnswersOfOneQuestion, 4},
    {"frame after the colon", Frame, Rule::Over::kAnswersOfOneQuestion, 3},
    {"colon hinge", ColonHinge, Rule::Over::kShareOfTexts, 70},
};

std::vector<std::string> Breaches(const Rule &rule, const std::vector<Answer> &answers) {
    std::vector<std::string> breaches;
    if (rule.over == Rule::Over::kShareOfTexts) {
        const auto marked = Marked(rule, answers);
        // Multiplying instead of dividing keeps the test exact and lets an empty list pass. At 10
        // % of 422 texts, 42 hold (4200 against 4220) and 43 breach.
        if (marked.size() * 100 > static_cast<size_t>(rule.limit) * answers.size()) {
            breaches.push_back(std::string(rule.name) + " in " + std::to_string(marked.size()) +
                               " of " + std::to_string(answers.size()) + " texts (" +
                               Percent(marked.size(), answers.size()) + ", at most " +
                               std::to_string(rule.limit) + " %):" + Keys(marked));
        }
        return breaches;
    }
    for (const auto &[question, groups] : ByQuestion(rule, answers)) {
        for (const auto &[mark, keys] : groups) {
            if (keys.size() > static_cast<size_t>(rule.limit)) {
                breaches.push_back(std::string(rule.name) + " \"" + mark + "\" in " +
                                   std::to_string(keys.size()) + " answers of question " +
                                   std::to_string(question) + " (at most " +
                                   std::to_string(rule.limit) + "):" + Keys(keys));
            }
        }
    }
    return breaches;
}

std::string Figure(const Rule &rule, const std::vector<Answer> &answers) {
    if (rule.over == Rule::Over::kShareOfTexts) {
        const auto marked = Marked(rule, answers);
        return std::string(rule.name) + ": " + std::to_string(marked.size()) + " of " +
               std::to_string(answers.size()) + " texts, " +
               Percent(marked.size(), answers.size()) + " (at most " + std::to_string(rule.limit) +
               " %)\n" + (marked.empty() ? "" : " " + Keys(marked) + "\n");
    }
    std::string out = std::string(rule.name) +
                      ": per question, the most answers that share one (at most " +
                      std::to_string(rule.limit) + ")\n";
    const auto byQuestion = ByQuestion(rule, answers);
    // Walks the question range rather than the map, so a question without marks still gets its
    // line, with 0.
    for (int q = kFirstQuestion; q <= kLastQuestion; ++q) {
        size_t worst = 0;
        std::string which;
        if (auto it = byQuestion.find(q); it != byQuestion.end()) {
            for (const auto &[mark, keys] : it->second) {
                // A group has at least one key, so the first always lands here and the tie branch
                // never starts the list of names.
                if (keys.size() > worst) {
                    worst = keys.size();
                    which = mark;
                } else if (keys.size() == worst) {
                    which += ", " + mark;
                }
            }
        }
        out += "  question " + std::to_string(q) + ": " + std::to_string(worst) +
               (worst > static_cast<size_t>(rule.limit) ? " TOO MANY" : "") +
               (worst < 2 ? "" : " (" + which + ")") + "\n";
    }
    return out;
}

std::vector<Answer> CatalogueAnswers(const Rule &rule) {
    std::vector<Answer> answers;
    std::set<const char *> seen;
    for (int q = kFirstQuestion; q <= kLastQuestion; ++q) {
        for (int d = kFirstDraw; d <= kLastDraw; ++d) {
            const Answer answer{{q, d}, AnswerText(q, d)};
            // Repeats are told by the address of the text, not its characters. The insert runs
            // before the fixed keys are tested, so a fixed text is noted as seen and another key
            // sharing its storage is left out too.
            const bool own =
                seen.insert(answer.text.data()).second && !kModelKeys.count(answer.key);
            if (own || rule.over == Rule::Over::kAnswersOfOneQuestion) {
                answers.push_back(answer);
            }
        }
    }
    return answers;
}

}  // namespace velistra::sameness
