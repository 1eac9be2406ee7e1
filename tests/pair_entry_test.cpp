// Pair entry: typing and clicking ranks, the nested upper-casing, the pending
// first rank, the results and the selection after each step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/KibboHarness.h"
#include "text/Utf.h"

namespace kibbo::test {
namespace {

enum class Do {
    Type,      // the user types over the current selection
    Retype,    // the user selects the whole text and types
    Click,     // a rank button, by index
    EraseAll,  // the user selects the whole text and deletes it
};

struct Step {
    Do action;
    std::u16string typed;  // Type, Retype
    int index = 0;         // Click
    // Expected afterwards.
    std::u16string pair;
    std::u16string unsuitedHand;  // the hand whose percentile txtUnSuited shows; "" for empty
    std::u16string suitedHand;    // likewise for txtSuited
    bool selected;                // txtPair wholly selected
    std::u16string firstRank;     // sFirstRank
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

constexpr int kA = 12, kK = 11, kQ = 10, kT = 8, k7 = 5, k2 = 0;

void RunScenario(const Scenario& s) {
    SCOPED_TRACE(s.name);
    KibboHarness h;
    h.Start();
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
        const Step& st = s.steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        switch (st.action) {
            case Do::Type:
                h.txtPair.Type(st.typed);
                break;
            case Do::Retype:
                h.txtPair.SelectAll();
                h.txtPair.Type(st.typed);
                break;
            case Do::Click:
                // The button takes the focus with the click.
                h.txtPair.LoseFocus();
                h.form.Command2_Click(static_cast<std::int16_t>(st.index));
                // Back in the pair box after a click of one of the thirteen.
                EXPECT_EQ(h.txtPair.Focused(), st.index >= 0 && st.index < 13);
                break;
            case Do::EraseAll:
                h.txtPair.SelectAll();
                h.txtPair.Erase();
                break;
        }
        EXPECT_EQ(U16ToUtf8(h.txtPair.Text()), U16ToUtf8(st.pair));
        EXPECT_EQ(U16ToUtf8(h.txtUnSuited.Text()),
                  U16ToUtf8(ExpectedPercentile(h.ranking, st.unsuitedHand)));
        EXPECT_EQ(U16ToUtf8(h.txtSuited.Text()),
                  U16ToUtf8(ExpectedPercentile(h.ranking, st.suitedHand)));
        EXPECT_EQ(h.txtPair.WhollySelected(), st.selected);
        EXPECT_EQ(U16ToUtf8(h.form.Pair().FirstRank()), U16ToUtf8(st.firstRank));
    }
}

TEST(PairEntry, TypingAndClickingScenarios) {
    const std::vector<Scenario> scenarios = {
        {"one character in either case stays as typed and empties the results",
         {{Do::Type, u"a", 0, u"a", u"", u"", false, u""},
          {Do::Retype, u"K", 0, u"K", u"", u"", false, u""}}},
        {"two lower-case ranks are upper-cased, selected and looked up",
         {{Do::Type, u"a", 0, u"a", u"", u"", false, u""},
          {Do::Type, u"k", 0, u"AK", u"AK", u"AKs", true, u""}}},
        {"mixed case, ranks in the file's reverse order",
         {{Do::Retype, u"tA", 0, u"TA", u"AT", u"ATs", true, u""}}},
        {"after a lookup the next character replaces the pair",
         {{Do::Retype, u"QQ", 0, u"QQ", u"QQ", u"", true, u""},
          {Do::Type, u"7", 0, u"7", u"", u"", false, u""},
          {Do::Type, u"2", 0, u"72", u"72", u"72s", true, u""}}},
        {"clicking A then K, and the next click starts a new pair",
         {{Do::Click, u"", kA, u"A", u"", u"", true, u"A"},
          {Do::Click, u"", kK, u"AK", u"AK", u"AKs", true, u""},
          {Do::Click, u"", k2, u"2", u"", u"", true, u"2"}}},
        {"clicking K then A gives KA with the results of AK",
         {{Do::Click, u"", kK, u"K", u"", u"", true, u"K"},
          {Do::Click, u"", kA, u"KA", u"AK", u"AKs", true, u""}}},
        {"the same rank twice is the pair",
         {{Do::Click, u"", kA, u"A", u"", u"", true, u"A"},
          {Do::Click, u"", kA, u"AA", u"AA", u"", true, u""}}},
        {"after a click the next pair is typed over the box",
         {{Do::Click, u"", kK, u"K", u"", u"", true, u"K"},
          {Do::Type, u"q", 0, u"q", u"", u"", false, u"K"},
          {Do::Type, u"j", 0, u"QJ", u"QJ", u"QJs", true, u"K"},
          {Do::Click, u"", kT, u"KT", u"KT", u"KTs", true, u""},
          {Do::Type, u"77", 0, u"77", u"77", u"", true, u""}}},
        {"the pending first rank outlives typing",
         {{Do::Click, u"", kA, u"A", u"", u"", true, u"A"},
          {Do::Retype, u"qq", 0, u"QQ", u"QQ", u"", true, u"A"},
          {Do::Click, u"", kK, u"AK", u"AK", u"AKs", true, u""}}},
        {"a button index outside the array does nothing",
         {{Do::Click, u"", kT, u"T", u"", u"", true, u"T"},
          {Do::Click, u"", -1, u"T", u"", u"", true, u"T"},
          {Do::Click, u"", 13, u"T", u"", u"", true, u"T"},
          {Do::Click, u"", k7, u"T7", u"T7", u"T7s", true, u""}}},
        {"emptying the pair empties the results",
         {{Do::Retype, u"kq", 0, u"KQ", u"KQ", u"KQs", true, u""},
          {Do::EraseAll, u"", 0, u"", u"", u"", true, u""}}},
        {"a click that repeats the shown rank keeps the text, selected",
         {{Do::Retype, u"J", 0, u"J", u"", u"", false, u""},
          {Do::Click, u"", 9, u"J", u"", u"", true, u"J"},
          {Do::Click, u"", kQ, u"JQ", u"QJ", u"QJs", true, u""}}},
    };
    for (const Scenario& s : scenarios) RunScenario(s);
}

TEST(PairEntry, UpperCasingRunsTheChangeOnceMoreNestedAndStops) {
    KibboHarness h;
    h.Start();
    h.txtPair.SelectAll();
    h.txtPair.Type(u"a");
    const int before = h.txtPair.ChangeEvents();
    // Inside the nested run the text is already upper case; the outer run then
    // looks up the same text again.
    std::vector<std::u16string> seen;
    h.txtPair.onChange = [&] {
        seen.push_back(h.txtPair.Text());
        h.form.txtPair_Change();
    };
    h.txtPair.Type(u"k");
    EXPECT_EQ(h.txtPair.ChangeEvents() - before, 2);
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"ak", u"AK"}));
    EXPECT_EQ(h.txtUnSuited.Text(), ExpectedPercentile(h.ranking, u"AK"));
    EXPECT_TRUE(h.txtPair.WhollySelected());

    // Already upper case: one change, no nested run.
    seen.clear();
    h.txtPair.SelectAll();
    h.txtPair.Type(u"JJ");
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"J", u"JJ"}));
}

TEST(PairEntry, FocusEventsSelectANonEmptyPair) {
    KibboHarness h;
    h.Start();
    h.txtPair.Type(u"9");  // replaces the selected AA: one character, caret after it
    ASSERT_FALSE(h.txtPair.WhollySelected());
    h.txtPair.LoseFocus();
    h.txtPair.SetFocus();  // the user tabs back: the got-focus event selects
    EXPECT_TRUE(h.txtPair.WhollySelected());

    h.txtPair.Type(u"8");
    ASSERT_EQ(h.txtPair.Text(), u"8");
    ASSERT_FALSE(h.txtPair.WhollySelected());
    h.form.Form_GotFocus();
    EXPECT_TRUE(h.txtPair.WhollySelected());

    // An empty pair: activation moves no focus.
    KibboHarness empty;
    empty.txtPair.SetText(u"");
    empty.form.Form_Load();
    empty.form.Form_Activate();
    EXPECT_FALSE(empty.txtPair.Focused());
}

}  // namespace
}  // namespace kibbo::test
