#include "watcher/TableWatch.h"

#include <algorithm>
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
    mark = ChatMark{};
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

std::int32_t TableWatch::EndReadFrom(WindowHandle hWnd, std::int32_t length,
                                     std::int32_t recheck) const {
    // A first sighting remembers the text's last characters.
    if (hWnd != hChat || lLastLen == 0)
        return length - static_cast<std::int32_t>(std::min<std::size_t>(
                            chatSeen.Kept(), static_cast<std::size_t>(length)));
    const auto seenEnd = static_cast<std::int32_t>(chatSeen.End().size());
    return lLastLen - std::min(seenEnd, std::max(recheck, 1));
}

std::int32_t TableWatch::NextEndReadFrom(std::int32_t length, std::int32_t recheck) const {
    const auto seenEnd = static_cast<std::int32_t>(
        std::min<std::size_t>(chatSeen.Kept(), static_cast<std::size_t>(length)));
    return length - std::min(seenEnd, std::max(recheck, 1));
}

bool TableWatch::CaptureEnd(WindowHandle hWnd, const ChatEnd& end, std::int32_t length,
                            Players& players) {
    const std::u16string_view lines = end.lines;
    const std::int32_t from = end.textStart;
    if (from < 0 || length < from || static_cast<std::size_t>(length - from) != lines.size())
        return false;
    // The text between the front and the lines read is not known: a chat
    // whose "Dealer:" stands only there is read whole.
    if (!HoldsDealerMarker(end.front) && !HoldsDealerMarker(lines)) return false;
    const auto kept = static_cast<std::int32_t>(
        std::min<std::size_t>(chatSeen.Kept(), static_cast<std::size_t>(length)));
    if (end.front.size() != static_cast<std::size_t>(kept)) return false;

    if (hWnd != hChat || lLastLen == 0) {
        // A first sighting: what the chat holds counts as seen.
        if (length - kept < from) return false;
        if (hWnd != hChat) {
            Idle();
            sStreet.clear();
            hChat = hWnd;
        }
        lLastLen = length;
        chatSeen.Remember(end.front, lines);
        mark = end.next;
        return true;
    }

    // What the whole text would give: the length rule, as long as the text
    // keeps its front (the one thing that a look at its end cannot tell
    // otherwise) and has not got shorter.
    if (length < lLastLen || from > lLastLen || !chatSeen.FrontKept(end.front)) return false;
    // The seen end's last characters, read again, are as they were seen;
    // otherwise the client changed more than its chat's end.
    const std::u16string& seenEnd = chatSeen.End();
    const std::size_t again = std::min(static_cast<std::size_t>(lLastLen - from), seenEnd.size());
    if (lines.substr(static_cast<std::size_t>(lLastLen - from) - again, again) !=
        std::u16string_view(seenEnd).substr(seenEnd.size() - again))
        return false;
    if (length == lLastLen) {
        mark = end.next;
        return true;
    }
    // The text's new end: the characters before the lines read are those of
    // the seen end.
    std::u16string newEnd;
    if (length - kept < from) {
        const std::size_t before = static_cast<std::size_t>(from - (length - kept));
        const std::size_t seenBefore = seenEnd.size() - again;
        if (before > seenBefore) return false;
        newEnd.assign(seenEnd, seenBefore - before, before);
    }
    newEnd += lines;
    mark = end.next;
    std::u16string slice(lines.substr(static_cast<std::size_t>(lLastLen - from)));
    lLastLen = length;
    chatSeen.Remember(end.front, newEnd);
    Parse(std::move(slice), players);
    return true;
}

}  // namespace kibbo
