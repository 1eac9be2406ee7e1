// The players window: every counted player in one virtual list, with hands,
// rates and preflop counts, in the order the player chose (the player who
// acted last first, until a header is clicked). Its handlers hold the logic;
// the platform layer only translates the window's messages into calls of
// them, and draws the cells with the texts that lvwPlayers_CellText gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/PlayersCells.h"
#include "app/PlayersOrder.h"
#include "platform/Desktop.h"
#include "platform/PlayersWindow.h"
#include "stats/Players.h"

namespace kibbo {

// The window's title: nothing that a notes window's or a table's could be.
inline constexpr std::u16string_view kPlayersTitle = u"Kibbo \u2013 players at a glance";

class frmPlayers {
public:
    // Shows what players holds, in window.
    frmPlayers(PlayersWindow& window, const Players& players);

    // Opened (the menu's "Players…", or --players at start): shown with the
    // current counts, sorted again whole, the selection on the same players.
    // With activate (the menu) it comes to the front with the keyboard in
    // its list; without (--players, at start) the keyboard stays where it is,
    // in the main window's pair box.
    void Form_Show(bool activate = true);
    // The window's close (its close box, Alt+F4, Esc): it is hidden, and the
    // counting goes on.
    void Form_QueryUnload();
    // The program's tick, after it has counted: rows whose players changed
    // are drawn again, new players come in, and the order is kept, with the
    // selection on the same players. Nothing while the window is hidden.
    void Refresh();

    // The list asks for the text of the cell at row, column.
    std::u16string lvwPlayers_CellText(std::size_t row, std::size_t column) const;
    // A click on a column's header: sorts by that column; on the column
    // already sorted by, reverses the order.
    void lvwPlayers_ColumnClick(std::size_t column);
    // Type-to-find: the first row from `start` on (going round to the top
    // when wrap) whose player's name begins with prefix, case aside; nullopt
    // when none does.
    std::optional<std::size_t> lvwPlayers_FindItem(std::u16string_view prefix, std::size_t start,
                                                   bool wrap) const;
    // A key pressed in the list, with Ctrl held or not: Ctrl+C copies the
    // selected rows, Ctrl+A selects all, Esc closes. Returns whether the key
    // was the window's (the list then does nothing more with it).
    bool lvwPlayers_KeyDown(std::uint16_t virtualKey, bool ctrl);
    // The list's pop-up menu, at a screen point or (from the keyboard) at the
    // focus row: "Copy" (greyed while no row is selected), "Select all", then
    // a sort item per column, checked on the column sorted by; a sort item
    // chosen does what a click on that column's header does.
    void lvwPlayers_ContextMenu(std::optional<Point> at);
    // "Copy": the selected rows, under a header row, as tab-separated text
    // with CR LF line ends, on the clipboard.
    void mnuCopy_Click();

    // The text that mnuCopy_Click puts on the clipboard for the rows
    // selected now.
    std::u16string CopiedText() const;
    // The record number shown at row.
    int RecordAt(std::size_t row) const;
    std::size_t Rows() const;
    // What the order is by: a column, or (nullopt) the player who acted last
    // first.
    std::optional<std::size_t> SortColumn() const;
    bool SortDescending() const;
    bool Shown() const { return shown_; }
    // Whether the list's pop-up menu is open now (ticks run inside it).
    bool MenuOpen() const { return menuOpen_; }

private:
    // The selected players and the focus row's, by record, to be found again
    // after the rows moved.
    struct Selection {
        std::vector<int> records;
        std::optional<int> focus;
        bool all = false;  // every row was selected (Ctrl+A): every row stays so
        bool any = false;  // a row was selected or had the focus
    };
    Selection TakeSelection();
    // The records shown at rows, those past the last row left out.
    std::vector<int> RecordsAt(const std::vector<std::size_t>& rows) const;
    void PutSelection(const Selection& selection);
    // Draws again the rows in view among first..last.
    void RedrawInView(std::size_t first, std::size_t last);
    // Sorts whole by column, keeping the selection on the same players, and
    // sets the header's mark.
    void Sort(std::optional<PlayersColumn> column, bool descending);

    PlayersWindow& window_;
    const Players& players_;
    PlayersOrder order_;
    bool shown_ = false;
    bool menuOpen_ = false;
};

}  // namespace kibbo
