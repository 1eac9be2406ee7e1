#include "watcher/ChatSlice.h"

#include <algorithm>
#include <vector>

namespace kibbo {
namespace {

bool HoldsLineEnd(std::u16string_view text) {
    return text.find_first_of(u"\r\n") != std::u16string_view::npos;
}

// The text up to and with its last line end; the whole text when it holds none.
std::u16string_view WholeLines(std::u16string_view text) {
    const std::size_t last = text.find_last_of(u"\r\n");
    return last == std::u16string_view::npos ? text : text.substr(0, last + 1);
}

}  // namespace

void SeenChat::Remember(std::u16string_view text) {
    const std::size_t kept = std::min(text.size(), kept_);
    front_.assign(text.substr(0, kept));
    end_.assign(text.substr(text.size() - kept));
}

void SeenChat::Forget() {
    front_.clear();
    end_.clear();
}

bool SeenChat::EndsAt(std::u16string_view text, std::int32_t lastLen) const {
    if (lastLen < 0 || static_cast<std::size_t>(lastLen) > text.size()) return false;
    const auto at = static_cast<std::size_t>(lastLen);
    return at >= end_.size() && text.substr(at - end_.size(), end_.size()) == end_;
}

bool SeenChat::FrontKept(std::u16string_view text) const {
    const std::size_t shared = std::min(text.size(), front_.size());
    return text.substr(0, shared) == std::u16string_view(front_).substr(0, shared);
}

// Knuth-Morris-Pratt, run backwards: the text is read from its end towards
// its front and matched against the remembered end read backwards, so the
// first whole match is the last place in the text. When the front is reached
// without one, the matcher's state is the longest piece of the end's last
// characters that the text starts with. Linear in the text and the end
// together, also on the repetitive chats that make a plain search quadratic.
std::optional<std::size_t> SeenChat::Locate(std::u16string_view text) const {
    const std::size_t m = end_.size();
    if (m == 0) return std::nullopt;
    // The end backwards: pattern[i] is end_[m - 1 - i]; border[i] is the
    // length of the longest proper border of pattern[0..i].
    auto pattern = [this, m](std::size_t i) { return end_[m - 1 - i]; };
    std::vector<std::size_t> border(m, 0);
    for (std::size_t i = 1, k = 0; i < m; ++i) {
        while (k > 0 && pattern(i) != pattern(k)) k = border[k - 1];
        if (pattern(i) == pattern(k)) ++k;
        border[i] = k;
    }
    std::size_t matched = 0;
    for (std::size_t j = text.size(); j-- > 0;) {
        while (matched > 0 && text[j] != pattern(matched)) matched = border[matched - 1];
        if (text[j] == pattern(matched)) ++matched;
        if (matched == m) return j + m;
    }
    // text[0, matched) equals the end's last `matched` characters. A piece
    // without a line end is a coincidence within a line, not seen lines that
    // the client kept.
    if (matched > 0 && HoldsLineEnd(text.substr(0, matched))) return matched;
    return std::nullopt;
}

std::optional<std::u16string> TakeNewTextByLength(std::u16string_view text,
                                                  std::int32_t& lLastLen) {
    const auto length = static_cast<std::int32_t>(text.size());
    if (lLastLen == 0) lLastLen = length;  // first sighting: what is there counts as seen
    if (length <= lLastLen) return std::nullopt;
    std::u16string slice(text.substr(static_cast<std::size_t>(lLastLen)));
    lLastLen = length;
    return slice;
}

std::optional<std::u16string> TakeNewText(std::u16string_view text, std::int32_t& lLastLen,
                                          SeenChat& seen) {
    const auto length = static_cast<std::int32_t>(text.size());
    std::optional<std::u16string> slice;
    if (lLastLen == 0) {
        lLastLen = length;
        seen.Remember(text);
        return slice;
    }
    // A chat that grew, or whose end was cut, keeps the length rule. The
    // first test is all that a growing chat costs: one comparison of the
    // remembered end's length.
    const bool lengthRule = seen.EndsAt(text, lLastLen) || seen.FrontKept(text);
    if (!lengthRule) {
        // The client dropped lines at the front. If it also appended lines
        // between the length query and the copy, the copy is the new text cut
        // at the old length, maybe inside a line: so only whole lines count
        // as seen, and what follows the last line end is looked at again,
        // whole, the next time (a chat that ends in an open line shows it a
        // look later).
        const std::u16string_view whole = WholeLines(text);
        if (const std::optional<std::size_t> end = seen.Locate(whole)) {
            if (*end < whole.size()) slice.emplace(whole.substr(*end));
            lLastLen = static_cast<std::int32_t>(whole.size());
            seen.Remember(whole);
            return slice;
        }
    }
    slice = TakeNewTextByLength(text, lLastLen);
    // A front that changed with the end nowhere: the client dropped every
    // line seen (more came in one look than it keeps), or the chat was
    // cleared and filled again, or another text replaced it. What the text
    // holds now is taken as seen, or was lost, and its length is where this
    // look stopped: a chat refilled shorter than before would otherwise wait
    // for the old length, and count the line that crossed it from its middle.
    if (!lengthRule) lLastLen = length;
    if (slice || !lengthRule) seen.Remember(text);
    return slice;
}

}  // namespace kibbo
