// The players window's layout at a DPI: its columns' widths and alignment,
// and its place on a work area. Plain C++ with no window-system header, so
// the arithmetic can be checked on any machine.
#pragma once

#include <array>
#include <cstddef>

#include "platform/win32/Layout.h"

namespace kibbo::win32 {

// The columns' least widths in pixels at 96 DPI, left to right (the columns
// of app/PlayersCells.h): room for a long name, a table's number, rates such
// as "100%" and counts of five digits. Most columns are wider, for their
// titles and the sort mark.
inline constexpr std::array<int, 11> kPlayersColumnWidths96{150, 44, 48, 48, 48, 44,
                                                            48,  48, 48, 44, 48};
// The window shows this many rows at its first show.
inline constexpr int kPlayersRowsShown = 20;
// The room a header keeps beside its title's text, at 96 DPI: its margins
// and the sort mark (under Wine 8, "Hands" with its mark took 66 pixels
// before it was shown whole).
inline constexpr int kHeaderTitleRoom96 = 40;

// A length in pixels at 96 DPI, at this DPI.
constexpr int ScaledFrom96(int pixels, int dpi) { return ScaleRounded(pixels, dpi, kDefaultDpi); }

// A column's width at this DPI: its design width, or, when its title is
// wider (a font wider than the design's), the title's width in pixels and
// the header's room beside it.
constexpr int PlayersColumnWidth(std::size_t column, int dpi, int titleWidth) {
    const int design = ScaledFrom96(kPlayersColumnWidths96.at(column), dpi);
    const int forTitle = titleWidth + ScaledFrom96(kHeaderTitleRoom96, dpi);
    return design > forTitle ? design : forTitle;
}

// Only the player's name stands at the left; every other column holds a
// number (the table's, a count, a rate).
constexpr bool PlayersColumnRightAligned(std::size_t column) { return column != 0; }

// A rectangle on the screen, its right and bottom edges outside it.
struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool operator==(const ScreenRect&) const = default;
};

// Where a window of width x height goes on a work area: in its middle; a
// window wider or taller than the work area is made as wide or as tall as it
// and starts at its edge, so that its title bar and its frame stay on it.
constexpr ScreenRect PlaceOnWorkArea(const ScreenRect& work, int width, int height) {
    const int w = width < work.Width() ? width : work.Width();
    const int h = height < work.Height() ? height : work.Height();
    const int left = work.left + (work.Width() - w) / 2;
    const int top = work.top + (work.Height() - h) / 2;
    return {left, top, left + w, top + h};
}

}  // namespace kibbo::win32
