#include "stats/TableHand.h"

#include <cstddef>

namespace kibbo {
namespace {

// Views of a known length: compared with a literal, a view would measure it
// first, character by character, at every call.
constexpr std::u16string_view kPreflop = u"preflop";
constexpr std::u16string_view kCalls = u"calls";
constexpr std::u16string_view kBets = u"bets";
constexpr std::u16string_view kRaises = u"raises";

}  // namespace

void TableHand::Start() {
    Clear();
    inProgress_ = true;
}

void TableHand::End() {
    Clear();
    inProgress_ = false;
}

void TableHand::Clear() {
    for (int number : marked_) marks_[static_cast<std::size_t>(number)] = 0;
    marked_.clear();
}

HandNews TableHand::Act(int number, std::u16string_view action, std::u16string_view street) {
    if (!inProgress_ || number < 0) return {};
    const auto at = static_cast<std::size_t>(number);
    if (at >= marks_.size()) marks_.resize(at + 1, 0);
    const std::uint8_t before = marks_[at];
    std::uint8_t after = before | HandNews::kTookPart;
    // A PFR hand is a VPIP hand already: nothing more to mark in it.
    if ((before & HandNews::kPfr) == 0 && street == kPreflop) {
        if (action == kRaises || action == kBets) {
            after |= HandNews::kVpip | HandNews::kPfr;
        } else if (action == kCalls) {
            after |= HandNews::kVpip;
        }
    }
    if (after == before) return {};
    marks_[at] = after;
    if ((before & HandNews::kTookPart) == 0) marked_.push_back(number);
    return HandNews{static_cast<std::uint8_t>(after & ~before)};
}

}  // namespace kibbo
