// The Win32 window's twips arithmetic: placement on the screen's bottom edge,
// and the control layout at every DPI a screen may have.
#include <gtest/gtest.h>

#include "platform/win32/Layout.h"

namespace kibbo::win32 {
namespace {

constexpr int kDpis[] = {96, 108, 120, 144, 168, 192, 216, 240, 288, 336, 384, 480};

// Form_Load puts the window's top at screen height minus outer height, both
// read in twips, and the window moves there in twips. Whatever the DPI, the
// pixel it lands on must be the one that puts the bottom edge on the screen's
// bottom edge: a pixel off leaves a gap or hides the frame.
TEST(Win32Layout, BottomEdgeLandsOnTheScreenBottomAtEveryDpi) {
    for (int dpi : kDpis) {
        for (int screen = 480; screen <= 4320; screen += 7) {
            for (int outer = 60; outer <= 480; outer += 3) {
                const int topTwips = PixelsToTwips(screen, dpi) - PixelsToTwips(outer, dpi);
                ASSERT_EQ(TwipsToPixels(topTwips, dpi), screen - outer)
                    << "dpi " << dpi << " screen " << screen << " outer " << outer;
            }
        }
    }
}

TEST(Win32Layout, FifteenTwipsMakeOnePixelAt96Dpi) {
    EXPECT_EQ(TwipsToPixels(kClientWidthTwips, kDefaultDpi) * 15, kClientWidthTwips);
    EXPECT_EQ(TwipsToPixels(kClientHeightTwips, kDefaultDpi) * 15, kClientHeightTwips);
    for (const ControlSpec& c : kControls) {
        const PixelRect r = TwipsRectToPixels(c.left, c.top, c.width, c.height, kDefaultDpi);
        EXPECT_EQ(r.left * 15, c.left);
        EXPECT_EQ(r.top * 15, c.top);
        EXPECT_EQ(r.width * 15, c.width);
        EXPECT_EQ(r.height * 15, c.height);
    }
    // Negative positions (a window left of the primary screen) round the same way.
    EXPECT_EQ(TwipsToPixels(-15, kDefaultDpi), -1);
    EXPECT_EQ(PixelsToTwips(-3, 144), -30);
}

// Converted edge by edge, nothing spills past the client area, the lower row
// of buttons ends exactly on its bottom edge, and buttons that overlap in
// twips never open a gap between them in pixels.
TEST(Win32Layout, ControlsStayInsideTheClientAreaAndButtonsMeetAtEveryDpi) {
    for (int dpi : kDpis) {
        SCOPED_TRACE(dpi);
        const int clientWidth = TwipsToPixels(kClientWidthTwips, dpi);
        const int clientHeight = TwipsToPixels(kClientHeightTwips, dpi);
        const PixelRect* previous = nullptr;
        PixelRect rects[kControls.size()];
        for (std::size_t i = 0; i < kControls.size(); ++i) {
            const ControlSpec& c = kControls[i];
            rects[i] = TwipsRectToPixels(c.left, c.top, c.width, c.height, dpi);
            const PixelRect& r = rects[i];
            EXPECT_GE(r.left, 0);
            EXPECT_GT(r.width, 0);
            EXPECT_LE(r.left + r.width, clientWidth) << i;
            EXPECT_LE(r.top + r.height, clientHeight) << i;
            if (c.top + c.height == kClientHeightTwips) {
                EXPECT_EQ(r.top + r.height, clientHeight) << i;
            }
            const bool sameRow =
                previous && RankButtonIndex(c.id) > 0 && kControls[i - 1].top == c.top;
            if (sameRow) {
                EXPECT_GE(previous->left + previous->width, r.left) << i;
            }
            previous = &rects[i];
        }
    }
}

// The notice of notes windows left alone fills the corner right of the A
// button, below the results, without covering a control: at 96 DPI 59 x 17
// pixels, one pixel from the A button and from the window's right edge.
TEST(Win32Layout, TheNoticeFillsTheFreeCornerAndCoversNoControl) {
    const ControlSpec* notice = nullptr;
    const ControlSpec* ace = nullptr;
    for (const ControlSpec& c : kControls) {
        if (c.id == kIdLblNotFilled) notice = &c;
        if (c.id == kIdCommand2First + 12) ace = &c;
    }
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(ace, nullptr);
    const PixelRect at96 =
        TwipsRectToPixels(notice->left, notice->top, notice->width, notice->height, kDefaultDpi);
    EXPECT_EQ(at96.width, 59);
    EXPECT_EQ(at96.height, 17);
    for (int dpi : kDpis) {
        SCOPED_TRACE(dpi);
        const PixelRect n =
            TwipsRectToPixels(notice->left, notice->top, notice->width, notice->height, dpi);
        const PixelRect a = TwipsRectToPixels(ace->left, ace->top, ace->width, ace->height, dpi);
        EXPECT_GT(n.left, a.left + a.width);
        EXPECT_LT(n.left + n.width, TwipsToPixels(kClientWidthTwips, dpi));
        EXPECT_EQ(n.top + n.height, TwipsToPixels(kClientHeightTwips, dpi));
        for (const ControlSpec& c : kControls) {
            if (&c == notice) continue;
            const PixelRect r = TwipsRectToPixels(c.left, c.top, c.width, c.height, dpi);
            const bool apart = r.left + r.width <= n.left || n.left + n.width <= r.left ||
                               r.top + r.height <= n.top || n.top + n.height <= r.top;
            EXPECT_TRUE(apart) << "covers control " << c.id;
        }
    }
}

}  // namespace
}  // namespace kibbo::win32
