// The slice of a chat's text that is new since the last look.
//
// The capture remembers how many characters of the chat it has seen
// (lLastLen) and takes what lies beyond them. That holds for a chat that only
// grows at its end, or whose end was cut. Poker clients keep only the last
// lines of their chat, though, and drop the oldest as new ones come: once such
// a chat is full its length stands still, while its content moves on. So the
// capture also remembers the first and the last characters of the text it has
// seen, and finds by content where it stopped reading when the chat has lost
// lines at its front.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kibbo {

// What the capture keeps of the chat text that it has seen, besides its
// length: at most kSeenKept characters of its front and of its end.
//
// 1,024 characters are some 30 to 50 chat lines. The end must hold several
// whole lines, so that a run of identical lines (the same player folding hand
// after hand) still carries a line before it that tells two places of the
// run apart; a run longer than the end is the one thing that it cannot place.
// It must stay small beside a chat that is read whole every second (a long
// session's chat holds millions of characters), so that checking it, one
// comparison of its own length on a chat that only grows, costs nothing
// beside the read. A chat shorter than what is kept, or one that dropped most
// of what was seen, is matched where the text starts with the remembered
// end's last characters (see SeenChat::Locate).
inline constexpr std::size_t kSeenKept = 1024;

class SeenChat {
public:
    SeenChat() = default;
    // Keeps `kept` characters (>= 1) of each instead of kSeenKept.
    explicit SeenChat(std::size_t kept) : kept_(kept) {}

    // The text as seen now, up to its end.
    void Remember(std::u16string_view text);
    void Forget();

    const std::u16string& Front() const { return front_; }
    const std::u16string& End() const { return end_; }

    // Whether the remembered end stands in text so that it ends at character
    // lastLen: the chat only grew, or is unchanged.
    bool EndsAt(std::u16string_view text, std::int32_t lastLen) const;
    // Whether text begins as the seen text did, over the length the two
    // share: a text that grew, or whose end was cut, keeps its front.
    bool FrontKept(std::u16string_view text) const;
    // Where, in a chat that lost lines at its front, the seen text now ends:
    // the end of the last place that holds the whole remembered end, or else
    // the length of the longest piece of the end's last characters that text
    // starts with, provided it holds a line end. nullopt when neither is there.
    std::optional<std::size_t> Locate(std::u16string_view text) const;

private:
    std::size_t kept_ = kSeenKept;
    std::u16string front_;
    std::u16string end_;
};

// One tick's capture on a chat text that holds "Dealer:". On a first sighting
// (lLastLen 0) the text counts as seen and nothing is new. Otherwise:
// - while the remembered end stands at lLastLen, or the text keeps its front,
//   the length rule: what lies beyond lLastLen is new, and a text no longer
//   than lLastLen hands nothing over and keeps lLastLen;
// - when the chat lost lines at its front and the seen text's end is found
//   in it, what follows that end up to the text's last line end is new, and
//   lLastLen becomes the length up to there, also when that is shorter than
//   before (a copy cut short by lines appended during the read ends inside
//   a line, which the next look takes whole);
// - when the end is nowhere, the length rule, and lLastLen becomes the
//   text's length, also when that is not greater than before (a chat that
//   was cleared and filled again); the text is remembered as seen, so that
//   the next look can place itself again.
// The text is the window's copy as it came: a copy cut short (the client
// dropped lines between the length query and the copy) is shorter than the
// length first reported, and is taken as it is.
// Returns the new text, nullopt when there is none; lLastLen and seen follow.
// No line is handed over twice while the chat only grows at its end and
// loses lines at its front. When lostPlace is given, it tells whether this
// look found nothing of the seen text (the end nowhere above): the lines
// between the two looks may have gone unread.
std::optional<std::u16string> TakeNewText(std::u16string_view text, std::int32_t& lLastLen,
                                          SeenChat& seen, bool* lostPlace = nullptr);

// The length rule alone: what lies beyond lLastLen.
std::optional<std::u16string> TakeNewTextByLength(std::u16string_view text, std::int32_t& lLastLen);

}  // namespace kibbo
