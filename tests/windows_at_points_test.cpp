// The window at a point: a chat held from drawing stays the answer at a point
// that found it before, whatever else the window system names there, and the
// points of the watched tables keep their entries wherever the pointer goes.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "platform/WindowsAtPoints.h"

namespace kibbo {
namespace {

struct ByPlace {
    bool operator()(Point a, Point b) const { return std::pair(a.x, a.y) < std::pair(b.x, b.y); }
};

// Windows at points, each chat inside its table; a chat held from drawing is
// not named at its point, its table is, as the window system does it.
struct Screen {
    std::map<Point, WindowHandle, ByPlace> at;
    std::map<WindowHandle, WindowHandle> parent;
    std::set<WindowHandle> held;

    WindowHandle FromPoint(Point pt) const {
        const auto it = at.find(pt);
        if (it == at.end()) return 0;
        return held.count(it->second) ? parent.at(it->second) : it->second;
    }
    bool Held(WindowHandle child, WindowHandle shown, Point pt) const {
        const auto it = at.find(pt);
        return held.count(child) && it != at.end() && it->second == child &&
               parent.at(child) == shown;
    }
    WindowsAtPoints Cache() const {
        return WindowsAtPoints(
            [this](Point pt) { return FromPoint(pt); },
            [this](WindowHandle c, WindowHandle s, Point pt) { return Held(c, s, pt); });
    }
};

constexpr WindowHandle kTable = 0x100, kChat = 0x110, kOther = 0x200;
constexpr Point kPt{10, 20};

TEST(WindowsAtPoints, AHeldChatStaysTheAnswerOnlyWhereItWasFound) {
    struct Case {
        const char* what;
        bool seenFirst;          // looked at once before, while drawn
        bool heldNow;            // its drawing held at the second look
        WindowHandle coveredBy;  // another window now lies over the point
        WindowHandle want;
    };
    const Case cases[] = {
        {"drawn both times", true, false, 0, kChat},
        {"held at the second look", true, true, 0, kChat},
        {"held at its first look: never found here", false, true, 0, kTable},
        {"another window over the point", true, false, kOther, kOther},
        {"another window over it while held", true, true, kOther, kOther},
    };
    for (const Case& c : cases) {
        Screen screen;
        screen.at[kPt] = kChat;
        screen.parent[kChat] = kTable;
        screen.parent[kOther] = 0;
        WindowsAtPoints cache = screen.Cache();
        if (c.seenFirst) {
            ASSERT_EQ(cache.At(kPt), kChat) << "setup failed: " << c.what;
        }
        if (c.heldNow) screen.held.insert(kChat);
        if (c.coveredBy) screen.at[kPt] = c.coveredBy;
        EXPECT_EQ(cache.At(kPt), c.want) << c.what;
    }
}

// Twelve watched tables, looked at on every tick, and the pointer at a new
// point on every tick while Kibbo looks for one more: each table's chat, held
// from drawing from the first tick on, is still the window at its point.
TEST(WindowsAtPoints, EveryWatchedPointKeepsItsChatWhileThePointerVisitsManyPoints) {
    constexpr int kTables = 12;
    Screen screen;
    std::map<Point, WindowHandle, ByPlace> chats;
    for (int i = 0; i < kTables; ++i) {
        const Point pt{100 + 90 * i, 600};
        const WindowHandle table = 0x1000 + 0x20 * i, chat = table + 0x10;
        screen.at[pt] = chat;
        screen.parent[chat] = table;
        chats[pt] = chat;
    }
    WindowsAtPoints cache = screen.Cache();
    for (const auto& [pt, chat] : chats) ASSERT_EQ(cache.At(pt), chat) << "setup failed";
    for (const auto& [pt, chat] : chats) screen.held.insert(chat);

    for (int tick = 0; tick < 200; ++tick) {
        for (const auto& [pt, chat] : chats)
            ASSERT_EQ(cache.At(pt), chat) << "tick " << tick << ", the table at x " << pt.x;
        cache.At(Point{tick, 5 + tick % 7});  // the pointer, somewhere new
    }
}

}  // namespace
}  // namespace kibbo
