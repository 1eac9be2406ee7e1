/*
 * Builds the rankings' part of the right-click menu as two lists kept in step, so that the index
 * of a chosen item also finds its path. Each usual path is checked for existence and compared with
 * the ranking in use, which sets the item's grey and check marks. The same pass notes whether the
 * file named at start is one of the usual ones, which decides at the end whether it needs an item
 * of its own.
 */
#include "app/RankingMenu.h"

#include <string>

#include "app/StartOptions.h"
#include "ranking/HandRanking.h"

namespace kibbo {
namespace {

// Letters outside a to z stay as they are, so SamePath tells their cases apart.
char16_t Folded(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
    if (c == u'/') return u'\\';
    return c;
}

std::u16string Digits(int n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

std::u16string FileName(const std::u16string& path) {
    const auto cut = path.find_last_of(u"\\/");
    return cut == std::u16string::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::u16string OpponentsRankingPath(const std::u16string& folder, int opponents) {
    return folder + u"\\rankings\\169-vs" + Digits(opponents) + u".txt";
}

bool SamePath(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Folded(a[i]) != Folded(b[i])) return false;
    return true;
}

RankingMenu BuildRankingMenu(const std::u16string& folder, const std::u16string& current,
                             const std::u16string& own,
                             const std::function<bool(const std::u16string&)>& fileExists) {
    RankingMenu menu;
    bool ownIsAnItem = false;
    auto add = [&](std::u16string text, std::u16string path) {
        MenuItem item;
        item.text = std::move(text);
        item.greyed = !fileExists(path);
        item.checked = SamePath(path, current);
        ownIsAnItem = ownIsAnItem || SamePath(path, own);
        menu.items.push_back(std::move(item));
        menu.paths.push_back(std::move(path));
    };

    add(u"169.txt", BesideRankingPath(folder));
    MenuItem separator;
    separator.separator = true;
    menu.items.push_back(std::move(separator));
    // The empty path keeps the lists in step: without it, item 2 (one opponent) would find the
    // file for two.
    menu.paths.emplace_back();
    for (int n = 1; n <= kMaxOpponents; ++n) {
        add(n == 1 ? u"1 opponent (heads-up)" : Digits(n) + u" opponents",
            OpponentsRankingPath(folder, n));
    }

    if (!own.empty() && !ownIsAnItem) {
        MenuItem item;
        item.text = FileName(own);
        item.greyed = !fileExists(own);
        item.checked = SamePath(own, current);
        // Both lists take the new entry at the front, so 169.txt moves from index 0 to 1 in each.
        menu.items.insert(menu.items.begin(), std::move(item));
        menu.paths.insert(menu.paths.begin(), own);
    }
    return menu;
}

}  // namespace kibbo
