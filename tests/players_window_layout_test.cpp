// The players window's plain arithmetic: where it goes on a work area, how
// wide its columns are at a DPI, and how a cell's text is cut to the list's
// buffer.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "platform/win32/PlayersLayout.h"
#include "platform/win32/TextBuffer.h"

namespace kibbo::win32 {
namespace {

// Work areas as monitors have them: the primary one with a task bar at the
// bottom or the left, one left of and above the primary (negative
// coordinates), one of odd sizes, and a small one.
constexpr ScreenRect kWorkAreas[] = {
    {0, 0, 1280, 984}, {48, 0, 1920, 1080}, {-1600, -300, 0, 900},
    {7, 3, 1031, 771}, {0, 0, 640, 450},
};

TEST(PlayersWindowPlace, StaysWholeOnTheWorkAreaAndInItsMiddle) {
    for (const ScreenRect& work : kWorkAreas) {
        for (int width = 1; width <= 2400; width += 37) {
            for (int height = 1; height <= 1400; height += 29) {
                const ScreenRect at = PlaceOnWorkArea(work, width, height);
                const std::string where =
                    "work " + std::to_string(work.left) + "," + std::to_string(work.top) + " " +
                    std::to_string(work.Width()) + "x" + std::to_string(work.Height()) +
                    ", window " + std::to_string(width) + "x" + std::to_string(height);
                ASSERT_GE(at.left, work.left) << where;
                ASSERT_GE(at.top, work.top) << where;
                ASSERT_LE(at.right, work.right) << where;
                ASSERT_LE(at.bottom, work.bottom) << where;
                // As large as asked where it fits, as large as the work area
                // where it does not.
                ASSERT_EQ(at.Width(), std::min(width, work.Width())) << where;
                ASSERT_EQ(at.Height(), std::min(height, work.Height())) << where;
                // The margins either side differ by a pixel at most.
                ASSERT_LE(std::abs((at.left - work.left) - (work.right - at.right)), 1) << where;
                ASSERT_LE(std::abs((at.top - work.top) - (work.bottom - at.bottom)), 1) << where;
            }
        }
    }
}

TEST(PlayersWindowColumns, WideEnoughForTheirTitlesAndScaledWithTheDpi) {
    // The width of a title in pixels, as the list measures it in its font.
    struct Case {
        int dpi;
        int titleWidth;
    };
    constexpr Case kCases[] = {{96, 0},   {96, 30},   {96, 200}, {120, 41},
                               {144, 45}, {144, 400}, {192, 60}, {288, 90}};
    for (const Case& c : kCases) {
        for (std::size_t column = 0; column < kPlayersColumnWidths96.size(); ++column) {
            const int width = PlayersColumnWidth(column, c.dpi, c.titleWidth);
            // To the nearest pixel, halves up.
            const int design = (kPlayersColumnWidths96[column] * c.dpi + 48) / 96;
            const int room = (kHeaderTitleRoom96 * c.dpi + 48) / 96;
            EXPECT_GE(width, design) << "column " << column << " at " << c.dpi;
            EXPECT_GE(width, c.titleWidth + room) << "column " << column << " at " << c.dpi;
            // No wider than the wider of the two.
            EXPECT_TRUE(width == design || width == c.titleWidth + room)
                << "column " << column << " at " << c.dpi << ": " << width;
        }
    }
}

TEST(PlayersWindowColumns, OnlyThePlayersNameStandsLeft) {
    EXPECT_FALSE(PlayersColumnRightAligned(0));
    for (std::size_t column = 1; column < kPlayersColumnWidths96.size(); ++column)
        EXPECT_TRUE(PlayersColumnRightAligned(column)) << "column " << column;
}

TEST(PlayersWindowCellText, CutToTheBufferWithoutSplittingAPair) {
    const std::u16string pair = u"\U0001F0A1";  // a playing card: two UTF-16 units
    struct Case {
        std::u16string text;
        std::size_t capacity;
        std::u16string shown;
    };
    const Case kCases[] = {
        {u"Alice", 6, u"Alice"},          // the text and its NUL exactly
        {u"Alice", 5, u"Alic"},           // one short
        {u"Alice", 1, u""},               // room for the NUL only
        {u"12.5%", 260, u"12.5%"},        // a large buffer
        {u"", 4, u""},                    // nothing to show
        {u"ab" + pair, 5, u"ab" + pair},  // the pair fits whole
        {u"ab" + pair, 4, u"ab"},         // the pair's second half would not fit
        {u"ab" + pair + u"c", 5, u"ab" + pair},
        {pair, 2, u""},             // not even its first half is shown
        {u"\u2013", 2, u"\u2013"},  // the dash of no rate
    };
    for (const Case& c : kCases) {
        std::array<char16_t, 300> buffer;
        buffer.fill(u'#');
        const std::size_t copied = CopyCut(c.text, buffer.data(), c.capacity);
        EXPECT_EQ(copied, c.shown.size()) << "capacity " << c.capacity;
        EXPECT_EQ(std::u16string_view(buffer.data(), copied), c.shown) << "capacity " << c.capacity;
        EXPECT_EQ(buffer[copied], u'\0') << "capacity " << c.capacity;
        // Nothing written past the buffer's end.
        for (std::size_t i = c.capacity; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], u'#') << "capacity " << c.capacity << " at " << i;
    }
    std::array<char16_t, 2> untouched{u'#', u'#'};
    EXPECT_EQ(CopyCut(u"Alice", untouched.data(), 0), 0u);
    EXPECT_EQ(untouched[0], u'#');
}

}  // namespace
}  // namespace kibbo::win32
