#include "watcher/ChatSlice.h"

#include <algorithm>
#include <cstring>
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

namespace {

// Knuth-Morris-Pratt, run backwards: the text is read from its end towards
// its front and matched against end read backwards, so the first whole match
// is the last place in the text. When the front is reached without one, the
// matcher's state is the longest piece of end's last characters that the text
// starts with. Linear in the text and end together, also on the repetitive
// chats that make a plain search quadratic; but its table over end, built
// afresh at each look, costs more than reading a chat of 500 lines whole.
struct BackwardMatch {
    bool whole = false;  // end stands whole in text, ending at `at`
    std::size_t at = 0;  // or else: text[0, at) is end's last `at` characters
};
BackwardMatch MatchBackwards(std::u16string_view text, std::u16string_view end) {
    const std::size_t m = end.size();
    // The end backwards: pattern[i] is end[m - 1 - i]; border[i] is the
    // length of the longest proper border of pattern[0..i].
    auto pattern = [end, m](std::size_t i) { return end[m - 1 - i]; };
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
        if (matched == m) return {true, j + m};
    }
    return {false, matched};
}

enum class Plainly { kFound, kNowhere, kTooDear };

// The last place of end in text by plain comparison, from the text's end,
// for as long as that stays cheap. A chat that the client trims holds the
// seen end a few lines before its own end: the places passed on the way there
// rarely share end's first and last characters and its first kProbe (compared
// one by one, as they mostly differ at once), and the one compared whole is
// compared by memcmp. Each place is looked at once;
// the comparisons are charged the characters they may compare (kProbe for
// the probe, end's length for the whole), out of the text's and end's
// lengths together. A text that would cost more (long runs of one line or one
// letter, where many places agree with end over much of its length) is left
// to MatchBackwards, so the look stays linear.
constexpr std::size_t kProbe = 16;
// Whether a[0, n) and b[0, n) hold the same characters. By memcmp: a string
// view's == compares char16_t one by one, some 9 instructions a character.
bool SameChars(const char16_t* a, const char16_t* b, std::size_t n) {
    return std::memcmp(a, b, n * sizeof(char16_t)) == 0;
}
Plainly FindLastPlainly(std::u16string_view text, std::u16string_view end, std::size_t& at) {
    const std::size_t m = end.size();
    if (text.size() < m) return Plainly::kNowhere;
    const std::size_t probe = std::min(m, kProbe);
    const char16_t first = end.front(), last = end.back();
    // p: where a place of end would start, from the last there can be.
    const char16_t* const front = text.data();
    const char16_t* p = front + (text.size() - m);
    std::size_t budget = text.size() + m;
    for (;; --p) {
        if (p[m - 1] == last && *p == first) {
            if (budget < probe) return Plainly::kTooDear;
            budget -= probe;
            if (std::equal(p + 1, p + probe, end.data() + 1)) {
                if (budget < m) return Plainly::kTooDear;
                budget -= m;
                if (SameChars(p, end.data(), m)) {
                    at = static_cast<std::size_t>(p - front) + m;
                    return Plainly::kFound;
                }
            }
        }
        if (p == front) break;
    }
    return Plainly::kNowhere;
}

}  // namespace

std::optional<std::size_t> SeenChat::Locate(std::u16string_view text) const {
    const std::size_t m = end_.size();
    if (m == 0) return std::nullopt;
    std::size_t at = 0;
    BackwardMatch match;
    switch (FindLastPlainly(text, end_, at)) {
        case Plainly::kFound:
            return at;
        case Plainly::kNowhere:
            // Not whole anywhere: only the piece that the text starts with is
            // left, and it is shorter than end, so the matcher reads no
            // further than that.
            match = MatchBackwards(text.substr(0, std::min(text.size(), m - 1)), end_);
            break;
        case Plainly::kTooDear:
            match = MatchBackwards(text, end_);
            if (match.whole) return match.at;
            break;
    }
    // text[0, match.at) equals the end's last match.at characters. A piece
    // without a line end is a coincidence within a line, not seen lines that
    // the client kept.
    if (match.at > 0 && HoldsLineEnd(text.substr(0, match.at))) return match.at;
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
                                          SeenChat& seen, bool* lostPlace) {
    const auto length = static_cast<std::int32_t>(text.size());
    std::optional<std::u16string> slice;
    if (lostPlace != nullptr) *lostPlace = false;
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
    if (!lengthRule && lostPlace != nullptr) *lostPlace = true;
    if (slice || !lengthRule) seen.Remember(text);
    return slice;
}

}  // namespace kibbo
