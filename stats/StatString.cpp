/*
 * Formats a player's preflop counters as five labelled lines, found through the name index of
 * Players.
 */
#include <string>

#include "stats/Players.h"
#include "text/Error.h"

namespace kibbo {
namespace {

void AppendLine(std::u16string& text, std::u16string_view label, std::int16_t count) {
    const std::string digits = std::to_string(count);
    text.append(label);
    text.append(digits.begin(), digits.end());
    text.push_back(u'\n');
}

}  // namespace

std::u16string GetStatString(const Players& players, std::u16string& theName) {
    // Checked first because pop_back on an empty string is undefined.
    if (theName.empty()) throw Error(kErrInvalidCall, u"Invalid procedure call or argument");
    theName.pop_back();
    // A theName of one character is empty by now and finds placeholder record 0, so it yields five
    // lines, not an empty text.
    const int number = players.Find(theName);
    if (number < 0) return {};
    const PlayerStats& p = players.Record(number);
    std::u16string text;
    AppendLine(text, u"preflop folds      ", p.PreflopFolds);
    AppendLine(text, u"preflop checks ", p.PreflopChecks);
    AppendLine(text, u"preflop calls      ", p.PreflopCalls);
    AppendLine(text, u"preflop bets       ", p.PreflopBets);
    AppendLine(text, u"preflop raises   ", p.PreflopRaises);
    return text;
}

}  // namespace kibbo
