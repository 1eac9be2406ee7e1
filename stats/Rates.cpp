#include "stats/Rates.h"

#include <string>

namespace kibbo {
namespace {

void AppendNumber(std::u16string& text, std::uint64_t value) {
    const std::string digits = std::to_string(value);
    text.append(digits.begin(), digits.end());
}

}  // namespace

std::u16string PercentOfHands(std::uint32_t part, std::uint32_t hands) {
    if (hands == 0) return std::u16string(kNoRate);
    // floor(100 * part / hands + 1/2), in whole numbers: no rounding error on
    // the way, so an exact half always goes up. 200 * part < 2^40.
    const std::uint64_t percent = (200 * std::uint64_t{part} + hands) / (2 * std::uint64_t{hands});
    std::u16string text;
    AppendNumber(text, percent);
    text.push_back(u'%');
    return text;
}

std::u16string AggressionText(std::uint64_t betsAndRaises, std::uint64_t calls) {
    if (calls == 0) return std::u16string(betsAndRaises == 0 ? kNoRate : kEndlessRate);
    // Tenths: floor(10 * betsAndRaises / calls + 1/2), as above.
    const std::uint64_t tenths = (20 * betsAndRaises + calls) / (2 * calls);
    std::u16string text;
    AppendNumber(text, tenths / 10);
    text.push_back(u'.');
    text.push_back(static_cast<char16_t>(u'0' + tenths % 10));
    return text;
}

std::uint64_t PostflopBetsAndRaises(const PlayerStats& p) {
    std::uint64_t sum = 0;
    for (std::int16_t count :
         {p.FlopBets, p.FlopRaises, p.TurnBets, p.TurnRaises, p.RiverBets, p.RiverRaises}) {
        sum += static_cast<std::uint64_t>(count);
    }
    return sum;
}

std::uint64_t PostflopCalls(const PlayerStats& p) {
    return static_cast<std::uint64_t>(p.FlopCalls) + static_cast<std::uint64_t>(p.TurnCalls) +
           static_cast<std::uint64_t>(p.RiverCalls);
}

std::u16string VpipText(const PlayerStats& p) { return PercentOfHands(p.VpipHands, p.Hands); }

std::u16string PfrText(const PlayerStats& p) { return PercentOfHands(p.PfrHands, p.Hands); }

std::u16string AggressionText(const PlayerStats& p) {
    return AggressionText(PostflopBetsAndRaises(p), PostflopCalls(p));
}

}  // namespace kibbo
