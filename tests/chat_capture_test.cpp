// Chat capture: the watch point, locking on the first "Dealer:" text, slicing
// by length, idling, windows that do not answer, and the tick's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/KibboHarness.h"
#include "text/Utf.h"

namespace kibbo::test {
namespace {

constexpr Point kChatPoint{400, 700};
constexpr Point kLobbyPoint{900, 120};
constexpr Point kOtherPoint{1100, 500};

// What the table's chat box holds when the user first points at it: earlier
// hands, never to be counted.
std::u16string History() {
    // Old appears in these lines and nowhere else, so finding that player later would mean the
    // history was parsed. The text is 6 times 86 = 516 characters long.
    std::u16string text;
    for (int i = 0; i < 6; ++i) {
        text += u"Dealer: ** Dealing down cards **\r\n";
        text += u"Dealer: Old posts small blind 1\r\n";
        text += u"Dealer: Old folds\r\n";
    }
    return text;
}

// The chat box of a table window, under kChatPoint; a lobby without a dealer
// under kLobbyPoint; a window whose marker has a small d under kOtherPoint.
struct ChatScene {
    explicit ChatScene(std::vector<std::u16string> arguments = {}) {
        h.desk.arguments = std::move(arguments);
        table = h.desk.AddTopLevel(u"Table 12 - NL 50");
        chat = h.desk.AddChild(table, History());
        lobby = h.desk.AddTopLevel(u"Lobby", u"Welcome. Tables open: 12");
        other = h.desk.AddTopLevel(u"Other", u"dealer: Ann raises\r\n");
        cover = h.desk.AddTopLevel(u"Cashier", u"Deposit");
        h.desk.PlaceAt(kChatPoint, chat);
        h.desk.PlaceAt(kLobbyPoint, lobby);
        h.desk.PlaceAt(kOtherPoint, other);
        h.Start();
    }
    std::u16string& Chat() { return h.desk.Window(chat).text; }
    int Count(std::u16string_view name, std::int16_t PlayerStats::*counter) const {
        const int n = h.players.Find(name);
        return n < 0 ? -1 : h.players.Record(n).*counter;
    }

    KibboHarness h;
    WindowHandle table = 0, chat = 0, lobby = 0, other = 0, cover = 0;
};

// One row of a scripted sequence. The rows share a scene, so each expectation depends on the rows
// before it and they cannot be reordered.
struct TickStep {
    const char* what;
    std::function<void(ChatScene&)> before;  // the world changes, then one tick runs
    Point watch;
    bool locked;
    // Expected lLastLen: the chat text's length, or a fixed number.
    std::function<std::int32_t(ChatScene&)> lastLen;
    std::u16string slice;  // expected sNewText after the tick
};

std::function<std::int32_t(ChatScene&)> ChatLength() {
    return [](ChatScene& s) { return static_cast<std::int32_t>(s.Chat().size()); };
}
std::function<std::int32_t(ChatScene&)> Fixed(std::int32_t n) {
    return [n](ChatScene&) { return n; };
}

TEST(ChatCapture, FollowsThePointerLocksAndSlicesByLength) {
    ChatScene s;
    const auto historyLen = static_cast<std::int32_t>(History().size());
    const std::u16string hand = u"Dealer: ** Dealing down cards **\r\nDealer: Ann raises to 4\r\n";
    const auto afterHand = historyLen + static_cast<std::int32_t>(hand.size());
    const std::u16string cyCalls = u"Dealer: Cy calls 4\r\n";
    const std::u16string deeFolds = u"Dealer: Dee folds\r\n";

    const std::vector<TickStep> ticks = {
        {"pointer on the lobby", [](ChatScene& s) { s.h.desk.pointer = kLobbyPoint; }, kLobbyPoint,
         false, Fixed(0), u""},
        {"pointer on a window with a small-d dealer",
         [](ChatScene& s) { s.h.desk.pointer = kOtherPoint; }, kOtherPoint, false, Fixed(0), u""},
        {"pointer on the chat: first sighting parses nothing",
         [](ChatScene& s) { s.h.desk.pointer = kChatPoint; }, kChatPoint, true, ChatLength(), u""},
        {"pointer moves away, the chat grows: the growth is the slice",
         [&](ChatScene& s) {
             s.h.desk.pointer = kLobbyPoint;
             s.Chat() += hand;
         },
         kChatPoint, true, ChatLength(), hand},
        {"unchanged text hands nothing over", [](ChatScene&) {}, kChatPoint, true, ChatLength(),
         hand},
        {"a shorter text hands nothing over and keeps the length",
         [&](ChatScene& s) { s.Chat().resize(200); }, kChatPoint, true, Fixed(afterHand), hand},
        {"growth past the kept length: the slice starts after it, whatever the content",
         [&](ChatScene& s) {
             s.Chat() +=
                 std::u16string(static_cast<std::size_t>(afterHand) - s.Chat().size(), u'-');
             s.Chat() += cyCalls;
         },
         kChatPoint, true, ChatLength(), cyCalls},
        {"the chat is covered: idle, still locked",
         [&](ChatScene& s) { s.h.desk.PlaceAt(kChatPoint, s.cover); }, kChatPoint, true, Fixed(0),
         cyCalls},
        {"uncovered after growing: a first sighting again",
         [&](ChatScene& s) {
             s.h.desk.PlaceAt(kChatPoint, s.chat);
             s.Chat() += u"Dealer: Eve folds\r\n";
         },
         kChatPoint, true, ChatLength(), cyCalls},
        {"growth after the new sighting", [&](ChatScene& s) { s.Chat() += deeFolds; }, kChatPoint,
         true, ChatLength(), deeFolds},
    };
    for (const TickStep& t : ticks) {
        SCOPED_TRACE(t.what);
        t.before(s);
        s.h.Tick();
        EXPECT_EQ(s.h.form.Tables().Table(0).ptWatch().x, t.watch.x);
        EXPECT_EQ(s.h.form.Tables().Table(0).ptWatch().y, t.watch.y);
        EXPECT_EQ(s.h.form.Tables().FirstLocked(), t.locked);
        EXPECT_EQ(s.h.form.Tables().Table(0).lLastLen(), t.lastLen(s));
        EXPECT_EQ(U16ToUtf8(s.h.form.Tables().Table(0).sNewText()), U16ToUtf8(t.slice));
    }
    // Only the slices were parsed: the history and the lines seen at a first
    // sighting never count.
    EXPECT_EQ(s.h.players.Find(u"Old"), -1);
    EXPECT_EQ(s.h.players.Find(u"Eve"), -1);
    EXPECT_EQ(s.Count(u"Ann", &PlayerStats::PreflopRaises), 1);
    EXPECT_EQ(s.Count(u"Cy", &PlayerStats::PreflopCalls), 1);
    EXPECT_EQ(s.Count(u"Dee", &PlayerStats::PreflopFolds), 1);
    EXPECT_EQ(s.h.form.Tables().Table(0).sStreet(), u"preflop");
    // The pointer was read until the tick that locked, and never after.
    EXPECT_EQ(std::count(s.h.desk.calls.begin(), s.h.desk.calls.end(), "CursorPos"), 3);
}

TEST(ChatCapture, AnUnreadablePointerKeepsTheWatchPoint) {
    ChatScene s;
    s.h.desk.pointer = kLobbyPoint;
    s.h.Tick();
    s.h.desk.pointer = kChatPoint;
    s.h.desk.pointerReadable = false;
    s.h.Tick();
    EXPECT_EQ(s.h.form.Tables().Table(0).ptWatch().x, kLobbyPoint.x);
    EXPECT_EQ(s.h.form.Tables().Table(0).ptWatch().y, kLobbyPoint.y);
    EXPECT_FALSE(s.h.form.Tables().FirstLocked());
}

TEST(ChatCapture, AWindowThatDoesNotAnswerSkipsTheTickAndLosesNoLines) {
    struct Case {
        const char* name;
        void (*hang)(FakeWindow&);
    };
    const Case cases[] = {
        {"hung before the length query", [](FakeWindow& w) { w.hung = true; }},
        {"hangs between the length query and the copy",
         [](FakeWindow& w) { w.hangsAfterLengthQuery = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChatScene s;
        s.h.desk.pointer = kChatPoint;
        s.h.Tick();
        s.Chat() += u"Dealer: ** Dealing down cards **\r\n";
        s.h.Tick();
        const std::int32_t seen = s.h.form.Tables().Table(0).lLastLen();
        const std::u16string lastSlice = s.h.form.Tables().Table(0).sNewText();
        ASSERT_TRUE(s.h.form.Tables().FirstLocked());

        // The client appends while its thread does not answer; the pointer moves.
        const std::u16string meanwhile =
            u"Dealer: Ann raises to 4\r\nDealer: Bob calls 4\r\nDealer: Cy folds\r\n";
        c.hang(s.h.desk.Window(s.chat));
        s.h.desk.pointer = kLobbyPoint;
        const std::size_t enumerationsBefore =
            std::count(s.h.desk.calls.begin(), s.h.desk.calls.end(), "EnumTopLevelWindows");
        for (char16_t ch : meanwhile) {
            s.Chat().push_back(ch);
            if (ch == u'\n') s.h.Tick();
        }
        EXPECT_TRUE(s.h.form.Tables().FirstLocked());
        EXPECT_EQ(s.h.form.Tables().Table(0).ptWatch().x, kChatPoint.x);
        EXPECT_EQ(s.h.form.Tables().Table(0).lLastLen(), seen);
        EXPECT_EQ(s.h.form.Tables().Table(0).sNewText(), lastSlice);
        EXPECT_EQ(s.h.players.Find(u"Ann"), -1);
        // The notes filler still ran on each of those ticks.
        EXPECT_EQ(std::count(s.h.desk.calls.begin(), s.h.desk.calls.end(), "EnumTopLevelWindows"),
                  static_cast<std::ptrdiff_t>(enumerationsBefore + 3));

        // It answers again: every line appended meanwhile is taken at once.
        FakeWindow& w = s.h.desk.Window(s.chat);
        w.hung = false;
        w.hangsAfterLengthQuery = false;
        s.h.Tick();
        EXPECT_EQ(U16ToUtf8(s.h.form.Tables().Table(0).sNewText()), U16ToUtf8(meanwhile));
        EXPECT_EQ(s.Count(u"Ann", &PlayerStats::PreflopRaises), 1);
        EXPECT_EQ(s.Count(u"Bob", &PlayerStats::PreflopCalls), 1);
        EXPECT_EQ(s.Count(u"Cy", &PlayerStats::PreflopFolds), 1);
    }
}

TEST(ChatCapture, WindowTextIsCutAtTheLengthFirstReported) {
    struct Case {
        const char* name;
        std::u16string text;
        std::optional<std::u16string> afterLengthQuery;
        bool closed;
        std::u16string expected;
    };
    const std::u16string text = u"Dealer: Ann folds";
    const Case cases[] = {
        {"whole text", text, std::nullopt, false, text},
        {"non-ANSI names, counted in UTF-16", u"Dealer: \u0141ukasz \U0001F0A1 folds", std::nullopt,
         false, u"Dealer: \u0141ukasz \U0001F0A1 folds"},
        {"shrinks after the length query: text, NUL, blanks", text, u"Dealer:", false,
         std::u16string(u"Dealer:") + u'\0' + std::u16string(9, u' ')},
        {"shrinks to nothing", text, u"", false,
         std::u16string(1, u'\0') + std::u16string(16, u' ')},
        {"grows after the length query: cut at the first length", text, text + u" and more", false,
         text},
        {"a window that has gone", text, std::nullopt, true, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDesktop desk;
        FakeTextBox a, b, d;
        Players players;
        frmKibbo form(desk.AsDesktop(), players, a, b, d);
        const WindowHandle w = desk.AddTopLevel(u"Chat", c.text);
        desk.Window(w).textAfterLengthQuery = c.afterLengthQuery;
        if (c.closed) desk.Close(w);
        const std::optional<std::u16string> got = form.fWindowText(w);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.expected);
    }
    FakeDesktop desk;
    FakeTextBox a, b, d;
    Players players;
    frmKibbo form(desk.AsDesktop(), players, a, b, d);
    EXPECT_EQ(form.fWindowText(0).value_or(u"(none)"), u"");
}

TEST(ChatCapture, NamesOutsideTheAnsiCodePageStayApart) {
    ChatScene s;
    s.h.desk.pointer = kChatPoint;
    s.h.Tick();
    s.Chat() +=
        u"Dealer: ** Dealing down cards **\r\nDealer: \u0141ukasz raises\r\n"
        u"Dealer: \u0143ukasz folds\r\nDealer: \u0416\U0001F0A1 calls\r\n";
    s.h.Tick();
    EXPECT_EQ(s.Count(u"\u0141ukasz", &PlayerStats::PreflopRaises), 1);
    EXPECT_EQ(s.Count(u"\u0143ukasz", &PlayerStats::PreflopFolds), 1);
    EXPECT_EQ(s.Count(u"\u0416\U0001F0A1", &PlayerStats::PreflopCalls), 1);
    // Another line after a four-unit name: the length is counted in UTF-16.
    s.Chat() += u"Dealer: Ann checks\r\n";
    s.h.Tick();
    EXPECT_EQ(s.h.form.Tables().Table(0).sNewText(), u"Dealer: Ann checks\r\n");
}

// The notes filler runs first on every tick, whatever the capture then finds,
// and so summarises the table as it stood before this tick's slice.
TEST(ChatCapture, TheNotesFillerRunsFirstOnEveryTick) {
    struct Case {
        const char* name;
        void (*setup)(ChatScene&);
    };
    const Case cases[] = {
        {"no window at the pointer",
         [](ChatScene& s) {
             s.h.desk.pointer = {5, 5};
         }},
        {"a window without the marker", [](ChatScene& s) { s.h.desk.pointer = kLobbyPoint; }},
        {"the chat window", [](ChatScene& s) { s.h.desk.pointer = kChatPoint; }},
        {"a chat window that does not answer",
         [](ChatScene& s) {
             s.h.desk.pointer = kChatPoint;
             s.h.desk.Window(s.chat).hung = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChatScene s({u"--typed-notes"});
        s.h.players.RecordAction(u"Ann", u"raises", u"preflop");
        const WindowHandle notes = s.h.desk.AddTopLevel(u"Notes for Ann");
        c.setup(s);
        for (int tick = 1; tick <= 3; ++tick) {
            std::u16string name = std::u16string(u"Ann") + u'\0';
            const std::u16string summary = GetStatString(s.h.players, name);
            const std::u16string typedBefore = s.h.desk.TypedInto(notes);
            s.h.desk.calls.clear();
            s.Chat() += u"Dealer: Ann raises to 8\r\n";
            s.h.Tick();

            const auto& calls = s.h.desk.calls;
            const auto at = [&](const char* op) {
                return std::find(calls.begin(), calls.end(), op) - calls.begin();
            };
            ASSERT_LT(at("EnumTopLevelWindows"), at("WindowFromPoint"));
            ASSERT_LT(at("EnumTopLevelWindows"), at("SendKeys"));
            ASSERT_LT(at("SendKeys"), at("WindowFromPoint"));
            EXPECT_EQ(s.h.desk.TypedInto(notes), typedBefore + summary);
        }
    }
}

}  // namespace
}  // namespace kibbo::test
