// Where the demo table's windows stand on the screen: the tables in a grid
// below the screen's top edge, the notes windows below the tables where the
// screen has room for them, else in a column at its right edge; all of them
// clear of Kibbo's corner, bottom left. Plain arithmetic on the work area and
// the windows' outer sizes, the same in every table's process: table K's place
// follows from K and the screen alone, so that tables started one by one
// (--table-number K) stand where --tables N puts them.
#pragma once

#include <algorithm>

#include "Options.h"

namespace demotable {

struct Extent {
    int width = 0;
    int height = 0;
};

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
};

inline bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

inline bool Inside(const Box& inner, const Box& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

constexpr int kGap = 10;             // between two windows, and from the screen's edges
constexpr int kTop = 40;             // the first row of tables, below the screen's top edge
constexpr int kPreferredLeft = 240;  // the grid's left edge where the screen leaves room
constexpr int kCascade = 40;  // a table beyond the grid: this much right of and below another
// Kibbo's window in the bottom-left corner, with room to spare.
constexpr Extent kKibboCorner{180, 110};

// The part of the screen Kibbo keeps: its corner of the work area.
inline Box KibboCorner(const Box& screen) {
    return {screen.left, screen.bottom() - kKibboCorner.height, kKibboCorner.width,
            kKibboCorner.height};
}

struct TableGrid {
    int left = 0;
    int top = 0;
    int rows = 1;     // tables one below the other, above Kibbo's corner
    int columns = 1;  // as many as the most tables need, as far as the screen is wide
    Extent table;
    int Slots() const { return rows * columns; }
    // The grid's bottom edge with the gap below it: where more windows may start.
    int Below() const { return top + rows * (table.height + kGap); }
};

inline TableGrid GridFor(const Box& screen, const Extent& table) {
    TableGrid g;
    g.table = table;
    g.top = screen.top + kTop;
    const int tall = screen.height - kTop - kKibboCorner.height;
    g.rows = std::max(1, (tall + kGap) / (table.height + kGap));
    const int wide = screen.width - 2 * kGap;
    const int fit = std::max(1, (wide + kGap) / (table.width + kGap));
    const int needed = (kMaxTables + g.rows - 1) / g.rows;
    g.columns = std::min(fit, needed);
    const int width = g.columns * table.width + (g.columns - 1) * kGap;
    g.left = screen.left + std::clamp(screen.width - width - kGap, kGap, kPreferredLeft);
    return g;
}

// Kept on the screen where it is larger than the window; else at its left or top edge.
inline int Within(int at, int size, int from, int length) {
    return std::max(from, std::min(at, from + length - size));
}

// Table k (1 to kMaxTables): column by column, top to bottom; a table beyond
// the grid's slots stands over the one a grid's worth before it, shifted so
// that both title bars show.
inline Box TableBox(int k, const Box& screen, const Extent& table) {
    const TableGrid g = GridFor(screen, table);
    const int index = std::max(k, 1) - 1;
    const int slot = index % g.Slots(), round = index / g.Slots();
    const int column = slot / g.rows, row = slot % g.rows;
    Box b{g.left + column * (table.width + kGap) + round * kCascade,
          g.top + row * (table.height + kGap) + round * kCascade, table.width, table.height};
    b.left = Within(b.left, b.width, screen.left, screen.width);
    b.top = Within(b.top, b.height, screen.top, screen.height);
    return b;
}

// Notes window i (from 0) of table 1: in rows below the grid, right of Kibbo's
// corner, where the screen has room for a row of them there; else in a column
// at the screen's right edge, top to bottom, then the column left of it. A
// window beyond the room stands over the first ones, shifted as tables are.
inline Box NotesBox(int i, const Box& screen, const Extent& table, const Extent& notes) {
    const TableGrid g = GridFor(screen, table);
    const int below = g.Below();
    Box b{0, 0, notes.width, notes.height};
    const int index = std::max(i, 0);
    if (below + notes.height + kGap <= screen.bottom()) {
        const int left = screen.left + kKibboCorner.width + kGap;
        const int perRow = std::max(1, (screen.right() - left) / (notes.width + kGap));
        const int rows = std::max(1, (screen.bottom() - below) / (notes.height + kGap));
        const int slot = index % (perRow * rows), round = index / (perRow * rows);
        b.left = left + (slot % perRow) * (notes.width + kGap) + round * kCascade;
        b.top = below + (slot / perRow) * (notes.height + kGap) + round * kCascade;
    } else {
        const int top = screen.top + kTop;
        const int perColumn = std::max(1, (screen.bottom() - top) / (notes.height + kGap));
        const int columns = std::max(1, (screen.width - kGap) / (notes.width + kGap));
        const int slot = index % (perColumn * columns), round = index / (perColumn * columns);
        b.left = screen.right() - kGap - notes.width - (slot / perColumn) * (notes.width + kGap) +
                 round * kCascade;
        b.top = top + (slot % perColumn) * (notes.height + kGap) + round * kCascade;
    }
    b.left = Within(b.left, b.width, screen.left, screen.width);
    b.top = Within(b.top, b.height, screen.top, screen.height);
    return b;
}

}  // namespace demotable
