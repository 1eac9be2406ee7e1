// The one place where the frm_kibbo target touches the program: the window
// driven through its handlers, and the few read-only queries of what the
// checks compare (the tables, the looking, the way notes are filled, the
// player table and the players window's rows and cells). Nothing here
// computes what the checks expect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/frmKibbo.h"
#include "platform/Desktop.h"
#include "platform/OwnWindow.h"
#include "stats/Players.h"

namespace kibbo::fuzz::frm {

// What a check reads of one watched table.
struct TableSeen {
    Point watch;        // where it looks for its chat
    WindowHandle chat;  // the chat it read last
    std::u16string street;
};

class Product {
public:
    Product(Desktop desktop, TextBox& pair, TextBox& suited, TextBox& unsuited)
        : form_(desktop, players_, pair, suited, unsuited) {}

    // Handlers.
    void Load() { form_.Form_Load(); }
    void Activate() { form_.Form_Activate(); }
    void GotFocus() { form_.Form_GotFocus(); }
    void Tick() { form_.Timer1_Timer(); }
    void ContextMenu(Point at) { form_.Form_ContextMenu(at); }
    void PairChanged() { form_.txtPair_Change(); }
    void PairGotFocus() { form_.txtPair_GotFocus(); }
    void Button(std::int16_t index) { form_.Command2_Click(index); }
    void NoticeClicked() { form_.lblNotFilled_Click(); }
    // The players window's handlers.
    void PlayersClicked() { form_.mnuPlayers_Click(); }
    void PlayersClose() { form_.PlayersForm().Form_QueryUnload(); }
    void PlayersHeader(std::size_t column) { form_.PlayersForm().lvwPlayers_ColumnClick(column); }
    bool PlayersKey(std::uint16_t virtualKey, bool ctrl) {
        return form_.PlayersForm().lvwPlayers_KeyDown(virtualKey, ctrl);
    }
    void PlayersMenu(std::optional<Point> at) { form_.PlayersForm().lvwPlayers_ContextMenu(at); }
    std::optional<std::size_t> PlayersFind(std::u16string_view prefix, std::size_t start,
                                           bool wrap) const {
        return form_.PlayersForm().lvwPlayers_FindItem(prefix, start, wrap);
    }
    // The test seam of the capture's kept front and end.
    void KeepSeen(std::size_t chars) { form_.SetSeenKeptForTesting(chars); }

    // Queries.
    bool Unloaded() const { return form_.IsUnloaded(); }
    bool FillsQuietly() const { return form_.Notes().Quiet(); }
    bool Looking() const { return form_.Tables().Looking(); }
    std::size_t Tables() const { return form_.Tables().Count(); }
    TableSeen Table(std::size_t i) const {
        const TableWatch& t = form_.Tables().Table(i);
        return {t.ptWatch(), t.hChat(), t.sStreet()};
    }
    const kibbo::Players& Players() const { return players_; }
    // What the players window's list holds: its rows, each row's record, and
    // the text it draws in a cell.
    std::size_t PlayersRows() const { return form_.PlayersForm().Rows(); }
    int PlayersRecordAt(std::size_t row) const { return form_.PlayersForm().RecordAt(row); }
    std::u16string PlayersCell(std::size_t row, std::size_t column) const {
        return form_.PlayersForm().lvwPlayers_CellText(row, column);
    }

private:
    kibbo::Players players_;  // the window counts into it
    frmKibbo form_;
};

}  // namespace kibbo::fuzz::frm
