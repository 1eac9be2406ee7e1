#include "app/PlayersCells.h"

#include <array>

#include "stats/Rates.h"

namespace kibbo {
namespace {

constexpr std::array<std::u16string_view, kPlayersColumns> kTitles = {
    u"Player", u"Table",  u"Hands", u"VPIP", u"PFR",   u"AF",
    u"Folds",  u"Checks", u"Calls", u"Bets", u"Raises"};

std::u16string Number(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string_view PlayersColumnTitle(std::size_t column) {
    return column < kTitles.size() ? kTitles[column] : std::u16string_view{};
}

std::u16string PlayersCellText(const PlayerStats& p, std::size_t column) {
    if (column >= kPlayersColumns) return {};
    switch (static_cast<PlayersColumn>(column)) {
        case PlayersColumn::Player:
            return p.Name;
        case PlayersColumn::Table:
            return p.LastTable == 0 ? std::u16string() : Number(p.LastTable);
        case PlayersColumn::Hands:
            return Number(p.Hands);
        case PlayersColumn::Vpip:
            return VpipText(p);
        case PlayersColumn::Pfr:
            return PfrText(p);
        case PlayersColumn::Af:
            return AggressionText(p);
        case PlayersColumn::Folds:
            return Number(static_cast<std::uint64_t>(p.PreflopFolds));
        case PlayersColumn::Checks:
            return Number(static_cast<std::uint64_t>(p.PreflopChecks));
        case PlayersColumn::Calls:
            return Number(static_cast<std::uint64_t>(p.PreflopCalls));
        case PlayersColumn::Bets:
            return Number(static_cast<std::uint64_t>(p.PreflopBets));
        case PlayersColumn::Raises:
            return Number(static_cast<std::uint64_t>(p.PreflopRaises));
    }
    return {};
}

std::u16string PlayersCopiedText(const Players& players, const std::vector<int>& records) {
    std::u16string text;
    for (std::size_t c = 0; c < kPlayersColumns; ++c) {
        if (c > 0) text += u'\t';
        text += PlayersColumnTitle(c);
    }
    text += u"\r\n";
    for (int record : records) {
        const PlayerStats& p = players.Record(record);
        for (std::size_t c = 0; c < kPlayersColumns; ++c) {
            if (c > 0) text += u'\t';
            std::u16string cell = PlayersCellText(p, c);
            for (char16_t& ch : cell) {
                if (ch == u'\t' || ch == u'\r' || ch == u'\n') ch = u' ';
            }
            text += cell;
        }
        text += u"\r\n";
    }
    return text;
}

}  // namespace kibbo
