#include "watcher/TableWatch.h"

#include <optional>

#include "watcher/ActionParser.h"
#include "watcher/PlayersSink.h"

namespace kibbo {

bool HoldsDealerMarker(std::u16string_view text) {
    return text.find(u"Dealer:") != std::u16string_view::npos;
}

TableWatch::TableWatch(Point ptWatch, std::size_t seenKept)
    : ptWatch_(ptWatch), chatSeen_(seenKept) {}

void TableWatch::FollowPointer(Point pt) {
    if (!bLocked_) ptWatch_ = pt;
}

void TableWatch::Idle() {
    lLastLen_ = 0;
    chatSeen_.Forget();
}

bool TableWatch::Capture(WindowHandle hWnd, std::u16string_view text, Players& players,
                         std::uint8_t number) {
    if (!HoldsDealerMarker(text)) {
        Idle();
        return false;
    }
    bLocked_ = true;
    if (hWnd != hChat_) {
        Idle();
        sStreet_.clear();
        hChat_ = hWnd;
    }
    // The lines since the last look cannot be told: the hand in progress
    // ends, and the next start of a hand begins the next one.
    if (lLastLen_ == 0) hand_.End();
    bool lostPlace = false;
    std::optional<std::u16string> slice = TakeNewText(text, lLastLen_, chatSeen_, &lostPlace);
    if (lostPlace) hand_.End();
    if (slice) Parse(std::move(*slice), players, number);
    return true;
}

void TableWatch::Parse(std::u16string slice, Players& players, std::uint8_t number) {
    sNewText_ = std::move(slice);
    PlayersSink sink(players, sStreet_, hand_, number);
    ParseActionLines(sNewText_, sStreet_, sink);
}

}  // namespace kibbo
