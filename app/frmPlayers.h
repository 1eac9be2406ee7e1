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

#include "app/PlayersOrder.h"
#include "platform/Desktop.h"
#include "platform/PlayersWindow.h"
#include "stats/Players.h"

namespace kibbo {

// The list's columns, left to right.
enum class PlayersColumn : std::uint8_t {
    Player, Table, Hands, Vpip, Pfr, Af, Folds, Checks, Calls, Bets, Raises
};
inline constexpr std::size_t kPlayersColumns = 11;

// The window's title: nothing that a notes window's or a table's could be.
inline constexpr std::u16string_view kPlayersTitle = u"Kibbo \u2013 players at a glance";

// The header text of a column ("Player", "Table", "Hands", "VPIP", "PFR",
// "AF", "Folds", "Checks", "Calls", "Bets", "Raises").
std::u16string_view PlayersColumnTitle(std::size_t column);

class frmPlayers {
public:
    // Shows what players holds, in window.
    frmPlayers(PlayersWindow& window, const Players& players);

    // Opened (the menu's "Players…", or --players at start): shown with the
    // current counts, brought to the front, the keyboard in its list.
    void Form_Show();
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
    std::optional<std::size_t> lvwPlayers_FindItem(std::u16string_view prefix,
                                                   std::size_t start, bool wrap) const;
    // A key pressed in the list, with Ctrl held or not: Ctrl+C copies the
    // selected rows, Ctrl+A selects all, Esc closes. Returns whether the key
    // was the window's (the list then does nothing more with it).
    bool lvwPlayers_KeyDown(std::uint16_t virtualKey, bool ctrl);
    // The list's pop-up menu, at a screen point or (from the keyboard) at the
    // focus row: "Copy", "Select all", then a sort item per column.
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
};

}  // namespace kibbo
