// The capture on a chat that keeps only its last lines, as poker clients do:
// the oldest line goes as a new one comes, so the chat's length stands still
// while its content moves on. Kibbo must go on counting every line that it
// could have seen, and never count one twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/KibboHarness.h"
#include "watcher/ChatSlice.h"

namespace kibbo::test {
namespace {

constexpr Point kChatPoint{400, 700};

// Preflop folds, checks, calls, raises and bets of each player.
using Counts = std::map<std::u16string, std::array<int, 5>>;

constexpr std::array<std::u16string_view, 5> kActions = {u"folds", u"checks", u"calls", u"raises",
                                                         u"bets"};

// A client's table: its chat keeps the last `kept` lines; Kibbo watches it.
class Table {
public:
    explicit Table(std::size_t kept) : kept_(kept) {
        chat_ = h.desk.AddChild(h.desk.AddTopLevel(u"Table 7 - NL 10"), u"");
        h.desk.PlaceAt(kChatPoint, chat_);
        h.desk.pointer = kChatPoint;
        h.Start();
        // Earlier play fills the chat before Kibbo first looks at it.
        for (std::size_t i = 0; i < kept_; ++i) Show(u"Dealer: Old" + Num(i) + u" folds\r\n");
        Look();
        if (!h.form.Tables().FirstLocked())
            throw std::runtime_error("setup failed: Kibbo did not lock on");
        Show(u"Dealer: ** Dealing down cards **\r\n");
        Look();
        if (h.form.Tables().Table(0).sStreet() != u"preflop")
            throw std::runtime_error("setup failed: the street is not preflop");
        logged.clear();
    }

    // The client appends a line; a full chat drops its oldest.
    void Show(std::u16string line) {
        if (leadingLineEnds && line.ends_with(u"\r\n"))
            lines_.push_back(u"\r\n" + line.substr(0, line.size() - 2));
        else
            lines_.push_back(line);
        if (lines_.size() > kept_) lines_.pop_front();
        logged.push_back(std::move(line));
    }
    // A player acts: one action line, its amount and a serial making it unique.
    void Act(std::u16string_view name, std::size_t action) {
        std::u16string line = u"Dealer: " + std::u16string(name) + u" " +
                              std::u16string(kActions[action % kActions.size()]);
        if (action % kActions.size() >= 2) line += u" " + Num(2 * (action + 1));
        Show(line + u"\r\n");
    }
    void Drop(std::size_t n) {
        for (; n > 0 && !lines_.empty(); --n) lines_.pop_front();
    }
    void DropLast() { lines_.pop_back(); }
    void Clear() { lines_.clear(); }
    // Kibbo's tick sees the chat as it is now.
    void Look() {
        std::u16string& text = h.desk.Window(chat_).text;
        text.clear();
        for (const std::u16string& l : lines_) text += l;
        h.Tick();
    }
    // Kibbo's tick asks for the chat's length, and the client drops and
    // appends lines before the copy: the copy is the chat after `edit`, cut
    // at the length that came before it. Whether the chat got shorter.
    bool LookWhileTheClientEdits(const std::function<void(Table&)>& edit) {
        std::u16string before;
        for (const std::u16string& l : lines_) before += l;
        edit(*this);
        std::u16string after;
        for (const std::u16string& l : lines_) after += l;
        FakeWindow& w = h.desk.Window(chat_);
        w.text = before;
        w.textAfterLengthQuery = after;
        h.Tick();
        lastCopy = after.substr(0, before.size());
        return after.size() < before.size();
    }
    std::u16string lastCopy;  // what the window copied at the last of those looks
    // Lines shown from now on start with their line end, and the chat ends
    // in an open line, as some clients write it.
    bool leadingLineEnds = false;
    const std::u16string& Text() { return h.desk.Window(chat_).text; }
    std::size_t ChatLength() { return Text().size(); }
    // The length of the chat as the client holds it now, before Kibbo's next look.
    std::size_t ShownLength() const {
        std::size_t n = 0;
        for (const std::u16string& l : lines_) n += l.size();
        return n;
    }

    // What Kibbo has counted.
    Counts Counted() const {
        Counts c;
        for (int n = 1; n <= h.players.UpperBound(); ++n) {
            const PlayerStats& p = h.players.Record(n);
            c[p.Name] = {p.PreflopFolds, p.PreflopChecks, p.PreflopCalls, p.PreflopRaises,
                         p.PreflopBets};
        }
        return c;
    }

    static std::u16string Num(std::size_t n) {
        std::u16string s;
        for (char c : std::to_string(n)) s.push_back(static_cast<char16_t>(c));
        return s;
    }

    KibboHarness h;
    std::vector<std::u16string> logged;  // every line shown since the deal

private:
    std::size_t kept_;
    WindowHandle chat_ = 0;
    std::deque<std::u16string> lines_;
};

// The counts that a list of lines holds, read by hand: "Dealer: NAME ACTION ...".
Counts CountsOf(const std::vector<std::u16string>& lines) {
    Counts c;
    for (const std::u16string& line : lines) {
        const std::u16string_view rest = std::u16string_view(line).substr(8);
        if (line.rfind(u"Dealer: ", 0) != 0 || rest.starts_with(u"**")) continue;
        const std::size_t blank = rest.find(u' ');
        const std::u16string_view name = rest.substr(0, blank);
        std::u16string_view action = rest.substr(blank + 1);
        action = action.substr(0, action.find_first_of(u" \r"));
        for (std::size_t a = 0; a < kActions.size(); ++a) {
            if (action == kActions[a]) ++c[std::u16string(name)][a];
        }
    }
    return c;
}

constexpr std::array<std::u16string_view, 6> kNames = {u"Ann", u"Bob", u"Cy",
                                                       u"Dee", u"Eve", u"Fay"};

// n action lines of players and actions picked at random.
void Actions(Table& t, std::mt19937& rng, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) t.Act(kNames[rng() % kNames.size()], rng() % 5);
}

// The lines shown since the deal, but those that name `name`.
std::function<std::vector<std::u16string>(const Table&)> LinesWithout(std::u16string name) {
    return [name](const Table& t) {
        std::vector<std::u16string> lines;
        for (const std::u16string& l : t.logged)
            if (l.find(name) == std::u16string::npos) lines.push_back(l);
        return lines;
    };
}

struct TrimCase {
    const char* what;
    std::size_t kept;  // lines the chat keeps
    std::function<void(Table&, std::mt19937&)> play;
    // The lines that must be counted, out of every line shown since the deal;
    // all of them when not set.
    std::function<std::vector<std::u16string>(const Table&)> counted = {};
};

TEST(TrimmedChat, EveryLineThatCouldBeSeenIsCountedOnce) {
    const std::vector<TrimCase> cases = {
        {"a chat of 10 lines, three new lines a look", 10,
         [](Table& t, std::mt19937& rng) {
             for (int look = 0; look < 30; ++look) {
                 Actions(t, rng, 3);
                 t.Look();
             }
         }},
        {"a chat of 10 lines, nine new lines a look: one seen line is left", 10,
         [](Table& t, std::mt19937& rng) {
             for (int look = 0; look < 12; ++look) {
                 Actions(t, rng, 9);
                 t.Look();
             }
         }},
        {"a chat of 300 lines, 120 new lines a look: the whole remembered end is there", 300,
         [](Table& t, std::mt19937& rng) {
             for (int look = 0; look < 8; ++look) {
                 Actions(t, rng, 120);
                 t.Look();
             }
         }},
        {"one line of 2,000 characters among short ones", 10,
         [](Table& t, std::mt19937& rng) {
             Actions(t, rng, 2);
             t.Look();
             t.Show(u"Ann: " + std::u16string(2000, u'x') + u"\r\n");
             t.Look();
             for (int look = 0; look < 6; ++look) {
                 Actions(t, rng, 3);
                 t.Look();
             }
             t.Show(u"Bob: " + std::u16string(2000, u'y') + u"\r\n");
             Actions(t, rng, 4);
             t.Look();
             Actions(t, rng, 4);
             t.Look();
         }},
        {"lines dropped with nothing appended hand over nothing", 12,
         [](Table& t, std::mt19937& rng) {
             Actions(t, rng, 5);
             t.Look();
             const Counts before = t.Counted();
             t.Drop(4);
             t.Look();
             EXPECT_EQ(t.Counted(), before);
             EXPECT_EQ(t.h.form.Tables().Table(0).lLastLen(),
                       static_cast<std::int32_t>(t.ChatLength()));
             t.Drop(3);
             t.Look();
             EXPECT_EQ(t.Counted(), before);
             Actions(t, rng, 6);
             t.Look();
         }},
        {"runs of identical lines move through the chat", 40,
         [](Table& t, std::mt19937& rng) {
             for (int run = 0; run < 3; ++run) {
                 Actions(t, rng, 7);
                 t.Look();
                 for (int look = 0; look < 5; ++look) {
                     t.Show(u"Dealer: Ann folds\r\n");
                     t.Show(u"Dealer: Ann folds\r\n");
                     t.Look();
                 }
             }
             for (int look = 0; look < 12; ++look) {
                 Actions(t, rng, 4);
                 t.Look();
             }
         }},
        {"more lines between two looks than the chat keeps: lost, then counting goes on", 10,
         [](Table& t, std::mt19937& rng) {
             Actions(t, rng, 4);
             t.Look();
             // Fourteen lines as long as the ones they push out: the length
             // gains nothing and nothing seen is left to find the place by.
             for (int i = 0; i < 14; ++i) t.Act(u"Gus", 0);
             t.Look();
             for (int look = 0; look < 5; ++look) {
                 Actions(t, rng, 3);
                 t.Look();
             }
         },
         LinesWithout(u"Gus")},
        {"lines dropped and appended between the length query and the copy", 40,
         [](Table& t, std::mt19937& rng) {
             for (int look = 0; look < 12; ++look) {
                 Actions(t, rng, 4);
                 t.Look();
                 // The copy comes back shorter than the length asked for:
                 // the text, a NUL and blanks.
                 const bool shorter = t.LookWhileTheClientEdits([&](Table& e) {
                     e.Drop(4);
                     Actions(e, rng, 2);
                 });
                 ASSERT_TRUE(shorter) << "setup failed: the client's edit left the chat as long";
             }
         }},
        {"lines dropped and longer ones appended between the length query and the copy", 200,
         [](Table& t, std::mt19937& rng) {
             t.Drop(150);  // room: only the client's own drops trim the chat
             for (int look = 0; look < 12; ++look) {
                 Actions(t, rng, 4);
                 t.Look();
                 // The copy is the longer chat cut at the length asked for.
                 // The line dropped held 22 characters, so the cut falls 22
                 // characters into the first line appended, within "calls".
                 const bool shorter = t.LookWhileTheClientEdits([&](Table& e) {
                     e.Drop(1);
                     e.Act(u"Bartholomew", 2);
                     Actions(e, rng, 2);
                 });
                 ASSERT_FALSE(shorter) << "setup failed: the client's edit left the chat shorter";
                 ASSERT_TRUE(t.lastCopy.ends_with(u"Bartholomew ca"))
                     << "setup failed: the copy was not cut inside a line";
             }
             t.Look();  // the rest of the last edit
         }},
        {"a chat whose lines start with their line end", 40,
         [](Table& t, std::mt19937& rng) {
             t.leadingLineEnds = true;
             for (int look = 0; look < 10; ++look) {
                 Actions(t, rng, 5);
                 t.Look();
             }
             t.Look();  // the open last line, once the chat stands still
         }},
        {"a chat cleared and filled again", 20,
         [](Table& t, std::mt19937& rng) {
             Actions(t, rng, 5);
             t.Look();
             // Cleared while Kibbo looks: it is idle, and the chat filled
             // again is a first sighting, whose lines count as seen.
             t.Clear();
             t.Look();
             EXPECT_EQ(t.h.form.Tables().Table(0).lLastLen(), 0);
             t.Act(u"Hal", 2);
             t.Act(u"Hal", 3);
             t.Look();
             for (int look = 0; look < 4; ++look) {
                 Actions(t, rng, 5);
                 t.Look();
             }
         },
         LinesWithout(u"Hal")},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 rng(7);
        Table t(c.kept);
        c.play(t, rng);
        const Counts expected = CountsOf(c.counted ? c.counted(t) : t.logged);
        ASSERT_FALSE(expected.empty()) << "setup failed: the case shows no action";
        EXPECT_EQ(t.Counted(), expected);
    }
}

// A chat whose text Kibbo cannot place (cleared and filled with other lines
// between two looks, or reused by the client for another table) is taken as
// seen where it stands: lLastLen becomes its length, also when that is
// shorter than what was seen, so that the lines that follow are counted one
// look at a time. Once it loses lines at its front, Kibbo finds its place
// again from the text it saw last. A chat that grew past the old length
// meanwhile keeps the length rule for what lies beyond it.
TEST(TrimmedChat, ATextThatCannotBePlacedIsTakenAsSeenAtItsLength) {
    for (const bool longer : {false, true}) {
        SCOPED_TRACE(longer ? "refilled past the length seen" : "refilled shorter");
        Table t(200);
        std::mt19937 rng(3);
        for (int i = 0; i < 10; ++i) {
            Actions(t, rng, 20);
            t.Look();
        }
        const auto seen = static_cast<std::size_t>(t.h.form.Tables().Table(0).lLastLen());
        ASSERT_EQ(seen, t.ChatLength()) << "setup failed";
        ASSERT_GT(seen, 2000u) << "setup failed: a short chat";
        const Counts before = t.Counted();

        t.Clear();
        t.Act(u"Ivy", 3);
        while (longer && t.ShownLength() <= seen)
            t.Show(u"Jo: " + std::u16string(60, u'.') + u"\r\n");
        t.Look();
        EXPECT_EQ(t.h.form.Tables().Table(0).lLastLen(), static_cast<std::int32_t>(t.ChatLength()));
        EXPECT_EQ(t.Counted(), before);

        // Five looks that each add a call: each counted.
        Counts expected = before;
        for (int i = 0; i < 5; ++i) {
            t.Act(u"Kim", 2);
            t.Look();
            ++expected[u"Kim"][2];
            EXPECT_EQ(t.Counted(), expected) << "after call " << i + 1;
        }

        // It loses lines at its front as new ones come: counted line by line.
        t.Drop(3);
        Actions(t, rng, 3);
        t.Look();
        for (const auto& [name, counts] : CountsOf({t.logged.end() - 3, t.logged.end()}))
            for (std::size_t a = 0; a < counts.size(); ++a) expected[name][a] += counts[a];
        EXPECT_EQ(t.Counted(), expected);
    }
}

// A chat whose end was cut keeps the length rule, also where its first lines
// are the same as its last ones, so that the cut text seems to hold the end
// that Kibbo saw at its front.
TEST(TrimmedChat, AChatWhoseEndWasCutKeepsTheLengthRule) {
    Table t(6);
    for (int i = 0; i < 2; ++i) {
        t.Act(u"Ann", 0);
        t.Act(u"Bob", 2);
        t.Act(u"Cy", 3);
    }
    t.Look();
    ASSERT_EQ(t.Text().substr(0, t.ChatLength() / 2), t.Text().substr(t.ChatLength() / 2))
        << "setup failed: the chat does not repeat itself";
    const Counts before = t.Counted();
    const std::int32_t seen = t.h.form.Tables().Table(0).lLastLen();

    t.DropLast();
    t.Look();
    EXPECT_EQ(t.Counted(), before);
    EXPECT_EQ(t.h.form.Tables().Table(0).lLastLen(), seen);
    t.Act(u"Cy", 3);
    t.Look();
    EXPECT_EQ(t.Counted(), before);
}

// Where the seen text's end stands in a chat that lost lines at its front.
TEST(TrimmedChat, TheRememberedEndIsFoundByContent) {
    const std::u16string a = u"Dealer: Ann folds\r\n", b = u"Dealer: Bob calls 4\r\n",
                         c = u"Dealer: Cy raises to 8\r\n";
    struct Case {
        const char* what;
        std::u16string seen, now;
        std::optional<std::size_t> end;
    };
    const std::vector<Case> cases = {
        {"the end further in front", a + b + c, b + c + a, (b + c).size()},
        {"of two places, the last", b + c, b + c + a + b + c + a, (b + c + a + b + c).size()},
        {"only the end's last lines are left", a + b + c, c + a + b, c.size()},
        {"a piece within a line does not place it", a + b + u"Dealer: Cy", u"Cy" + a, {}},
        {"nowhere", a + b, c + c, {}},
        {"one repeated letter, and the end ends in another",
         std::u16string(3000, u'a') + u"b",
         std::u16string(5000, u'a'),
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SeenChat seen;
        seen.Remember(k.seen);
        EXPECT_EQ(seen.Locate(k.now), k.end);
    }
    // What is remembered is bounded, whatever the chat's size.
    SeenChat seen;
    seen.Remember(std::u16string(100000, u'x') + a);
    EXPECT_EQ(seen.End().size(), kSeenKept);
    EXPECT_EQ(seen.Front().size(), kSeenKept);
}

// Locate as its contract reads, by plain search: the end of the last place
// that holds the whole remembered end, or else the longest piece of the end's
// last characters that the text starts with, when it holds a line end.
std::optional<std::size_t> LocatePlainly(const SeenChat& seen, std::u16string_view text) {
    const std::u16string_view end = seen.End();
    if (end.empty()) return std::nullopt;
    if (const std::size_t at = text.rfind(end); at != std::u16string_view::npos)
        return at + end.size();
    for (std::size_t k = std::min(text.size(), end.size() - 1); k > 0; --k) {
        if (text.substr(0, k) == end.substr(end.size() - k))
            return text.substr(0, k).find_first_of(u"\r\n") == std::u16string_view::npos
                       ? std::nullopt
                       : std::optional<std::size_t>(k);
    }
    return std::nullopt;
}

// The end is found in the same place whichever way the look goes: compared
// place by place from the text's end, or by the matcher where comparing would
// cost too much (long runs where many places agree with the end over most of
// it), with the end there or nowhere, and with only a piece of it at the front.
TEST(TrimmedChat, TheRememberedEndIsFoundWhereAPlainSearchFindsIt) {
    struct Case {
        const char* what;
        std::size_t kept;
        std::u16string seen, now;
    };
    const std::u16string a = u"Dealer: Ann folds\r\n", b = u"Dealer: Bob calls 4\r\n";
    auto times = [](const std::u16string& s, std::size_t n) {
        std::u16string r;
        for (std::size_t i = 0; i < n; ++i) r += s;
        return r;
    };
    const std::u16string run(20, u'a'), mark = run + u"b" + run;
    std::vector<Case> cases = {
        {"a trimmed chat, the end a few lines before its own", 64, times(a + b, 40),
         times(a + b, 30) + a + a + b},
        {"a run of one line after the end", 64, times(b, 3) + times(a, 3),
         times(a, 2) + b + times(a, 300)},
        {"one letter with another inside the end, then a long run of the one", 41,
         std::u16string(30, u'a') + mark, u"x\n" + mark + std::u16string(5000, u'a')},
        {"the same, the end nowhere", 41, std::u16string(30, u'a') + mark,
         u"\n" + std::u16string(5000, u'a')},
        {"the same, the end's last characters, with a line end, at the front", 41,
         std::u16string(30, u'a') + run + u"b" + std::u16string(10, u'a') + u"\n" +
             std::u16string(9, u'a'),
         std::u16string(10, u'a') + u"\n" + std::u16string(9, u'a') + u"c" +
             std::u16string(5000, u'a')},
        {"the end longer than the text", 1024, times(a + b, 60), b + a},
        {"an end of one character", 1, a, b + a + b},
    };
    // Random chats over a few letters and line ends, trimmed and grown.
    std::mt19937 rng(5);
    const std::u16string letters = u"aab\r\n";
    for (int i = 0; i < 400; ++i) {
        std::u16string text;
        const std::size_t n = 1 + rng() % 300;
        for (std::size_t j = 0; j < n; ++j) text += letters[rng() % letters.size()];
        const std::size_t dropped = rng() % (n + 1);
        std::u16string now = text.substr(dropped);
        for (std::size_t j = rng() % 40; j > 0; --j) now += letters[rng() % letters.size()];
        cases.push_back({"random", 1 + rng() % 60, text, now});
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SeenChat seen(k.kept);
        seen.Remember(k.seen);
        EXPECT_EQ(seen.Locate(k.now), LocatePlainly(seen, k.now));
    }
}

}  // namespace
}  // namespace kibbo::test
