// The window's right-click menu: the rankings, the tables' items, the notes
// item and the players item, one after the other, as last shown; and which ranking file is
// in use, which the rankings' items check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/NotesMenu.h"
#include "app/PlayersMenu.h"
#include "app/RankingMenu.h"
#include "app/TablesMenu.h"

namespace kibbo {

// What an item of the menu chooses.
struct MenuChoice {
    enum class Kind { None, Ranking, WatchAnother, StopOthers, TypedNotes, Players };
    Kind kind = Kind::None;
    std::int16_t rankingIndex = -1;  // for Ranking: the index among the rankings' items
};

class FormMenu {
public:
    // The ranking file in use, and the file --ranking named (empty when none),
    // which the menu lists first for as long as the program runs.
    void SetRanking(std::u16string path, std::u16string own = {});
    void UseRanking(std::u16string path) { sRankingPath_ = std::move(path); }
    const std::u16string& RankingPath() const { return sRankingPath_; }

    // The items for the program in folder, with `watched` tables (0 before
    // the first chat is found), looking for one more or not, and notes filled
    // quietly (the quiet way in use) or typed. They are kept for the choice.
    std::vector<MenuItem> Build(const std::u16string& folder,
                                const std::function<bool(const std::u16string&)>& fileExists,
                                std::size_t watched, bool looking, bool quiet);
    // What item `chosen` of the items last built chooses.
    MenuChoice Choice(std::size_t chosen) const;
    // The file of ranking item Index of the menu last built; empty for the
    // separator or an index out of range.
    std::u16string RankingFileAt(std::int16_t Index) const;

    const RankingMenu& Rankings() const { return mnuRanking_; }
    const TablesMenu& Tables() const { return mnuTables_; }
    const NotesMenu& Notes() const { return mnuNotes_; }
    const PlayersMenu& PlayersItems() const { return mnuPlayers_; }

private:
    std::u16string sRankingPath_;  // the ranking file in use
    std::u16string sOwnRanking_;   // the file --ranking named; empty when none
    RankingMenu mnuRanking_;
    TablesMenu mnuTables_;
    NotesMenu mnuNotes_;
    PlayersMenu mnuPlayers_;
};

}  // namespace kibbo
