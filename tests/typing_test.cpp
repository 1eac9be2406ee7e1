// Typing a summary: which controls keep the sent characters, which get posted
// characters and which get nothing, and every check that stops posted characters.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "notes/NotesEnumProc.h"
#include "support/FakeDesktop.h"
#include "typing/KeystrokeTyping.h"
#include "typing/TypingWay.h"

namespace kibbo::test {
namespace {

TEST(Typing, TheWayFollowsTheFocusControl) {
    constexpr std::uint32_t kEditAnswer = kDlgcWantChars | kDlgcHasSetSel | kDlgcWantArrows;
    constexpr std::uint32_t kListAnswer = kDlgcWantArrows | kDlgcWantChars;
    struct Case {
        std::u16string cls;
        std::optional<std::uint32_t> code;  // its answer to WM_GETDLGCODE; nullopt: none in time
        bool empty;                         // its client area has no size
        TypingWay way;
    };
    const Case cases[] = {
        // The system's edit controls take sent characters, whatever they answer.
        {u"Edit", kEditAnswer, false, TypingWay::SentCharacters},
        {u"EDIT", 0, false, TypingWay::SentCharacters},
        {u"edit", std::nullopt, false, TypingWay::SentCharacters},
        {u"RichEdit", kEditAnswer, false, TypingWay::SentCharacters},
        {u"RichEdit20A", kEditAnswer, false, TypingWay::SentCharacters},
        {u"RichEdit20W", kEditAnswer, false, TypingWay::SentCharacters},
        {u"RICHEDIT50W", kEditAnswer, false, TypingWay::SentCharacters},
        {u"richedit50w", kDlgcWantAllKeys, false, TypingWay::SentCharacters},
        // Any other control gets posted characters unless it surely takes no
        // text: one that asks for characters,
        {u"KibboDemoLoopEditor", kDlgcWantAllKeys | kDlgcWantChars, false, TypingWay::Keystrokes},
        {u"Chrome_RenderWidgetHostHWND", kDlgcWantChars, false, TypingWay::Keystrokes},
        {u"WindowsForms10.EDIT.app.0.141b42a_r6_ad1", kEditAnswer, false, TypingWay::Keystrokes},
        {u"Edit2", kDlgcWantChars, false, TypingWay::Keystrokes},
        {u"Edi", kDlgcWantChars, false, TypingWay::Keystrokes},
        {u"RichEdit60W", kDlgcWantChars, false, TypingWay::Keystrokes},
        {u"", kDlgcWantChars, false, TypingWay::Keystrokes},
        // one that asks for all keys, as Scintilla does,
        {u"Scintilla", kDlgcHasSetSel | kDlgcWantAllKeys, false, TypingWay::Keystrokes},
        {u"KibboDemoScintilla", kDlgcWantAllKeys, false, TypingWay::Keystrokes},
        // and one that leaves the question to the system, as a toolkit does
        // that draws its own widgets inside one window.
        {u"Qt5152QWindowIcon", 0, false, TypingWay::Keystrokes},
        {u"KibboDemoCanvas", 0, false, TypingWay::Keystrokes},
        {u"Buttons", 0, false, TypingWay::Keystrokes},  // no button by its class
        // A button of any kind or a static control, by its answer (a letter
        // there may be a button's mnemonic) or by the system's class,
        {u"Button", kDlgcButton | kDlgcUndefPushButton, false, TypingWay::None},
        {u"BUTTON", kDlgcButton | kDlgcDefPushButton, false, TypingWay::None},
        {u"Button", kDlgcButton | kDlgcRadioButton, false, TypingWay::None},
        {u"Button", kDlgcButton, false, TypingWay::None},  // a check box
        {u"Button", std::nullopt, false, TypingWay::None},
        {u"Button", 0, false, TypingWay::None},
        {u"WindowsForms10.BUTTON.app.0.141b42a_r6_ad1", kDlgcButton | kDlgcUndefPushButton, false,
         TypingWay::None},
        {u"TBitBtn", kDlgcButton | kDlgcDefPushButton, false, TypingWay::None},
        {u"KibboDemoCanvas", kDlgcUndefPushButton, false, TypingWay::None},
        {u"KibboDemoCanvas", kDlgcRadioButton | kDlgcWantChars, false, TypingWay::None},
        {u"KibboDemoCanvas", kDlgcButton | kDlgcWantAllKeys, false, TypingWay::None},
        {u"Static", kDlgcStatic, false, TypingWay::None},
        {u"static", 0, false, TypingWay::None},
        {u"TLabel", kDlgcStatic, false, TypingWay::None},
        // and the system's lists and trees, which ask for characters to pick
        // an item by its letter, get nothing.
        {u"ListBox", kListAnswer, false, TypingWay::None},
        {u"ComboLBox", kListAnswer, false, TypingWay::None},
        {u"ComboBox", kListAnswer, false, TypingWay::None},
        {u"SysListView32", kListAnswer, false, TypingWay::None},
        {u"syslistview32", kListAnswer, false, TypingWay::None},
        {u"SysTreeView32", kListAnswer, false, TypingWay::None},
        // Nor one with no area: it is never painted, so nothing shows that a key was taken.
        {u"Edit", kEditAnswer, true, TypingWay::None},
        {u"KibboDemoLoopEditor", kDlgcWantAllKeys | kDlgcWantChars, true, TypingWay::None},
        {u"Scintilla", kDlgcHasSetSel | kDlgcWantAllKeys, true, TypingWay::None},
        // One that does not say in time what it is: the typing fails.
        {u"KibboDemoLoopEditor", std::nullopt, false, TypingWay::NoAnswer},
        {u"Scintilla", std::nullopt, false, TypingWay::NoAnswer},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypingWayFor({c.cls, c.code, c.empty}), c.way)
            << std::string(c.cls.begin(), c.cls.end()) << " answers "
            << (c.code ? std::to_string(*c.code) : "nothing") << (c.empty ? ", empty" : "");
    }
}

TEST(Typing, ARichEditTakesItsNewLinesAsAReplacedSelection) {
    const std::pair<std::u16string_view, bool> cases[] = {
        {u"RichEdit", true},    {u"RichEdit20A", true},          {u"RichEdit20W", true},
        {u"RICHEDIT50W", true}, {u"richedit50w", true},          {u"Edit", false},
        {u"EDIT", false},       {u"KibboDemoLoopEditor", false}, {u"RichEdit60W", false},
        {u"", false},
    };
    for (const auto& [cls, replaces] : cases) {
        EXPECT_EQ(NewLineAsReplacedSelection(cls), replaces) << std::string(cls.begin(), cls.end());
    }
}

TEST(Typing, KeysOfText) {
    EXPECT_EQ(KeysOf(u"a\r\nb\nc\rd"), u"a\rb\rc\rd");
    EXPECT_EQ(KeysOf(u"\n\n"), u"\r\r");
    EXPECT_EQ(KeysOf(u"\r\n\r\n"), u"\r\r");
    EXPECT_EQ(KeysOf(u""), u"");
}

// A target whose checks fail at a chosen key, and that records what it is asked.
struct ScriptedTarget : KeystrokeTarget {
    std::size_t failAt = SIZE_MAX;  // the key (0-based) before which, or at which, it fails
    KeystrokeStop how = KeystrokeStop::Done;
    std::u16string pressed;
    std::size_t taken = 0;
    bool waitingForKey = false;
    std::vector<std::string> order;

    bool WaitIdle() override {
        order.push_back("idle");
        return !(how == KeystrokeStop::NotIdle && pressed.size() == failAt);
    }
    bool PastDeadline() override {
        order.push_back("deadline");
        return how == KeystrokeStop::PastDeadline && pressed.size() == failAt;
    }
    bool InFront() override {
        order.push_back("front");
        return !(how == KeystrokeStop::NotInFront && pressed.size() == failAt);
    }
    bool FocusUnchanged() override {
        order.push_back("focus");
        return !(how == KeystrokeStop::FocusMoved && pressed.size() == failAt);
    }
    bool ModifierHeld() override {
        order.push_back("modifier");
        return how == KeystrokeStop::ModifierHeld && pressed.size() == failAt;
    }
    bool Press(char16_t key) override {
        order.push_back("press");
        // No key goes while the one before has not been taken.
        EXPECT_FALSE(waitingForKey);
        if (how == KeystrokeStop::NotQueued && pressed.size() == failAt) return false;
        pressed.push_back(key);
        waitingForKey = true;
        return true;
    }
    bool WaitTaken() override {
        order.push_back("wait");
        if (how == KeystrokeStop::NotTaken && pressed.size() == failAt + 1) return false;
        waitingForKey = false;
        ++taken;
        return true;
    }
};

TEST(Typing, KeystrokesAreCheckedOneByOneAndStopAtTheFirstFailedCheck) {
    struct Case {
        const char* name;
        KeystrokeStop how;
        std::size_t failAt;
        std::u16string pressed;  // keys that went
        std::size_t taken;
    };
    const std::u16string text = u"ab\ncd";  // keys a b CR c d
    const Case cases[] = {
        {"all taken", KeystrokeStop::Done, SIZE_MAX, u"ab\rcd", 5},
        {"deadline before the first key", KeystrokeStop::PastDeadline, 0, u"", 0},
        {"deadline in the middle", KeystrokeStop::PastDeadline, 3, u"ab\r", 3},
        {"another window in front", KeystrokeStop::NotInFront, 2, u"ab", 2},
        {"the focus moved", KeystrokeStop::FocusMoved, 4, u"ab\rc", 4},
        {"a modifier held from the start", KeystrokeStop::ModifierHeld, 0, u"", 0},
        {"a modifier pressed in the middle", KeystrokeStop::ModifierHeld, 1, u"a", 1},
        {"the key cannot be queued", KeystrokeStop::NotQueued, 2, u"ab", 2},
        {"the control never done with painting", KeystrokeStop::NotIdle, 3, u"ab\r", 3},
        {"the last key not taken in time", KeystrokeStop::NotTaken, 4, u"ab\rcd", 4},
        {"the first key not taken", KeystrokeStop::NotTaken, 0, u"a", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedTarget t;
        t.how = c.how;
        t.failAt = c.failAt;
        const KeystrokeResult r = TypeKeystrokes(text, t);
        EXPECT_EQ(r.stop, c.how);
        EXPECT_EQ(r.taken, c.taken);
        EXPECT_EQ(t.pressed, c.pressed);
    }
    // Every key: the wait until the control is idle, then all four checks, so
    // that nothing can change between them and the key, then the key, then
    // the wait for it.
    ScriptedTarget t;
    TypeKeystrokes(u"x", t);
    EXPECT_EQ(t.order, (std::vector<std::string>{"idle", "deadline", "front", "focus", "modifier",
                                                 "press", "wait"}));
}

// The whole path on the fake desktop: a notes window whose editor takes only
// posted characters, and the user or the client changing things while it is
// typed into.
TEST(Typing, NotesEditorThatTakesOnlyKeystrokes) {
    struct Case {
        const char* name;
        void (*setup)(FakeDesktop&, WindowHandle notes, WindowHandle table);
        std::u16string typed;  // into the notes window on the first tick
        int enumResult;
    };
    const Case cases[] = {
        {"typed whole, a new line as Enter", [](FakeDesktop&, WindowHandle, WindowHandle) {},
         u"l1\rl2\r", 1},
        {"the table takes the foreground after three keys",
         [](FakeDesktop& d, WindowHandle, WindowHandle table) {
             d.afterKeystroke = [&d, table](std::size_t n) {
                 if (n == 3) d.foreground = table;
             };
         },
         u"l1\r", 0},
        {"Ctrl goes down after two keys",
         [](FakeDesktop& d, WindowHandle, WindowHandle) {
             d.afterKeystroke = [&d](std::size_t n) { d.modifierHeld = n >= 2; };
         },
         u"l1", 0},
        {"Ctrl held all along",
         [](FakeDesktop& d, WindowHandle, WindowHandle) { d.modifierHeld = true; }, u"", 0},
        {"the notes window closes after four keys",
         [](FakeDesktop& d, WindowHandle notes, WindowHandle) {
             d.afterKeystroke = [&d, notes](std::size_t n) {
                 if (n == 4) d.Close(notes);
             };
         },
         u"l1\rl", 0},
        {"the focus moves inside the notes window",
         [](FakeDesktop& d, WindowHandle, WindowHandle) {
             d.afterKeystroke = [&d](std::size_t n) { d.focusMoved = n >= 1; };
         },
         u"l", 0},
        {"the deadline after five keys",
         [](FakeDesktop& d, WindowHandle, WindowHandle) { d.keystrokesBeforeDeadline = 5; },
         u"l1\rl2", 0},
        {"the client's thread does not take the keys",
         [](FakeDesktop& d, WindowHandle, WindowHandle) { d.keystrokesNotTaken = true; }, u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDesktop desk;
        desk.focus.windowClass = u"KibboDemoLoopEditor";
        const WindowHandle table = desk.AddTopLevel(u"Table 12 - NL 50");
        const WindowHandle notes = desk.AddTopLevel(u"Notes for Ann");
        const WindowHandle later = desk.AddTopLevel(u"Notes for Bob");
        desk.foreground = table;
        c.setup(desk, notes, table);
        const StatStringSource source = [](std::u16string& name) -> std::u16string {
            name.pop_back();
            return u"l1\r\nl2\n";
        };
        std::vector<int> results;
        desk.EnumTopLevelWindows([&](WindowHandle h) {
            results.push_back(NotesEnumProc(h, desk, desk, source));
            return results.back() != 0;
        });
        EXPECT_EQ(desk.TypedInto(notes), c.typed);
        EXPECT_EQ(desk.TypedInto(table), u"");  // never a key in the table
        EXPECT_EQ(results.back(), c.enumResult);
        // The tick ends at a failure; otherwise the next window is filled too.
        EXPECT_EQ(desk.TypedInto(later), c.enumResult == 0 ? u"" : c.typed);
        EXPECT_EQ(desk.keystrokes.size(),
                  desk.TypedInto(notes).size() + desk.TypedInto(later).size());
    }
}

// Every kind of focus control in the first of two notes windows on the fake
// desktop. One that may take text is filled; one that surely takes none, or
// no focus at all, is activated and gets nothing, and the second window is
// filled in the same tick; one that does not say what it is ends the tick
// as any failure does. No key reaches any window but the notes editor.
TEST(Typing, EachKindOfFocusControl) {
    struct Case {
        const char* name;
        FakeFocus focus;
        std::u16string typed;  // into the first window
        int enumResult;        // for the first window
    };
    auto control = [](std::u16string cls, std::optional<std::uint32_t> code) {
        FakeFocus f;
        f.windowClass = std::move(cls);
        f.dialogCode = code;
        return f;
    };
    // The summary, as sent characters and as posted keys (a new line is Enter).
    const std::u16string summary = u"preflop checks 1\n", keys = u"preflop checks 1\r";
    FakeFocus nothing;
    nothing.none = true;
    FakeFocus noSize = control(u"Scintilla", kDlgcHasSetSel | kDlgcWantAllKeys);
    noSize.empty = true;
    const Case cases[] = {
        {"an EDIT", control(u"Edit", kDlgcWantChars | kDlgcHasSetSel), summary, 1},
        {"a RichEdit", control(u"RICHEDIT50W", kDlgcWantChars | kDlgcHasSetSel), summary, 1},
        {"an editor that asks for characters", control(u"KibboDemoLoopEditor", kDlgcWantChars),
         keys, 1},
        {"Scintilla", control(u"Scintilla", kDlgcHasSetSel | kDlgcWantAllKeys), keys, 1},
        {"a toolkit's window that answers 0", control(u"Qt5152QWindowIcon", 0), keys, 1},
        {"a push button", control(u"Button", kDlgcButton | kDlgcUndefPushButton), u"", 1},
        {"a default push button of a toolkit", control(u"TBitBtn", kDlgcDefPushButton), u"", 1},
        {"a radio button", control(u"Button", kDlgcButton | kDlgcRadioButton), u"", 1},
        {"a static", control(u"Static", kDlgcStatic), u"", 1},
        {"a list", control(u"ListBox", kDlgcWantArrows | kDlgcWantChars), u"", 1},
        {"a list view", control(u"SysListView32", kDlgcWantArrows | kDlgcWantChars), u"", 1},
        {"a tree", control(u"SysTreeView32", kDlgcWantArrows | kDlgcWantChars), u"", 1},
        {"no focus control", nothing, u"", 1},
        {"an editor of no size", noSize, u"", 1},
        {"a control that does not say what it is", control(u"Scintilla", std::nullopt), u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDesktop desk;
        desk.keysFollowForeground = true;  // keys land wherever the foreground is
        const WindowHandle table = desk.AddTopLevel(u"Table 12 - NL 50");
        const WindowHandle notes = desk.AddTopLevel(u"Notes for Ann");
        const WindowHandle later = desk.AddTopLevel(u"Notes for Bob");  // a plain EDIT
        desk.Window(notes).focus = c.focus;
        desk.foreground = table;
        const StatStringSource source = [&](std::u16string& name) -> std::u16string {
            name.pop_back();
            return summary;
        };
        std::vector<int> results;
        desk.EnumTopLevelWindows([&](WindowHandle h) {
            results.push_back(NotesEnumProc(h, desk, desk, source));
            return results.back() != 0;
        });
        const std::vector<int> expected =
            c.enumResult == 1 ? std::vector<int>{1, 1, 1} : std::vector<int>{1, 0};
        EXPECT_EQ(results, expected);
        EXPECT_EQ(desk.TypedInto(notes), c.typed);
        EXPECT_EQ(desk.TypedInto(later), c.enumResult == 1 ? summary : u"");
        EXPECT_EQ(desk.keystrokes.size(),
                  desk.TypedInto(notes).size() + desk.TypedInto(later).size());
        const std::vector<WindowHandle> activated = c.enumResult == 1
                                                        ? std::vector<WindowHandle>{notes, later}
                                                        : std::vector<WindowHandle>{notes};
        EXPECT_EQ(desk.activations, activated);
    }
}

TEST(Typing, TheStandardEditKeepsTheSentCharacters) {
    // Today's path: the text as it is, handed to the control whatever the
    // modifier keys say.
    FakeDesktop desk;
    const WindowHandle notes = desk.AddTopLevel(u"Notes for Ann");
    desk.modifierHeld = true;
    desk.foreground = notes;
    EXPECT_EQ(desk.SendKeys(notes, u"l1\r\nl2\n"), TypingResult::Typed);
    EXPECT_EQ(desk.TypedInto(notes), u"l1\r\nl2\n");
}

}  // namespace
}  // namespace kibbo::test
