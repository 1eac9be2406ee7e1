// The window at a point: a chat held from drawing stays the answer at a point
// that found it before, whatever else the window system names there.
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

}  // namespace
}  // namespace kibbo
