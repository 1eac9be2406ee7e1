#include "text/Error.h"
#include <functional>
#include "text/TokenList.h"
#include "text/Utf.h"

#include <gtest/gtest.h>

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

TEST(Utf, RoundTripsAndReplacesBadSequences) {
    EXPECT_EQ(Utf8ToU16("Ann \xC3\xA9\xF0\x9F\x82\xA1"), u"Ann \u00E9\U0001F0A1");
    EXPECT_EQ(U16ToUtf8(u"Ann \u00E9\U0001F0A1"), "Ann \xC3\xA9\xF0\x9F\x82\xA1");
    EXPECT_EQ(Utf8ToU16("\xFF" "a\xC3"), u"\uFFFDa\uFFFD");
    EXPECT_EQ(U16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace kibbo
