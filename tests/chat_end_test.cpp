// A long chat read by its end hands over what the whole read would: two
// Kibbos side by side watch the same chat, one always reading it whole, one
// reading its end wherever that settles it; after every change and every
// look both have the same slice, the same lLastLen, the same remembered
// front and end, and the same counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/KibboHarness.h"
#include "text/Utf.h"
#include "watcher/ChatEnd.h"

namespace kibbo::test {
namespace {

constexpr Point kChatPoint{400, 700};

std::u16string Num(std::size_t n) { return Utf8ToU16(std::to_string(n)); }

// One chat control of a kind, and how it lays out its lines.
struct Control {
    const char* what;
    std::u16string windowClass;
    int wrapWidth;
    bool richEndRow = false;
};
const Control kControls[] = {
    {"EDIT", u"Edit", 0},
    {"EDIT that wraps", u"Edit", 17},
    {"RichEdit", u"RICHEDIT50W", 0},
    {"RichEdit that wraps", u"RICHEDIT50W", 13},
    {"RichEdit with a line for its closing CR", u"RICHEDIT50W", 0, true},
};

// The same chat twice, once per Kibbo.
class TwoKibbos {
public:
    TwoKibbos(const Control& control, std::u16string text, std::size_t kept) {
        for (KibboHarness* h : {&whole, &end}) {
            const WindowHandle table = h->desk.AddTopLevel(u"Table 3 - NL 20");
            const WindowHandle chat = h->desk.AddChild(table, text);
            FakeWindow& w = h->desk.Window(chat);
            w.windowClass = control.windowClass;
            w.wrapWidth = control.wrapWidth;
            w.richEndRow = control.richEndRow;
            h->desk.PlaceAt(kChatPoint, chat);
            h->desk.pointer = kChatPoint;
            h->Start();
            h->form.SetSeenKeptForTesting(kept);
            chats.push_back(chat);
        }
        whole.form.SetReadEndFrom(INT32_MAX);
        end.form.SetReadEndFrom(0);
    }

    FakeWindow& Chat(KibboHarness& h) { return h.desk.Window(&h == &whole ? chats[0] : chats[1]); }
    // The client changes its chat, in both.
    void Change(const std::function<void(std::u16string&)>& change) {
        change(Chat(whole).text);
        change(Chat(end).text);
    }
    void Tick() {
        whole.Tick();
        end.Tick();
    }
    // Both Kibbos hold the same capture and the same counts.
    void ExpectSame(const std::string& when) {
        SCOPED_TRACE(when);
        const TableWatch& a = whole.form.Table(0);
        const TableWatch& b = end.form.Table(0);
        EXPECT_EQ(a.lLastLen, b.lLastLen);
        EXPECT_EQ(U16ToUtf8(a.sNewText), U16ToUtf8(b.sNewText));
        EXPECT_EQ(U16ToUtf8(a.chatSeen.Front()), U16ToUtf8(b.chatSeen.Front()));
        EXPECT_EQ(U16ToUtf8(a.chatSeen.End()), U16ToUtf8(b.chatSeen.End()));
        EXPECT_EQ(a.sStreet, b.sStreet);
        ASSERT_EQ(whole.form.Players.UpperBound(), end.form.Players.UpperBound());
        for (int n = 1; n <= whole.form.Players.UpperBound(); ++n) {
            const PlayerStats& p = whole.form.Players.Record(n);
            const PlayerStats& q = end.form.Players.Record(n);
            EXPECT_EQ(p.Name, q.Name);
            EXPECT_EQ(p.PreflopCalls, q.PreflopCalls);
            EXPECT_EQ(p.PreflopRaises, q.PreflopRaises);
            EXPECT_EQ(p.PreflopFolds, q.PreflopFolds);
            EXPECT_EQ(p.FlopBets, q.FlopBets);
        }
    }

    KibboHarness whole;
    KibboHarness end;
    std::vector<WindowHandle> chats;
};

// A line of play; now and then a long one, with CR alone inside, or blank.
std::u16string Line(std::mt19937& rng, std::size_t serial) {
    static const std::u16string kNames[] = {u"Ann", u"Bob", u"Cy", u"Dee"};
    static const std::u16string kActions[] = {u"folds", u"calls", u"raises", u"checks", u"bets"};
    const std::u16string name = kNames[rng() % 4];
    switch (rng() % 10) {
        case 0:
            return u"Dealer: ** Dealing down cards **";
        case 1:
            return u"Dealer: ** Dealing Flop **";
        case 2:
            return u"";
        case 3:
            return name + u": " + std::u16string(2000, u'.') + Num(serial);
        case 4:
            return name + u" says\rhello " + Num(serial);
        default:
            return u"Dealer: " + name + u" " + kActions[rng() % 5] + u" " + Num(serial);
    }
}

std::u16string History(std::mt19937& rng, std::size_t lines) {
    std::u16string text = u"Dealer: ** Dealing down cards **\r\n";
    for (std::size_t i = 0; i < lines; ++i) text += Line(rng, i) + u"\r\n";
    return text;
}

void DropLines(std::u16string& text, std::size_t n) {
    for (; n > 0; --n) {
        const std::size_t at = text.find(u"\r\n");
        if (at == std::u16string::npos) return;
        text.erase(0, at + 2);
    }
}

// A chat that keeps its whole evening grows a few lines a look: every look
// after the first is taken from its end, and hands over what the whole read
// does, line ends and wrapped lines included.
TEST(ChatEnd, AGrowingChatIsReadByItsEndAndGivesWhatTheWholeReadGives) {
    for (const Control& control : kControls) {
        for (std::size_t kept : {std::size_t{1024}, std::size_t{40}}) {
            SCOPED_TRACE(std::string(control.what) + ", kept " + std::to_string(kept));
            std::mt19937 rng(7);
            TwoKibbos k(control, History(rng, 120), kept);
            k.Tick();
            ASSERT_TRUE(k.end.form.bLocked) << "setup failed: no chat found";
            std::size_t serial = 1000;
            for (int look = 0; look < 30; ++look) {
                const std::size_t lines = rng() % 4;
                std::u16string added;
                for (std::size_t i = 0; i < lines; ++i) added += Line(rng, serial++) + u"\r\n";
                // Some looks find an open last line, finished at the next.
                if (rng() % 4 == 0) added += u"Dealer: Ann calls " + Num(serial++);
                k.Change([&](std::u16string& t) { t += added; });
                k.Tick();
                k.ExpectSame("look " + std::to_string(look));
            }
            const TableWatch& t = k.end.form.Table(0);
            // The first sighting of an EDIT is read by its end too; a
            // RichEdit's is read whole, which marks its line for the next.
            EXPECT_EQ(t.wholeReads, control.windowClass == u"Edit" ? 0 : 1);
            EXPECT_EQ(t.looksAtEnd + t.wholeReads, 31);
            EXPECT_GT(k.end.form.Players.UpperBound(), 0) << "nothing was counted";
        }
    }
}

// What the end alone cannot settle is read whole, and both agree.
TEST(ChatEnd, ChangesThatTheEndCannotSettleAreReadWhole) {
    struct Case {
        const char* what;
        std::function<void(std::u16string&)> change;
        bool readWhole;  // the look reads the whole text
    };
    std::mt19937 lines(11);
    const std::u16string refill = History(lines, 150) + u"Dealer: Dee bets 9\r\n";
    const Case cases[] = {
        {"lines appended", [&](std::u16string& t) { t += u"Dealer: Bob raises 40\r\n"; }, false},
        {"nothing new", [](std::u16string&) {}, false},
        {"the oldest lines dropped, new ones appended",
         [](std::u16string& t) {
             DropLines(t, 3);
             t += u"Dealer: Cy calls 7\r\n";
         },
         true},
        {"the end cut", [](std::u16string& t) { t.resize(t.size() - 50); }, true},
        {"cleared and filled again, longer", [&](std::u16string& t) { t = refill; }, true},
        {"a line in the seen end rewritten",
         [](std::u16string& t) {
             t[t.size() - 8] = u'#';
             t += u"Dealer: Ann calls 3\r\n";
         },
         true},
        {"the chat's last line finished, and one more",
         [](std::u16string& t) { t += u"Dealer: Bob folds\r\nDealer: Cy folds"; }, false},
    };
    for (const Control& control : kControls) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(control.what) + ": " + c.what);
            std::mt19937 rng(5);
            TwoKibbos k(control, History(rng, 100), 1024);
            k.Tick();
            k.Change([](std::u16string& t) { t += u"Dealer: ** Dealing down cards **\r\n"; });
            k.Tick();  // marks a RichEdit's line
            ASSERT_TRUE(k.end.form.bLocked) << "setup failed";
            const TableWatch& t = k.end.form.Table(0);
            const std::int64_t wholeBefore = t.wholeReads;
            k.Change(c.change);
            k.Tick();
            k.ExpectSame("after the change");
            EXPECT_EQ(t.wholeReads - wholeBefore, c.readWhole ? 1 : 0);
            // The look after reads the end again, and still agrees.
            k.Change([](std::u16string& s) { s += u"Dealer: Ann raises 12\r\n"; });
            k.Tick();
            k.ExpectSame("one more look");
        }
    }
}

// Controls and clients that do not answer as the line messages promise.
TEST(ChatEnd, ControlsThatDisagreeOrChangeWhileReadFallBackToTheWholeRead) {
    struct Case {
        const char* what;
        std::function<void(FakeWindow&)> arrange;         // on the chat read by its end
        std::function<void(std::u16string&)> sameChange;  // what the whole reader sees change
        // An EDIT whose lines all end in CR LF is taken as it was when its
        // length was asked for: lines appended while it is read come at the
        // next look, as after a whole read a moment earlier.
        bool appendAfterTheLookInAnEdit = false;
    };
    const Case cases[] = {
        {"no answer to EM_GETLINE", [](FakeWindow& w) { w.answersGetLine = false; }, nullptr},
        {"lines appended between two line messages",
         [](FakeWindow& w) {
             w.afterLineMessage = [](FakeWindow& c) {
                 c.text += u"Dealer: Bob calls 5\r\n";
                 c.afterLineMessage = nullptr;
             };
         },
         [](std::u16string& t) { t += u"Dealer: Bob calls 5\r\n"; }, true},
        {"the oldest lines dropped between two line messages",
         [](FakeWindow& w) {
             w.afterLineMessage = [](FakeWindow& c) {
                 DropLines(c.text, 2);
                 c.afterLineMessage = nullptr;
             };
         },
         [](std::u16string& t) { DropLines(t, 2); }},
        {"cleared between two line messages",
         [](FakeWindow& w) {
             w.afterLineMessage = [](FakeWindow& c) {
                 c.text = u"Dealer: Cy folds\r\n";
                 c.afterLineMessage = nullptr;
             };
         },
         [](std::u16string& t) { t = u"Dealer: Cy folds\r\n"; }},
    };
    for (const Control& control : kControls) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(control.what) + ": " + c.what);
            std::mt19937 rng(9);
            TwoKibbos k(control, History(rng, 100), 1024);
            k.Tick();
            k.Change([](std::u16string& t) { t += u"Dealer: ** Dealing down cards **\r\n"; });
            k.Tick();
            ASSERT_TRUE(k.end.form.bLocked) << "setup failed";
            k.Change([](std::u16string& t) { t += u"Dealer: Dee raises 8\r\n"; });
            c.arrange(k.Chat(k.end));
            const bool after = c.appendAfterTheLookInAnEdit && control.windowClass == u"Edit" &&
                               control.wrapWidth == 0;
            if (c.sameChange && !after) c.sameChange(k.Chat(k.whole).text);
            const std::int64_t wholeBefore = k.end.form.Table(0).wholeReads;
            k.Tick();
            k.ExpectSame("the look that met it");
            if (after) {
                EXPECT_EQ(k.end.form.Table(0).wholeReads, wholeBefore) << "read whole";
                c.sameChange(k.Chat(k.whole).text);
            }
            k.Chat(k.end).answersGetLine = true;
            k.Change([](std::u16string& t) { t += u"Dealer: Ann calls 2\r\n"; });
            k.Tick();
            k.ExpectSame("the look after");
        }
    }
}

// A client that drops its oldest line and appends one of the same length
// right after the look has read the chat's front: the length, the line count
// and where each line starts are as they were, and only the front tells the
// chat apart from the one whose front was read. Both the line of the look
// before and the new one are handed over, as the whole read of the chat then
// hands them over; and a chat found by its end remembers the front and the
// end of one text.
TEST(ChatEnd, AChatThatChangesItsFrontAfterTheFrontWasReadIsReadWhole) {
    // Lines of one length, as a client that numbers them writes them.
    auto line = [](std::size_t n) { return u"Dealer: Bob calls " + Num(100 + n) + u"\r\n"; };
    for (const Control& control : kControls) {
        for (bool found : {false, true}) {
            // A RichEdit just found is read whole.
            if (found && control.windowClass != u"Edit") continue;
            SCOPED_TRACE(std::string(control.what) + (found ? ", the chat just found" : ""));
            std::u16string text;
            for (std::size_t n = 0; n < 60; ++n) text += line(n);
            TwoKibbos k(control, text, 40);
            std::size_t next = 60;
            if (!found) {
                k.Tick();
                k.Change([&](std::u16string& t) { t += line(next); });
                ++next;
                k.Tick();  // marks a RichEdit's line
                ASSERT_TRUE(k.end.form.bLocked) << "setup failed";
                k.Change([&](std::u16string& t) { t += line(next); });
                ++next;
            }
            // One line off the front and one more at the end, for the end
            // read after its first line message, for the whole read before.
            const std::u16string added = line(next);
            k.Chat(k.end).afterLineMessage = [&, done = false](FakeWindow& c) mutable {
                if (done) return;
                done = true;
                DropLines(c.text, 1);
                c.text += added;
            };
            DropLines(k.Chat(k.whole).text, 1);
            k.Chat(k.whole).text += added;
            k.Tick();
            k.Chat(k.end).afterLineMessage = nullptr;
            k.ExpectSame("the look that met it");
            k.Change([&](std::u16string& t) { t += line(next + 1); });
            k.Tick();
            k.ExpectSame("the look after");
        }
    }
}

// A client that hangs between two line messages: that look is skipped, as a
// whole read that gets no answer is, and the next one takes what came.
// A chat of one line, and a line longer than any line buffer, read whole.
TEST(ChatEnd, AHungClientAOneLineChatAndAHugeLine) {
    for (const Control& control : kControls) {
        SCOPED_TRACE(control.what);
        std::mt19937 rng(13);
        TwoKibbos k(control, History(rng, 100), 1024);
        k.Tick();
        k.Change([](std::u16string& t) { t += u"Dealer: ** Dealing down cards **\r\n"; });
        k.Tick();
        ASSERT_TRUE(k.end.form.bLocked) << "setup failed";
        k.Change([](std::u16string& t) { t += u"Dealer: Bob calls 1\r\n"; });
        k.Chat(k.end).afterLineMessage = [](FakeWindow& c) {
            c.hung = true;
            c.afterLineMessage = nullptr;
        };
        k.Chat(k.whole).hung = true;
        k.Tick();
        k.ExpectSame("while it hangs");
        k.Chat(k.end).hung = false;
        k.Chat(k.whole).hung = false;
        k.Tick();
        k.ExpectSame("once it answers");
        EXPECT_EQ(k.end.form.Players.Record(k.end.form.Players.Find(u"Bob")).PreflopCalls, 1);

        // A control that wraps shows such a line as many short ones.
        if (control.wrapWidth == 0) {
            const std::int64_t whole = k.end.form.Table(0).wholeReads;
            k.Change(
                [](std::u16string& t) { t += u"Cy: " + std::u16string(70'000, u'!') + u"\r\n"; });
            k.Tick();
            k.ExpectSame("a line of 70,000 characters");
            EXPECT_EQ(k.end.form.Table(0).wholeReads, whole + 1);
            k.Change([](std::u16string& t) { t += u"Dealer: Cy raises 4\r\n"; });
            k.Tick();
            k.ExpectSame("the look after it");
        }

        TwoKibbos one(control, u"Dealer: ** Dealing down cards **", 1024);
        one.Tick();
        one.Change([](std::u16string& t) { t += u" Dealer: Ann bets"; });
        one.Tick();
        one.ExpectSame("a chat of one line");
        one.Change([](std::u16string& t) { t += u"\r\nDealer: Ann raises\r\n"; });
        one.Tick();
        one.ExpectSame("its line ended, and one more");
    }
}

// Below the length the chat is read whole, with no line message; a chat of
// another class is read whole at any length; and so is every chat while the
// end read is left off, as it is by default.
TEST(ChatEnd, AShortChatAndOtherControlsAreReadWhole) {
    struct Case {
        const char* what;
        std::u16string windowClass;
        std::int32_t readEndFrom;
        bool lineMessages;
    };
    const Case cases[] = {
        {"an EDIT, the end read left off", u"Edit", 0, false},
        {"an EDIT shorter than the length", u"Edit", 1'000'000, false},
        {"an EDIT as long as the length", u"Edit", 1, true},
        {"a window of another class", u"KibboChatPane", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 rng(3);
        KibboHarness h;
        const WindowHandle chat = h.desk.AddChild(h.desk.AddTopLevel(u"Table 1"), History(rng, 40));
        h.desk.Window(chat).windowClass = c.windowClass;
        h.desk.PlaceAt(kChatPoint, chat);
        h.desk.pointer = kChatPoint;
        h.Start();
        if (c.readEndFrom > 0) h.form.SetReadEndFrom(c.readEndFrom);
        h.Tick();
        h.desk.Window(chat).text +=
            u"Dealer: ** Dealing down cards **\r\nDealer: Bob raises 10\r\n";
        h.desk.calls.clear();
        h.Tick();
        const int bob = h.form.Players.Find(u"Bob");
        ASSERT_GE(bob, 0);
        EXPECT_EQ(h.form.Players.Record(bob).PreflopRaises, 1);
        const bool lineMessages =
            std::find(h.desk.calls.begin(), h.desk.calls.end(), "EditLine") != h.desk.calls.end();
        EXPECT_EQ(lineMessages, c.lineMessages);
    }
}

}  // namespace
}  // namespace kibbo::test
