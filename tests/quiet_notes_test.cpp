// Filling notes quietly: which control of a notes window is its box, where
// Kibbo's summary goes and what of the player's text and selection stays;
// and that no window is activated and no key typed, whatever the box holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/NotFilledNotice.h"
#include "notes/QuietNotes.h"
#include "support/KibboHarness.h"
#include "text/Utf.h"

namespace kibbo::test {
namespace {

const std::u16string kNul(1, u'\0');

// How a summary stands in a box: its line feeds as CR LF.
std::u16string InBox(const std::u16string& summary) {
    std::u16string text;
    for (char16_t c : summary) {
        if (c == u'\n') text.push_back(u'\r');
        text.push_back(c);
    }
    return text;
}

std::size_t Occurrences(const std::u16string& text, const std::u16string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A summary with a letter of its first line changed.
std::u16string Edited(std::u16string summary) {
    summary[3] = u'X';
    return summary;
}

// A box's text with a summary added at its end, on a line of its own.
std::u16string Appended(const std::u16string& before, const std::u16string& summary) {
    const bool lineEnd = before.empty() || before.back() == u'\n';
    return before + (lineEnd ? u"" : u"\r\n") + summary;
}

// Kibbo filling quietly, with a table in front whose bet box has the focus;
// Ann and Bob have records, Cy has none.
struct Quiet {
    Quiet() {
        h.desk.arguments = {u"--quiet-notes"};
        h.Start();
        table = h.desk.AddTopLevel(u"Table 7 - NL 50");
        betBox = h.desk.AddEdit(table, u"", u"Edit");
        h.desk.foreground = table;
        Act(u"Ann", u"raises");
        Act(u"Bob", u"calls");
    }
    void Act(const std::u16string& name, const std::u16string& action) {
        h.players.RecordAction(name, action, u"preflop");
    }
    std::u16string Summary(const std::u16string& name) {
        std::u16string key = name + kNul;
        return InBox(GetStatString(h.players, key));
    }
    // A notes window of the client, with its box holding text.
    WindowHandle Notes(const std::u16string& name, std::u16string text = {},
                       std::u16string boxClass = u"Edit", WindowHandle* window = nullptr) {
        const WindowHandle w = h.desk.AddTopLevel(u"Notes for " + name);
        h.desk.AddChild(w, u"Save");  // a button beside the box
        if (window) *window = w;
        return h.desk.AddEdit(w, std::move(text), std::move(boxClass));
    }
    std::u16string& Text(WindowHandle box) { return h.desk.Window(box).text; }
    // Nothing of the keyboard was touched: no activation, no key, the table
    // still in front.
    void ExpectQuiet() {
        EXPECT_TRUE(h.desk.activations.empty());
        EXPECT_TRUE(h.desk.keystrokes.empty());
        EXPECT_EQ(h.desk.foreground, table);
        for (const std::string& call : h.desk.calls) {
            EXPECT_NE(call, "ActivateWindow");
            EXPECT_NE(call, "SendKeys");
        }
    }

    KibboHarness h;
    WindowHandle table = 0, betBox = 0;
};

// One notes box over a few ticks: what the player has in it, what the player
// does between ticks, and what the box holds in the end.
TEST(QuietNotes, KibbosSummaryStandsOnceBesideThePlayersText) {
    struct Case {
        const char* name;
        std::u16string boxClass;
        std::u16string before;  // the box's text when the window opens
        // Between the first and the second tick (the counts change then too):
        // what the player does; s1 is the summary the first tick wrote.
        std::function<void(Quiet&, WindowHandle box, const std::u16string& s1)> meanwhile;
        // The box in the end, from the summaries of the first and second tick.
        std::function<std::u16string(const std::u16string& s1, const std::u16string& s2)> after;
    };
    const Case cases[] = {
        {"empty box", u"Edit", u"", nullptr, [](auto&, auto& s2) { return s2; }},
        {"player's text without a line end", u"Edit", u"calls light", nullptr,
         [](auto&, auto& s2) { return u"calls light\r\n" + s2; }},
        {"player's text with a line end", u"Edit", u"calls light\r\n", nullptr,
         [](auto&, auto& s2) { return u"calls light\r\n" + s2; }},
        {"RichEdit: lines above the summary", u"RICHEDIT50W", u"a\r\nbb\r\nccc", nullptr,
         [](auto&, auto& s2) { return u"a\r\nbb\r\nccc\r\n" + s2; }},
        {"RichEdit of another version", u"RichEdit20W", u"x\r\ny", nullptr,
         [](auto&, auto& s2) { return u"x\r\ny\r\n" + s2; }},
        {"player writes below the summary", u"RICHEDIT50W", u"mine\r\n",
         [](Quiet& q, WindowHandle box, auto&) {
             q.h.desk.Window(box).selStart = q.h.desk.Window(box).selEnd = 1 << 30;
             q.h.desk.PlayerTypes(box, u"tilts\n");
         },
         [](auto&, auto& s2) { return u"mine\r\n" + s2 + u"tilts\r\n"; }},
        {"a summary of an earlier run stays as the player's text", u"Edit",
         u"preflop folds      99\r\npreflop calls 1\r\n", nullptr,
         [](auto&, auto& s2) { return u"preflop folds      99\r\npreflop calls 1\r\n" + s2; }},
        {"player deletes the summary: the new one goes at the end", u"Edit", u"mine\r\n",
         [](Quiet& q, WindowHandle box, auto&) { q.Text(box) = u"mine\r\n"; },
         [](auto&, auto& s2) { return u"mine\r\n" + s2; }},
        {"player edits a line of it: that is the player's now", u"Edit", u"mine\r\n",
         [](Quiet& q, WindowHandle box, auto& s1) { q.Text(box) = u"mine\r\n" + Edited(s1); },
         [](auto& s1, auto& s2) { return u"mine\r\n" + Edited(s1) + s2; }},
        {"player pastes it twice: the last place is Kibbo's", u"RICHEDIT50W", u"mine\r\n",
         [](Quiet& q, WindowHandle box, auto& s1) { q.Text(box) += s1 + s1 + u"end"; },
         [](auto& s1, auto& s2) { return u"mine\r\n" + s1 + s1 + s2 + u"end"; }},
        {"100,000 characters of the player's own", u"Edit", std::u16string(100'000, u'n'), nullptr,
         [](auto&, auto& s2) { return std::u16string(100'000, u'n') + u"\r\n" + s2; }},
        {"the player's text is a prefix of the summary", u"Edit", u"preflop", nullptr,
         [](auto&, auto& s2) { return u"preflop\r\n" + s2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quiet q;
        const WindowHandle box = q.Notes(u"Ann", c.before, c.boxClass);
        q.h.Tick();
        const std::u16string s1 = q.Summary(u"Ann");
        ASSERT_EQ(q.Text(box), Appended(c.before, s1)) << "the first tick";
        if (c.meanwhile) c.meanwhile(q, box, s1);
        q.Act(u"Ann", u"folds");
        const std::u16string s2 = q.Summary(u"Ann");
        ASSERT_NE(s1, s2) << "setup failed";
        q.h.Tick();
        q.h.Tick();
        EXPECT_EQ(q.Text(box), c.after(s1, s2));
        EXPECT_EQ(Occurrences(q.Text(box), s2), 1u);
        q.ExpectQuiet();
    }
}

// The player's caret and selection where they type in the notes box while
// Kibbo replaces its summary: kept before it, shifted after it.
TEST(QuietNotes, ThePlayersSelectionMovesOnlyByTheChangeInLength) {
    for (const std::u16string boxClass : {u"Edit", u"RICHEDIT50W"}) {
        SCOPED_TRACE(U16ToUtf8(boxClass));
        Quiet q;
        const WindowHandle box = q.Notes(u"Ann", u"top\r\nline", boxClass);
        q.h.Tick();
        q.Text(box) += u"below";
        FakeWindow& w = q.h.desk.Window(box);
        const bool rich = boxClass != u"Edit";
        // Positions in the control: a RichEdit counts each CR LF once.
        const std::u16string s1 = q.Summary(u"Ann");
        const auto lineEnds = static_cast<std::int32_t>(Occurrences(s1, u"\r\n"));
        const auto s1Length = static_cast<std::int32_t>(s1.size()) - (rich ? lineEnds : 0);
        const std::int32_t summaryStart = rich ? 9 : 11;  // "top", line end, "line", line end
        w.selStart = 1;                                   // in "top"
        w.selEnd = summaryStart + s1Length + 2;           // in "below", after "be"
        for (int i = 0; i < 9; ++i) q.Act(u"Ann", u"raises");
        const std::u16string s2 = q.Summary(u"Ann");
        ASSERT_NE(s2.size(), s1.size()) << "setup failed: the length must change";
        q.h.Tick();
        ASSERT_EQ(q.Text(box), u"top\r\nline\r\n" + s2 + u"below");
        const auto s2Length = static_cast<std::int32_t>(s2.size()) - (rich ? lineEnds : 0);
        EXPECT_EQ(w.selStart, 1);
        EXPECT_EQ(w.selEnd, summaryStart + s2Length + 2);
        q.ExpectQuiet();
    }
}

// Which control of a notes window is its box.
TEST(QuietNotes, TheBoxIsTheLargestShownEnabledWritableEditControl) {
    struct Control {
        std::u16string windowClass;
        std::int64_t area;
        bool visible = true, enabled = true, readOnly = false;
        bool insidePanel = false;  // a child of a panel, not of the window
        bool panelHidden = false;
    };
    struct Case {
        const char* name;
        std::vector<Control> controls;
        int filled;  // the index of the control that gets the summary; -1: none
    };
    const Case cases[] = {
        {"the larger of two", {{u"Edit", 100}, {u"Edit", 900}}, 1},
        {"of two equal ones, the first", {{u"Edit", 500}, {u"Edit", 500}}, 0},
        {"not a read-only one", {{u"Edit", 900, true, true, true}, {u"Edit", 100}}, 1},
        {"read-only alone: none", {{u"Edit", 900, true, true, true}}, -1},
        {"not a disabled one", {{u"RICHEDIT50W", 900, true, false}, {u"Edit", 100}}, 1},
        {"not a hidden one", {{u"Edit", 900, false}, {u"Edit", 100}}, 1},
        {"hidden alone: none", {{u"Edit", 900, false}}, -1},
        {"none of no size", {{u"Edit", 0}}, -1},
        {"inside a panel", {{u"Static", 5000}, {u"RichEdit20W", 900, true, true, false, true}}, 1},
        {"inside a hidden panel: none", {{u"Edit", 900, true, true, false, true, true}}, -1},
        {"no edit control at all (a toolkit's own editor)",
         {{u"Scintilla", 900}, {u"Button", 100}},
         -1},
        {"class names in any case", {{u"EDIT", 100}, {u"richedit50w", 200}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quiet q;
        const WindowHandle notes = q.h.desk.AddTopLevel(u"Notes for Ann");
        std::vector<WindowHandle> controls;
        for (const Control& k : c.controls) {
            WindowHandle parent = notes;
            if (k.insidePanel) {
                parent = q.h.desk.AddChild(notes, u"");
                q.h.desk.Window(parent).visible = !k.panelHidden;
            }
            const WindowHandle h = q.h.desk.AddEdit(parent, u"mine", k.windowClass);
            FakeWindow& w = q.h.desk.Window(h);
            w.area = k.area;
            w.visible = k.visible;
            w.enabled = k.enabled;
            w.readOnly = k.readOnly;
            controls.push_back(h);
        }
        q.h.Tick();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const bool filled = static_cast<int>(i) == c.filled;
            EXPECT_EQ(q.Text(controls[i]),
                      filled ? u"mine\r\n" + q.Summary(u"Ann") : std::u16string(u"mine"))
                << "control " << i;
            if (!filled) {
                EXPECT_EQ(q.h.desk.MessagesTo(controls[i]), 0) << "control " << i;
            }
        }
        q.ExpectQuiet();
    }
}

// What a tick costs: a window whose summary has not changed gets no message;
// one for a player without a record gets none either.
TEST(QuietNotes, AnUnchangedSummaryCostsNoMessage) {
    Quiet q;
    WindowHandle annWindow = 0, cyWindow = 0;
    const WindowHandle ann = q.Notes(u"Ann", u"mine", u"Edit", &annWindow);
    const WindowHandle cy = q.Notes(u"Cy", u"about Cy", u"Edit", &cyWindow);
    q.h.Tick();
    ASSERT_EQ(q.Text(ann), u"mine\r\n" + q.Summary(u"Ann")) << "setup failed";
    const int annMessages = q.h.desk.MessagesTo(ann);
    for (int tick = 0; tick < 5; ++tick) q.h.Tick();
    EXPECT_EQ(q.h.desk.MessagesTo(ann), annMessages);
    EXPECT_EQ(q.h.desk.MessagesTo(annWindow), 0);
    EXPECT_EQ(q.h.desk.MessagesTo(cy), 0);
    EXPECT_EQ(q.h.desk.MessagesTo(cyWindow), 0);
    EXPECT_EQ(q.Text(cy), u"about Cy");
    EXPECT_EQ(q.h.desk.replacements, 1);
    // A change of the counts writes once more, in place.
    q.Act(u"Ann", u"calls");
    q.h.Tick();
    EXPECT_EQ(q.Text(ann), u"mine\r\n" + q.Summary(u"Ann"));
    EXPECT_EQ(q.h.desk.replacements, 2);
    q.ExpectQuiet();
}

// The box is chosen at every look: while the big box is read-only the
// summary goes into the small one; writable again, the big one is the notes
// box, and gets the summary too, although the counts did not change.
TEST(QuietNotes, ASummaryGoesIntoTheBoxChosenNowEvenWhenItIsUnchanged) {
    Quiet q;
    WindowHandle window = 0;
    const WindowHandle small = q.Notes(u"Ann", u"", u"Edit", &window);
    q.h.desk.Window(small).area = 100;
    const WindowHandle big = q.h.desk.AddEdit(window, u"mine", u"RICHEDIT50W");
    q.h.desk.Window(big).area = 10000;
    q.h.desk.Window(big).readOnly = true;
    q.h.Tick();
    ASSERT_EQ(q.Text(small), q.Summary(u"Ann")) << "setup failed: the small box is not chosen";
    ASSERT_EQ(q.Text(big), u"mine") << "setup failed";
    q.h.desk.Window(big).readOnly = false;
    q.h.Tick();
    EXPECT_EQ(q.Text(big), u"mine\r\n" + q.Summary(u"Ann"));
    const int bigMessages = q.h.desk.MessagesTo(big);
    q.h.Tick();
    EXPECT_EQ(q.h.desk.MessagesTo(big), bigMessages) << "an unchanged summary cost a message";
    q.ExpectQuiet();
}

// A write whose answer came too late may have landed: the next look finds
// it first, before the summary written earlier, so that a copy of that one
// which the player pasted below it is not taken for Kibbo's.
TEST(QuietNotes, AWriteAnsweredLateIsLookedForBeforeTheOneBefore) {
    Quiet q;
    const WindowHandle box = q.Notes(u"Ann", u"mine");
    q.h.Tick();
    const std::u16string first = q.Summary(u"Ann");
    ASSERT_EQ(q.Text(box), u"mine\r\n" + first) << "setup failed";
    q.Text(box) += u"pasted:\r\n" + first;  // the player copies it below
    q.h.desk.Window(box).writesAnswerLate = true;
    q.Act(u"Ann", u"calls");
    q.h.Tick();
    const std::u16string second = q.Summary(u"Ann");
    q.h.desk.Window(box).writesAnswerLate = false;
    q.h.Tick();
    const std::u16string& text = q.Text(box);
    const std::size_t at = text.find(second);
    ASSERT_NE(at, std::u16string::npos) << "the new summary is not in the box";
    EXPECT_EQ(text.find(second, at + 1), std::u16string::npos)
        << "the new summary stands twice: " << U16ToUtf8(text);
    q.ExpectQuiet();
}

// Windows that close, open again, hang or change hands between ticks.
TEST(QuietNotes, WindowsThatComeGoHangOrChangeHands) {
    {
        SCOPED_TRACE("closed and opened again, with Kibbo's summary in it");
        Quiet q;
        WindowHandle first = 0;
        const WindowHandle box = q.Notes(u"Ann", u"mine", u"RICHEDIT50W", &first);
        q.h.Tick();
        const std::u16string shown = q.Text(box);
        q.h.desk.Close(first);
        q.h.Tick();
        EXPECT_EQ(q.h.form.Notes().QuietState().WindowsKnown(),
                  0u);  // the closed window is forgotten
        const WindowHandle again = q.Notes(u"Ann", shown, u"RICHEDIT50W");
        q.h.Tick();
        EXPECT_EQ(q.Text(again), shown);  // not a second summary
        q.Act(u"Ann", u"folds");
        q.h.Tick();
        EXPECT_EQ(q.Text(again), u"mine\r\n" + q.Summary(u"Ann"));
        q.ExpectQuiet();
    }
    {
        SCOPED_TRACE("a hung box is skipped; the others are filled in the same tick");
        Quiet q;
        const WindowHandle ann = q.Notes(u"Ann", u"a");
        const WindowHandle bob = q.Notes(u"Bob", u"b");
        q.h.desk.Window(ann).hung = true;
        q.h.Tick();
        EXPECT_EQ(q.Text(ann), u"a");
        EXPECT_EQ(q.Text(bob), u"b\r\n" + q.Summary(u"Bob"));
        q.h.desk.Window(ann).hung = false;
        q.h.Tick();
        EXPECT_EQ(q.Text(ann), u"a\r\n" + q.Summary(u"Ann"));
        q.ExpectQuiet();
    }
    {
        SCOPED_TRACE("the box stops answering after its selection was set");
        Quiet q;
        const WindowHandle ann = q.Notes(u"Ann", u"a");
        q.h.Tick();
        int messages = 0;
        q.h.desk.Window(ann).afterSelectionMessage = [&](FakeWindow& w) {
            if (++messages == 2) w.hung = true;  // EM_GETSEL, then EM_SETSEL
        };
        q.Act(u"Ann", u"folds");
        q.h.Tick();
        q.h.desk.Window(ann).afterSelectionMessage = nullptr;
        q.h.desk.Window(ann).hung = false;
        q.h.Tick();
        EXPECT_EQ(q.Text(ann), u"a\r\n" + q.Summary(u"Ann"));
        q.ExpectQuiet();
    }
    {
        SCOPED_TRACE("the player types inside the summary while Kibbo reads it");
        Quiet q;
        const WindowHandle ann = q.Notes(u"Ann", u"a");
        q.h.Tick();
        const std::u16string s1 = q.Summary(u"Ann");
        const std::u16string typedInside = u"a\r\n" + s1.substr(0, 2) + u"xy" + s1.substr(2);
        q.h.desk.Window(ann).textAfterLengthQuery = typedInside;
        q.Act(u"Ann", u"folds");
        q.h.Tick();
        EXPECT_EQ(q.Text(ann), typedInside);  // nothing written on a stale read
        q.h.Tick();
        EXPECT_EQ(q.Text(ann), typedInside + q.Summary(u"Ann"));
        q.ExpectQuiet();
    }
    {
        SCOPED_TRACE("a handle that another player's notes window has now");
        Quiet q;
        WindowHandle window = 0;
        const WindowHandle box = q.Notes(u"Ann", u"", u"Edit", &window);
        q.h.Tick();
        const std::u16string ann = q.Summary(u"Ann");
        ASSERT_EQ(q.Text(box), ann) << "setup failed";
        // The client shows Bob's notes in the same window, and leaves Ann's text in it.
        q.h.desk.Window(window).title = u"Notes for Bob";
        q.h.Tick();
        EXPECT_EQ(q.Text(box), ann + q.Summary(u"Bob"));
        q.ExpectQuiet();
    }
    {
        SCOPED_TRACE("a name outside every ANSI code page");
        Quiet q;
        q.Act(u"\u0141ukasz\U0001F0A1", u"raises");
        const WindowHandle box = q.Notes(u"\u0141ukasz\U0001F0A1", u"\u4F60\u597D");
        q.h.Tick();
        EXPECT_EQ(q.Text(box), u"\u4F60\u597D\r\n" + q.Summary(u"\u0141ukasz\U0001F0A1"));
        q.ExpectQuiet();
    }
}

// Whatever the player opens and closes, Kibbo knows only the open windows.
TEST(QuietNotes, MemoryHoldsOnlyTheOpenWindows) {
    Quiet q;
    const WindowHandle stays = q.Notes(u"Bob");
    for (int i = 0; i < 300; ++i) {
        WindowHandle window = 0;
        q.Notes(i % 2 ? u"Ann" : u"Cy", u"", u"Edit", &window);
        q.h.Tick();
        EXPECT_LE(q.h.form.Notes().QuietState().WindowsKnown(), 2u);
        q.h.desk.Close(window);
    }
    q.h.Tick();
    EXPECT_EQ(q.h.form.Notes().QuietState().WindowsKnown(), 1u);
    EXPECT_EQ(q.h.form.Notes().QuietState().PlayersKnown(), 2u);  // Ann and Bob; Cy has no record
    EXPECT_EQ(q.Text(stays), q.Summary(u"Bob"));
    q.ExpectQuiet();
}

// A notes window whose box the quiet way cannot fill (a box its program
// draws, or none that is shown, enabled and writable) is left alone, and the
// window says so while it is open: "Not filled: N", and a click on it names
// the windows in a box of Kibbo's own.
TEST(QuietNotes, WindowsLeftAloneAreShownAsNotFilledWhileTheyAreOpen) {
    Quiet q;
    q.Act(u"Dee", u"folds");
    WindowHandle annWindow = 0;
    const WindowHandle ann = q.Notes(u"Ann", u"mine", u"Edit", &annWindow);
    // Dee's is a toolkit's editor, Zed's box is read-only, Cy has no record
    // yet and a box that its program draws; Ann Lee's is no player's notes.
    const WindowHandle dee = q.h.desk.AddTopLevel(u"Notes for Dee");
    q.h.desk.AddEdit(dee, u"", u"Scintilla");
    WindowHandle zedWindow = 0;
    const WindowHandle zed = q.Notes(u"Zed", u"", u"Edit", &zedWindow);
    q.h.desk.Window(zed).readOnly = true;
    const WindowHandle cy = q.h.desk.AddTopLevel(u"Notes for Cy");
    q.h.desk.AddChild(cy, u"");
    const WindowHandle annLee = q.h.desk.AddTopLevel(u"Notes for Ann Lee");
    q.h.desk.AddChild(annLee, u"");
    // One more that closes as Kibbo reads its title: gone, not left alone.
    const WindowHandle closing = q.h.desk.AddTopLevel(u"Notes for Bob");
    q.h.desk.Window(closing).closesAfterTitleRead = true;
    ASSERT_EQ(q.h.desk.notice, u"") << "setup failed: a notice before the first tick";

    q.h.Tick();
    EXPECT_EQ(q.Text(ann), u"mine\r\n" + q.Summary(u"Ann"));
    EXPECT_EQ(q.h.desk.notice, u"Not filled: 3");
    const std::vector<UnfilledWindow> unfilled = q.h.form.Notes().QuietState().Unfilled();
    ASSERT_EQ(unfilled.size(), 3u);
    EXPECT_EQ(unfilled[0].window, dee);
    EXPECT_EQ(unfilled[0].title, u"Notes for Dee");
    EXPECT_EQ(unfilled[1].window, zedWindow);
    EXPECT_EQ(unfilled[2].title, u"Notes for Cy");

    // The click: Kibbo's own box, which holds the notes back while it is open.
    q.Act(u"Ann", u"calls");
    int ticksInside = 0;
    const int replacements = q.h.desk.replacements;
    q.h.desk.whileModal = [&] {
        q.h.Tick();
        ++ticksInside;
    };
    q.h.form.lblNotFilled_Click();
    q.h.desk.whileModal = nullptr;
    ASSERT_EQ(q.h.desk.messageBoxes.size(), 1u);
    ASSERT_EQ(ticksInside, 1) << "setup failed: no tick inside the box";
    EXPECT_EQ(q.h.desk.replacements, replacements) << "a notes box was written into meanwhile";
    const std::u16string& box = q.h.desk.messageBoxes[0];
    for (const char16_t* part :
         {u"Notes for Dee\n", u"Notes for Zed\n", u"Notes for Cy\n", u"not a standard edit box",
          u"Only \"Type notes with the keyboard\"",
          u"takes the keyboard for a moment every\nsecond"}) {
        EXPECT_NE(box.find(part), std::u16string::npos) << U16ToUtf8(part);
    }
    EXPECT_EQ(box.find(u"Notes for Ann"), std::u16string::npos) << U16ToUtf8(box);
    EXPECT_EQ(box.find(u"Notes for Bob"), std::u16string::npos) << U16ToUtf8(box);

    // They go, one way or another: closed, or with a box that takes the
    // summary; the notice counts what is left, and goes with the last one.
    q.h.Tick();
    EXPECT_EQ(q.Text(ann), u"mine\r\n" + q.Summary(u"Ann"));  // filled again after the box
    q.h.desk.Close(dee);
    // Clicked before the next tick: the notice still counts Dee's, the box
    // names only the windows still open.
    q.h.form.lblNotFilled_Click();
    ASSERT_EQ(q.h.desk.messageBoxes.size(), 2u);
    EXPECT_EQ(q.h.desk.messageBoxes[1].find(u"Notes for Dee"), std::u16string::npos);
    EXPECT_NE(q.h.desk.messageBoxes[1].find(u"\n\nNotes for Zed\nNotes for Cy\n\n"),
              std::u16string::npos)
        << U16ToUtf8(q.h.desk.messageBoxes[1]);
    q.h.Tick();
    EXPECT_EQ(q.h.desk.notice, u"Not filled: 2");
    q.h.desk.Window(zed).readOnly = false;
    q.h.Tick();
    EXPECT_EQ(q.h.desk.notice, u"Not filled: 1");
    EXPECT_EQ(q.Text(zed), u"");  // Zed has no record: nothing to write
    q.Act(u"Zed", u"raises");
    q.h.Tick();
    EXPECT_EQ(q.Text(zed), q.Summary(u"Zed"));
    q.h.desk.Window(cy).title = u"Lobby";  // the client reuses the window
    q.h.Tick();
    EXPECT_EQ(q.h.desk.notice, u"");
    EXPECT_TRUE(q.h.form.Notes().QuietState().Unfilled().empty());
    q.ExpectQuiet();

    // A click once they have gone shows nothing.
    q.h.form.lblNotFilled_Click();
    EXPECT_EQ(q.h.desk.messageBoxes.size(), 2u);

    // Typed, nothing is left alone for want of a box: no notice.
    const WindowHandle again = q.h.desk.AddTopLevel(u"Notes for Dee");
    q.h.desk.AddEdit(again, u"", u"Scintilla");
    q.h.Tick();
    ASSERT_EQ(q.h.desk.notice, u"Not filled: 1") << "setup failed";
    q.h.form.Form_ContextMenu(Point{5, 5});  // closed without a choice: the items
    q.h.desk.menuChoices.push_back(q.h.form.Menu().Rankings().items.size() +
                                   q.h.form.Menu().Tables().items.size() +
                                   q.h.form.Menu().Notes().typedItem);
    q.h.form.Form_ContextMenu(Point{5, 5});
    ASSERT_FALSE(q.h.form.Notes().Quiet()) << "setup failed: the typed way was not chosen";
    q.h.Tick();
    EXPECT_EQ(q.h.desk.notice, u"");
}

// The notice's text and the box's, for one window and for several.
TEST(QuietNotes, TheNoticeAndItsBoxSayWhatIsNotFilledAndWhy) {
    EXPECT_EQ(NotFilledNotice(0), u"");
    EXPECT_EQ(NotFilledNotice(1), u"Not filled: 1");
    EXPECT_EQ(NotFilledNotice(12), u"Not filled: 12");
    const std::u16string one = NotFilledMessage({u"Notes for Dee"});
    EXPECT_EQ(
        one.rfind(u"Kibbo does not fill this notes window:\n\nNotes for Dee\n\nIts notes box", 0),
        0u)
        << U16ToUtf8(one);
    EXPECT_NE(one.find(u"can fill it."), std::u16string::npos) << U16ToUtf8(one);
    const std::u16string two = NotFilledMessage({u"Notes for Dee", u"Notes for Zed"});
    EXPECT_EQ(two.rfind(u"Kibbo does not fill these notes windows:\n\nNotes for Dee\nNotes for "
                        u"Zed\n\nTheir notes box",
                        0),
              0u)
        << U16ToUtf8(two);
    EXPECT_NE(two.find(u"can fill them."), std::u16string::npos) << U16ToUtf8(two);
}

// The way switched through the menu while notes windows are open: quietly
// without an option; each tick follows the choice in force when it starts,
// and the item's check mark shows the way in use.
TEST(QuietNotes, TheMenuItemSwitchesTheWayFromTheNextTick) {
    KibboHarness h;
    h.Start();
    h.players.RecordAction(u"Ann", u"raises", u"preflop");
    const WindowHandle notes = h.desk.AddTopLevel(u"Notes for Ann");
    const WindowHandle box = h.desk.AddEdit(notes, u"mine");
    auto chooseTyped = [&](bool expectChecked) {
        h.form.Form_ContextMenu(Point{5, 5});
        const std::vector<MenuItem>& items = h.desk.menus.back().items;
        // After the tables' items, behind a separator of its own; the
        // players' item follows it.
        const std::size_t tablesEnd =
            h.form.Menu().Rankings().items.size() + h.form.Menu().Tables().items.size();
        ASSERT_EQ(items.size(), tablesEnd + 2 + h.form.Menu().PlayersItems().items.size());
        EXPECT_EQ(items[tablesEnd - 1].text, u"Stop watching the other tables");
        EXPECT_TRUE(items[tablesEnd].separator);
        const MenuItem& item = items[tablesEnd + 1];
        EXPECT_EQ(item.text, u"Type notes with the keyboard");
        ASSERT_TRUE(item.accessKey);
        EXPECT_EQ(item.text[*item.accessKey], u'T');
        // No other item is chosen by T.
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i == tablesEnd + 1 || !items[i].accessKey) continue;
            const char16_t key = items[i].text[*items[i].accessKey];
            EXPECT_NE(key == u't' ? u'T' : key, u'T') << U16ToUtf8(items[i].text);
        }
        EXPECT_FALSE(item.greyed);
        EXPECT_EQ(item.checked, expectChecked);
        h.desk.menuChoices.push_back(tablesEnd + 1);
        h.form.Form_ContextMenu(Point{5, 5});
    };

    h.Tick();  // the default way: quietly, into the box
    std::u16string key = u"Ann" + kNul;
    const std::u16string summary = GetStatString(h.players, key);
    EXPECT_TRUE(h.desk.activations.empty());
    EXPECT_TRUE(h.desk.keystrokes.empty());
    EXPECT_EQ(h.desk.Window(box).text, u"mine\r\n" + InBox(summary));

    chooseTyped(false);
    EXPECT_FALSE(h.form.Notes().Quiet());
    h.Tick();
    h.Tick();
    EXPECT_EQ(h.desk.activations, (std::vector<WindowHandle>{notes, notes}));
    EXPECT_EQ(h.desk.TypedInto(notes), summary + summary);

    chooseTyped(true);
    EXPECT_TRUE(h.form.Notes().Quiet());
    const int replacements = h.desk.replacements;
    h.Tick();
    EXPECT_EQ(h.desk.activations.size(), 2u);
    EXPECT_EQ(h.desk.keystrokes.size(), 2 * summary.size());
    // The summary written before is found again, not written twice.
    EXPECT_EQ(h.desk.Window(box).text, u"mine\r\n" + InBox(summary));
    EXPECT_EQ(h.desk.replacements, replacements);

    // The last menu shows the way now in use.
    h.form.Form_ContextMenu(Point{5, 5});
    const std::size_t typedItem = h.form.Menu().Rankings().items.size() +
                                  h.form.Menu().Tables().items.size() +
                                  h.form.Menu().Notes().typedItem;
    ASSERT_EQ(h.desk.menus.back().items.at(typedItem).text, u"Type notes with the keyboard");
    EXPECT_FALSE(h.desk.menus.back().items.at(typedItem).checked);
}

}  // namespace
}  // namespace kibbo::test
