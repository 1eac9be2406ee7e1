#include <gtest/gtest.h>

#include <functional>

#include "text/Error.h"
#include "text/TokenList.h"
#include "text/Utf.h"

namespace kibbo {
namespace {

int ErrorNumberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.Number();
    }
    return 0;
}

TEST(TokenList, KeepsOrderAndRefusesDuplicateOrMissingKeys) {
    TokenList list;
    list.Add(u"a", u"String1");
    list.Add(u"b", u"String2");
    EXPECT_EQ(ErrorNumberOf([&] { list.Add(u"c", u"String1"); }), kErrDuplicateKey);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.Item(1), u"a");
    EXPECT_EQ(list.Item(2), u"b");
    EXPECT_EQ(ErrorNumberOf([&] { list.Item(0); }), kErrSubscript);
    EXPECT_EQ(ErrorNumberOf([&] { list.Item(3); }), kErrSubscript);
    EXPECT_EQ(ErrorNumberOf([&] { list.Remove(u"String3"); }), kErrInvalidCall);
}

TEST(TokenList, RemovingShiftsPositionsAndFreesTheKey) {
    TokenList list;
    list.Add(u"a", u"k1");
    list.Add(u"b", u"k2");
    list.Add(u"c", u"k3");
    list.Remove(u"k1");
    list.Add(u"d", u"k1");  // the key is free again and the item goes to the end
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.Item(1), u"b");
    EXPECT_EQ(list.Item(2), u"c");
    EXPECT_EQ(list.Item(3), u"d");
    list.Remove(u"k3");
    EXPECT_EQ(list.Item(2), u"d");
    EXPECT_FALSE(list.Contains(u"k3"));
}

// A copy, of a list with a removed item too, has its own keys: removing from
// one of the two leaves the other as it was, and assigning a copy over a
// list replaces what it held.
TEST(TokenList, CopiesAreIndependent) {
    TokenList list;
    list.Add(u"a", u"k1");
    list.Add(u"b", u"k2");
    list.Add(u"c", u"k3");
    list.Remove(u"k2");
    TokenList copy(list);
    copy.Remove(u"k1");
    copy.Add(u"d", u"k2");
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.Item(1), u"a");
    EXPECT_EQ(list.Item(2), u"c");
    EXPECT_FALSE(list.Contains(u"k2"));
    ASSERT_EQ(copy.Count(), 2u);
    EXPECT_EQ(copy.Item(1), u"c");
    EXPECT_EQ(copy.Item(2), u"d");
    list.Remove(u"k3");  // the copy's entry stays
    EXPECT_TRUE(copy.Contains(u"k3"));

    TokenList assigned;
    assigned.Add(u"x", u"k9");
    assigned = copy;
    copy.Remove(u"k3");
    ASSERT_EQ(assigned.Count(), 2u);
    EXPECT_EQ(assigned.Item(1), u"c");
    EXPECT_FALSE(assigned.Contains(u"k9"));
    assigned.Remove(u"k3");
    EXPECT_EQ(assigned.Item(1), u"d");
}

TEST(Utf, RoundTripsAndReplacesBadSequences) {
    EXPECT_EQ(Utf8ToU16("Ann \xC3\xA9\xF0\x9F\x82\xA1"), u"Ann \u00E9\U0001F0A1");
    EXPECT_EQ(U16ToUtf8(u"Ann \u00E9\U0001F0A1"), "Ann \xC3\xA9\xF0\x9F\x82\xA1");
    EXPECT_EQ(Utf8ToU16("\xFF"
                        "a\xC3"),
              u"\uFFFDa\uFFFD");
    EXPECT_EQ(U16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace kibbo
