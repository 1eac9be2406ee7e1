// The notes filler: which windows are filled, with what, and how a failure
// stops the enumeration; keys never reach a window that is not the verified
// foreground window.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "notes/NotesEnumProc.h"
#include "support/KibboHarness.h"
#include "text/Error.h"
#include "text/Utf.h"

namespace kibbo::test {
namespace {

// Built from a count and a character because a literal u"\0" would convert to an empty string. The
// filler passes names with this character still attached, so the expected names below append it.
const std::u16string kNul(1, u'\0');

// A stand-in for the window's summary that records the names it is given:
// known players get "<name>:summary\n".
struct RecordingStats {
    explicit RecordingStats(std::set<std::u16string> players) : known(std::move(players)) {}

    std::set<std::u16string> known;
    std::vector<std::u16string> received;
    bool fail = false;

    // The lambda holds a pointer to this object, so the object must outlive the returned source.
    // Later changes to known or fail still take effect.
    StatStringSource Source() {
        return [this](std::u16string& theName) -> std::u16string {
            // Recorded before the last character is dropped, so a test sees the name just as the
            // filler passed it, NUL included.
            received.push_back(theName);
            if (fail) throw Error(kErrInvalidCall, u"Invalid procedure call or argument");
            // Shortens the caller's string, as GetStatString does. "Ann\0" becomes "Ann" before
            // the lookup, so known holds names without the NUL. The name must not be empty, since
            // pop_back on an empty string is undefined.
            theName.pop_back();
            return known.count(theName) ? theName + u":summary\n" : u"";
        };
    }
};

TEST(NotesFiller, WhichTitlesAreFilledAndWithWhat) {
    struct Case {
        const char* name;
        std::u16string title;
        bool filled;              // activated and asked for a summary
        std::u16string received;  // what the summary was asked for
        std::u16string typed;
    };
    const std::u16string longName(300, u'x');
    const Case cases[] = {
        {"known player", u"Notes for Ann", true, u"Ann" + kNul, u"Ann:summary\n"},
        {"unknown player: activated, nothing typed", u"Notes for Bob", true, u"Bob" + kNul, u""},
        {"name with a blank: four tokens", u"Notes for Ann Lee", false, u"", u""},
        {"a word before the marker", u"My Notes for Ann", false, u"", u""},
        {"small n: no marker", u"notes for Ann", false, u"", u""},
        {"marker alone: two tokens", u"Notes for", false, u"", u""},
        {"blanks and commas in a row split once", u"Notes for, ,Ann", true, u"Ann" + kNul,
         u"Ann:summary\n"},
        {"two blanks inside the marker: no marker", u"Notes  for,Ann", false, u"", u""},
        {"marker and one blank: the NUL alone is the name", u"Notes for ", true, kNul,
         u":summary\n"},
        {"a trailing blank leaves the NUL as a fourth token", u"Notes for Ann ", false, u"", u""},
        {"a trailing comma likewise", u"Notes for Ann,", false, u"", u""},
        {"the program's own window", u"Preflop", false, u"", u""},
        {"no title", u"", false, u"", u""},
        {"title longer than the 259 characters read", u"Notes for " + longName, true,
         std::u16string(249, u'x') + kNul, u""},
        {"name outside the ANSI code page", u"Notes for \u0141ukasz\U0001F0A1", true,
         u"\u0141ukasz\U0001F0A1" + kNul, u"\u0141ukasz\U0001F0A1:summary\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDesktop desk;
        const WindowHandle w = desk.AddTopLevel(c.title);
        RecordingStats stats{{u"Ann", u"", u"\u0141ukasz\U0001F0A1"}};

        EXPECT_EQ(NotesEnumProc(w, desk, desk, stats.Source()), 1);
        if (c.filled) {
            EXPECT_EQ(stats.received, std::vector<std::u16string>{c.received});
            EXPECT_EQ(desk.activations, std::vector<WindowHandle>{w});
        } else {
            EXPECT_TRUE(stats.received.empty());
            EXPECT_TRUE(desk.activations.empty());
        }
        EXPECT_EQ(desk.TypedInto(w), c.typed);
        EXPECT_EQ(desk.keystrokes.size(), c.typed.size());
        // An empty summary sends nothing at all.
        EXPECT_EQ(std::count(desk.calls.begin(), desk.calls.end(), "SendKeys"),
                  c.typed.empty() ? 0 : 1);
    }
}

// The title is asked for with room for 259 characters, the whole title string
// being 260: those characters of the title, its NUL, then blanks.
TEST(NotesFiller, TheTitleStringHoldsAtMost259CharactersOfTheTitle) {
    for (const std::size_t length : {std::size_t{0}, std::size_t{258}, std::size_t{259},
                                     std::size_t{260}, std::size_t{1000}}) {
        SCOPED_TRACE(length);
        FakeDesktop desk;
        std::u16string title = u"Notes for ";
        for (std::size_t i = 0; title.size() < length; ++i)
            title.push_back(static_cast<char16_t>(u'a' + i % 26));
        title.resize(length);
        const WindowHandle w = desk.AddTopLevel(title);

        const std::u16string got = NotesTitleString(desk, w);
        const std::size_t kept = std::min<std::size_t>(length, 259);
        ASSERT_EQ(got.size(), 260u);
        EXPECT_EQ(got.substr(0, kept), title.substr(0, kept));
        EXPECT_EQ(got[kept], u'\0');
        EXPECT_EQ(got.substr(kept + 1), std::u16string(259 - kept, u' '));
        EXPECT_EQ(desk.titleCharsAsked, std::vector<std::int32_t>{259});
    }
    // A title that cannot be read (the window is gone) is an empty one.
    FakeDesktop desk;
    const WindowHandle w = desk.AddTopLevel(u"Notes for Ann");
    desk.Close(w);
    EXPECT_EQ(NotesTitleString(desk, w), kNul + std::u16string(259, u' '));
}

TEST(NotesFiller, FailuresStopTheEnumerationAndSendNoKeys) {
    struct Case {
        const char* name;
        void (*setup)(FakeDesktop&, FakeWindow& notes, RecordingStats&);
    };
    const Case cases[] = {
        {"the window refuses activation",
         [](FakeDesktop&, FakeWindow& n, RecordingStats&) { n.activation = Activation::Refuses; }},
        {"activation reports success but the chat keeps the foreground",
         [](FakeDesktop&, FakeWindow& n, RecordingStats&) {
             n.activation = Activation::ForegroundStays;
         }},
        {"the same with an unknown player (nothing to type)",
         [](FakeDesktop&, FakeWindow& n, RecordingStats& st) {
             n.activation = Activation::ForegroundStays;
             st.known.clear();
         }},
        {"the window closes after its title was read",
         [](FakeDesktop&, FakeWindow& n, RecordingStats&) { n.closesAfterTitleRead = true; }},
        {"the window's thread hangs",
         [](FakeDesktop&, FakeWindow& n, RecordingStats&) { n.hung = true; }},
        {"the summary fails",
         [](FakeDesktop&, FakeWindow&, RecordingStats& st) { st.fail = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDesktop desk;
        // Raw synthesised input: keys land wherever the foreground is, so only
        // the filler's own check keeps them out of the poker client's chat box.
        desk.keysFollowForeground = true;
        const WindowHandle table = desk.AddTopLevel(u"Table 12 - NL 50");
        const WindowHandle chatBox = desk.AddChild(table, u"Dealer: Ann folds");
        const WindowHandle notes = desk.AddTopLevel(u"Notes for Ann");
        const WindowHandle later = desk.AddTopLevel(u"Notes for Bob");
        desk.foreground = table;
        RecordingStats stats{{u"Ann", u"Bob"}};
        c.setup(desk, desk.Window(notes), stats);

        const StatStringSource source = stats.Source();
        desk.EnumTopLevelWindows(
            [&](WindowHandle h) { return NotesEnumProc(h, desk, desk, source) != 0; });

        EXPECT_TRUE(desk.keystrokes.empty());
        EXPECT_EQ(desk.TypedInto(table) + desk.TypedInto(chatBox), u"");
        EXPECT_EQ(std::count(desk.enumerated.begin(), desk.enumerated.end(), later), 0);
        EXPECT_EQ(std::count(desk.activations.begin(), desk.activations.end(), later), 0);
    }
}

TEST(NotesFiller, ActivatesTheEnumeratedWindowNotATitleTwin) {
    // Two windows with the same title: each is activated by its own handle.
    FakeDesktop desk;
    const WindowHandle first = desk.AddTopLevel(u"Notes for Ann");
    const WindowHandle second = desk.AddTopLevel(u"Notes for Ann");
    RecordingStats stats{{u"Ann"}};
    const StatStringSource source = stats.Source();
    desk.EnumTopLevelWindows(
        [&](WindowHandle h) { return NotesEnumProc(h, desk, desk, source) != 0; });
    EXPECT_EQ(desk.activations, (std::vector<WindowHandle>{first, second}));
    EXPECT_EQ(desk.TypedInto(first), u"Ann:summary\n");
    EXPECT_EQ(desk.TypedInto(second), u"Ann:summary\n");
}

// Whole ticks of the window with its real player table, notes typed.
struct NotesScene {
    NotesScene() {
        h.desk.arguments = {u"--typed-notes"};
        h.Start();
        h.players.RecordAction(u"Ann", u"raises", u"preflop");
        h.players.RecordAction(u"Ann", u"folds", u"preflop");
        h.players.RecordAction(u"Bob", u"calls", u"preflop");
        h.players.RecordAction(u"Bob", u"bets", u"flop");
    }
    std::u16string SummaryOf(std::u16string_view name) {
        std::u16string withNul = std::u16string(name) + kNul;
        return GetStatString(h.players, withNul);
    }
    KibboHarness h;
};

TEST(NotesFiller, EveryTickFillsEveryOpenNotesWindowWithItsOwnPlayer) {
    NotesScene s;
    const WindowHandle lobby = s.h.desk.AddTopLevel(u"Lobby");
    const WindowHandle ann = s.h.desk.AddTopLevel(u"Notes for Ann");
    const WindowHandle bob = s.h.desk.AddTopLevel(u"Notes for Bob");
    const WindowHandle cy = s.h.desk.AddTopLevel(u"Notes for Cy");  // not in the table
    const std::u16string annSummary = s.SummaryOf(u"Ann");
    const std::u16string bobSummary = s.SummaryOf(u"Bob");
    // Without these two checks the comparisons below could pass for the wrong reason: empty
    // summaries would match windows that got nothing, and equal ones would hide text typed into
    // the wrong window.
    ASSERT_FALSE(annSummary.empty());
    ASSERT_NE(annSummary, bobSummary);

    for (int tick = 0; tick < 5; ++tick) s.h.Tick();
    std::u16string annFive, bobFive;
    for (int i = 0; i < 5; ++i) {
        annFive += annSummary;
        bobFive += bobSummary;
    }
    EXPECT_EQ(s.h.desk.TypedInto(ann), annFive);
    EXPECT_EQ(s.h.desk.TypedInto(bob), bobFive);
    EXPECT_EQ(s.h.desk.TypedInto(cy), u"");
    EXPECT_EQ(s.h.desk.TypedInto(lobby), u"");
    std::vector<WindowHandle> expected;
    // Cy's window is activated on each tick although nothing is typed there. The lobby is missing
    // because its title has no marker.
    for (int i = 0; i < 5; ++i) expected.insert(expected.end(), {ann, bob, cy});
    EXPECT_EQ(s.h.desk.activations, expected);

    // Closed, it is left alone from the next tick on.
    s.h.desk.Close(ann);
    s.h.Tick();
    EXPECT_EQ(s.h.desk.TypedInto(ann), annFive);
    EXPECT_EQ(s.h.desk.TypedInto(bob), bobFive + bobSummary);
}

TEST(NotesFiller, AWindowClosingMidTickStopsThisTickOnlyAndTheCaptureStillRuns) {
    NotesScene s;
    const WindowHandle ann = s.h.desk.AddTopLevel(u"Notes for Ann");
    const WindowHandle bob = s.h.desk.AddTopLevel(u"Notes for Bob");
    s.h.desk.Window(ann).closesAfterTitleRead = true;

    s.h.desk.calls.clear();
    s.h.Tick();
    EXPECT_EQ(s.h.desk.enumerated, (std::vector<WindowHandle>{ann}));
    EXPECT_EQ(s.h.desk.TypedInto(bob), u"");
    // This call marks the capture, which follows the filling of the notes and must survive its
    // failure. The list was cleared before the tick, so the entry cannot stem from the set-up.
    EXPECT_NE(std::find(s.h.desk.calls.begin(), s.h.desk.calls.end(), "WindowFromPoint"),
              s.h.desk.calls.end());

    s.h.Tick();  // the next tick starts afresh
    EXPECT_EQ(s.h.desk.TypedInto(bob), s.SummaryOf(u"Bob"));
}

// Typed, every tick takes the front for the notes windows; once it has typed,
// the window that was in front before it comes back, and Kibbo's own window
// gives its pair box the focus back with the selection it had, so that the
// player's next keys go where they went before the tick.
TEST(NotesFiller, TheWindowInFrontBeforeATickComesBackOnceItHasTyped) {
    enum class Front { Table, Kibbo, KibboAllSelected, Notes, Nothing, Hung, Closes };
    struct Case {
        const char* name;
        Front front;
    };
    const Case cases[] = {
        {"the table, its bet box in use", Front::Table},
        {"Kibbo, a rank typed into the pair box", Front::Kibbo},
        {"Kibbo, the pair wholly selected", Front::KibboAllSelected},
        {"a notes window the player writes in", Front::Notes},
        {"nothing in front", Front::Nothing},
        {"the table, hung by the end of the tick", Front::Hung},
        {"the table, closed during the tick", Front::Closes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotesScene s;
        FakeDesktop& desk = s.h.desk;
        const WindowHandle table = desk.AddTopLevel(u"Table 12 - NL 50");
        const WindowHandle ann = desk.AddTopLevel(u"Notes for Ann");
        const WindowHandle bob = desk.AddTopLevel(u"Notes for Bob");
        const WindowHandle kibbo = desk.Handle();
        WindowHandle front = 0;
        switch (c.front) {
            case Front::Table:
            case Front::Hung:
            case Front::Closes:
                front = table;
                break;
            case Front::Kibbo:
                front = kibbo;
                s.h.txtPair.SelectAll();
                s.h.txtPair.Type(u"q");  // "q", the caret after it
                break;
            case Front::KibboAllSelected:
                front = kibbo;
                s.h.txtPair.SelectAll();
                s.h.txtPair.Type(u"qj");  // "QJ", wholly selected
                break;
            case Front::Notes:
                front = bob;
                break;
            case Front::Nothing:
                break;
        }
        desk.foreground = front;
        const bool kibboInFront = front == kibbo;
        if (!kibboInFront) s.h.txtPair.LoseFocus();  // Kibbo is not the active window
        ASSERT_EQ(s.h.txtPair.Focused(), kibboInFront) << "setup failed";
        const std::size_t selStart = s.h.txtPair.SelStart(), selLength = s.h.txtPair.SelLength();
        const std::u16string pair = s.h.txtPair.Text();
        desk.afterSendKeys = [&](WindowHandle typed) {
            if (typed != bob) return;
            if (c.front == Front::Hung) desk.Window(table).hung = true;
            if (c.front == Front::Closes) desk.Close(table);
        };

        s.h.Tick();
        EXPECT_EQ(desk.TypedInto(ann), s.SummaryOf(u"Ann"));
        EXPECT_EQ(desk.TypedInto(bob), s.SummaryOf(u"Bob"));
        EXPECT_EQ(desk.TypedInto(table), u"");
        const bool comesBack = front != 0 && c.front != Front::Hung && c.front != Front::Closes;
        std::vector<WindowHandle> activated = {ann, bob};
        if (front != 0 && front != bob) activated.push_back(front);
        EXPECT_EQ(desk.activations, activated);
        EXPECT_EQ(desk.foreground, comesBack ? front : bob);
        EXPECT_EQ(s.h.txtPair.Focused(), kibboInFront);
        EXPECT_EQ(s.h.txtPair.Text(), pair);
        EXPECT_EQ(s.h.txtPair.SelStart(), selStart);
        EXPECT_EQ(s.h.txtPair.SelLength(), selLength);
        // The next tick starts from there, and comes back there again.
        desk.afterSendKeys = nullptr;
        if (c.front == Front::Hung) desk.Window(table).hung = false;
        desk.activations.clear();
        s.h.Tick();
        EXPECT_EQ(desk.TypedInto(bob), s.SummaryOf(u"Bob") + s.SummaryOf(u"Bob"));
        EXPECT_EQ(desk.foreground, comesBack ? front : bob);
    }
}

// A notes window whose focus is on a button comes first on every tick (the
// window just raised is the first that the system lists): it is activated and
// gets nothing, and the windows after it are filled in the same tick, every
// tick.
TEST(NotesFiller, ARefusedWindowDoesNotHoldUpTheWindowsAfterIt) {
    NotesScene s;
    const WindowHandle button = s.h.desk.AddTopLevel(u"Notes for Ann");
    const WindowHandle bob = s.h.desk.AddTopLevel(u"Notes for Bob");
    FakeFocus clear;
    clear.windowClass = u"Button";
    clear.dialogCode = kDlgcButton | kDlgcUndefPushButton;
    s.h.desk.Window(button).focus = clear;

    for (int tick = 0; tick < 3; ++tick) s.h.Tick();
    EXPECT_EQ(s.h.desk.activations,
              (std::vector<WindowHandle>{button, bob, button, bob, button, bob}));
    EXPECT_EQ(s.h.desk.TypedInto(button), u"");
    const std::u16string bobSummary = s.SummaryOf(u"Bob");
    EXPECT_EQ(s.h.desk.TypedInto(bob), bobSummary + bobSummary + bobSummary);
    EXPECT_EQ(s.h.desk.keystrokes.size(), 3 * bobSummary.size());
}

// The player closes Kibbo while it types into the first notes window: the
// tick stops there. No other window is activated or typed into, and nothing
// more is read.
TEST(NotesFiller, ClosingKibboDuringATickStopsTheTick) {
    NotesScene s;
    const WindowHandle ann = s.h.desk.AddTopLevel(u"Notes for Ann");
    const WindowHandle bob = s.h.desk.AddTopLevel(u"Notes for Bob");
    const WindowHandle cy = s.h.desk.AddTopLevel(u"Notes for Cy");
    s.h.desk.foreground = s.h.desk.Handle();  // nor does Kibbo come back to the front
    s.h.desk.afterSendKeys = [&](WindowHandle typed) {
        if (typed == ann) s.h.form.Form_Unload();
    };
    s.h.desk.calls.clear();
    s.h.Tick();
    EXPECT_TRUE(s.h.form.IsUnloaded());
    EXPECT_EQ(s.h.desk.activations, (std::vector<WindowHandle>{ann}));
    EXPECT_EQ(s.h.desk.TypedInto(ann), s.SummaryOf(u"Ann"));
    EXPECT_EQ(s.h.desk.TypedInto(bob), u"");
    EXPECT_EQ(s.h.desk.TypedInto(cy), u"");
    EXPECT_EQ(s.h.desk.calls.back(), "SendKeys");  // no capture after it

    // A tick that a timer message still starts does nothing at all.
    s.h.desk.calls.clear();
    s.h.Tick();
    EXPECT_TRUE(s.h.desk.calls.empty());
}

}  // namespace
}  // namespace kibbo::test
