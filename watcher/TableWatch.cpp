#include "watcher/TableWatch.h"

#include <optional>

#include "watcher/ActionParser.h"
#include "watcher/PlayersSink.h"

namespace kibbo {

bool HoldsDealerMarker(std::u16string_view text) {
    return text.find(u"Dealer:") != std::u16string_view::npos;
}

void TableWatch::Idle() {
    lLastLen = 0;
    chatSeen.Forget();
}

bool TableWatch::Capture(WindowHandle hWnd, std::u16string_view text, Players& players) {
    if (!HoldsDealerMarker(text)) {
        Idle();
        return false;
    }
    if (hWnd != hChat) {
        Idle();
        sStreet.clear();
        hChat = hWnd;
    }
    std::optional<std::u16string> slice = TakeNewText(text, lLastLen, chatSeen);
    if (slice) Parse(std::move(*slice), players);
    return true;
}

void TableWatch::Parse(std::u16string slice, Players& players) {
    sNewText = std::move(slice);
    PlayersSink sink(players, sStreet);
    ParseActionLines(sNewText, sStreet, sink);
}

}  // namespace kibbo
