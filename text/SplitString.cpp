#include "text/SplitString.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/Error.h"

namespace kibbo {
namespace {

constexpr int kMaxPiece = 32767;  // the piece counter is a 16-bit signed integer
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

Error InvalidOptions() {
    return Error(kErrInvalidSplitOptions,
                 u"An invalid argument was passed into the SplitOptions parameter.",
                 u"SplitString()");
}

Error Overflow() { return Error(kErrOverflow, u"Overflow"); }

// "String" followed by n in decimal (n >= 1).
std::u16string KeyFor(int n) {
    char16_t digits[8];
    int len = 0;
    do {
        digits[len++] = static_cast<char16_t>(u'0' + n % 10);
        n /= 10;
    } while (n > 0);
    std::u16string key(u"String");
    key.reserve(6 + len);
    while (len > 0) key.push_back(digits[--len]);
    return key;
}

// The characters of the delimiter string as a set. Code units below 256 are
// looked up in a small bit table; the rest (rare) in a full 64K-bit table
// that is only built when such a delimiter is present.
class CharSet {
public:
    explicit CharSet(std::u16string_view chars) {
        for (char16_t c : chars) {
            if (c < 256) {
                low_[c >> 6] |= std::uint64_t{1} << (c & 63);
            } else {
                if (high_.empty()) high_.assign(65536 / 64, 0);
                high_[c >> 6] |= std::uint64_t{1} << (c & 63);
            }
        }
    }
    bool Contains(char16_t c) const {
        if (c < 256) return (low_[c >> 6] >> (c & 63)) & 1;
        return !high_.empty() && ((high_[c >> 6] >> (c & 63)) & 1);
    }

private:
    std::array<std::uint64_t, 4> low_{};
    std::vector<std::uint64_t> high_;
};

// Finds the occurrences of a non-empty pattern in a text, overlapping ones
// included, in increasing order (Knuth-Morris-Pratt). Queries must come with
// non-decreasing start positions; the whole text is then scanned once.
class OccurrenceFinder {
public:
    OccurrenceFinder(std::u16string_view text, std::u16string_view pattern)
        : text_(text), pat_(pattern), fail_(pattern.size(), 0) {
        for (std::size_t i = 1, k = 0; i < pat_.size(); ++i) {
            while (k > 0 && pat_[i] != pat_[k]) k = fail_[k - 1];
            if (pat_[i] == pat_[k]) ++k;
            fail_[i] = k;
        }
    }

    // The first occurrence that starts at or after start, or kNone.
    std::size_t FirstFrom(std::size_t start) {
        while (last_ == kNone || last_ < start) {
            if (done_) return kNone;
            last_ = Next();
            if (last_ == kNone) {
                done_ = true;
                return kNone;
            }
        }
        return last_;
    }

private:
    std::size_t Next() {
        const std::size_t m = pat_.size();
        const std::size_t size = text_.size();
        while (i_ < size) {
            if (j_ == 0) {
                // Nothing matched yet: jump straight to the next first character.
                std::size_t at = text_.find(pat_[0], i_);
                if (at == std::u16string_view::npos) {
                    i_ = size;
                    break;
                }
                i_ = at;
            }
            while (j_ > 0 && text_[i_] != pat_[j_]) j_ = fail_[j_ - 1];
            if (text_[i_] == pat_[j_]) ++j_;
            ++i_;
            if (j_ == m) {
                j_ = fail_[m - 1];
                return i_ - m;
            }
        }
        return kNone;
    }

    std::u16string_view text_;
    std::u16string_view pat_;
    std::vector<std::size_t> fail_;
    std::size_t i_ = 0;  // next text position to read
    std::size_t j_ = 0;  // length of the pattern prefix matched so far
    std::size_t last_ = kNone;
    bool done_ = false;
};

// One call's working state. The remaining text is text_ from off_ on; pieces
// are cut off its front by moving off_, never by copying the rest.
class Splitter {
public:
    Splitter(TokenList& tokens, const std::u16string& text, int maxPiece)
        : tokens_(tokens), text_(text), maxPiece_(maxPiece) {}

    void ByCharacter(std::u16string_view delimiters, int treatment, bool restartAfterFirst) {
        const CharSet set(delimiters);
        std::size_t p = 1;  // scan position in the remaining text, from 1
        while (p <= Rest()) {
            if (!set.Contains(text_[off_ + p - 1])) {
                ++p;
                continue;
            }
            Advance();  // every delimiter found ends a piece, empty or not
            switch (treatment) {
                case SplitDropDelimiter:
                    if (p > 1) Append(off_, p - 1);
                    off_ += p;
                    if (p == 1) CountFromList();
                    break;
                case SplitDelimiterItem:
                    if (p > 1) {
                        Append(off_, p - 1);
                        Advance();
                    }
                    Append(off_ + p - 1, 1);
                    off_ += p;
                    CountFromList();
                    break;
                case SplitDelimiterTrails:
                    Append(off_, p);
                    off_ += p;
                    break;
                case SplitDelimiterLeads:
                    if (p > 1) {
                        Append(off_, p - 1);
                        off_ += p - 1;
                    } else if (Rest() >= 2) {
                        Append(off_, 1);
                        off_ += 1;
                    } else {
                        // A lone delimiter cannot lead anything: the cut would
                        // have a negative length.
                        throw Error(kErrInvalidCall, u"Invalid procedure call or argument");
                    }
                    break;
                default:
                    throw InvalidOptions();
            }
            p = restartAfterFirst ? 2 : 1;
        }
        Remainder();
    }

    void ByString(const std::u16string& delimiter, int treatment) {
        // An empty delimiter would match everywhere without consuming
        // anything; the text is kept whole instead.
        if (!delimiter.empty()) {
            const std::size_t m = delimiter.size();
            OccurrenceFinder finder(text_, delimiter);
            for (;;) {
                const std::size_t at = finder.FirstFrom(off_);
                if (at == kNone) break;
                Advance();
                const std::size_t piece = at - off_;
                const std::size_t rest = at + m;
                if (treatment == SplitDropDelimiter) {
                    if (piece > 0) Append(off_, piece);
                    off_ = rest;
                    if (piece == 0) CountFromList();
                } else if (treatment == SplitDelimiterItem) {
                    if (piece > 0) {
                        Append(off_, piece);
                        Advance();
                    }
                    tokens_.Add(delimiter, KeyFor(n_));
                    off_ = rest;
                    CountFromList();
                } else if (treatment == SplitDelimiterTrails) {
                    Append(off_, piece + m);
                    off_ = rest;
                } else if (treatment == SplitDelimiterLeads) {
                    if (piece > 0) {
                        Append(off_, piece);
                        off_ = at;
                    } else {
                        // The delimiter leads: the item runs up to the next
                        // occurrence, which may overlap this one.
                        const std::size_t next = finder.FirstFrom(off_ + 1);
                        if (next == kNone) break;
                        Append(off_, next - off_);
                        off_ = next;
                    }
                } else {
                    throw InvalidOptions();
                }
            }
        }
        Remainder();
    }

private:
    std::size_t Rest() const { return text_.size() - off_; }

    void Advance() {
        if (n_ >= maxPiece_) throw Overflow();
        ++n_;
    }

    void CountFromList() {
        const std::size_t count = tokens_.Count();
        if (count > static_cast<std::size_t>(maxPiece_)) throw Overflow();
        n_ = static_cast<int>(count);
    }

    void Append(std::size_t from, std::size_t len) {
        tokens_.Add(text_.substr(from, len), KeyFor(n_));
    }

    void Remainder() {
        if (Rest() == 0) return;
        Advance();
        Append(off_, Rest());
    }

    TokenList& tokens_;
    const std::u16string& text_;
    const int maxPiece_;
    std::size_t off_ = 0;
    int n_ = 0;
};

// Removes "String1" .. "String<count>" and leaves the whole text under
// "String1". Its own failures reach the caller.
void Fallback(TokenList& tokens, const std::u16string& saved, int maxPiece) {
    const std::size_t count = tokens.Count();
    if (count > static_cast<std::size_t>(maxPiece)) throw Overflow();
    for (int k = 1; k <= static_cast<int>(count); ++k) tokens.Remove(KeyFor(k));
    tokens.Add(saved, u"String1");
}

}  // namespace

void SplitString(TokenList& colTokens, const std::u16string& sText,
                 const std::u16string& sDelimiters, std::int16_t SplitOptions) {
    SplitStringWithPieceLimitForTesting(colTokens, sText, sDelimiters, SplitOptions, kMaxPiece);
}

void SplitStringWithPieceLimitForTesting(TokenList& colTokens, const std::u16string& sText,
                                         const std::u16string& sDelimiters,
                                         std::int16_t SplitOptions, int pieceLimit) {
    // Own copies: the caller may pass text that lives inside colTokens itself.
    const std::u16string text(sText);
    const std::u16string delimiters(sDelimiters);
    const unsigned options = static_cast<std::uint16_t>(SplitOptions);
    const int treatment = static_cast<int>(options & 28u);
    try {
        Splitter splitter(colTokens, text, pieceLimit);
        switch (options & 3u) {
            case SplitByCharacter:
                splitter.ByCharacter(delimiters, treatment, SplitOptions == 17);
                break;
            case SplitByString:
                splitter.ByString(delimiters, treatment);
                break;
            default:
                throw InvalidOptions();
        }
    } catch (const Error&) {
        Fallback(colTokens, text, pieceLimit);
    }
}

}  // namespace kibbo
