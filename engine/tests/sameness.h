// The sameness of answer texts that a script can see: where a text turns
// (its hinge), the last words of its two halves and whether they rhyme
// lazily, how it opens and what frame follows its colon; and the table of
// rules that hold these to their limits over a list of answers. The
// catalogue test, its fixtures and `catalogue_dump --sameness` share them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velistra::sameness {

using Key = std::pair<int, int>;  // (question, draw value)

// "(q, d)", the way the tests name an entry.
std::string Name(Key key);

// Decodes UTF-8; an invalid sequence yields U+FFFD.
std::u32string Decode(std::string_view s);
std::string Encode(std::u32string_view s);

// Lower-case words of a text: letters only, an apostrophe or any mark ends a
// word, so "L'amore" is the two words "l" and "amore".
std::vector<std::u32string> Words(std::string_view text);

// The two halves of a text, split at its hinge: the last strong mark (: . ? !
// ; or a dash, a '-' with a blank on either side) that has words after it,
// else the last comma. A mark with no words before it, or inside quoted
// speech (between < and >), does not count. A text with no such mark has no
// halves.
struct Halves {
    std::string_view first;   // the text before the hinge
    char hinge;               // ':' '.' '?' '!' ';' '-' or ','
    std::string_view second;  // the text after it
};
std::optional<Halves> SplitAtHinge(std::string_view text);

// What a rule sees in one text, as a short text to show in a message, or
// nothing when the text gives it nothing to see.
//  - LazyRhyme: the last words of the two halves, "anno/inganno", when they
//    are the same word, one ends with the other, or both end on one of the
//    grammatical endings -are -ere -ire, -ato -ata -uto -ito, -zione, -ezza,
//    -mente, -anza -enza. A script cannot tell a noun from a verb, so "mare"
//    counts as an infinitive.
//  - ColonHinge: ":" when the hinge is a colon.
//  - Opening: the first two words, case-folded, a leading blank ignored.
//  - Frame: the first two words after the first colon.
std::optional<std::string> LazyRhyme(std::string_view text);
std::optional<std::string> ColonHinge(std::string_view text);
std::optional<std::string> Opening(std::string_view text);
std::optional<std::string> Frame(std::string_view text);

struct Answer {
    Key key;
    std::string_view text;
};

// A limit on one mark. A share rule holds the texts that bear the mark to at
// most `limit` percent of the list; a per-question rule lets at most `limit`
// answers of one question bear the same mark.
struct Rule {
    enum class Over { kShareOfTexts, kAnswersOfOneQuestion };
    std::string_view name;
    std::optional<std::string> (*mark)(std::string_view text);
    Over over;
    int limit;
};

// The rules the catalogue keeps.
extern const std::vector<Rule> kRules;

// The catalogue's answers as `rule` reads them: a share rule reads the own
// texts (each distinct text once, the program's six fixed texts left
// out: 422), a per-question rule all 21 answers of each question (441).
std::vector<Answer> CatalogueAnswers(const Rule &rule);

// Each way `answers` breaks `rule`, one message naming the keys concerned;
// empty when the rule holds.
std::vector<std::string> Breaches(const Rule &rule, const std::vector<Answer> &answers);

// The rule's figure over `answers`, for people to read: the share and its
// keys, or the largest group of one question for each question.
std::string Figure(const Rule &rule, const std::vector<Answer> &answers);

}  // namespace velistra::sameness
