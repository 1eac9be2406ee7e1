// Ticks that run inside Kibbo's own menu and message boxes, as the system's
// modal loops let the timer through: the chats are read and counted there,
// but no notes window is brought to the front and nothing is typed, since the
// player's keys belong to the menu or the box. Once it closes, the notes
// windows are filled again, with the counts of the meantime.
#include <gtest/gtest.h>

#include <string>

#include "support/KibboHarness.h"

namespace kibbo::test {
namespace {

constexpr Point kChatPoint{300, 400};
constexpr char16_t kVs1[] = u"C:\\Kibbo\\rankings\\169-vs1.txt";
constexpr char16_t kVs3[] = u"C:\\Kibbo\\rankings\\169-vs3.txt";
constexpr std::size_t kItemVs1 = 2;  // 169.txt, separator, 1 opponent
constexpr std::size_t kItemVs3 = 4;

// Kibbo watching a chat, with notes windows for Ann and Bob typed into
// once; the ranking for three opponents is damaged, so choosing it shows a box.
struct Scene {
    Scene() {
        h.desk.arguments = {u"--typed-notes"};
        h.desk.files[kVs3] = u"not a ranking\r\n";
        h.desk.files[kVs1] = RankingFileText(RankedHands());
        const WindowHandle table = h.desk.AddTopLevel(u"Table 1");
        chat = h.desk.AddChild(table, u"Dealer: Old folds\r\n");
        h.desk.PlaceAt(kChatPoint, chat);
        h.desk.pointer = kChatPoint;
        h.Start();
        h.Tick();
        Chat() +=
            u"Dealer: ** Dealing down cards **\r\nDealer: Ann raises\r\nDealer: Bob calls\r\n";
        h.Tick();
        ann = h.desk.AddTopLevel(u"Notes for Ann");
        bob = h.desk.AddTopLevel(u"Notes for Bob");
        h.Tick();
    }
    std::u16string& Chat() { return h.desk.Window(chat).text; }
    int Count(std::u16string_view name, std::int16_t PlayerStats::*counter) const {
        const int n = h.players.Find(name);
        return n < 0 ? 0 : h.players.Record(n).*counter;
    }
    std::u16string Summary(const char16_t* name) {
        std::u16string key = std::u16string(name) + u'\0';
        return GetStatString(h.players, key);
    }

    KibboHarness h;
    WindowHandle chat = 0, ann = 0, bob = 0;
};

TEST(OwnMenuAndBox, TicksInsideReadAndCountButActivateAndTypeNothing) {
    struct Case {
        const char* what;
        const char* modal;  // the one the ticks run inside
        std::optional<std::size_t> choice;
    };
    const Case cases[] = {
        {"the menu, closed without a choice", "ShowMenu", std::nullopt},
        {"the menu, a ranking chosen", "ShowMenu", kItemVs1},
        {"the box of a ranking that cannot be loaded", "MessageBox", kItemVs3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        ASSERT_TRUE(s.h.form.Tables().FirstLocked()) << "setup failed: the chat was not found";
        ASSERT_EQ(s.h.desk.TypedInto(s.ann), s.Summary(u"Ann")) << "setup failed";
        ASSERT_EQ(s.Count(u"Ann", &PlayerStats::PreflopRaises), 1) << "setup failed";

        const std::size_t activations = s.h.desk.activations.size();
        const std::size_t keys = s.h.desk.keystrokes.size();
        const WindowHandle front = s.h.desk.foreground;
        int ticks = 0;
        s.h.desk.whileModal = [&] {
            if (s.h.desk.calls.back() != c.modal) return;
            for (int i = 0; i < 3; ++i) {
                s.Chat() += u"Dealer: Ann raises\r\n";
                s.h.Tick();
                ++ticks;
            }
        };
        s.h.desk.menuChoices.push_back(c.choice);
        s.h.form.Form_ContextMenu(Point{5, 6});
        s.h.desk.whileModal = nullptr;
        ASSERT_EQ(ticks, 3) << "setup failed: no tick ran inside " << c.modal;
        ASSERT_EQ(s.h.desk.messageBoxes.size(), c.choice == kItemVs3 ? 1u : 0u)
            << "setup failed: the box of a bad ranking, and only there";

        EXPECT_EQ(s.h.desk.activations.size(), activations) << "a notes window was activated";
        EXPECT_EQ(s.h.desk.keystrokes.size(), keys) << "keys were typed";
        EXPECT_EQ(s.h.desk.foreground, front);
        // The chat was read and counted all the same.
        EXPECT_EQ(s.Count(u"Ann", &PlayerStats::PreflopRaises), 4);

        // Closed: the next tick fills both notes windows with the new counts.
        s.h.Tick();
        EXPECT_EQ(s.h.desk.activations.size(), activations + 2);
        const std::u16string ann = s.h.desk.TypedInto(s.ann);
        EXPECT_TRUE(ann.ends_with(s.Summary(u"Ann")));
        EXPECT_NE(s.Summary(u"Ann").find(u"raises   4"), std::u16string::npos);
    }
}

}  // namespace
}  // namespace kibbo::test
