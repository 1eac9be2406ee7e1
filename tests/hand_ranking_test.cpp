#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ranking/HandRanking.h"
#include "support/LoaderHost.h"
#include "text/Error.h"
#include "text/TokenList.h"
#include "text/Utf.h"

namespace kibbo {
namespace {

// In-memory stand-in for the program's files and its window: one folder, a
// few files, and a log of what the loader asked for and showed.
class FakeHost : public test::LoaderHost {
public:
    FakeHost()
        : LoaderHost([](const char* what) { ADD_FAILURE() << "the loader asked for " << what; }) {}

    std::u16string folder = u"Z:\\kibbo";
    std::map<std::u16string, std::u16string> files;
    std::vector<std::u16string> requested;
    std::vector<std::string> events;  // "message:<text>" and "end <exit code>", in order

    std::u16string ProgramFolder() override { return folder; }
    std::u16string ReadTextFile(const std::u16string& path) override {
        requested.push_back(path);
        auto it = files.find(path);
        if (it == files.end()) throw Error(kErrFileNotFound, u"File not found: " + path);
        return it->second;
    }
    void MessageBox(const std::u16string& text) override {
        events.push_back("message:" + U16ToUtf8(text));
    }
    void EndProgram(int exitCode) override { events.push_back("end " + std::to_string(exitCode)); }

    // Stores the text under the current folder, so a test that changes the folder has to do so
    // before this call.
    void SetRanking(const std::u16string& contents) { files[folder + u"\\169.txt"] = contents; }
};

// The 169 starting hands in a fixed order: pairs, then suited and unsuited
// forms of every two different ranks (high rank first).
std::vector<std::u16string> AllHands() {
    // Ranks run from high to low, so i < j below puts the higher rank first. The result is 13
    // pairs plus 78 combinations in two forms, 169 in all: AA is 1, 22 is 13, AKs is 14, AK is 15
    // and 32 is 169. Tests rely on AA being first and 32 last.
    const std::u16string ranks = u"AKQJT98765432";
    std::vector<std::u16string> hands;
    for (char16_t r : ranks) hands.push_back({r, r});
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        for (std::size_t j = i + 1; j < ranks.size(); ++j) {
            hands.push_back({ranks[i], ranks[j], u's'});
            hands.push_back({ranks[i], ranks[j]});
        }
    }
    return hands;
}

// The separator goes only between entries; a case that wants one at the end of the file adds it
// itself.
std::u16string Join(const std::vector<std::u16string>& entries, std::u16string_view sep) {
    std::u16string text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) text += sep;
        text += entries[i];
    }
    return text;
}

std::vector<std::u16string> Items(const TokenList& list) {
    std::vector<std::u16string> items;
    // List positions start at 1, unlike the vector's indices.
    for (std::size_t p = 1; p <= list.Count(); ++p) items.push_back(list.Item(p));
    return items;
}

// Gives a position counted from 1, or 0 when the hand is absent. The scan doesn't stop at a match,
// so the last of several equal entries counts, and entries from position 170 on are ignored.
int PositionOf(const std::vector<std::u16string>& entries, std::u16string_view hand) {
    int found = 0;
    for (std::size_t i = 0; i < entries.size() && i < 169; ++i) {
        if (entries[i] == hand) found = static_cast<int>(i) + 1;
    }
    return found;
}

std::u16string PercentOrEmpty(int position) {
    // Position 0 means not found and must give an empty text, never a percentage.
    return position ? PercentileText(position) : std::u16string();
}

TEST(HandRanking, EveryFileLayoutGivesTheSameList) {
    const auto hands = AllHands();
    ASSERT_EQ(hands.size(), 169u);
    struct Case {
        const char* name;
        std::u16string contents;
    };
    std::u16string mixed;  // empty lines, doubled commas, trailing commas, CR and CR LF
    for (std::size_t i = 0; i < hands.size(); ++i) {
        mixed += hands[i];
        mixed += (i % 3 == 0) ? u",,\r\n\r\n" : (i % 3 == 1) ? u",\r" : u",";
    }
    const Case cases[] = {
        {"one per line, CR LF", Join(hands, u"\r\n") + u"\r\n"},
        {"one per line, CR", Join(hands, u"\r")},
        {"one line with commas", Join(hands, u",")},
        {"comma and CR LF", Join(hands, u",\r\n") + u","},
        {"mixed separators", mixed},
        {"leading separators", u"\r\n,,\r" + Join(hands, u",")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        host.SetRanking(c.contents);
        TokenList list;
        list.Add(u"stale", u"String1");
        EXPECT_TRUE(LoadHandRanking(list, host, host));
        EXPECT_TRUE(host.events.empty());
        EXPECT_EQ(Items(list), hands);
    }
}

TEST(HandRanking, FailureShowsTheDescriptionThenEndsTheProgram) {
    struct Case {
        const char* name;
        std::u16string folder;
        bool present;
        std::u16string contents;
        std::string message;  // exact text of the one message
    };
    const auto hands = AllHands();
    std::vector<std::u16string> shorter(hands.begin(), hands.end() - 1);
    const Case cases[] = {
        {"missing file", u"Z:\\kibbo", false, u"",
         "error in load169 -File not found: Z:\\kibbo\\169.txt"},
        {"folder ending in a backslash", u"C:\\", false, u"",
         "error in load169 -File not found: C:\\\\169.txt"},
        {"empty file", u"Z:\\kibbo", true, u"",
         "error in load169 -The ranking holds 0 entries; 169 are needed"},
        {"168 entries", u"Z:\\kibbo", true, Join(shorter, u"\r\n"),
         "error in load169 -The ranking holds 168 entries; 169 are needed"},
        {"lone LF joins two entries", u"Z:\\kibbo", true, Join(hands, u"\r\n").replace(2, 2, u"\n"),
         "error in load169 -The ranking holds 168 entries; 169 are needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        host.folder = c.folder;
        if (c.present) host.SetRanking(c.contents);
        TokenList list;
        EXPECT_FALSE(LoadHandRanking(list, host, host));
        EXPECT_EQ(host.requested, std::vector<std::u16string>{c.folder + u"\\169.txt"});
        // The ranking's failure ends the program with its own exit code.
        EXPECT_EQ(host.events, (std::vector<std::string>{"message:" + c.message, "end 1"}));
    }
}

TEST(HandRanking, ShortRankingKeepsWhatWasRead) {
    FakeHost host;
    host.SetRanking(u"AA,KK\rQQ");
    TokenList list;
    EXPECT_FALSE(LoadHandRanking(list, host, host));
    EXPECT_EQ(Items(list), (std::vector<std::u16string>{u"AA", u"KK", u"QQ"}));
    EXPECT_EQ(host.events.back(), "end 1");
}

TEST(HandRanking, PercentileFollowsThePosition) {
    const std::pair<int, const char16_t*> table[] = {{1, u"100%"}, {2, u"99%"},  {85, u"50%"},
                                                     {86, u"49%"}, {168, u"1%"}, {169, u"0%"}};
    for (auto [p, text] : table) EXPECT_EQ(PercentileText(p), text) << p;
    // Same as the single-precision computation for every position.
    for (int p = 1; p <= 169; ++p) {
        // The share is cut off, not rounded: position 86 gives 84 / 169 = 49.7 and shows 49%, and
        // position 169 gives 0.59 and shows 0%.
        const float share = static_cast<float>(170 - p) / 169.0f * 100.0f;
        const std::string digits = std::to_string(static_cast<int>(std::trunc(share)));
        EXPECT_EQ(PercentileText(p), Utf8ToU16(digits + "%")) << p;
    }
}

// Loads entries (169 or more, joined by CR LF) and looks texts up.
class LookupTest : public ::testing::Test {
protected:
    void Load(const std::vector<std::u16string>& entries) {
        entries_ = entries;
        FakeHost host;
        host.SetRanking(Join(entries, u"\r\n"));
        ASSERT_TRUE(LoadHandRanking(list_, host, host));
        ASSERT_TRUE(host.events.empty());
    }
    // Expected (unsuited, suited) by the last of positions 1..169 holding each form.
    std::pair<std::u16string, std::u16string> Expected(std::u16string_view unsuited,
                                                       std::u16string_view suited) const {
        return {PercentOrEmpty(PositionOf(entries_, unsuited)),
                PercentOrEmpty(PositionOf(entries_, suited))};
    }
    std::pair<std::u16string, std::u16string> Lookup(std::u16string_view text) const {
        return LookupHand(list_, text);
    }
    std::vector<std::u16string> entries_;
    TokenList list_;
};

TEST_F(LookupTest, BothOrdersOfTwoRanksFindTheSameEntries) {
    auto entries = AllHands();
    // The file writes one hand low rank first.
    const int t9 = PositionOf(entries, u"T9");
    const int t9s = PositionOf(entries, u"T9s");
    // Only the spelling changes, not the position, so T9 must now be found through its reversed
    // form.
    entries[t9 - 1] = u"9T";
    entries[t9s - 1] = u"9Ts";
    Load(entries);
    for (std::u16string hand : {u"AK", u"9T", u"T9", u"72"}) {
        SCOPED_TRACE(U16ToUtf8(hand));
        const std::u16string reversed{hand[1], hand[0]};
        // Picks the spelling the file really holds: for T9 that is 9T. Without this the expected
        // texts would be empty.
        const std::u16string stored = PositionOf(entries, hand) ? hand : reversed;
        const auto want = Expected(stored, stored + u"s");
        EXPECT_FALSE(want.first.empty());
        EXPECT_FALSE(want.second.empty());
        EXPECT_EQ(Lookup(hand), want);
        EXPECT_EQ(Lookup(reversed), want);
    }
    EXPECT_EQ(Lookup(u"9T"), Expected(u"9T", u"9Ts"));
    EXPECT_EQ(Lookup(u"T9"), Expected(u"9T", u"9Ts"));
}

TEST_F(LookupTest, PairsFillOnlyTheUnsuitedResultUnlessTheFileHoldsThemSuited) {
    auto entries = AllHands();
    // QQs lands at position 51 and the list grows to 170 entries, so 32 moves to position 170,
    // beyond what a lookup considers.
    entries.insert(entries.begin() + 50, u"QQs");  // pushes the rest one place down
    Load(entries);
    EXPECT_EQ(Lookup(u"AA"), std::make_pair(PercentileText(1), std::u16string()));
    EXPECT_EQ(Lookup(u"QQ"), Expected(u"QQ", u"QQs"));
    EXPECT_EQ(Lookup(u"QQ").second, PercentileText(51));
}

TEST_F(LookupTest, OnlyExactEntriesInTheFirst169Match) {
    auto entries = AllHands();
    const int ak = PositionOf(entries, u"AK");
    const int aks = PositionOf(entries, u"AKs");
    const int kq = PositionOf(entries, u"KQ");
    const int kqs = PositionOf(entries, u"KQs");
    const int qj = PositionOf(entries, u"QJ");
    const int qjs = PositionOf(entries, u"QJs");
    const int jt = PositionOf(entries, u"JT");
    const int jts = PositionOf(entries, u"JTs");
    entries[ak - 1] = u" AK";  // blank belongs to the entry
    entries[aks - 1] = u"AKs ";
    entries[kq - 1] = u"kq";    // lower-case ranks
    entries[kqs - 1] = u"KQS";  // upper-case suit mark
    entries[qj - 1] = u"xx";
    entries[qjs - 1] = u"xx";
    // Both forms of QJ now exist only beyond position 169, so the lookup below must find neither.
    entries.push_back(u"QJ");  // position 170
    entries.push_back(u"QJs");
    entries[jt - 1] = u"JTQ";  // longer than two characters
    entries[jts - 1] = u"TJs";
    Load(entries);
    const std::u16string none;
    EXPECT_EQ(Lookup(u"AK"), std::make_pair(none, none));
    EXPECT_EQ(Lookup(u"KQ"), std::make_pair(none, none));
    EXPECT_EQ(Lookup(u"QJ"), std::make_pair(none, none));
    // A longer text: the whole text is the direct candidate, its first two
    // characters reversed the other one.
    EXPECT_EQ(Lookup(u"JTQ"), std::make_pair(PercentileText(jt), PercentileText(jts)));
    // JTX matches nothing itself, but its first two characters reversed plus the suit mark give
    // TJs, which is in the list.
    EXPECT_EQ(Lookup(u"JTX"), std::make_pair(none, PercentileText(jts)));
    EXPECT_EQ(Lookup(u"KAQ"), std::make_pair(none, none));  // "AK" is written " AK"
    // The remaining entries kept their positions.
    EXPECT_EQ(Lookup(u"AA"), Expected(u"AA", u"AAs"));
    EXPECT_EQ(Lookup(u"32"), Expected(u"32", u"32s"));
    EXPECT_EQ(Lookup(u"32").first, PercentileText(169));
}

TEST_F(LookupTest, TheWeakestOfRepeatedEntriesWins) {
    auto entries = AllHands();
    // The position of 65 is 151 and that of 54s is 158, both below the original AK at 15 and AKs
    // at 14. The expected answers are therefore 11% and 7%, not 91% and 92%.
    const int weak = PositionOf(entries, u"65");
    const int weakSuited = PositionOf(entries, u"54s");
    entries[weak - 1] = u"AK";
    // Written in reverse on purpose: the later entry has to win over AKs even though the two are
    // spelled differently.
    entries[weakSuited - 1] = u"KAs";
    Load(entries);
    EXPECT_EQ(Lookup(u"AK"), std::make_pair(PercentileText(weak), PercentileText(weakSuited)));
    EXPECT_EQ(Lookup(u"KA"), std::make_pair(PercentileText(weak), PercentileText(weakSuited)));
}

}  // namespace
}  // namespace kibbo
