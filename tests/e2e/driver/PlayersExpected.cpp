#include "PlayersExpected.h"

#include <algorithm>

namespace e2e {
namespace {

struct Announcement {
    const wchar_t* text;
    const wchar_t* street;
};
// In the order they are tested: the last one a line holds sets the street.
constexpr Announcement kAnnouncements[] = {{L"** Dealing down cards **", L"preflop"},
                                           {L"** Dealing Flop **", L"flop"},
                                           {L"** Dealing River **", L"river"},
                                           {L"** Dealing Turn **", L"turn"}};

// The preflop counters' actions, in the window's order.
constexpr const wchar_t* kCounted[] = {L"folds", L"checks", L"calls", L"bets", L"raises"};

std::vector<std::wstring> Words(const std::wstring& line) {
    std::vector<std::wstring> words;
    size_t at = 0;
    while (at < line.size()) {
        if (line[at] == L' ') {
            ++at;
            continue;
        }
        const size_t end = std::min(line.find(L' ', at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

bool IsDealers(const std::wstring& line) {
    const std::wstring word = L"Dealer:";
    return line.compare(0, word.size(), word) == 0 &&
           (line.size() == word.size() || line[word.size()] == L' ');
}

}  // namespace

void PlayersModel::Count(int table, const std::vector<std::wstring>& lines) {
    TableState& t = tables_[table];
    for (const std::wstring& line : lines) {
        if (!IsDealers(line)) continue;
        for (const Announcement& a : kAnnouncements) {
            if (line.find(a.text) == std::wstring::npos) continue;
            t.street = a.street;
            if (t.street == L"preflop") {
                t.inHand = true;
                t.tookPart.clear(), t.vpip.clear(), t.pfr.clear();
            }
        }
        const std::vector<std::wstring> words = Words(line);
        if (words.size() < 3) continue;
        std::wstring action = words[2];
        while (!action.empty() && action.back() == L'.') action.pop_back();
        const bool posts = action == L"posts";
        const auto counted = std::find_if(std::begin(kCounted), std::end(kCounted),
                                          [&](const wchar_t* a) { return action == a; });
        if (!posts && counted == std::end(kCounted)) continue;

        const std::wstring& name = words[1];
        PlayerRow& p = players_[name];
        p.name = name;
        p.table = table;
        p.lastAction = ++actions_;
        const bool preflop = t.street == L"preflop";
        const bool betOrRaise = action == L"bets" || action == L"raises";
        if (preflop && !posts) ++p.preflop[static_cast<size_t>(counted - std::begin(kCounted))];
        if (t.street == L"flop" || t.street == L"turn" || t.street == L"river") {
            if (betOrRaise) ++p.postflopBetsAndRaises;
            if (action == L"calls") ++p.postflopCalls;
        }
        if (!t.inHand) continue;
        if (t.tookPart.insert(name).second) ++p.hands;
        if (preflop && (betOrRaise || action == L"calls") && t.vpip.insert(name).second)
            ++p.vpipHands;
        if (preflop && betOrRaise && t.pfr.insert(name).second) ++p.pfrHands;
    }
}

std::vector<PlayerRow> PlayersModel::ByLastAction() const {
    std::vector<PlayerRow> rows;
    for (const auto& [name, row] : players_) rows.push_back(row);
    std::sort(rows.begin(), rows.end(),
              [](const PlayerRow& a, const PlayerRow& b) { return a.lastAction > b.lastAction; });
    return rows;
}

std::optional<PlayerRow> PlayersModel::Find(const std::wstring& name) const {
    const auto it = players_.find(name);
    if (it == players_.end()) return std::nullopt;
    return it->second;
}

std::wstring PercentText(std::uint32_t part, std::uint32_t hands) {
    if (hands == 0) return L"\u2013";
    // 100 * part / hands rounded, halves up: (200 * part + hands) / (2 * hands).
    const std::uint64_t whole = (200ull * part + hands) / (2ull * hands);
    return std::to_wstring(whole) + L"%";
}

std::wstring AggressionText(int betsAndRaises, int calls) {
    if (calls == 0) return betsAndRaises == 0 ? L"\u2013" : L"\u221E";
    const std::uint64_t br = static_cast<std::uint64_t>(betsAndRaises);
    const std::uint64_t c = static_cast<std::uint64_t>(calls);
    const std::uint64_t tenths = (20 * br + c) / (2 * c);
    return std::to_wstring(tenths / 10) + L"." + std::to_wstring(tenths % 10);
}

std::array<std::wstring, 11> RowCells(const PlayerRow& r) {
    return {r.name,
            std::to_wstring(r.table),
            std::to_wstring(r.hands),
            PercentText(r.vpipHands, r.hands),
            PercentText(r.pfrHands, r.hands),
            AggressionText(r.postflopBetsAndRaises, r.postflopCalls),
            std::to_wstring(r.preflop[0]),
            std::to_wstring(r.preflop[1]),
            std::to_wstring(r.preflop[2]),
            std::to_wstring(r.preflop[3]),
            std::to_wstring(r.preflop[4])};
}

std::wstring CopiedText(const std::vector<PlayerRow>& rows) {
    auto line = [](const std::array<std::wstring, 11>& cells) {
        std::wstring l;
        for (size_t i = 0; i < cells.size(); ++i) l += (i ? L"\t" : L"") + cells[i];
        return l + L"\r\n";
    };
    std::wstring text = line(kPlayersColumns);
    for (const PlayerRow& r : rows) text += line(RowCells(r));
    return text;
}

bool VpipAbove(const PlayerRow& a, const PlayerRow& b) {
    if (a.hands == 0 || b.hands == 0) return a.hands != 0 && b.hands == 0;
    // a.vpip / a.hands > b.vpip / b.hands, in whole numbers.
    return std::uint64_t{a.vpipHands} * b.hands > std::uint64_t{b.vpipHands} * a.hands;
}

std::vector<std::wstring> LinesOf(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(L'\n', at);
        if (end == std::wstring::npos) end = text.size();
        std::wstring l = text.substr(at, end - at);
        if (!l.empty() && l.back() == L'\r') l.pop_back();
        lines.push_back(l);
        at = end + 1;
    }
    return lines;
}

std::wstring WithLf(const std::wstring& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')) out += text[i];
    return out;
}

}  // namespace e2e
