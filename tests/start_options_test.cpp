// The start options: which ranking kibbo.exe loads, and the usage box that
// ends the program with code 2 before anything else starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "app/StartOptions.h"
#include "support/KibboHarness.h"
#include "text/Utf.h"

namespace kibbo::test {
namespace {

TEST(StartOptions, ParsesTheOptionsOrNamesTheProblem) {
    struct Case {
        std::vector<std::u16string> args;
        int opponents;           // expected when accepted
        std::u16string file;     // expected when accepted
        std::u16string problem;  // non-empty: a usage error that holds this
        bool quiet = false;      // --quiet-notes, expected when accepted
    };
    const Case cases[] = {
        {{}, 0, u"", u""},
        {{u"--opponents", u"1"}, 1, u"", u""},
        {{u"--opponents", u"9"}, 9, u"", u""},
        {{u"--opponents", u"05"}, 5, u"", u""},
        {{u"--ranking", u"my ranking.txt"}, 0, u"my ranking.txt", u""},
        {{u"--ranking", u"C:\\Pókerek\\169 saját.txt"}, 0, u"C:\\Pókerek\\169 saját.txt", u""},
        // Out of range or not a number.
        {{u"--opponents", u"0"}, 0, u"", u"1 to 9, not 0"},
        {{u"--opponents", u"10"}, 0, u"", u"1 to 9, not 10"},
        {{u"--opponents", u"-3"}, 0, u"", u"1 to 9, not -3"},
        {{u"--opponents", u"six"}, 0, u"", u"1 to 9, not six"},
        {{u"--opponents", u"5x"}, 0, u"", u"1 to 9, not 5x"},
        {{u"--opponents", u"99999999999"}, 0, u"", u"1 to 9, not 99999999999"},
        // Missing values.
        {{u"--opponents"}, 0, u"", u"--opponents needs a value"},
        {{u"--ranking"}, 0, u"", u"--ranking needs a value"},
        {{u"--ranking", u""}, 0, u"", u"--ranking needs a value"},
        {{u"--ranking", u"--opponents", u"5"}, 0, u"", u"--ranking needs a value"},
        // Unknown options and stray words.
        {{u"--opponent", u"5"}, 0, u"", u"Unknown option: --opponent"},
        {{u"--opponents=5"}, 0, u"", u"Unknown option: --opponents=5"},
        {{u"/?"}, 0, u"", u"Unknown option: /?"},
        {{u"169-vs5.txt"}, 0, u"", u"Unknown option: 169-vs5.txt"},
        {{u"--opponents", u"5", u"extra"}, 0, u"", u"Unknown option: extra"},
        // Two ranking options.
        {{u"--opponents", u"5", u"--ranking", u"a.txt"}, 0, u"", u"Only one of"},
        {{u"--opponents", u"5", u"--opponents", u"6"}, 0, u"", u"Only one of"},
        // --quiet-notes, with a ranking option or alone, once.
        {{u"--quiet-notes"}, 0, u"", u"", true},
        {{u"--quiet-notes", u"--opponents", u"4"}, 4, u"", u"", true},
        {{u"--opponents", u"4", u"--quiet-notes"}, 4, u"", u"", true},
        {{u"--ranking", u"r.txt", u"--quiet-notes"}, 0, u"r.txt", u"", true},
        {{u"--quiet-notes", u"--quiet-notes"}, 0, u"", u"--quiet-notes can be given only once"},
        {{u"--quiet-notes", u"yes"}, 0, u"", u"Unknown option: yes"},
        {{u"--quiet-notes=1"}, 0, u"", u"Unknown option: --quiet-notes=1"},
        {{u"--ranking", u"--quiet-notes"}, 0, u"", u"--ranking needs a value"},
        {{u"--quiet-Notes"}, 0, u"", u"Unknown option: --quiet-Notes"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "[" + U16ToUtf8(a) + "] ";
        SCOPED_TRACE(shown);
        const auto parsed = ParseStartOptions(c.args);
        if (c.problem.empty()) {
            ASSERT_TRUE(std::holds_alternative<StartOptions>(parsed))
                << U16ToUtf8(std::get<UsageError>(parsed).problem);
            EXPECT_EQ(std::get<StartOptions>(parsed).opponents, c.opponents);
            EXPECT_EQ(std::get<StartOptions>(parsed).rankingFile, c.file);
            EXPECT_EQ(std::get<StartOptions>(parsed).quietNotes, c.quiet);
        } else {
            ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
            const std::u16string message = UsageMessage(std::get<UsageError>(parsed));
            EXPECT_NE(message.find(c.problem), std::u16string::npos) << U16ToUtf8(message);
            EXPECT_NE(message.find(u"Usage: kibbo.exe [--opponents N | --ranking FILE] "
                                   u"[--quiet-notes]"),
                      std::u16string::npos);
        }
    }
}

TEST(StartOptions, QuietNotesStartsWithTheItemCheckedAndTwiceEndsWithCode2) {
    {
        KibboHarness h;
        h.desk.arguments = {u"--opponents", u"5", u"--quiet-notes"};
        h.desk.files[u"C:\\Kibbo\\rankings\\169-vs5.txt"] = RankingFileText(RankedHands());
        h.Start();
        ASSERT_FALSE(h.form.IsUnloaded());
        EXPECT_TRUE(h.form.Notes().Quiet());
        EXPECT_EQ(h.form.Menu().RankingPath(), u"C:\\Kibbo\\rankings\\169-vs5.txt");
        h.form.Form_ContextMenu(Point{1, 1});
        const MenuItem& last = h.desk.menus.back().items.back();
        EXPECT_EQ(last.text, u"Fill notes quietly");
        EXPECT_TRUE(last.checked);
    }
    {
        KibboHarness h;
        h.desk.arguments = {u"--quiet-notes", u"--opponents", u"5", u"--quiet-notes"};
        h.Start();
        ASSERT_EQ(h.desk.messageBoxes.size(), 1u);
        EXPECT_NE(h.desk.messageBoxes[0].find(u"--quiet-notes"), std::u16string::npos);
        EXPECT_EQ(h.desk.exitCode, 2);
        EXPECT_TRUE(h.form.IsUnloaded());
    }
}

// A ranking that differs from RankedHands() in every percentile but the middle.
std::vector<std::u16string> Reversed() {
    std::vector<std::u16string> hands = RankedHands();
    std::reverse(hands.begin(), hands.end());
    return hands;
}

TEST(StartOptions, AnOptionLoadsItsFileAndTheMenuChecksIt) {
    struct Case {
        const char* what;
        std::vector<std::u16string> args;
        std::u16string loaded;   // the file whose ranking is in use
        std::u16string checked;  // the menu item with the check mark
        bool extraItem;          // that item is an extra first item
    };
    const Case cases[] = {
        {"no option", {}, u"C:\\Kibbo\\169.txt", u"169.txt", false},
        {"--opponents 5",
         {u"--opponents", u"5"},
         u"C:\\Kibbo\\rankings\\169-vs5.txt",
         u"5 opponents",
         false},
        {"--ranking relative, blanks, accents",
         {u"--ranking", u"Póker táblák\\my 6-max.txt"},
         u"C:\\Users\\Ann\\Póker táblák\\my 6-max.txt",
         u"my 6-max.txt",
         true},
        {"--ranking absolute",
         {u"--ranking", u"D:/ranks/r.txt"},
         u"D:\\ranks\\r.txt",
         u"r.txt",
         true},
        {"--ranking naming a shipped file",
         {u"--ranking", u"c:/kibbo/RANKINGS/169-vs2.txt"},
         u"c:\\kibbo\\RANKINGS\\169-vs2.txt",
         u"2 opponents",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KibboHarness h;
        h.desk.arguments = c.args;
        h.desk.files[c.loaded] = RankingFileText(Reversed());  // replaces 169.txt for "no option"
        h.Start();
        ASSERT_FALSE(h.form.IsUnloaded());
        EXPECT_TRUE(h.desk.messageBoxes.empty());
        EXPECT_EQ(h.form.Menu().RankingPath(), c.loaded);
        h.txtPair.Type(u"72");
        EXPECT_EQ(h.txtUnSuited.Text(), ExpectedPercentile(Reversed(), u"72"));
        EXPECT_EQ(h.txtSuited.Text(), ExpectedPercentile(Reversed(), u"72s"));
        EXPECT_NE(h.txtUnSuited.Text(), ExpectedPercentile(RankedHands(), u"72"));

        h.form.Form_ContextMenu(Point{10, 10});
        ASSERT_EQ(h.desk.menus.size(), 1u);
        const std::vector<MenuItem>& items = h.desk.menus[0].items;
        // The rankings, then the tables' items and the notes' item.
        ASSERT_EQ(items.size(), (c.extraItem ? 12u : 11u) + h.form.Menu().Tables().items.size() +
                                    h.form.Menu().Notes().items.size());
        EXPECT_EQ(std::count_if(items.begin(), items.end(), [](auto& i) { return i.checked; }), 1);
        const auto checked =
            std::find_if(items.begin(), items.end(), [](auto& i) { return i.checked; });
        ASSERT_NE(checked, items.end());
        EXPECT_EQ(checked->text, c.checked);
        if (c.extraItem) {
            EXPECT_EQ(checked, items.begin());
        }
        EXPECT_FALSE(checked->greyed);
    }
}

TEST(StartOptions, ABadOptionShowsTheUsageAndEndsWithCode2BeforeAnythingStarts) {
    for (const auto& args : std::vector<std::vector<std::u16string>>{
             {u"--opponents", u"12"}, {u"--ranking"}, {u"--table", u"6"}}) {
        SCOPED_TRACE(U16ToUtf8(args[0]));
        KibboHarness h;
        h.desk.arguments = args;
        h.Start();
        ASSERT_EQ(h.desk.messageBoxes.size(), 1u);
        EXPECT_NE(h.desk.messageBoxes[0].find(u"Usage:"), std::u16string::npos);
        EXPECT_EQ(h.desk.exitCode, 2);
        EXPECT_TRUE(h.form.IsUnloaded());
        // Nothing but the options and the box: no placement, no ranking read.
        EXPECT_EQ(h.desk.calls,
                  (std::vector<std::string>{"CommandLineArguments", "MessageBox", "EndProgram"}));
        EXPECT_EQ(h.form.Pair().Ranking().Count(), 0u);
        EXPECT_FALSE(h.txtPair.Focused());
    }
}

TEST(StartOptions, ARankingFromAnOptionThatFailsShowsLoad169NamingTheFileAndUnloads) {
    struct Case {
        const char* what;
        std::vector<std::u16string> args;
        std::u16string path;
        bool present;  // a damaged file (168 hands) rather than none
    };
    const Case cases[] = {
        {"missing vs7", {u"--opponents", u"7"}, u"C:\\Kibbo\\rankings\\169-vs7.txt", false},
        {"damaged vs7", {u"--opponents", u"7"}, u"C:\\Kibbo\\rankings\\169-vs7.txt", true},
        {"missing file", {u"--ranking", u"x.txt"}, u"C:\\Users\\Ann\\x.txt", false},
        {"damaged file", {u"--ranking", u"x.txt"}, u"C:\\Users\\Ann\\x.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KibboHarness h;  // 169.txt beside the program is fine: it is not the one asked for
        h.desk.arguments = c.args;
        if (c.present) {
            std::vector<std::u16string> hands = RankedHands();
            hands.resize(168);
            h.desk.files[c.path] = RankingFileText(hands);
        }
        h.Start();
        ASSERT_EQ(h.desk.messageBoxes.size(), 1u);
        const std::u16string& message = h.desk.messageBoxes[0];
        EXPECT_EQ(message.rfind(u"error in load169 -", 0), 0u) << U16ToUtf8(message);
        EXPECT_NE(message.find(c.path), std::u16string::npos) << U16ToUtf8(message);
        if (c.present) {
            EXPECT_EQ(
                message,
                u"error in load169 -The ranking holds 168 entries; 169 are needed: " + c.path);
        }
        EXPECT_TRUE(h.desk.unloaded);
        EXPECT_EQ(h.desk.exitCode, 1);  // the load failure ends as without options
    }
}

}  // namespace
}  // namespace kibbo::test
