/*
 * Checks the catalogue's 21 captions and 441 answers against fixed expectations, and the sameness
 * measures against texts made for the purpose. AllKeys() drives the tests that look at every
 * (question, draw) entry; ByAddress() reduces these to one group per stored text, so that counts
 * and averages do not weigh a shared answer twice. The Catalogue tests read the real data, while
 * the Sameness tests feed single sentences and short lists to the functions and rules of
 * sameness.h, so that a wrong measure shows apart from a wrong text. The tests share only constant
 * tables and may run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/catalogue.h"
#include "sameness.h"

namespace {

using velistra::AnswerText;
using velistra::QuestionCaption;
using velistra::sameness::Decode;
using velistra::sameness::Key;
using velistra::sameness::Name;
using velistra::sameness::Words;

// Gives 21 x 21 = 441 keys, by question and then by draw value. Other tests lean on that order:
// the first key met for a repeated text is the one with the lowest question.
std::vector<Key> AllKeys() {
    std::vector<Key> keys;
    for (int q = velistra::kFirstQuestion; q <= velistra::kLastQuestion; ++q) {
        for (int d = velistra::kFirstDraw; d <= velistra::kLastDraw; ++d) {
            keys.emplace_back(q, d);
        }
    }
    return keys;
}

// Takes a decoded code point, not a byte: è is two bytes in UTF-8, and neither of them would
// match. Of the accented letters only à, è, ì, ò and ù in lower case pass; digits and é do not.
bool Allowed(char32_t c) {
    static const std::u32string kMarks = U" ',.:;!?/-<>\u00E0\u00E8\u00EC\u00F2\u00F9";
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
           kMarks.find(c) != std::u32string::npos;
}

// One entry per distinct stored text: the keys that refer to it.
std::map<const char *, std::vector<Key>> ByAddress() {
    // Iteration follows the addresses, not the questions, so no test may count on the order of the
    // groups. Within a group the keys keep the order of AllKeys(), which makes front() the lowest
    // one, and no group is empty.
    std::map<const char *, std::vector<Key>> stored;
    for (Key key : AllKeys()) {
        stored[AnswerText(key.first, key.second).data()].push_back(key);
    }
    return stored;
}

// The keys whose text starts with a blank. The text rules check this both ways: a blank under
// another key fails, and so does a listed key whose text has lost its blank.
const std::set<Key> kLeadingBlank = {{5, 10}, {5, 11}, {6, 2}, {6, 3},  {6, 10},
                                     {6, 11}, {7, 2},  {7, 3}, {7, 10}, {7, 11}};
// The keys whose text ends in a letter instead of a stop, as (2, 1) does with "progetti". There
// are eight, and the profile test expects the same number of texts without a closing mark, so the
// two change together.
const std::set<Key> kUnpunctuated = {{2, 1},   {6, 8},   {6, 9},   {14, 7},
                                     {15, 14}, {15, 17}, {20, 12}, {20, 17}};

// The comparison is byte for byte, blanks included: the one before each question mark counts, and
// so do the two in the caption of question 12.
TEST(Catalogue, CaptionsAreExact) {
    const std::vector<std::string_view> expected = {
        "Mi ama ?",
        "Mi nasconde qualcosa ?",
        "Che cosa pensa di me ?",
        "Che cosa vuole da me ?",
        "Mi cercherà ?",
        "Tornerà ?",
        "Piaccio a Lui/Lei ?",
        "Mi sposerò ?",
        "Rivedrò Lui / Lei ?",
        "Sarò amato/a da Lui/Lei ?",
        "E' amicizia o amore ?",
        "Devo dichiararmi a Lui/Lei ?",
        "Devo cercare Lui/Lei  ?",
        "Ci sono ostacoli al mio amore per Lui / Lei ?",
        "Mi tradisce ?",
        "Ho qualche rivale ?",
        "Incontrerò l'amore in vacanza ?",
        "Avrò un'avventura con Lui / Lei ?",
        "E' tempo buono per l'amore ?",
        "Devo scegliere Lui /Lei o laltro/l'altra ?",
        "Come devo comportarmi con Lui/Lei ?",
    };
    // Must stop the test when it fails, because the loop below indexes the list up to
    // kQuestionCount and would read past the end of a shorter one.
    ASSERT_EQ(expected.size(), static_cast<size_t>(velistra::kQuestionCount));
    for (int q = 0; q < velistra::kQuestionCount; ++q) {
        EXPECT_EQ(QuestionCaption(q), expected[q]) << "question " << q;
    }
}

// Whole texts pinned by key. (1, 6) and (17, 15) are also the ones the length test measures, at 35
// and 83 code points, so a change to either touches both tests.
TEST(Catalogue, QuotedEntriesAreExact) {
    const std::map<Key, std::string_view> quoted = {
        {{0, 1}, "T'amerà molto presto, stanne certo/a, se affronterai la cosa a viso aperto."},
        {{1, 6}, "Il velo è fitto: ti nasconde tutto."},
        {{17, 15},
         "L'attrazione è reciproca e assai presto verrete ai fatti. Il mio responso è questo."},
        {{0, 14}, "Molte parole e fatti pochi assai. Se dice <<t'amo>> non fidarti mai."},
        {{1, 14}, "Molte parole e fatti pochi assai. Se dice <<t'amo>> non fidarti mai."},
        {{5, 10}, " Non tornerà davvero! Lo dico e son sincero."},
        {{2, 1}, "Si chiede cosa aspetti a rilevare tutti i tuoi progetti"},
    };
    for (const auto &[key, text] : quoted) {
        EXPECT_EQ(AnswerText(key.first, key.second), text) << Name(key);
    }
}

TEST(Catalogue, SharedEntriesReferToOneStoredText) {
    std::set<Key> shared;
    // Draw value 12 is missing from this run on purpose: there question 1 has a text of its own,
    // checked further down. The addresses are compared because equal content alone would not show
    // that the text is stored once.
    for (int d : {9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21}) {
        EXPECT_EQ(AnswerText(1, d).data(), AnswerText(0, d).data()) << Name({1, d});
        shared.insert({1, d});
    }
    EXPECT_EQ(AnswerText(2, 21).data(), AnswerText(0, 21).data());
    shared.insert({2, 21});
    EXPECT_NE(AnswerText(1, 12), AnswerText(0, 12));

    // No other two entries share a text, whether stored once or twice.
    const auto stored = ByAddress();
    // The 12 draw values shared by questions 0 and 1, plus (2, 21), make 13 entries without a text
    // of their own: 441 - 13 = 428. The count by content at the end must give the same figure, or
    // some text is stored twice.
    EXPECT_EQ(stored.size(), 428u);
    std::map<std::string_view, Key> firstByText;
    for (Key key : AllKeys()) {
        const std::string_view text = AnswerText(key.first, key.second);
        // emplace keeps the key already there, so the map holds the first key of each text. For
        // (2, 21) that is (0, 21), since question 0 is visited first.
        auto [it, inserted] = firstByText.emplace(text, key);
        if (!inserted) {
            EXPECT_TRUE(shared.count(key)) << Name(key) << " repeats " << Name(it->second);
            // A repeat is accepted only when it echoes question 0 under the same draw value; the
            // same text under another draw value fails even for a listed key.
            EXPECT_EQ(it->second, (Key{0, key.second}))
                << Name(key) << " repeats " << Name(it->second);
        }
    }
    EXPECT_EQ(firstByText.size(), 428u);
}

TEST(Catalogue, EveryEntryKeepsTheTextRules) {
    for (Key key : AllKeys()) {
        const std::string_view text = AnswerText(key.first, key.second);
        // The limits below count characters, so the text is decoded first; in bytes, every
        // accented letter would count twice.
        const std::u32string cps = Decode(text);
        SCOPED_TRACE(Name(key) + " \"" + std::string(text) + "\"");
        EXPECT_GE(cps.size(), 35u);
        EXPECT_LE(cps.size(), 83u);
        EXPECT_TRUE(std::all_of(cps.begin(), cps.end(), Allowed)) << "a character outside the set";
        EXPECT_NE(cps.back(), U' ') << "ends with a blank";
        // Both sides are yes or no, so the check works in both directions; the line after the next
        // one limits the blank to a single one.
        EXPECT_EQ(cps.front() == U' ', kLeadingBlank.count(key) == 1) << "leading blank";
        EXPECT_NE(cps.substr(0, 2), U"  ");
        const char32_t last = cps.back();
        if (kUnpunctuated.count(key)) {
            // Above 0x7F stands for a closing accented vowel; the character check above has
            // already narrowed those to the five permitted ones.
            EXPECT_TRUE((last >= U'a' && last <= U'z') || last > 0x7F) << "must end unpunctuated";
        } else {
            EXPECT_TRUE(last == U'.' || last == U'!') << "must end with . or !";
        }
        // A capital È is written E'; no accented capital letter appears.
        EXPECT_EQ(text.find("\xC3\x88"), std::string_view::npos);
    }
}

TEST(Catalogue, DistinctTextsHaveTheStatedProfile) {
    const auto stored = ByAddress();
    size_t codePoints = 0, fullStops = 0, bangs = 0, none = 0, velistra = 0;
    size_t doubledQuotes = 0, singleQuotes = 0;
    std::vector<std::string_view> slashed;
    // Goes over stored texts, not entries, so an answer shared by two or three questions adds to
    // each figure once.
    for (const auto &[address, keys] : stored) {
        const std::string_view text = AnswerText(keys.front().first, keys.front().second);
        const std::u32string cps = Decode(text);
        codePoints += cps.size();
        const char32_t last = cps.back();
        // Each comparison adds 0 or 1. Every text falls under exactly one of the three endings, so
        // the expected figures must add up to the stored texts: 419 + 1 + 8 = 428. Changing the
        // ending of one text moves two of them.
        fullStops += last == U'.';
        bangs += last == U'!';
        none += last != U'.' && last != U'!';
        velistra += text.find("Velistra") != std::string_view::npos;
        doubledQuotes +=
            text.find("<<") != std::string_view::npos && text.find(">>") != std::string_view::npos;
        singleQuotes += text.find("< ") != std::string_view::npos;
        if (text.find('/') != std::string_view::npos) {
            slashed.push_back(text);
        }
    }
    EXPECT_EQ(fullStops, 419u);
    EXPECT_EQ(bangs, 1u);
    EXPECT_EQ(none, 8u);
    EXPECT_EQ(velistra, 9u);
    EXPECT_GE(doubledQuotes, 1u);
    EXPECT_GE(singleQuotes, 1u);
    const double average = static_cast<double>(codePoints) / static_cast<double>(stored.size());
    EXPECT_GT(average, 60.0);
    EXPECT_LT(average, 68.0);

    // The only double forms, fitting either sex.
    ASSERT_EQ(slashed.size(), 2u);
    const bool certo = slashed[0].find("certo/a") != std::string_view::npos ||
                       slashed[1].find("certo/a") != std::string_view::npos;
    const bool piacuto = slashed[0].find("piacuto/a") != std::string_view::npos ||
                         slashed[1].find("piacuto/a") != std::string_view::npos;
    EXPECT_TRUE(certo && piacuto);
}

TEST(Catalogue, LengthExtremesAreTheQuotedEntries) {
    // The starting values lie outside the permitted lengths of 35 to 83, so the first text
    // replaces both. Other texts may tie with the quoted ones; only the extremes and the lengths
    // of those two entries are fixed.
    size_t shortest = 1000, longest = 0;
    for (Key key : AllKeys()) {
        const size_t n = Decode(AnswerText(key.first, key.second)).size();
        shortest = std::min(shortest, n);
        longest = std::max(longest, n);
    }
    EXPECT_EQ(shortest, 35u);
    EXPECT_EQ(longest, 83u);
    EXPECT_EQ(Decode(AnswerText(1, 6)).size(), 35u);
    EXPECT_EQ(Decode(AnswerText(17, 15)).size(), 83u);
}

// Compares content, so a copy stored at another address is caught too. Sharing is allowed between
// questions under one draw value, never inside a question.
TEST(Catalogue, NoQuestionRepeatsATextUnderTwoDrawValues) {
    for (int q = 0; q < velistra::kQuestionCount; ++q) {
        std::set<std::string_view> texts;
        for (int d = velistra::kFirstDraw; d <= velistra::kLastDraw; ++d) {
            EXPECT_TRUE(texts.insert(AnswerText(q, d)).second) << Name({q, d});
        }
    }
}

// A user who asks several questions one after the other must not meet the same
// sentence frame again and again: no opening of four words may stand in
// different texts of three or more questions.
TEST(Catalogue, NoFourWordOpeningRecursAcrossThreeQuestions) {
    // Questions and texts are collected as sets, because the limit concerns different questions
    // and different texts; the keys serve only the failure message.
    struct Use {
        std::set<int> questions;
        std::set<const char *> texts;
        std::vector<Key> keys;
    };
    std::map<std::u32string, Use> openings;
    for (Key key : AllKeys()) {
        const std::string_view text = AnswerText(key.first, key.second);
        const auto words = Words(text);
        if (words.size() < 4) {
            continue;
        }
        const std::u32string opening =
            words[0] + U' ' + words[1] + U' ' + words[2] + U' ' + words[3];
        Use &use = openings[opening];
        use.questions.insert(key.first);
        use.texts.insert(text.data());
        use.keys.push_back(key);
    }
    for (const auto &[opening, use] : openings) {
        // Example: the opening of (0, 14) and (1, 14) comes from one stored text and is skipped,
        // unless a different text elsewhere begins with the same four words.
        if (use.texts.size() < 2) {
            continue;  // one stored text, shared by design
        }
        std::string where;
        for (Key key : use.keys) {
            where += Name(key) + " ";
        }
        // Two questions may share an opening, a third may not. Several answers of one question
        // count as one question here; repeats inside a question fall to the two-word rule of the
        // sameness table.
        EXPECT_LT(use.questions.size(), 3u) << "one opening in " << where;
    }
}

// Each text in which Velistra speaks opens in its own way.
TEST(Catalogue, VelistraTextsOpenEachInItsOwnWay) {
    std::map<std::u32string, std::vector<Key>> openings;
    // One key stands for each stored text, so a text shared between questions is not taken for two
    // texts with the same opening.
    for (const auto &[address, keys] : ByAddress()) {
        const std::string_view text = AnswerText(keys.front().first, keys.front().second);
        if (text.find("Velistra") == std::string_view::npos) {
            continue;
        }
        const auto words = Words(text);
        // Guards the two reads below, which would run past the end for a text of a single word.
        ASSERT_GE(words.size(), 2u);
        openings[words[0] + U' ' + words[1]].push_back(keys.front());
    }
    for (const auto &[opening, keys] : openings) {
        std::string where;
        for (Key key : keys) {
            where += Name(key) + " ";
        }
        EXPECT_EQ(keys.size(), 1u) << "Velistra texts with one opening: " << where;
    }
}

// The phrases that once ran through the catalogue like a tic stay rare.
TEST(Catalogue, NoPhraseBecomesATic) {
    // Written in lower case because the texts are lowered before the search. "te lo assicur" is a
    // stem, so that it meets several forms of the verb.
    const std::vector<std::string_view> phrases = {
        "chi ami",    "fretta",        "destino",     "te lo dico",
        "credi a me", "te lo assicur", "primo passo", "forse sì, forse no"};
    for (std::string_view phrase : phrases) {
        size_t uses = 0;
        for (const auto &[address, keys] : ByAddress()) {
            std::string text(AnswerText(keys.front().first, keys.front().second));
            // Works byte by byte: in the default C locale tolower leaves the bytes of accented
            // letters alone, so "sì" is still found. The unsigned char parameter matters, as a
            // negative value would be undefined for tolower.
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // A text counts once however often the phrase occurs in it, and a match inside a
            // longer word counts as well.
            uses += text.find(phrase) != std::string::npos;
        }
        EXPECT_LE(uses, 6u) << "\"" << phrase << "\"";
    }
}

// Sameness a script can see (each measure is defined in sameness.h): lazy
// rhymes in at most a tenth of the own texts, no two-word opening in more
// than 4 answers of one question, no frame after the colon in more than 3,
// the colon as the hinge of at most 70 % of the own texts. The hinge is the
// last strong mark (: . ? ! ; or a dash) with words before and after it,
// outside quoted speech, else the last comma; the halves are the text before
// it and after it.
TEST(Catalogue, SamenessStaysWithinItsRules) {
    using namespace velistra::sameness;
    for (const Rule &rule : kRules) {
        const auto answers = CatalogueAnswers(rule);
        // Pins how much each rule gets to judge: the full 21 x 21 entries, or 422 texts for a rule
        // that limits a share. Without it, a rule fed an empty list would pass unnoticed.
        EXPECT_EQ(answers.size(), rule.over == Rule::Over::kShareOfTexts ? 422u : 441u)
            << rule.name;
        // Each breach becomes a failure of its own, so one run lists them all; no breaches means
        // the rule holds.
        for (const std::string &breach : Breaches(rule, answers)) {
            ADD_FAILURE() << breach;
        }
    }
}

// What each measure reads in one text.
TEST(Sameness, MarksReadTheTextAsDefined) {
    using namespace velistra::sameness;
    using Mark = std::optional<std::string> (*)(std::string_view);
    // Captures nothing and therefore converts to the plain function pointer Mark, which lets it
    // stand in the table beside LazyRhyme, ColonHinge, Opening and Frame.
    const Mark hinge = [](std::string_view text) -> std::optional<std::string> {
        const auto halves = SplitAtHinge(text);
        return halves ? std::optional(std::string(1, halves->hinge)) : std::nullopt;
    };
    struct Row {
        const char *what;
        Mark mark;
        std::string_view text;
        // nullopt demands that the measure finds nothing, which is not the same as finding an
        // empty string.
        std::optional<std::string> expected;
    };
    // In the first row both the colon and the inner stop have words on either side, and the later
    // one wins; the closing stop has none after it. Rhyme pairs are given in text order, so the
    // shorter word may come second, as in "così/sì".
    const std::vector<Row> rows = {
        {"hinge: the last strong mark with words after it", hinge,
         "Ti ama: lo dice il caffè. E il caffè non mente.", "."},
        {"hinge: a closing stop has no words after it", hinge, "Ti ama: lo dice anche il caffè.",
         ":"},
        {"hinge: marks inside quoted speech do not count", hinge,
         "Ti dirà: <<ci vediamo. A domani>> con un bacio.", ":"},
        {"hinge: a dash between blanks is strong", hinge, "Dice che ti ama - e tu, ci credi?", "-"},
        {"hinge: a hyphen in a word is no dash, so the last comma", hinge,
         "Un bacio agro-dolce, e poi un altro ancora.", ","},
        {"hinge: a dash that opens the text is none", hinge,
         "- Vieni al mare, dice, e porta il costume.", ","},
        {"hinge: no mark, no halves", hinge, "Ti ama e ti cerca e ti aspetta sempre.",
         std::nullopt},
        {"lazy: the same word", LazyRhyme, "Lo vedi ogni sera, e lo sogni ogni sera.", "sera/sera"},
        {"lazy: one ends with the other", LazyRhyme,
         "Senza trucco e senza inganno: ti ama oggi, e ti amerà tra un anno.", "inganno/anno"},
        {"lazy: the shorter one second", LazyRhyme, "Ti ama così: e ti dirà di sì.", "così/sì"},
        {"lazy: the halves of a dash", LazyRhyme,
         "Dice che ti ama, e non è un inganno - lo sai da un anno.", "inganno/anno"},
        {"lazy: two infinitives", LazyRhyme, "Non ha fretta di tornare, ma ha voglia di restare.",
         "tornare/restare"},
        {"lazy: two participles", LazyRhyme, "Il posto è già occupato: un altro l'ha prenotato.",
         "occupato/prenotato"},
        {"lazy: two adverbs", LazyRhyme, "Ti pensa costantemente: e ti ama dolcemente.",
         "costantemente/dolcemente"},
        {"lazy: a true rhyme is not", LazyRhyme,
         "Perla o conchiglia: nel suo cuore sei una meraviglia.", std::nullopt},
        {"lazy: two different endings are not", LazyRhyme,
         "Tanta pazienza: e alla fine una promessa mantenuta.", std::nullopt},
        {"colon hinge", ColonHinge, "Il velo è fitto: ti nasconde tutto.", ":"},
        {"colon hinge: a colon before the hinge is not", ColonHinge,
         "Sì: canta sotto la doccia, e stona. Non dirlo, è una brava persona.", std::nullopt},
        {"opening: case-folded, a leading blank ignored", Opening,
         " Non tornerà davvero! Lo dico e son sincero.", "non tornerà"},
        {"opening: an apostrophe ends a word", Opening, "L'amore ha fretta, tu no.", "l amore"},
        {"frame: the first two words after the colon", Frame,
         "Chissà: è amore, e lo saprai a Natale.", "è amore"},
        {"frame: no colon, no frame", Frame, "Chissà se è amore, lo saprai a Natale.",
         std::nullopt},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(row.mark(row.text), row.expected) << row.what << ": \"" << row.text << "\"";
    }
}

// Each rule of the table catches its fault in a tiny list and lets a list
// within its limit pass; a breach names the keys concerned.
TEST(Sameness, EachRuleCatchesItsFault) {
    using namespace velistra::sameness;
    // One text repeated under one question; the loop below turns it into that many answers with
    // successive draw values.
    struct Copies {
        int question;
        int count;
        std::string_view text;
    };
    struct Row {
        std::string_view rule;
        std::vector<Copies> list;
        std::string_view names;  // a key the breach names, or empty when the list passes
    };
    const std::string_view rhyme = "Perla o conchiglia: nel suo cuore sei una meraviglia.";
    const std::string_view lazy = "Senza trucco e senza inganno: ti ama, e ti amerà tra un anno.";
    const std::string_view stop = "Il velo è fitto. Non ti nasconde niente, ma proprio tutto.";
    const std::string_view amera = "Ti amerà a cena: lo dirà col dolce.";
    const std::string_view amore = "Non si sa: è amore, e lo saprai a Natale.";
    // The rows come in pairs, one list at the limit and one just over it. One lazy rhyme in ten
    // passes and two fail; seven colon hinges in ten pass and eight fail. Four equal openings in
    // question 9 pass although question 10 has one more, since the count is per question; a fifth
    // in question 9 fails, even in lower case after a blank.
    const std::vector<Row> rows = {
        {"lazy rhymes", {{0, 9, rhyme}, {0, 1, lazy}}, ""},
        {"lazy rhymes", {{0, 8, rhyme}, {0, 2, lazy}}, "(0, 10)"},
        {"two-word opening", {{9, 4, amera}, {10, 1, amera}}, ""},
        {"two-word opening", {{9, 4, amera}, {9, 1, " ti amerà di sera, ai fornelli."}}, "(9, 5)"},
        {"frame after the colon", {{10, 3, amore}, {11, 1, amore}}, ""},
        {"frame after the colon",
         {{10, 3, amore}, {10, 1, "Per ora: è amore e basta."}},
         "(10, 4)"},
        {"colon hinge", {{0, 7, rhyme}, {0, 3, stop}}, ""},
        {"colon hinge", {{0, 8, rhyme}, {0, 2, stop}}, "(0, 8)"},
    };
    for (const Row &row : rows) {
        const auto rule = std::find_if(kRules.begin(), kRules.end(),
                                       [&](const Rule &r) { return r.name == row.rule; });
        // Must stop the test when it fails, because the iterator is dereferenced below. A rule
        // renamed in the table without its rows here ends up at this check.
        ASSERT_NE(rule, kRules.end()) << row.rule;
        std::vector<Answer> answers;
        std::map<int, int> draws;
        for (const Copies &copies : row.list) {
            for (int i = 0; i < copies.count; ++i) {
                // The counter of a question starts at 0 and is raised before use, so draw values
                // begin at 1 and run on from one group to the next: 8 rhymes and 2 lazy texts
                // under question 0 become (0, 1) to (0, 10), the last two being lazy.
                answers.push_back({{copies.question, ++draws[copies.question]}, copies.text});
            }
        }
        const auto breaches = Breaches(*rule, answers);
        SCOPED_TRACE(std::string(row.rule) + " over " + std::to_string(answers.size()));
        std::string said;
        for (const std::string &breach : breaches) {
            said += breach + "\n";
        }
        if (row.names.empty()) {
            EXPECT_TRUE(breaches.empty()) << said;
        } else {
            // The whole group of offenders must give a single breach: eight colon hinges yield one
            // message, not eight. That message has to contain the expected key.
            EXPECT_EQ(breaches.size(), 1u) << said;
            EXPECT_NE(said.find(row.names), std::string::npos) << said;
        }
    }
}

}  // namespace
