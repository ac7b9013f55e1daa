// The round word list: 48 rounds of ten words from the reading lists, each with a
// distractor the child can tell apart by ear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "PackFiles.h"

namespace {

// Works byte by byte; the cast matters because std::tolower is undefined for a negative char,
// which a non-ASCII byte can be.
std::string lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// One data row. The field order differs from the file's columns (round, k, word, distractor), and
// readWordList fills it by position, so change both together.
struct Entry {
    std::string round, word, distractor;
    int k;
};

// Uses EXPECT because gtest's ASSERT macros only work in functions returning void. A malformed row
// is therefore reported and left out, and the tests run on with the rest.
std::vector<Entry> readWordList() {
    auto rows = packtest::readTsv(std::string(TIBBLEROO_SOURCE_DIR) + "/data/words.tsv");
    std::vector<Entry> out;
    EXPECT_FALSE(rows.empty());
    if (rows.empty()) return out;
    EXPECT_EQ(rows[0], (std::vector<std::string>{"round", "k", "word", "distractor"}));
    for (size_t i = 1; i < rows.size(); ++i) {
        // A blank line reads as one empty field and is no error.
        if (rows[i].size() == 1 && rows[i][0].empty()) continue;
        EXPECT_EQ(rows[i].size(), 4u) << "line " << i + 1;
        if (rows[i].size() != 4) continue;
        out.push_back({rows[i][0], rows[i][2], rows[i][3], std::stoi(rows[i][1])});
    }
    return out;
}

TEST(WordList, FortyEightRoundsOfTenDistinctWords) {
    auto entries = readWordList();
    // With exactly 480 rows, the full set 1 to 10 found below in each of 48 rounds leaves no room
    // for a repeated k.
    ASSERT_EQ(entries.size(), 480u);
    std::map<std::string, std::set<int>> ks;
    std::map<std::string, std::set<std::string>> words;
    for (const auto& e : entries) {
        ks[e.round].insert(e.k);
        // insert().second is false when the round already has the word, so "The" and "the" count
        // as one.
        EXPECT_TRUE(words[e.round].insert(lower(e.word)).second) << e.word << " twice in round " << e.round;
    }
    for (int m = 1; m <= 4; ++m)
        for (int r = 1; r <= 12; ++r) {
            std::string id = std::to_string(m) + "_" + std::to_string(r);
            // Looking up an absent round adds an empty set, which fails here. All 48 expected ids
            // are then in the map, so a stray id would make the size below 49.
            EXPECT_EQ(ks[id], (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << "round " << id;
        }
    EXPECT_EQ(ks.size(), 48u);
}

TEST(WordList, DistractorsNeverSoundLikeTheWord) {
    // The child only hears the word, so a homophone would make both cards right.
    const std::vector<std::set<std::string>> soundAlike = {
        {"to", "two", "too"}, {"for", "four"}, {"no", "know"},    {"right", "write"}, {"there", "their"},
        {"by", "buy"},        {"one", "won"},  {"here", "hear"},  {"ate", "eight"},   {"see", "sea"},
        {"be", "bee"},        {"new", "knew"}, {"our", "hour"},   {"its", "it's"},    {"would", "wood"},
        {"some", "sum"},      {"son", "sun"},  {"whole", "hole"}, {"where", "wear"},  {"red", "read"},
        {"i", "eye"},         {"not", "knot"}, {"way", "weigh"},  {"so", "sew"}};
    for (const auto& e : readWordList()) {
        std::string w = lower(e.word), d = lower(e.distractor);
        EXPECT_NE(w, d) << e.round << " " << e.k;
        for (const auto& group : soundAlike)
            EXPECT_FALSE(group.count(w) && group.count(d)) << e.round << ": " << w << " / " << d;
    }
}

TEST(WordList, WordsComeFromTheReadingListsMostFrequentFirst) {
    auto dolch = packtest::sharedFile("wordlists/dolch.txt");
    auto fry = packtest::sharedFile("wordlists/fry-1-400.txt");
    if (!dolch || !fry) GTEST_SKIP() << "the shared word lists are not beside this checkout";
    std::set<std::string> listed, firstHundred;
    for (const auto& file : {*dolch, *fry}) {
        int count = 0;
        for (const auto& row : packtest::readTsv(file)) {
            const std::string& w = row[0];
            if (w.empty() || w[0] == '#') continue;
            listed.insert(lower(w));
            // count++ runs only for rows of the fry list, after blank and '#' rows are skipped, so
            // those use up none of the hundred.
            if (file == *fry && count++ < 100) firstHundred.insert(lower(w));
        }
    }
    auto entries = readWordList();
    for (const auto& e : entries) {
        EXPECT_TRUE(listed.count(lower(e.word))) << e.word;
        EXPECT_TRUE(listed.count(lower(e.distractor))) << e.distractor;
    }
    // The very first round practises the very commonest words.
    for (const auto& e : entries) {
        if (e.round != "1_1") continue;
        EXPECT_TRUE(firstHundred.count(lower(e.word))) << e.word;
    }
}

}  // namespace
