#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "text/Error.h"
#include "text/SplitString.h"
#include "text/TokenList.h"
#include "text/Utf.h"

namespace kibbo {
namespace {

using Entry = std::pair<int, std::u16string>;  // key number, item
using Entries = std::vector<Entry>;

std::u16string Key(int n) { return u"String" + Utf8ToU16(std::to_string(n)); }

std::vector<std::u16string> Items(const TokenList& list) {
    std::vector<std::u16string> items;
    for (std::size_t i = 1; i <= list.Count(); ++i) items.push_back(list.Item(i));
    return items;
}

// Checks the items in order and that each one is stored under its key: the
// key set must be exactly the expected one, and removing a key must take out
// the item at its position.
void ExpectEntries(const TokenList& list, const Entries& want) {
    const std::vector<std::u16string> items = Items(list);
    ASSERT_EQ(items.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("position " + std::to_string(i + 1));
        EXPECT_TRUE(items[i] == want[i].second) << U16ToUtf8(items[i]);
        ASSERT_TRUE(list.Contains(Key(want[i].first)));
        TokenList copy = list;
        copy.Remove(Key(want[i].first));
        std::vector<std::u16string> rest = items;
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
        EXPECT_EQ(Items(copy), rest);
    }
}

Entries Numbered(std::initializer_list<const char16_t*> items) {
    Entries out;
    for (const char16_t* s : items) out.emplace_back(static_cast<int>(out.size()) + 1, s);
    return out;
}

struct Case {
    std::int16_t options;
    std::u16string text;
    std::u16string delimiters;
    Entries want;
};

TEST(SplitString, OptionTable) {
    using namespace std::string_literals;
    const Case cases[] = {
        // Character set, delimiters dropped.
        {1, u"a,b,,c", u",", Numbered({u"a", u"b", u"c"})},
        {1, u",a,,b,", u",", Numbered({u"a", u"b"})},
        {1, u"a,b", u"", Numbered({u"a,b"})},
        {1, u"", u",", {}},
        {1, u"", u"", {}},
        {1, u"one\r\ntwo\r\n", u"\r\n", Numbered({u"one", u"two"})},
        {1, u"\rone\ntwo\r", u"\r\n", Numbered({u"one", u"two"})},
        {1, u"aAa", u"a", Numbered({u"A"})},
        {1, u"a,b", u",,,", Numbered({u"a", u"b"})},
        {1, u"a,b;c d", u" ;,", Numbered({u"a", u"b", u"c", u"d"})},
        {1, u"a\0b\xD800"s + u"c", u"\0"s,
         Numbered({u"a",
                   u"b\xD800"
                   u"c"})},
        {1, u"x\xDC00y\xDC00", u"\xDC00", Numbered({u"x", u"y"})},
        {1,
         u"a\x4E00"
         u"b,c\xFFFF"
         u"d",
         u",\x4E00\xFFFF", Numbered({u"a", u"b", u"c", u"d"})},
        {33, u"a,b,,c", u",", Numbered({u"a", u"b", u"c"})},
        {-31, u",a,,b", u",", Numbered({u"a", u"b"})},  // bits 5-15 all set
        // Invalid delimiter kind: the fallback at once, even for an empty text.
        {0, u"a,b", u",", Numbered({u"a,b"})},
        {3, u"a,b", u",", Numbered({u"a,b"})},
        {0, u"", u",", Numbered({u""})},
        {3, u"", u"", Numbered({u""})},
        // Invalid treatment: noticed only at the first delimiter.
        {13, u"a,b", u",", Numbered({u"a,b"})},
        {13, u"ab", u",", Numbered({u"ab"})},
        {13, u"", u",", {}},
        {21, u"a,b", u",", Numbered({u"a,b"})},
        {25, u"ab,", u",", Numbered({u"ab,"})},
        {29, u"ab", u",", Numbered({u"ab"})},
        {14, u"a--b", u"--", Numbered({u"a--b"})},
        {30, u"ab", u"--", Numbered({u"ab"})},
        // Every delimiter an item of its own.
        {5, u"a,b,,c", u",", Numbered({u"a", u",", u"b", u",", u",", u"c"})},
        {5, u",a", u",", Numbered({u",", u"a"})},
        {5, u"a,", u",", Numbered({u"a", u","})},
        {5, u",", u",", Numbered({u","})},
        {37, u"a,b", u",", Numbered({u"a", u",", u"b"})},
        // Delimiter trails its piece.
        {9, u"a,b,,c", u",", Numbered({u"a,", u"b,", u",", u"c"})},
        {9, u",a", u",", Numbered({u",", u"a"})},
        {9, u"a,", u",", Numbered({u"a,"})},
        {9, u",,", u",", Numbered({u",", u","})},
        {41, u"a;b", u";", Numbered({u"a;", u"b"})},
        // Delimiter leads the next piece; the whole value 17 restarts past it.
        {17, u"a,b,,c", u",", Numbered({u"a", u",b", u",", u",c"})},
        {17, u"a,b;c", u",;", Numbered({u"a", u",b", u";c"})},
        {17, u",a", u",", Numbered({u",", u"a"})},
        {17, u",,a", u",", Numbered({u",", u",a"})},
        {17, u"a,", u",", Numbered({u"a", u","})},
        {17, u",", u",", Numbered({u","})},
        {49, u"a,b,,c", u",", Numbered({u"a", u",", u"b", u",", u",", u"c"})},
        {49, u"a,", u",", Numbered({u"a,"})},
        {49, u",a", u",", Numbered({u",", u"a"})},
        {81, u"a,b,,c", u",", Numbered({u"a", u",", u"b", u",", u",", u"c"})},
        {-15, u"a,,b,", u",", Numbered({u"a,,b,"})},  // bits 0-4 are 17, not the whole value
        // Empty delimiter set under every character treatment.
        {5, u"a,b", u"", Numbered({u"a,b"})},
        {9, u"a,b", u"", Numbered({u"a,b"})},
        {17, u"a,b", u"", Numbered({u"a,b"})},
        {49, u"a,b", u"", Numbered({u"a,b"})},
        // Whole string, dropped.
        {2, u"a--b----c", u"--", Numbered({u"a", u"b", u"c"})},
        {2, u"a---b", u"--", Numbered({u"a", u"-b"})},
        {2, u"--", u"--", {}},
        {2, u"aaaa", u"aa", {}},
        {2, u"aabaabaaab", u"aab", Numbered({u"a"})},
        {2, u"abc", u"--", Numbered({u"abc"})},
        {2, u"ab", u"abc", Numbered({u"ab"})},
        {2, u"", u"--", {}},
        {2, u"a-B-b", u"-b", Numbered({u"a-B"})},
        {34, u"a--b", u"--", Numbered({u"a", u"b"})},
        // Whole string, as items.
        {6, u"a--b----c", u"--", Numbered({u"a", u"--", u"b", u"--", u"--", u"c"})},
        {6, u"--", u"--", Numbered({u"--"})},
        {6, u"a--", u"--", Numbered({u"a", u"--"})},
        {6, u"abababc", u"abab", Numbered({u"abab", u"abc"})},
        // Whole string, trailing.
        {10, u"a--b----c", u"--", Numbered({u"a--", u"b--", u"--", u"c"})},
        {10, u"--a", u"--", Numbered({u"--", u"a"})},
        // Whole string, leading: an empty piece skips a key number at the end.
        {18, u"a--b----c", u"--", {{1, u"a"}, {2, u"--b"}, {3, u"-"}, {4, u"-"}, {6, u"--c"}}},
        {18, u"x|y z|w", u"|", {{1, u"x"}, {2, u"|y z"}, {4, u"|w"}}},
        {18, u"--a", u"--", {{2, u"--a"}}},
        {18, u"a--", u"--", {{1, u"a"}, {3, u"--"}}},
        {18, u"----", u"--", {{1, u"-"}, {2, u"-"}, {4, u"--"}}},
        {18, u"aaa", u"aa", {{1, u"a"}, {3, u"aa"}}},
        {18, u"aabaaabaaa", u"aabaaa", {{1, u"aaba"}, {3, u"aabaaa"}}},
        {50, u"x|y", u"|", {{1, u"x"}, {3, u"|y"}}},
        // Empty delimiter under the whole-string scan: the text is kept whole.
        {2, u"a,b", u"", Numbered({u"a,b"})},
        {6, u"a,b", u"", Numbered({u"a,b"})},
        {10, u"a,b", u"", Numbered({u"a,b"})},
        {18, u"a,b", u"", Numbered({u"a,b"})},
        {2, u"", u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("options " + std::to_string(c.options) + " text '" + U16ToUtf8(c.text) +
                     "' delimiters '" + U16ToUtf8(c.delimiters) + "'");
        TokenList list;
        SplitString(list, c.text, c.delimiters, c.options);
        ExpectEntries(list, c.want);
    }
}

// A second split into a list that already holds items under String1, String2.
TEST(SplitString, ListThatAlreadyHoldsItems) {
    struct PrefilledCase {
        std::int16_t options;
        std::u16string text;
        std::u16string delimiters;
        Entries want;
    };
    const PrefilledCase cases[] = {
        {1, u"x,y", u",", Numbered({u"x,y"})},  // String1 is taken: the fallback
        {1, u",x,y", u",", Numbered({u"old1", u"old2", u"x", u"y"})},
        {1, u"x", u",", Numbered({u"x"})},
        {1, u"", u",", Numbered({u"old1", u"old2"})},
        {1, u",,,", u",", Numbered({u"old1", u"old2"})},
        {1, u",x,,y", u",", Numbered({u"old1", u"old2", u"x", u"y"})},
        {0, u"", u",", Numbered({u""})},
        {5, u",x", u",", Numbered({u",x"})},  // ',' goes to the taken String1
        {5, u"x,y", u",", Numbered({u"x,y"})},
        {9, u",x", u",", Numbered({u",x"})},
        {2, u"--x--y", u"--", Numbered({u"old1", u"old2", u"x", u"y"})},
        {6, u"--x", u"--", Numbered({u"--x"})},
    };
    for (const PrefilledCase& c : cases) {
        SCOPED_TRACE("options " + std::to_string(c.options) + " text '" + U16ToUtf8(c.text) + "'");
        TokenList list;
        list.Add(u"old1", u"String1");
        list.Add(u"old2", u"String2");
        SplitString(list, c.text, c.delimiters, c.options);
        ExpectEntries(list, c.want);
    }
}

std::u16string Pieces(int count, const std::u16string& piece, const std::u16string& sep) {
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += sep;
        text += piece;
    }
    return text;
}

// The 16-bit piece counter: 32767 pieces fit, one more sends the call to the
// fallback, which leaves the whole text as the one item.
TEST(SplitString, PieceCounterLimit) {
    struct LimitCase {
        const char* name;
        std::int16_t options;
        std::u16string text;
        std::u16string delimiters;
        std::size_t items;  // 0: the fallback, the whole text under String1
        std::u16string last;
    };
    const LimitCase cases[] = {
        {"32767 pieces", 1, Pieces(32767, u"a", u","), u",", 32767, u"a"},
        {"32767 pieces, one trailing", 1, Pieces(32767, u"ab", u",") + u",", u",", 32767, u"ab"},
        {"32767 pieces, two trailing", 1, Pieces(32767, u"a", u",") + u",,", u",", 0, u""},
        {"32768 pieces", 1, Pieces(32768, u"a", u","), u",", 0, u""},
        {"40000 pieces", 1, Pieces(40000, u"a", u"\r\n"), u"\r\n", 0, u""},
        {"leading empty pieces", 1, u",," + Pieces(32767, u"a", u","), u",", 32767, u"a"},
        {"32767 delimiter items", 5, std::u16string(32767, u','), u",", 32767, u","},
        {"32768 delimiter items", 5, std::u16string(32768, u','), u",", 0, u""},
        {"16384 pairs", 5, Pieces(16384, u"a", u",") + u",", u",", 0, u""},
        {"40000 trailing", 9, Pieces(40000, u"a", u","), u",", 0, u""},
        {"40000 leading", 17, Pieces(40000, u"a", u","), u",", 0, u""},
        {"32767 strings", 2, Pieces(32767, u"a", u"--"), u"--", 32767, u"a"},
        {"32768 strings", 2, Pieces(32768, u"a", u"--"), u"--", 0, u""},
        {"32768 string items", 6, Pieces(32768, u"--", u""), u"--", 0, u""},
        {"40000 leading strings", 18, Pieces(40000, u"a", u"|"), u"|", 0, u""},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TokenList list;
        SplitString(list, c.text, c.delimiters, c.options);
        if (c.items == 0) {
            ASSERT_EQ(list.Count(), 1u);
            EXPECT_TRUE(list.Item(1) == c.text);
            EXPECT_TRUE(list.Contains(u"String1"));
        } else {
            ASSERT_EQ(list.Count(), c.items);
            EXPECT_EQ(list.Item(c.items), c.last);
            EXPECT_TRUE(list.Contains(Key(static_cast<int>(c.items))));
            EXPECT_FALSE(list.Contains(Key(static_cast<int>(c.items) + 1)));
        }
    }
}

// The test seam that lowers the highest piece number keeps the rules of the
// 16-bit limit: as many pieces as numbers fit, one more (or a second
// delimiter after the last number) sends the call to the fallback, and a list
// that already held more items than numbers makes the fallback itself fail.
TEST(SplitString, LoweredPieceLimitKeepsTheRules) {
    struct SeamCase {
        int limit;
        std::int16_t options;
        std::u16string text;
        std::u16string delimiters;
        std::size_t items;  // 0: the fallback, the whole text under String1
    };
    const SeamCase cases[] = {
        {1, 1, u"a", u",", 1},
        {1, 1, u"a,b", u",", 0},
        {4, 1, u"a,b,c,d", u",", 4},
        {4, 1, u"a,b,c,d,", u",", 4},
        {4, 1, u"a,b,c,d,,", u",", 0},
        {4, 1, u"a,b,c,d,e", u",", 0},
        {4, 1, u",,a,b,c,d", u",", 4},
        {3, 5, u",,,", u",", 3},
        {3, 5, u",,,,", u",", 0},
        {2, 2, u"a--b", u"--", 2},
        {2, 2, u"a--b--c", u"--", 0},
        {2, 9, u"a,b,c", u",", 0},
        {2, 17, u"a,b,c", u",", 0},
        {32767, 1, Pieces(32767, u"a", u","), u",", 32767},
        {32767, 1, Pieces(32768, u"a", u","), u",", 0},
    };
    for (const SeamCase& c : cases) {
        SCOPED_TRACE("limit " + std::to_string(c.limit) + " options " + std::to_string(c.options) +
                     " text of " + std::to_string(c.text.size()));
        TokenList list;
        SplitStringWithPieceLimitForTesting(list, c.text, c.delimiters, c.options, c.limit);
        if (c.items == 0) {
            ASSERT_EQ(list.Count(), 1u);
            EXPECT_TRUE(list.Item(1) == c.text);
            EXPECT_TRUE(list.Contains(u"String1"));
        } else {
            ASSERT_EQ(list.Count(), c.items);
            EXPECT_TRUE(list.Contains(Key(static_cast<int>(c.items))));
        }
    }

    // Five items numbered from one, four numbers: the fallback cannot number
    // them and the overflow reaches the caller, the list unchanged.
    TokenList full;
    for (int i = 1; i <= 5; ++i) full.Add(Key(i), Key(i));
    int number = 0;
    try {
        SplitStringWithPieceLimitForTesting(full, u"x", u",", 0, 4);
    } catch (const Error& e) {
        number = e.Number();
    }
    EXPECT_EQ(number, kErrOverflow);
    EXPECT_EQ(full.Count(), 5u);
}

// Failures inside the fallback itself reach the caller, and the list keeps
// what the fallback had done so far.
TEST(SplitString, FallbackFailuresReachTheCaller) {
    struct FailureCase {
        const char* name;
        std::vector<std::u16string> keys;  // items held at the call, item = key
        std::int16_t options;
        std::u16string text;
        int error;
        std::vector<std::u16string> left;  // items left afterwards
    };
    std::vector<std::u16string> many;
    for (int i = 1; i <= 32768; ++i) many.push_back(Key(i));
    std::vector<std::u16string> foreign;
    for (int i = 1; i <= 32768; ++i) foreign.push_back(u"k" + Key(i));
    const FailureCase cases[] = {
        {"foreign key", {u"k"}, 0, u"x", kErrInvalidCall, {u"k"}},
        {"gap in the keys", {u"String1", u"String3"}, 1, u"x,y,z", kErrInvalidCall, {u"String3"}},
        {"foreign key after new pieces", {u"k", u"String2"}, 1, u"x,y", kErrInvalidCall, {u"k"}},
        {"count above 32767", many, 0, u"x", kErrOverflow, many},
        // The empty piece sets the counter from a count above 32767.
        {"count above 32767 at an empty piece", foreign, 1, u",x", kErrOverflow, foreign},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        TokenList list;
        for (const std::u16string& k : c.keys) list.Add(k, k);
        int number = 0;
        try {
            SplitString(list, c.text, u",", c.options);
        } catch (const Error& e) {
            number = e.Number();
        }
        EXPECT_EQ(number, c.error);
        EXPECT_TRUE(Items(list) == c.left);
    }
}

// The text may live inside the very list that receives the pieces.
TEST(SplitString, TextHeldByTheListItself) {
    TokenList list;
    list.Add(u"a,b,c,d,e,f,g,h", u"source");
    SplitString(list, list.Item(1), u",", 1);
    EXPECT_EQ(Items(list), (std::vector<std::u16string>{u"a,b,c,d,e,f,g,h", u"a", u"b", u"c", u"d",
                                                        u"e", u"f", u"g", u"h"}));

    TokenList one;
    one.Add(u"a,b", u"String1");
    SplitString(one, one.Item(1), u",", 1);  // String1 is taken: the fallback removes it
    EXPECT_EQ(Items(one), (std::vector<std::u16string>{u"a,b"}));
    EXPECT_TRUE(one.Contains(u"String1"));
}

}  // namespace
}  // namespace kibbo
