#include "app/FormMenu.h"

namespace kibbo {

void FormMenu::SetRanking(std::u16string path, std::u16string own) {
    sRankingPath_ = std::move(path);
    sOwnRanking_ = std::move(own);
}

std::vector<MenuItem> FormMenu::Build(const std::u16string& folder,
                                      const std::function<bool(const std::u16string&)>& fileExists,
                                      std::size_t watched, bool looking, bool quiet) {
    mnuRanking_ = BuildRankingMenu(folder, sRankingPath_, sOwnRanking_, fileExists);
    mnuTables_ = BuildTablesMenu(watched, looking);
    mnuNotes_ = BuildNotesMenu(quiet);
    mnuPlayers_ = BuildPlayersMenu();
    std::vector<MenuItem> items = mnuRanking_.items;
    items.insert(items.end(), mnuTables_.items.begin(), mnuTables_.items.end());
    items.insert(items.end(), mnuNotes_.items.begin(), mnuNotes_.items.end());
    items.insert(items.end(), mnuPlayers_.items.begin(), mnuPlayers_.items.end());
    return items;
}

MenuChoice FormMenu::Choice(std::size_t chosen) const {
    if (chosen < mnuRanking_.items.size())
        return {MenuChoice::Kind::Ranking, static_cast<std::int16_t>(chosen)};
    const std::size_t tablesItem = chosen - mnuRanking_.items.size();
    if (tablesItem >= mnuTables_.items.size()) {
        const std::size_t notesItem = tablesItem - mnuTables_.items.size();
        if (notesItem == mnuNotes_.typedItem) return {MenuChoice::Kind::TypedNotes};
        if (notesItem >= mnuNotes_.items.size() &&
            notesItem - mnuNotes_.items.size() == mnuPlayers_.playersItem)
            return {MenuChoice::Kind::Players};
        return {};
    }
    if (mnuTables_.items[tablesItem].greyed) return {};
    switch (mnuTables_.commands[tablesItem]) {
        case TablesCommand::WatchAnother:
            return {MenuChoice::Kind::WatchAnother};
        case TablesCommand::StopOthers:
            return {MenuChoice::Kind::StopOthers};
        case TablesCommand::None:
            break;
    }
    return {};
}

std::u16string FormMenu::RankingFileAt(std::int16_t Index) const {
    if (Index < 0 || static_cast<std::size_t>(Index) >= mnuRanking_.paths.size()) return {};
    return mnuRanking_.paths[static_cast<std::size_t>(Index)];
}

}  // namespace kibbo
