#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/catalogue.h"

namespace {

using velistra::AnswerText;
using velistra::QuestionCaption;
using Key = std::pair<int, int>;  // (question, draw value)

std::string Name(Key key) {
    return "(" + std::to_string(key.first) + ", " + std::to_string(key.second) + ")";
}

std::vector<Key> AllKeys() {
    std::vector<Key> keys;
    for (int q = velistra::kFirstQuestion; q <= velistra::kLastQuestion; ++q) {
        for (int d = velistra::kFirstDraw; d <= velistra::kLastDraw; ++d) {
            keys.emplace_back(q, d);
        }
    }
    return keys;
}

// Decodes UTF-8; an invalid sequence yields U+FFFD so that it fails the
// character rule rather than passing unnoticed.
std::u32string Decode(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80           ? 1
                  : (b >> 5) == 0x6  ? 2
                  : (b >> 4) == 0xE  ? 3
                  : (b >> 3) == 0x1E ? 4
                                     : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? b : b & (0x7F >> len);
        for (int k = 1; k < len; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

bool Allowed(char32_t c) {
    static const std::u32string kMarks = U" ',.:;!?/-<>\u00E0\u00E8\u00EC\u00F2\u00F9";
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
           kMarks.find(c) != std::u32string::npos;
}

// One entry per distinct stored text: the keys that refer to it.
std::map<const char *, std::vector<Key>> ByAddress() {
    std::map<const char *, std::vector<Key>> stored;
    for (Key key : AllKeys()) {
        stored[AnswerText(key.first, key.second).data()].push_back(key);
    }
    return stored;
}

const std::set<Key> kLeadingBlank = {{5, 10}, {5, 11}, {6, 2}, {6, 3},  {6, 10},
                                     {6, 11}, {7, 2},  {7, 3}, {7, 10}, {7, 11}};
const std::set<Key> kUnpunctuated = {{2, 1},   {6, 8},   {6, 9},   {14, 7},
                                     {15, 14}, {15, 17}, {20, 12}, {20, 17}};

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
    ASSERT_EQ(expected.size(), static_cast<size_t>(velistra::kQuestionCount));
    for (int q = 0; q < velistra::kQuestionCount; ++q) {
        EXPECT_EQ(QuestionCaption(q), expected[q]) << "question " << q;
    }
}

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
    for (int d : {9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21}) {
        EXPECT_EQ(AnswerText(1, d).data(), AnswerText(0, d).data()) << Name({1, d});
        shared.insert({1, d});
    }
    EXPECT_EQ(AnswerText(2, 21).data(), AnswerText(0, 21).data());
    shared.insert({2, 21});
    EXPECT_NE(AnswerText(1, 12), AnswerText(0, 12));

    // No other two entries share a text, whether stored once or twice.
    const auto stored = ByAddress();
    EXPECT_EQ(stored.size(), 428u);
    std::map<std::string_view, Key> firstByText;
    for (Key key : AllKeys()) {
        const std::string_view text = AnswerText(key.first, key.second);
        auto [it, inserted] = firstByText.emplace(text, key);
        if (!inserted) {
            EXPECT_TRUE(shared.count(key)) << Name(key) << " repeats " << Name(it->second);
            EXPECT_EQ(it->second, (Key{0, key.second}))
                << Name(key) << " repeats " << Name(it->second);
        }
    }
    EXPECT_EQ(firstByText.size(), 428u);
}

TEST(Catalogue, EveryEntryKeepsTheTextRules) {
    for (Key key : AllKeys()) {
        const std::string_view text = AnswerText(key.first, key.second);
        const std::u32string cps = Decode(text);
        SCOPED_TRACE(Name(key) + " \"" + std::string(text) + "\"");
        EXPECT_GE(cps.size(), 35u);
        EXPECT_LE(cps.size(), 83u);
        EXPECT_TRUE(std::all_of(cps.begin(), cps.end(), Allowed)) << "a character outside the set";
        EXPECT_NE(cps.back(), U' ') << "ends with a blank";
        EXPECT_EQ(cps.front() == U' ', kLeadingBlank.count(key) == 1) << "leading blank";
        EXPECT_NE(cps.substr(0, 2), U"  ");
        const char32_t last = cps.back();
        if (kUnpunctuated.count(key)) {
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
    for (const auto &[address, keys] : stored) {
        const std::string_view text = AnswerText(keys.front().first, keys.front().second);
        const std::u32string cps = Decode(text);
        codePoints += cps.size();
        const char32_t last = cps.back();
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

TEST(Catalogue, NoQuestionRepeatsATextUnderTwoDrawValues) {
    for (int q = 0; q < velistra::kQuestionCount; ++q) {
        std::set<std::string_view> texts;
        for (int d = velistra::kFirstDraw; d <= velistra::kLastDraw; ++d) {
            EXPECT_TRUE(texts.insert(AnswerText(q, d)).second) << Name({q, d});
        }
    }
}

// Lower-case words of a text: letters only, an apostrophe or any mark ends a word.
std::vector<std::u32string> Words(std::string_view text) {
    std::vector<std::u32string> words;
    std::u32string word;
    for (char32_t c : Decode(text)) {
        if (c >= U'A' && c <= U'Z') {
            c += U'a' - U'A';
        }
        if ((c >= U'a' && c <= U'z') || c > 0x7F) {
            word.push_back(c);
        } else if (!word.empty()) {
            words.push_back(std::exchange(word, {}));
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

// A user who asks several questions one after the other must not meet the same
// sentence frame again and again: no opening of four words may stand in
// different texts of three or more questions.
TEST(Catalogue, NoFourWordOpeningRecursAcrossThreeQuestions) {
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
        if (use.texts.size() < 2) {
            continue;  // one stored text, shared by design
        }
        std::string where;
        for (Key key : use.keys) {
            where += Name(key) + " ";
        }
        EXPECT_LT(use.questions.size(), 3u) << "one opening in " << where;
    }
}

// Each text in which Velistra speaks opens in its own way.
TEST(Catalogue, VelistraTextsOpenEachInItsOwnWay) {
    std::map<std::u32string, std::vector<Key>> openings;
    for (const auto &[address, keys] : ByAddress()) {
        const std::string_view text = AnswerText(keys.front().first, keys.front().second);
        if (text.find("Velistra") == std::string_view::npos) {
            continue;
        }
        const auto words = Words(text);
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
    const std::vector<std::string_view> phrases = {
        "chi ami",    "fretta",        "destino",     "te lo dico",
        "credi a me", "te lo assicur", "primo passo", "forse sì, forse no"};
    for (std::string_view phrase : phrases) {
        size_t uses = 0;
        for (const auto &[address, keys] : ByAddress()) {
            std::string text(AnswerText(keys.front().first, keys.front().second));
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            uses += text.find(phrase) != std::string::npos;
        }
        EXPECT_LE(uses, 6u) << "\"" << phrase << "\"";
    }
}

}  // namespace
