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
    HandNews news;
    if (!inProgress_ || number < 0) return news;
    const auto at = static_cast<std::size_t>(number);
    if (at >= marks_.size()) marks_.resize(at + 1, 0);
    std::uint8_t& marks = marks_[at];
    if ((marks & kTookPart) == 0) {
        marks |= kTookPart;
        marked_.push_back(number);
        news.tookPart = true;
    }
    // A PFR hand is a VPIP hand already: nothing more to mark in it.
    if ((marks & kPfr) == 0 && street == kPreflop) {
        const bool raised = action == kRaises || action == kBets;
        if ((raised || action == kCalls) && (marks & kVpip) == 0) {
            marks |= kVpip;
            news.vpip = true;
        }
        if (raised) {
            marks |= kPfr;
            news.pfr = true;
        }
    }
    return news;
}

bool TableHand::TookPart(int number) const {
    const auto at = static_cast<std::size_t>(number);
    return number >= 0 && at < marks_.size() && (marks_[at] & kTookPart) != 0;
}

}  // namespace kibbo
