#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "text/SplitString.h"
#include "text/TokenList.h"
#include "text/Utf.h"
#include "watcher/ActionParser.h"

namespace kibbo {
namespace {

// Records every action call as "name action street", with the street current
// at the call; the trace holds them too, and "hand (street)" for every start
// of a hand, in order.
class RecordingSink : public ActionSink {
public:
    explicit RecordingSink(const std::u16string& street) : street_(street) {}
    void RecordAction(std::u16string_view sName, std::u16string_view sAction) override {
        calls.push_back(U16ToUtf8(sName) + " " + U16ToUtf8(sAction) + " " + U16ToUtf8(street_));
        trace.push_back(calls.back());
    }
    void HandStarted() override { trace.push_back("hand (" + U16ToUtf8(street_) + ")"); }
    std::vector<std::string> calls;
    std::vector<std::string> trace;

private:
    const std::u16string& street_;
};

struct Outcome {
    std::vector<std::string> calls;
    std::u16string street;
    std::vector<std::string> trace;
};

Outcome Parse(const std::vector<std::u16string>& slices, std::u16string street = u"") {
    RecordingSink sink(street);
    for (const auto& slice : slices) ParseActionLines(slice, street, sink);
    return {sink.calls, street, sink.trace};
}

// Puts sep after the last line too, so the joined text ends with a line break.
std::u16string Join(const std::vector<std::u16string>& lines, std::u16string_view sep) {
    std::u16string text;
    for (const auto& line : lines) {
        text += line;
        text += sep;
    }
    return text;
}

// The last five lines give no call: "Dee Lee" makes Lee the third word, the dot in "J.R" makes R
// the third, "Folds" differs in case, and "Dealer: Bob" has two words. "Ann: Bob calls it" does
// count, since the first word is not checked.
const std::vector<std::u16string> kExampleLines = {
    u"Dealer: ** Dealing down cards **",
    u"Dealer: Ann posts small blind 1",
    u"Dealer: Bob folds",
    u"Dealer: Cy raises to 4.50",
    u"Dealer: ** Dealing Flop **",
    u"Dealer: Cy bets 6.",
    u"Dealer: Bob checks.",
    u"Ann: Bob calls it",
    u"Dealer: Dee Lee checks",
    u"Dealer: J.R folds",
    u"Dealer: Ann Folds",
    u"Dealer: Bob",
};

// "Ann: Bob calls it" is Ann's chat, not the dealer's; J.R keeps his full stop.
const std::vector<std::string> kExampleCalls = {
    "Ann posts preflop", "Bob folds preflop", "Cy raises preflop",
    "Cy bets flop",      "Bob checks flop",   "J.R folds flop",
};

TEST(ActionParser, ExampleGivesTheSameCallsWhateverTheLineBreaks) {
    // Covers single, paired, reversed and repeated breaks. The text also starts with a break, so
    // empty lines before, between and after the real ones must change nothing.
    for (const char16_t* sep : {u"\r\n", u"\r", u"\n", u"\n\r", u"\r\n\r\n", u"\n\n\r\r"}) {
        SCOPED_TRACE(testing::PrintToString(U16ToUtf8(sep)));
        const Outcome got = Parse({std::u16string(sep) + Join(kExampleLines, sep)});
        EXPECT_EQ(got.calls, kExampleCalls);
        EXPECT_EQ(got.street, u"flop");
    }
    // Slice by slice, each ending mid-way between lines, gives the same.
    std::vector<std::u16string> slices;
    // The street has to carry over from one slice to the next here, because the announcement and
    // the actions that follow it arrive in separate calls.
    for (const auto& line : kExampleLines) slices.push_back(line + u"\r\n");
    EXPECT_EQ(Parse(slices).calls, kExampleCalls);
}

TEST(ActionParser, StreetFollowsTheAnnouncements) {
    struct Case {
        const char* name;
        std::u16string before;
        std::vector<std::u16string> slices;
        std::u16string after;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"river then turn",
         u"flop",
         {u"Dealer: ** Dealing River ** ** Dealing Turn **"},
         u"turn",
         {}},
        {"turn then river",
         u"flop",
         {u"Dealer: ** Dealing Turn **** Dealing River **"},
         u"turn",
         {}},
        {"down cards and flop",
         u"",
         {u"Dealer: ** Dealing Flop ** ** Dealing down cards **"},
         u"flop",
         {}},
        {"extra asterisks around", u"", {u"Dealer: x*** Dealing Flop ***x"}, u"flop", {}},
        {"other case",
         u"river",
         {u"Dealer: ** dealing flop **\rDealer: ** DEALING TURN **"},
         u"river",
         {}},
        {"spacing and asterisks",
         u"river",
         {u"Dealer: **  Dealing Flop **\nDealer: * Dealing Turn **"},
         u"river",
         {}},
        {"announcement cut between slices",
         u"turn",
         {u"Dealer: ** Dealing Fl", u"op **"},
         u"turn",
         {}},
        {"only line breaks", u"turn", {u"\r\n\n\r\r"}, u"turn", {}},
        {"announcement in an action line",
         u"river",
         {u"Dealer: Ann folds ** Dealing down cards **"},
         u"preflop",
         {"Ann folds preflop"}},
        {"before the first announcement", u"", {u"Dealer: Ann calls 2"}, u"", {"Ann calls "}},
        {"street kept from the last hand",
         u"river",
         {u"Dealer: Bob raises\r\n", u"Dealer: Bob posts\r\nDealer: ** Dealing down cards **\r\n",
          u"Dealer: Bob bets"},
         u"preflop",
         {"Bob raises river", "Bob posts river", "Bob bets preflop"}},
        {"action cut between slices", u"flop", {u"Dealer: Ann fo", u"lds"}, u"flop", {}},
        {"a player's announcements between the dealer's",
         u"",
         {u"Dealer: ** Dealing Flop **\r\nAnn: ** Dealing River **\r\nDealer: Bob bets\r\n"},
         u"flop",
         {"Bob bets flop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome got = Parse(c.slices, c.before);
        EXPECT_EQ(got.street, c.after);
        EXPECT_EQ(got.calls, c.calls);
    }
}

// Only the dealer's "** Dealing down cards **" starts a hand, once a line,
// before the line's own action; the street the sink reads then is preflop,
// or what a later announcement in the same line makes it.
TEST(ActionParser, TheDealersDownCardsStartAHand) {
    struct Case {
        const char* name;
        std::vector<std::u16string> slices;
        std::vector<std::string> trace;
    };
    const Case cases[] = {
        {"a hand",
         {u"Dealer: ** Dealing down cards **\r\nDealer: Ann posts\r\nDealer: Bob calls\r\n"},
         {"hand (preflop)", "Ann posts preflop", "Bob calls preflop"}},
        {"the start of a hand with nothing after it",
         {u"Dealer: ** Dealing down cards **"},
         {"hand (preflop)"}},
        {"two hands, one without an action",
         {u"Dealer: ** Dealing down cards **\nDealer: ** Dealing down cards **\nDealer: Ann folds"},
         {"hand (preflop)", "hand (preflop)", "Ann folds preflop"}},
        {"the middle of a hand first",
         {u"Dealer: Ann bets\r\nDealer: ** Dealing down cards **\r\nDealer: Ann calls"},
         {"Ann bets flop", "hand (preflop)", "Ann calls preflop"}},
        {"an action line that also announces the down cards",
         {u"Dealer: Ann raises ** Dealing down cards **"},
         {"hand (preflop)", "Ann raises preflop"}},
        {"the down cards and the flop in one line",
         {u"Dealer: ** Dealing Flop ** ** Dealing down cards **\nDealer: Ann bets"},
         {"hand (preflop)", "Ann bets flop"}},
        {"the down cards twice in one line",
         {u"Dealer: ** Dealing down cards ** ** Dealing down cards **"},
         {"hand (preflop)"}},
        {"the other streets start none",
         {u"Dealer: ** Dealing Flop **\nDealer: ** Dealing Turn **\nDealer: ** Dealing River **"},
         {}},
        {"players' imitations start none",
         {u"Mallory: ** Dealing down cards **\r\n Dealer: ** Dealing down cards **\r\n"
          u"dealer: ** Dealing down cards **\r\nDealerBot: ** Dealing down cards **\r\n"
          u"Mallory: Dealer: ** Dealing down cards **\r\nDealer: Ann calls"},
         {"Ann calls flop"}},
        {"misspelt", {u"Dealer: ** Dealing Down Cards **\nDealer: ** Dealing down cards*"}, {}},
        {"cut between two slices",
         {u"Dealer: ** Dealing down ", u"cards **\r\nDealer: Ann calls"},
         {"Ann calls flop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse(c.slices, u"flop").trace, c.trace);
    }
}

TEST(ActionParser, ActionLinesAreMatchedByTheirThirdWord) {
    struct Case {
        std::u16string line;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {u"Dealer: Ann raises", {"Ann raises x"}},
        {u"Dealer:  Ann   checks ", {"Ann checks x"}},
        {u"  ..Dealer:. Ann..checks. ", {}},
        {u"x Ann bets 1 2 3 4 folds", {}},
        {u"Ann folds", {}},
        {u"Dealer: Ann folds,", {}},
        {u"Dealer: Ann fold", {}},
        {u"Dealer: Ann\tfolds", {}},
        {u"Dealer: Ann foldsfolds", {}},
        {std::u16string(u"Dealer: Ann\0 calls", 18), {std::string("Ann\0 calls x", 12)}},
        {u"Dealer: \u00C5sa posts", {"\xC3\x85sa posts x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U16ToUtf8(c.line));
        EXPECT_EQ(Parse({c.line}, u"x").calls, c.calls);
    }
}

// The shapes a line of the chat takes, one line each, parsed at the flop:
// what it counts, and the street after it. Players write what they like,
// the dealer's words too: only a line that starts with the word "Dealer:"
// is the dealer's. A name is the second word at blanks, full stops and all.
TEST(ActionParser, OnlyTheDealersLinesCountAndNamesKeepTheirFullStops) {
    struct Case {
        std::u16string line;
        std::vector<std::string> calls;
        std::u16string street = u"flop";
    };
    const Case cases[] = {
        // A player imitates the dealer.
        {u"Mallory: Ann raises to 40", {}},
        {u"Mallory: ** Dealing River **", {}},
        {u"Mallory: Dealer: Ann raises", {}},
        {u"Mallory: Dealer: ** Dealing River **", {}},
        {u"Ann: Bob calls it", {}},
        {u"dealer: Bob folds", {}},
        {u"DEALER: Bob folds", {}},
        {u"Dealer Bob folds", {}},
        {u"Dealer Bob ** Dealing River **", {}},
        {u"Dealer:Bob: Ann folds", {}},
        {u"Dealer:Bob folds ** Dealing River **", {}},
        {u"DealerBot: Ann folds", {}},
        {u"Dealer:: Ann folds", {}},
        {u"Dealer:. Bob folds", {}},
        {u" Dealer: Ann folds", {}},
        {u"  Dealer: ** Dealing River **", {}},
        {u"\tDealer: Ann folds", {}},
        {u"x Dealer: Ann folds", {}},
        {u"Ann folds Dealer: Bob folds", {}},
        // The dealer's lines, as clients write them.
        {u"Dealer: ** Dealing River ** [Qs]", {}, u"river"},
        {u"Dealer: Cy raises to 4.50", {"Cy raises flop"}},
        {u"Dealer: Cy bets 6.", {"Cy bets flop"}},
        {u"Dealer: Bob checks.", {"Bob checks flop"}},
        {u"Dealer: Bob checks..", {"Bob checks flop"}},
        {u"Dealer:  Bob  folds", {"Bob folds flop"}},
        // Names with full stops.
        {u"Dealer: J.R folds", {"J.R folds flop"}},
        {u"Dealer: Mr.Pink raises to 4", {"Mr.Pink raises flop"}},
        {u"Dealer: Dee.Lee calls.", {"Dee.Lee calls flop"}},
        {u"Dealer: A.B.C. posts small blind", {"A.B.C. posts flop"}},
        {u"Dealer: Bob. raises", {"Bob. raises flop"}},
        {u"Dealer: .Bob raises", {".Bob raises flop"}},
        {u"Dealer: ... bets", {"... bets flop"}},
        // An action word is whole, a closing full stop apart.
        {u"Dealer: Bob checks.x", {}},
        {u"Dealer: Bob .checks", {}},
        {u"Dealer: Bob check.s", {}},
        {u"Dealer: Bob .", {}},
        {u"Dealer: Dee Lee checks", {}},
        // One and two words.
        {u"Dealer:", {}},
        {u"Dealer: folds", {}},
        {u"Dealer: Bob", {}},
        {u"Dealer: Bob.folds", {}},
        {u"Dealer: J.R.folds.", {}},
        {u"Dealer:folds", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U16ToUtf8(c.line));
        const Outcome got = Parse({c.line + u"\r\n"}, u"flop");
        EXPECT_EQ(got.calls, c.calls);
        EXPECT_EQ(got.street, c.street);
    }
}

// The 32,767 limit applies to the words of one line, not to the lines of a slice. Numbered names
// make a lost, repeated or reordered line show up in the comparison.
TEST(ActionParser, SliceOfMoreThan32767LinesLosesNothing) {
    std::u16string slice;
    std::vector<std::string> expected;
    for (int i = 0; i < 40000; ++i) {
        const std::string name = "p" + std::to_string(i);
        slice += u"Dealer: " + Utf8ToU16(name) + u" calls 2\r\n";
        expected.push_back(name + " calls river");
    }
    EXPECT_EQ(Parse({slice}, u"river").calls, expected);
}

// The words of a line as the word list would hold them after splitting.
std::vector<std::u16string> SplitWords(const std::u16string& line) {
    TokenList list;
    SplitString(list, line, u" ", SplitByCharacter);
    std::vector<std::u16string> words;
    for (std::size_t p = 1; p <= list.Count(); ++p) words.push_back(list.Item(p));
    return words;
}

// The parser rebuilt from the splitter: lines, then words of each line; a
// line whose first word, from its first character on, is "Dealer:" is the
// dealer's.
Outcome ReferenceParse(const std::u16string& slice, std::u16string street) {
    static const std::pair<std::u16string, std::u16string> announcements[] = {
        {u"** Dealing down cards **", u"preflop"},
        {u"** Dealing Flop **", u"flop"},
        {u"** Dealing River **", u"river"},
        {u"** Dealing Turn **", u"turn"}};
    static const std::u16string actions[] = {u"folds",  u"checks", u"calls",
                                             u"raises", u"posts",  u"bets"};
    TokenList lines;
    SplitString(lines, slice, u"\r\n", SplitByCharacter);
    Outcome out;
    for (std::size_t i = 1; i <= lines.Count(); ++i) {
        const std::u16string& line = lines.Item(i);
        const auto words = SplitWords(line);
        if (words.empty() || words[0] != u"Dealer:" || !line.starts_with(words[0])) continue;
        for (const auto& [text, value] : announcements) {
            if (line.find(text) == std::u16string::npos) continue;
            street = value;
            if (text == u"** Dealing down cards **") out.trace.push_back("hand (preflop)");
        }
        if (words.size() < 3) continue;
        std::u16string action = words[2];
        action.erase(action.find_last_not_of(u'.') + 1);
        if (std::find(std::begin(actions), std::end(actions), action) != std::end(actions)) {
            out.calls.push_back(U16ToUtf8(words[1]) + " " + U16ToUtf8(action) + " " +
                                U16ToUtf8(street));
            out.trace.push_back(out.calls.back());
        }
    }
    out.street = street;
    return out;
}

TEST(ActionParser, AgreesWithTheSplitterOnRandomAndBinarySlices) {
    // clang-format off
    const std::u16string heads[] = {
        u"Dealer: ", u"Dealer: ", u"Dealer: ", u"Dealer:", u" Dealer: ", u"dealer: ", u"Ann: ",
        u"Dealer:.", u""};
    const std::u16string pieces[] = {
        u"Dealer: Ann folds", u"x.Bob..bets 2", u"Dealer:", u"Dealer: ", u"Ann", u"Ann ",
        u"Ann folds", u"J.R checks.", u"Mr.Pink raises", u"Bob. calls 2",
        u"Ann: ", u"J.R ", u"folds", u"calls", u"checks..", u"posts", u"Folds", u" ", u".",
        u"** Dealing Flop **", u"** Dealing Turn **", u"** Dealing ", u"River **",
        u"** Dealing down cards **", std::u16string(1, u'\0'), u"\u00E9", u"\r", u"\n"};
    const std::u16string gaps[] = {u" ", u" ", u".", u""};
    const std::u16string breaks[] = {u"\r", u"\n", u"\r\n", u"\n\r\n"};
    // clang-format on
    std::mt19937 rng(11);
    std::vector<std::u16string> slices;
    for (int i = 0; i < 500; ++i) {
        std::u16string slice;
        for (int lines = rng() % 12; lines > 0; --lines) {
            slice += heads[rng() % std::size(heads)];
            for (int n = rng() % 5; n > 0; --n) {
                slice += pieces[rng() % std::size(pieces)];
                slice += gaps[rng() % std::size(gaps)];
            }
            slice += breaks[rng() % std::size(breaks)];
        }
        slices.push_back(slice);
    }
    std::u16string binary(1 << 20, u'\0');  // every 16-bit value, surrogates included
    for (auto& c : binary) c = static_cast<char16_t>(rng());
    slices.push_back(binary);
    std::size_t calls = 0;
    std::ptrdiff_t hands = 0;
    for (const auto& slice : slices) {
        const Outcome want = ReferenceParse(slice, u"turn");
        const Outcome got = Parse({slice}, u"turn");
        ASSERT_EQ(got.calls, want.calls) << U16ToUtf8(slice);
        ASSERT_EQ(got.street, want.street) << U16ToUtf8(slice);
        ASSERT_EQ(got.trace, want.trace) << U16ToUtf8(slice);
        calls += got.calls.size();
        hands += std::count(got.trace.begin(), got.trace.end(), "hand (preflop)");
    }
    EXPECT_GT(calls, 100u);  // the random slices do hold action lines
    EXPECT_GT(hands, 10);    // and starts of hands

    const std::u16string longName(10000, u'\u00E9');
    const Outcome huge = Parse({u"Dealer: " + longName + u" folds 1\r\n" + longName}, u"turn");
    EXPECT_EQ(huge.calls, std::vector<std::string>{U16ToUtf8(longName) + " folds turn"});
}

std::vector<std::u16string> OurWords(const std::u16string& line) {
    // LineWords fills a buffer supplied by the caller and returns the number of words. A line of n
    // characters cannot hold more than n words, so n + 1 entries are enough, and the buffer is
    // then cut to the count.
    std::vector<std::u16string_view> out(line.size() + 1);
    out.resize(LineWords(line, out));
    return {out.begin(), out.end()};
}

// n one-letter words, each followed by sep (the last one too).
std::u16string ManyWords(int n, std::u16string_view sep) {
    std::u16string line;
    for (int i = 0; i < n; ++i) {
        // Letters repeat after z, so neighbouring words differ and a shifted or merged word is
        // noticed.
        line += static_cast<char16_t>(u'a' + i % 26);
        line += sep;
    }
    return line;
}

TEST(ActionParser, LineWordsAgreeWithTheSplitter) {
    std::vector<std::u16string> lines = {
        u"",
        u" ",
        u"..",
        u"a",
        u"a b",
        u" a. .b ",
        u"Dealer: Cy raises to 4.50",
        u"J.R",
        u"a\u00E9.b",
        std::u16string(u"\0.\0", 3),
    };
    // Around the 32,767-word limit.
    const std::u16string full = ManyWords(32767, u" ");  // ends with one blank
    const std::u16string fullNoEnd = full.substr(0, full.size() - 1);
    for (const std::u16string tail :
         {u"", u".", u"..", u". ", u".b", u" b ", u"b", u" ", u"  ", u"   "}) {
        lines.push_back(fullNoEnd + tail);
        lines.push_back(u" ." + fullNoEnd + tail);
    }
    lines.push_back(ManyWords(32766, u" ") + u"..");
    lines.push_back(ManyWords(32767, u" ."));
    lines.push_back(ManyWords(32767, u"  "));
    lines.push_back(ManyWords(32767, u"..").substr(0, 3 * 32767 - 1));
    lines.push_back(ManyWords(32768, u" "));
    // Random lines over a small alphabet.
    const char16_t alphabet[] = {u' ', u'.', u'a', u'b', u'\0', u'\u00E9'};
    std::mt19937 rng(2024);
    for (int i = 0; i < 3000; ++i) {
        std::u16string line(rng() % 25, u' ');
        for (auto& c : line) c = alphabet[rng() % 6];
        lines.push_back(line);
    }
    for (const auto& line : lines) {
        ASSERT_EQ(OurWords(line), SplitWords(line)) << "length " << line.size();
    }
}

// A line past the word limit is taken whole, as its one word: no dealer's
// line, whatever it starts with.
TEST(ActionParser, LineWithTooManyWordsIsNoDealersLine) {
    const std::u16string start = u"Dealer: Ann folds ";
    std::u16string rest = ManyWords(32767 - 3, u" ");  // 32,767 words in all
    rest.pop_back();
    const std::vector<std::pair<std::u16string, bool>> cases = {
        {start + rest, true},           {start + rest + u".", true},
        {start + rest + u"x", true},    {start + rest + u"..", true},
        {start + rest + u" ", true},    {start + rest + u". ", true},
        {start + rest + u"  ", false},  {start + rest + u" x", false},
        {start + rest + u". x", false},
    };
    for (const auto& [line, counted] : cases) {
        const auto calls = Parse({line + u"\r\nDealer: Bob calls"}, u"flop").calls;
        std::vector<std::string> expected;
        if (counted) expected.push_back("Ann folds flop");
        expected.push_back("Bob calls flop");
        EXPECT_EQ(calls, expected) << line.size();
    }
    // An announcement in such a line leaves the street.
    std::u16string announced = u"Dealer: ** Dealing River ** ";  // five words
    announced += ManyWords(32767 - 5, u" ");
    EXPECT_EQ(Parse({announced}, u"flop").street, u"river");
    EXPECT_EQ(Parse({announced + u" "}, u"flop").street, u"flop");
}

// The seam that lowers the highest word number keeps the 16-bit limit's
// rules: the words agree with the splitter's under the same lowered piece
// limit, and a line past the limit is no dealer's line.
TEST(ActionParser, LoweredWordLimitKeepsTheRules) {
    const char16_t alphabet[] = {u' ', u'.', u'a', u'b'};
    std::mt19937 rng(7);
    for (int limit = 1; limit <= 5; ++limit) {
        for (int i = 0; i < 2000; ++i) {
            std::u16string line(rng() % (2 * limit + 6), u' ');
            for (auto& c : line) c = alphabet[rng() % 4];
            std::vector<std::u16string_view> out(line.size() + 1);
            out.resize(LineWordsWithWordLimitForTesting(line, out, limit));
            TokenList list;
            SplitStringWithPieceLimitForTesting(list, line, u" ", SplitByCharacter, limit);
            std::vector<std::u16string> words;
            for (std::size_t p = 1; p <= list.Count(); ++p) words.push_back(list.Item(p));
            ASSERT_EQ(std::vector<std::u16string>(out.begin(), out.end()), words)
                << "limit " << limit << ", line \"" << U16ToUtf8(line) << "\"";
        }
    }
    const std::vector<std::pair<std::u16string, bool>> cases = {
        {u"Dealer: Ann folds", true},     {u"Dealer: Ann folds.", true},
        {u"Dealer: Ann folds..", true},   {u"Dealer: Ann folds ", true},
        {u"Dealer: Ann folds  ", false},  {u"Dealer: Ann folds x", false},
        {u"Dealer: Ann folds . ", false}, {u"Dealer:  Ann  folds ", true},
        {u" Dealer: Ann folds ", false},
    };
    for (const auto& [line, counted] : cases) {
        std::u16string street = u"flop";
        RecordingSink sink(street);
        ParseActionLinesWithWordLimitForTesting(line + u"\r\nDealer: Bob calls", street, sink, 3);
        std::vector<std::string> expected;
        if (counted) expected.push_back("Ann folds flop");
        expected.push_back("Bob calls flop");
        EXPECT_EQ(sink.calls, expected) << U16ToUtf8(line);
    }
}

}  // namespace
}  // namespace kibbo
