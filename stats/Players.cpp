#include "stats/Players.h"

#include <utility>

namespace kibbo {
namespace {

using Counter = std::int16_t PlayerStats::*;

constexpr std::int16_t kCounterMax = 32767;

// Rows: preflop, flop, turn, river. Columns: folds, checks, calls, raises, bets.
constexpr Counter kCounters[4][5] = {
    {&PlayerStats::PreflopFolds, &PlayerStats::PreflopChecks, &PlayerStats::PreflopCalls,
     &PlayerStats::PreflopRaises, &PlayerStats::PreflopBets},
    {&PlayerStats::FlopFolds, &PlayerStats::FlopChecks, &PlayerStats::FlopCalls,
     &PlayerStats::FlopRaises, &PlayerStats::FlopBets},
    {&PlayerStats::TurnFolds, &PlayerStats::TurnChecks, &PlayerStats::TurnCalls,
     &PlayerStats::TurnRaises, &PlayerStats::TurnBets},
    {&PlayerStats::RiverFolds, &PlayerStats::RiverChecks, &PlayerStats::RiverCalls,
     &PlayerStats::RiverRaises, &PlayerStats::RiverBets},
};

int StreetRow(std::u16string_view street) {
    if (street == u"preflop") return 0;
    if (street == u"flop") return 1;
    if (street == u"turn") return 2;
    if (street == u"river") return 3;
    return -1;
}

// "posts" and every word outside the five counted ones count nothing.
int ActionColumn(std::u16string_view action) {
    if (action == u"folds") return 0;
    if (action == u"checks") return 1;
    if (action == u"calls") return 2;
    if (action == u"raises") return 3;
    if (action == u"bets") return 4;
    return -1;
}

}  // namespace

Players::Players() : records_(1) { byName_.emplace(std::u16string(), 0); }

void Players::RecordAction(std::u16string_view sName, std::u16string_view sAction,
                           std::u16string_view sStreet) {
    int number;
    if (auto it = byName_.find(sName); it != byName_.end()) {
        number = it->second;
    } else {
        if (records_.size() >= static_cast<std::size_t>(kMaxRecords)) return;  // table full
        number = static_cast<int>(records_.size());
        PlayerStats added;
        added.Name = std::u16string(sName);
        records_.push_back(std::move(added));
        byName_.emplace(std::u16string(sName), number);
    }
    const int row = StreetRow(sStreet);
    const int column = ActionColumn(sAction);
    if (row < 0 || column < 0) return;
    std::int16_t& counter = records_[static_cast<std::size_t>(number)].*kCounters[row][column];
    if (counter < kCounterMax) ++counter;
}

int Players::Find(std::u16string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? -1 : it->second;
}

}  // namespace kibbo
