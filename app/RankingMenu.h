// The window's right-click menu of rankings: the file beside the program, and
// one file per number of opponents under "rankings". Items whose file is
// missing are greyed; the ranking in use is checked.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/OwnWindow.h"

namespace kibbo {

// "<folder>\rankings\169-vsN.txt".
std::u16string OpponentsRankingPath(const std::u16string& folder, int opponents);

// Whether two Windows paths name the same file: letters compared without
// case, "/" taken as "\".
bool SamePath(const std::u16string& a, const std::u16string& b);

struct RankingMenu {
    std::vector<MenuItem> items;
    std::vector<std::u16string> paths;  // by item; empty for the separator
};

// The menu for the program in folder with the ranking from `current` in use.
// `own` is a file named at start (empty when none); when it is none of the
// usual items it comes first, by its file name, for as long as the program runs.
RankingMenu BuildRankingMenu(const std::u16string& folder, const std::u16string& current,
                             const std::u16string& own,
                             const std::function<bool(const std::u16string&)>& fileExists);

}  // namespace kibbo
