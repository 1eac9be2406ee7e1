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
        std::u16string problem;  // non-empty: the usage error's exact problem
        bool typed = false;      // --typed-notes, expected when accepted
        bool help = false;       // a help option alone, expected when accepted
        bool players = false;    // --players, expected when accepted
    };
    const Case cases[] = {
        {{}, 0, u"", u""},
        {{u"--opponents", u"1"}, 1, u"", u""},
        {{u"--opponents", u"9"}, 9, u"", u""},
        {{u"--opponents", u"05"}, 5, u"", u""},
        {{u"--ranking", u"my ranking.txt"}, 0, u"my ranking.txt", u""},
        {{u"--ranking", u"C:\\Pókerek\\169 saját.txt"}, 0, u"C:\\Pókerek\\169 saját.txt", u""},
        // Out of range or not a number.
        {{u"--opponents", u"0"}, 0, u"", u"--opponents takes a number from 1 to 9,\nnot 0."},
        {{u"--opponents", u"10"}, 0, u"", u"--opponents takes a number from 1 to 9,\nnot 10."},
        {{u"--opponents", u"-3"}, 0, u"", u"--opponents takes a number from 1 to 9,\nnot -3."},
        {{u"--opponents", u"six"}, 0, u"", u"--opponents takes a number from 1 to 9,\nnot six."},
        {{u"--opponents", u"5x"}, 0, u"", u"--opponents takes a number from 1 to 9,\nnot 5x."},
        {{u"--opponents", u"99999999999"},
         0,
         u"",
         u"--opponents takes a number from 1 to 9,\nnot 99999999999."},
        // Missing values.
        {{u"--opponents"}, 0, u"", u"--opponents needs a value."},
        {{u"--ranking"}, 0, u"", u"--ranking needs a value."},
        {{u"--ranking", u""}, 0, u"", u"--ranking needs a value."},
        {{u"--ranking", u"--opponents", u"5"}, 0, u"", u"--ranking needs a value."},
        // Unknown options and stray words.
        {{u"--opponent", u"5"}, 0, u"", u"Unknown option: --opponent"},
        {{u"--opponents=5"}, 0, u"", u"Unknown option: --opponents=5"},
        {{u"169-vs5.txt"}, 0, u"", u"Unknown option: 169-vs5.txt"},
        {{u"--opponents", u"5", u"extra"}, 0, u"", u"Unknown option: extra"},
        {{u"--Help"}, 0, u"", u"Unknown option: --Help"},
        {{u"-?"}, 0, u"", u"Unknown option: -?"},
        {{u"/h"}, 0, u"", u"Unknown option: /h"},
        // Two ranking options.
        {{u"--opponents", u"5", u"--ranking", u"a.txt"},
         0,
         u"",
         u"Only one of --opponents and --ranking\ncan be given."},
        {{u"--opponents", u"5", u"--opponents", u"6"},
         0,
         u"",
         u"Only one of --opponents and --ranking\ncan be given."},
        // The way notes are filled: quietly without an option and with
        // --quiet-notes (kept from 1.3), typed with --typed-notes; one of
        // them, once, with a ranking option or alone.
        {{u"--quiet-notes"}, 0, u"", u""},
        {{u"--typed-notes"}, 0, u"", u"", true},
        {{u"--typed-notes", u"--opponents", u"4"}, 4, u"", u"", true},
        {{u"--opponents", u"4", u"--quiet-notes"}, 4, u"", u""},
        {{u"--ranking", u"r.txt", u"--typed-notes"}, 0, u"r.txt", u"", true},
        {{u"--quiet-notes", u"--quiet-notes"}, 0, u"", u"--quiet-notes can be given only once."},
        {{u"--typed-notes", u"--opponents", u"2", u"--typed-notes"},
         0,
         u"",
         u"--typed-notes can be given only once."},
        {{u"--quiet-notes", u"--typed-notes"},
         0,
         u"",
         u"Only one of --typed-notes and --quiet-notes\ncan be given."},
        {{u"--typed-notes", u"--ranking", u"r.txt", u"--quiet-notes"},
         0,
         u"",
         u"Only one of --typed-notes and --quiet-notes\ncan be given."},
        {{u"--quiet-notes", u"yes"}, 0, u"", u"Unknown option: yes"},
        {{u"--typed-notes=1"}, 0, u"", u"Unknown option: --typed-notes=1"},
        {{u"--ranking", u"--typed-notes"}, 0, u"", u"--ranking needs a value."},
        {{u"--Typed-notes"}, 0, u"", u"Unknown option: --Typed-notes"},
        // The players window at start: with any of the others, once.
        {{u"--players"}, 0, u"", u"", false, false, true},
        {{u"--players", u"--typed-notes", u"--opponents", u"3"}, 3, u"", u"", true, false, true},
        {{u"--ranking", u"r.txt", u"--players"}, 0, u"r.txt", u"", false, false, true},
        {{u"--quiet-notes", u"--players"}, 0, u"", u"", false, false, true},
        {{u"--players", u"--players"}, 0, u"", u"--players can be given only once."},
        {{u"--players", u"--ranking", u"r.txt", u"--players"},
         0,
         u"",
         u"--players can be given only once."},
        {{u"--ranking", u"--players"}, 0, u"", u"--ranking needs a value."},
        {{u"--opponents", u"--players"}, 0, u"", u"--opponents needs a value."},
        {{u"--players", u"yes"}, 0, u"", u"Unknown option: yes"},
        {{u"--players=1"}, 0, u"", u"Unknown option: --players=1"},
        {{u"--Players"}, 0, u"", u"Unknown option: --Players"},
        {{u"--player"}, 0, u"", u"Unknown option: --player"},
        {{u"--players", u"-h"}, 0, u"", u"-h cannot be given with other options."},
        // Help: alone, in any of its three spellings.
        {{u"--help"}, 0, u"", u"", false, true},
        {{u"-h"}, 0, u"", u"", false, true},
        {{u"/?"}, 0, u"", u"", false, true},
        {{u"--help", u"--opponents", u"5"}, 0, u"", u"--help cannot be given with other options."},
        {{u"--typed-notes", u"-h"}, 0, u"", u"-h cannot be given with other options."},
        {{u"--ranking", u"/?"}, 0, u"", u"/? cannot be given with other options."},
        {{u"/?", u"/?"}, 0, u"", u"/? cannot be given with other options."},
        {{u"--bogus", u"--help"}, 0, u"", u"--help cannot be given with other options."},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "[" + U16ToUtf8(a) + "] ";
        SCOPED_TRACE(shown);
        const auto parsed = ParseStartOptions(c.args);
        if (c.problem.empty()) {
            ASSERT_TRUE(std::holds_alternative<StartOptions>(parsed))
                << U16ToUtf8(std::get<UsageError>(parsed).problem);
            const StartOptions& o = std::get<StartOptions>(parsed);
            EXPECT_EQ(o.opponents, c.opponents);
            EXPECT_EQ(o.rankingFile, c.file);
            EXPECT_EQ(o.typedNotes, c.typed);
            EXPECT_EQ(o.help, c.help);
            EXPECT_EQ(o.players, c.players);
        } else {
            ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
            EXPECT_EQ(U16ToUtf8(std::get<UsageError>(parsed).problem), U16ToUtf8(c.problem));
        }
    }
}

std::vector<std::u16string> Lines(const std::u16string& text) {
    std::vector<std::u16string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(u'\n', from)) != std::u16string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
}

// The usage box at start: which options end the program before anything
// starts, with what text in the box and what exit code.
TEST(StartOptions, HelpAndBadOptionsShowTheBoxAndEndBeforeAnythingStarts) {
    struct Case {
        std::vector<std::u16string> args;
        std::u16string problem;  // the box's first line(s); empty: the help alone
        int exitCode;
    };
    const Case cases[] = {
        {{u"--help"}, u"", 0},
        {{u"-h"}, u"", 0},
        {{u"/?"}, u"", 0},
        {{u"--help", u"--typed-notes"}, u"--help cannot be given with other options.", 2},
        {{u"--opponents", u"12"}, u"--opponents takes a number from 1 to 9,\nnot 12.", 2},
        {{u"--ranking"}, u"--ranking needs a value.", 2},
        {{u"--table", u"6"}, u"Unknown option: --table", 2},
        {{u"--typed-notes", u"--quiet-notes"},
         u"Only one of --typed-notes and --quiet-notes\ncan be given.",
         2},
        {{u"--quiet-notes", u"--opponents", u"5", u"--quiet-notes"},
         u"--quiet-notes can be given only once.",
         2},
        {{u"--players", u"--players"}, u"--players can be given only once.", 2},
        {{u"--players", u"--help"}, u"--help cannot be given with other options.", 2},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "[" + U16ToUtf8(a) + "] ";
        SCOPED_TRACE(shown);
        KibboHarness h;
        h.desk.arguments = c.args;
        h.Start();
        ASSERT_EQ(h.desk.messageBoxes.size(), 1u);
        const std::u16string& box = h.desk.messageBoxes[0];
        const std::u16string usage = box.substr(box.find(u"Usage:"));
        if (c.problem.empty()) {
            EXPECT_EQ(box.find(u"Usage:"), 0u) << U16ToUtf8(box);
        } else {
            EXPECT_EQ(U16ToUtf8(box), U16ToUtf8(c.problem + u"\n\n" + usage));
        }
        EXPECT_EQ(h.desk.exitCode, c.exitCode);
        EXPECT_TRUE(h.form.IsUnloaded());
        // Nothing but the options and the box: no placement, no ranking read.
        EXPECT_EQ(h.desk.calls,
                  (std::vector<std::string>{"CommandLineArguments", "MessageBox", "EndProgram"}));
        EXPECT_EQ(h.form.Pair().Ranking().Count(), 0u);
        EXPECT_FALSE(h.txtPair.Focused());
        // No tick runs after it.
        h.desk.calls.clear();
        h.Tick();
        EXPECT_TRUE(h.desk.calls.empty());
    }
}

// What the usage says, and how it is laid out: each option whole on a line
// of its own with its value, and no line so long that a message box wraps
// it, which could split an option ("[--quiet-" and "notes]").
TEST(StartOptions, TheUsageNamesEveryOptionAndBreaksOnlyBetweenOptions) {
    KibboHarness h;
    h.desk.arguments = {u"--help"};
    h.Start();
    ASSERT_EQ(h.desk.messageBoxes.size(), 1u) << "setup failed: no help box";
    const std::vector<std::u16string> lines = Lines(h.desk.messageBoxes[0]);
    auto lineWith = [&](std::u16string_view part) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::u16string& l) {
            return l.find(part) != std::u16string::npos;
        });
    };
    // Every option heads a line of its own, with its value, and is
    // explained on the lines below it.
    for (const std::u16string_view head : {u"--opponents N", u"--ranking FILE", u"--typed-notes",
                                           u"--quiet-notes", u"--players", u"--help, -h, /?"}) {
        SCOPED_TRACE(U16ToUtf8(std::u16string(head)));
        const auto at = std::find(lines.begin(), lines.end(), head);
        ASSERT_NE(at, lines.end());
        ASSERT_NE(at + 1, lines.end());
        EXPECT_TRUE((at + 1)->starts_with(u"    ")) << U16ToUtf8(*(at + 1));
    }
    // The synopsis: each bracket, with the options in it, on one line.
    EXPECT_NE(lineWith(u"[--opponents N | --ranking FILE]"), lines.end());
    EXPECT_NE(lineWith(u"[--typed-notes | --quiet-notes]"), lines.end());
    EXPECT_NE(lineWith(u"[--players]"), lines.end());
    EXPECT_NE(lineWith(u"kibbo.exe --help"), lines.end());
    // --quiet-notes is the default, said in what explains it.
    const auto quiet = std::find(lines.begin(), lines.end(), u"--quiet-notes");
    ASSERT_NE(quiet, lines.end());
    ASSERT_LT(quiet + 2, lines.end());
    EXPECT_NE((*(quiet + 1) + *(quiet + 2)).find(u"(the default)"), std::u16string::npos);

    // A message box wraps a line that does not fit its width: under Wine at
    // 264 pixels, where lines of 44 characters of this text took at most 209.
    // Every line of every box the options can show is that short, when the
    // player's own words in it are.
    std::vector<std::u16string> boxes = h.desk.messageBoxes;
    for (const std::vector<std::u16string>& args :
         std::vector<std::vector<std::u16string>>{{u"--opponents", u"99999999999"},
                                                  {u"--opponents", u"5", u"--ranking", u"x"},
                                                  {u"--typed-notes", u"--quiet-notes"},
                                                  {u"--typed-notes", u"--typed-notes"},
                                                  {u"--players", u"--players"},
                                                  {u"--quiet-notes", u"--help"},
                                                  {u"--ranking"},
                                                  {u"--opponents=5"}}) {
        KibboHarness bad;
        bad.desk.arguments = args;
        bad.Start();
        ASSERT_EQ(bad.desk.messageBoxes.size(), 1u) << "setup failed: no usage box";
        boxes.push_back(bad.desk.messageBoxes[0]);
    }
    for (const std::u16string& box : boxes) {
        for (const std::u16string& line : Lines(box)) {
            EXPECT_LE(line.size(), 44u) << U16ToUtf8(line);
            // No line ends inside an option's name.
            EXPECT_FALSE(line.ends_with(u"-")) << U16ToUtf8(line);
        }
    }
}

TEST(StartOptions, TheWayNotesAreFilledAtStartAndTheMenuItemThatShowsIt) {
    struct Case {
        std::vector<std::u16string> args;
        bool quiet;
    };
    const Case cases[] = {
        {{}, true},
        {{u"--quiet-notes"}, true},
        {{u"--opponents", u"5", u"--typed-notes"}, false},
        {{u"--typed-notes"}, false},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "[" + U16ToUtf8(a) + "] ";
        SCOPED_TRACE(shown);
        KibboHarness h;
        h.desk.arguments = c.args;
        h.desk.files[u"C:\\Kibbo\\rankings\\169-vs5.txt"] = RankingFileText(RankedHands());
        h.Start();
        ASSERT_FALSE(h.form.IsUnloaded());
        EXPECT_TRUE(h.desk.messageBoxes.empty());
        EXPECT_EQ(h.form.Notes().Quiet(), c.quiet);
        h.form.Form_ContextMenu(Point{1, 1});
        const std::vector<MenuItem>& items = h.desk.menus.back().items;
        const MenuItem& last =
            items.at(items.size() - 1 - h.form.Menu().PlayersItems().items.size());
        EXPECT_EQ(last.text, u"Type notes with the keyboard");
        EXPECT_EQ(last.checked, !c.quiet);
    }
}

// A ranking that differs from RankedHands() in every percentile but the middle.
std::vector<std::u16string> Reversed() {
    // With 169 hands, index i moves to 168 - i, so index 84 keeps its place. A test that tells the
    // two rankings apart must therefore look at a hand away from the middle.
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
        // The rankings, then the tables' items, the notes' item and the
        // players' item.
        ASSERT_EQ(items.size(), (c.extraItem ? 12u : 11u) + h.form.Menu().Tables().items.size() +
                                    h.form.Menu().Notes().items.size() +
                                    h.form.Menu().PlayersItems().items.size());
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

// Both ways to name a ranking are tried with an absent file and with a damaged one. For x.txt the
// message must hold the full path under the current folder, not the bare name that was typed.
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
            // Drops the last hand, leaving the list one short of the 169 that the loader requires.
            hands.resize(168);
            h.desk.files[c.path] = RankingFileText(hands);
        }
        h.Start();
        ASSERT_EQ(h.desk.messageBoxes.size(), 1u);
        const std::u16string& message = h.desk.messageBoxes[0];
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test.
        EXPECT_EQ(message.rfind(u"error in load169 -", 0), 0u) << U16ToUtf8(message);
        EXPECT_NE(message.find(c.path), std::u16string::npos) << U16ToUtf8(message);
        // The exact wording is compared for the damaged file; for an absent one the prefix and the
        // path are enough.
        if (c.present) {
            EXPECT_EQ(
                message,
                u"error in load169 -The ranking holds 168 entries; 169 are needed: " + c.path);
        }
        EXPECT_TRUE(h.desk.unloaded);
        // Code 1 separates a ranking that failed to load from a usage error, which ends with 2.
        EXPECT_EQ(h.desk.exitCode, 1);  // the load failure ends as without options
    }
}

}  // namespace
}  // namespace kibbo::test
