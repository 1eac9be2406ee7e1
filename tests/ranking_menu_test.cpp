// The right-click menu of rankings: its items, greyed for missing files, the
// check mark on the ranking in use, a choice that reloads and looks the pair up
// again, and a choice that fails and changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/KibboHarness.h"
#include "text/Utf.h"

namespace kibbo::test {
namespace {

constexpr char16_t kVs8[] = u"C:\\Kibbo\\rankings\\169-vs8.txt";

// Another plausible order: the same hands with every block of 13 reversed, so
// that most hands stand elsewhere than in RankedHands().
std::vector<std::u16string> Shuffled() {
    std::vector<std::u16string> hands = RankedHands();
    for (std::size_t i = 0; i + 13 <= hands.size(); i += 13)
        std::reverse(hands.begin() + static_cast<long>(i),
                     hands.begin() + static_cast<long>(i) + 13);
    return hands;
}

std::vector<std::u16string> Texts(const std::vector<MenuItem>& items) {
    std::vector<std::u16string> texts;
    for (const MenuItem& i : items) texts.push_back(i.separator ? u"-" : i.text);
    return texts;
}

std::u16string Checked(const std::vector<MenuItem>& items) {
    std::u16string all;
    for (const MenuItem& i : items)
        if (i.checked) all += (all.empty() ? u"" : u"|") + i.text;
    return all;
}

// Kibbo started without options beside 169.txt and the rankings for 1 to 9
// opponents, minus those in `missing`; the pair box holds "AKs"-bearing AK.
struct MenuScene {
    explicit MenuScene(std::vector<int> missing = {}) {
        for (int n = 1; n <= 9; ++n)
            if (std::find(missing.begin(), missing.end(), n) == missing.end())
                h.desk.files[Vs(n)] = RankingFileText(n == 8 ? Shuffled() : RankedHands());
        h.Start();
        h.txtPair.Type(u"ka");
    }
    static std::u16string Vs(int n) {
        return u"C:\\Kibbo\\rankings\\169-vs" + Utf8ToU16(std::to_string(n)) + u".txt";
    }
    // Opens the menu and picks item `index` (nullopt: closes it).
    void Choose(std::optional<std::size_t> index, std::optional<Point> at = Point{5, 6}) {
        h.desk.menuChoices.push_back(index);
        h.form.Form_ContextMenu(at);
    }
    const std::vector<MenuItem>& LastMenu() const { return h.desk.menus.back().items; }

    KibboHarness h;
};

constexpr std::size_t kItemVs8 = 9;  // 169.txt, separator, 1 .. 8

TEST(RankingMenu, ItemsTopToBottomGreyedWhereTheFileIsMissingAndTheDefaultChecked) {
    MenuScene s({3, 9});
    s.Choose(std::nullopt);
    // The rankings; the tables' items, the notes' item and the players' item
    // follow them.
    const std::vector<MenuItem>& all = s.LastMenu();
    const std::size_t after = s.h.form.Menu().Tables().items.size() +
                              s.h.form.Menu().Notes().items.size() +
                              s.h.form.Menu().PlayersItems().items.size();
    ASSERT_EQ(all.size(), s.h.form.Menu().Rankings().items.size() + after);
    const std::vector<MenuItem> items(all.begin(), all.end() - static_cast<std::ptrdiff_t>(after));
    EXPECT_EQ(Texts(items), (std::vector<std::u16string>{
                                u"169.txt", u"-", u"1 opponent (heads-up)", u"2 opponents",
                                u"3 opponents", u"4 opponents", u"5 opponents", u"6 opponents",
                                u"7 opponents", u"8 opponents", u"9 opponents"}));
    std::vector<std::u16string> greyed;
    for (const MenuItem& i : items)
        if (i.greyed) greyed.push_back(i.text);
    EXPECT_EQ(greyed, (std::vector<std::u16string>{u"3 opponents", u"9 opponents"}));
    EXPECT_EQ(Checked(items), u"169.txt");
    // The point goes to the platform as given; the keyboard passes none.
    ASSERT_TRUE(s.h.desk.menus.back().at.has_value());
    EXPECT_EQ(s.h.desk.menus.back().at->x, 5);
    s.Choose(std::nullopt, std::nullopt);
    EXPECT_FALSE(s.h.desk.menus.back().at.has_value());
    // Closing the menu without a choice reads no file.
    EXPECT_EQ(std::count(s.h.desk.calls.begin(), s.h.desk.calls.end(), "ReadTextFile"), 1);

    // With 169.txt gone after the start, its item is greyed too.
    s.h.desk.files.erase(s.h.RankingPath());
    s.Choose(std::nullopt);
    EXPECT_TRUE(s.LastMenu()[0].greyed);
}

TEST(RankingMenu, AChoiceReloadsLooksThePairUpAgainAndMovesTheCheckMark) {
    MenuScene s;
    s.h.players.RecordAction(u"Ann", u"raises", u"preflop");
    // A table whose chat is watched.
    const WindowHandle chat =
        s.h.desk.AddTopLevel(u"Table", u"Dealer: ** Dealing down cards **\r\n");
    s.h.desk.PlaceAt(Point{40, 300}, chat);
    s.h.desk.pointer = Point{40, 300};
    s.h.Tick();
    ASSERT_TRUE(s.h.form.Tables().FirstLocked()) << "setup failed: the chat was not found";
    const std::int32_t seen = s.h.form.Tables().Table(0).lLastLen();
    ASSERT_GT(seen, 0) << "setup failed";
    ASSERT_EQ(s.h.txtPair.Text(), u"KA");
    ASSERT_EQ(s.h.txtUnSuited.Text(), ExpectedPercentile(RankedHands(), u"AK"));
    ASSERT_NE(ExpectedPercentile(Shuffled(), u"AK"), ExpectedPercentile(RankedHands(), u"AK"));
    ASSERT_NE(ExpectedPercentile(Shuffled(), u"AKs"), ExpectedPercentile(RankedHands(), u"AKs"));

    s.Choose(kItemVs8);
    EXPECT_EQ(s.h.txtUnSuited.Text(), ExpectedPercentile(Shuffled(), u"AK"));
    EXPECT_EQ(s.h.txtSuited.Text(), ExpectedPercentile(Shuffled(), u"AKs"));
    EXPECT_EQ(s.h.txtPair.Text(), u"KA");
    EXPECT_EQ(s.h.form.Menu().RankingPath(), kVs8);
    EXPECT_TRUE(s.h.desk.messageBoxes.empty());
    // The counts and the chat being watched go on as before.
    EXPECT_EQ(s.h.players.Record(s.h.players.Find(u"Ann")).PreflopRaises, 1);
    EXPECT_TRUE(s.h.form.Tables().FirstLocked());
    EXPECT_EQ(s.h.form.Tables().Table(0).lLastLen(), seen);
    // The next typed pair uses the new ranking too.
    s.h.txtPair.Type(u"72");
    EXPECT_EQ(s.h.txtUnSuited.Text(), ExpectedPercentile(Shuffled(), u"72"));

    s.Choose(std::nullopt);
    EXPECT_EQ(Checked(s.LastMenu()), u"8 opponents");
    // And back to 169.txt.
    s.Choose(0);
    EXPECT_EQ(s.h.txtUnSuited.Text(), ExpectedPercentile(RankedHands(), u"72"));
    s.Choose(std::nullopt);
    EXPECT_EQ(Checked(s.LastMenu()), u"169.txt");
}

TEST(RankingMenu, OnlyAPairIsLookedUpAgain) {
    // One rank typed: both results stay empty after the reload.
    MenuScene s;
    s.h.txtPair.Type(u"q");
    ASSERT_EQ(s.h.txtPair.Text(), u"q");
    s.Choose(kItemVs8);
    EXPECT_EQ(s.h.txtUnSuited.Text(), u"");
    EXPECT_EQ(s.h.txtSuited.Text(), u"");
    EXPECT_EQ(s.h.form.Menu().RankingPath(), kVs8);
}

TEST(RankingMenu, AFileThatFailsKeepsTheRankingTheCheckMarkAndTheProgram) {
    struct Case {
        const char* what;
        bool present;  // damaged (100 hands) rather than missing
        std::u16string reason;
    };
    for (const Case& c : {Case{"missing", false, u"File not found: "},
                          Case{"damaged", true, u"The ranking holds 100 entries"}}) {
        SCOPED_TRACE(c.what);
        MenuScene s;
        s.Choose(kItemVs8);  // vs8 in use
        // Then vs5 breaks between the menu's opening and the choice.
        s.h.desk.files.erase(MenuScene::Vs(5));
        if (c.present) {
            std::vector<std::u16string> hands = RankedHands();
            hands.resize(100);
            s.h.desk.files[MenuScene::Vs(5)] = RankingFileText(hands);
        }
        const std::u16string unsuited = s.h.txtUnSuited.Text();
        const std::u16string suited = s.h.txtSuited.Text();
        s.h.form.mnuRanking_Click(6);  // "5 opponents" of the menu as last shown

        ASSERT_EQ(s.h.desk.messageBoxes.size(), 1u);
        const std::u16string& message = s.h.desk.messageBoxes[0];
        EXPECT_NE(message.find(MenuScene::Vs(5)), std::u16string::npos) << U16ToUtf8(message);
        EXPECT_NE(message.find(c.reason), std::u16string::npos) << U16ToUtf8(message);
        EXPECT_FALSE(s.h.desk.unloaded);
        EXPECT_FALSE(s.h.form.IsUnloaded());
        EXPECT_EQ(s.h.txtUnSuited.Text(), unsuited);
        EXPECT_EQ(s.h.txtSuited.Text(), suited);
        EXPECT_EQ(s.h.form.Menu().RankingPath(), kVs8);
        EXPECT_EQ(s.h.form.Pair().Ranking().Count(), 169u);
        s.h.txtPair.Type(u"72");
        EXPECT_EQ(s.h.txtUnSuited.Text(), ExpectedPercentile(Shuffled(), u"72"));
        s.Choose(std::nullopt);
        EXPECT_EQ(Checked(s.LastMenu()), u"8 opponents");
    }
}

TEST(RankingMenu, AnOwnFileFromTheStartComesFirstAndCanBeChosenAgain) {
    KibboHarness h;
    h.desk.arguments = {u"--ranking", u"mine.txt"};
    h.desk.files[u"C:\\Users\\Ann\\mine.txt"] = RankingFileText(Shuffled());
    h.Start();
    h.txtPair.Type(u"ka");
    h.desk.menuChoices = {std::size_t{1}, std::nullopt, std::size_t{0}, std::nullopt};
    h.form.Form_ContextMenu(Point{});
    EXPECT_EQ(h.desk.menus[0].items[0].text, u"mine.txt");
    EXPECT_EQ(h.txtUnSuited.Text(), ExpectedPercentile(RankedHands(), u"AK"));  // 169.txt
    h.form.Form_ContextMenu(Point{});
    // The own file stays in the menu, no longer checked.
    EXPECT_EQ(Texts(h.desk.menus[1].items).front(), u"mine.txt");
    EXPECT_EQ(Checked(h.desk.menus[1].items), u"169.txt");
    h.form.Form_ContextMenu(Point{});
    EXPECT_EQ(h.txtUnSuited.Text(), ExpectedPercentile(Shuffled(), u"AK"));
    h.form.Form_ContextMenu(Point{});
    EXPECT_EQ(Checked(h.desk.menus[3].items), u"mine.txt");
}

}  // namespace
}  // namespace kibbo::test
