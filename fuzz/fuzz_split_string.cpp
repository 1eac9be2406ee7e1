// SplitString with arbitrary text, delimiters and options, into a token list
// that may already hold items.
//
// Input: options (16 bits), the highest piece number, how the list is
// pre-filled, a repeat count for the text, the delimiters and the text, as
// 8-bit or as 16-bit characters. Texts stay short (at most 4,096 characters):
// the piece counter's limit is mostly reached through the test seam that
// lowers it (1 to 64 instead of 32767), which runs the same code as the
// 16-bit limit does; the unit tests cover 32767 itself.
//
// Checked:
// - Nothing escapes but the program's own Error, and that only when the list
//   held items at the call that are not "String1" .. "String<count>", or more
//   items than the highest piece number: the cases in which the fallback's
//   removal can fail.
// - Every item reported by the count can be read.
// - Into an empty list: a valid kept-delimiter option keeps every character
//   (the items put together give the text back); an invalid delimiter kind
//   gives the text whole as the one item; options whose low five bits are 1
//   give the maximal runs of non-delimiters, or the whole text where the piece
//   counter would pass its limit.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "text/Error.h"
#include "text/SplitString.h"
#include "text/TokenList.h"

namespace kibbo::fuzz {
namespace {

constexpr std::size_t kMaxText = 1 << 12;
constexpr int kPieceLimit = 32767;

std::u16string Key(std::size_t n) {
    const std::string digits = std::to_string(n);
    return u"String" + std::u16string(digits.begin(), digits.end());
}

std::u16string TakeText(FuzzedDataProvider& in, bool wide, std::size_t maxLength) {
    if (!wide) return Widen(in.ConsumeRandomLengthString(maxLength));
    const std::string bytes = in.ConsumeRandomLengthString(maxLength * 2);
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return text;
}

// Whether the list holds exactly the keys "String1" .. "String<count>".
bool NumberedFromOne(const TokenList& list) {
    for (std::size_t k = 1; k <= list.Count(); ++k) {
        if (!list.Contains(Key(k))) return false;
    }
    return true;
}

std::vector<std::u16string> Items(const TokenList& list) {
    std::vector<std::u16string> items;
    for (std::size_t p = 1; p <= list.Count(); ++p) items.push_back(list.Item(p));
    return items;
}

// What options 1 stores into an empty list: the maximal runs of characters
// outside the delimiter set, or the text whole when the counter would pass
// its limit (more runs than that, or a last run followed by two delimiters).
std::vector<std::u16string> ExpectedRuns(const std::u16string& text,
                                         const std::u16string& delimiters, std::size_t limit) {
    auto isDelimiter = [&](char16_t c) { return delimiters.find(c) != std::u16string::npos; };
    std::vector<std::u16string> runs;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isDelimiter(text[i])) ++i;
        if (i == text.size()) break;
        const std::size_t start = i;
        while (i < text.size() && !isDelimiter(text[i])) ++i;
        runs.push_back(text.substr(start, i - start));
        if (runs.size() == limit) {
            // Anything after the delimiter that ends it: a run past the limit,
            // or a second delimiter that advances the counter before it is dropped.
            if (text.size() - i >= 2) return {text};
            break;
        }
    }
    return runs;
}

void CheckEmptyListResult(const TokenList& list, const std::u16string& text,
                          const std::u16string& delimiters, std::int16_t options, int limit) {
    const std::vector<std::u16string> items = Items(list);
    const unsigned kind = static_cast<std::uint16_t>(options) & 3u;
    const unsigned treatment = static_cast<std::uint16_t>(options) & 28u;
    if (kind == 0 || kind == 3) {
        FUZZ_CHECK(items.size() == 1 && items[0] == text,
                   "an invalid delimiter kind must leave the whole text as the one item");
        return;
    }
    if (treatment == SplitDelimiterItem || treatment == SplitDelimiterTrails ||
        treatment == SplitDelimiterLeads) {
        std::u16string joined;
        for (const std::u16string& item : items) joined += item;
        FUZZ_CHECK(joined == text, "kept delimiters: the items must put the text back together");
    }
    if ((static_cast<std::uint16_t>(options) & 31u) == 1u) {
        FUZZ_CHECK(items == ExpectedRuns(text, delimiters, static_cast<std::size_t>(limit)),
                   "options 1: the items must be the runs between delimiters");
    }
}

}  // namespace
}  // namespace kibbo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kibbo;
    using namespace kibbo::fuzz;
    FuzzedDataProvider in(data, size);
    const auto options = in.ConsumeIntegral<std::int16_t>();
    // Mostly the real limit; often a low one, so that short texts run out of
    // piece numbers.
    const std::uint8_t limitCode = in.ConsumeIntegral<std::uint8_t>();
    const int limit = limitCode < 128 ? kPieceLimit : 1 + limitCode % 64;
    const std::uint8_t prefill = in.ConsumeIntegralInRange<std::uint8_t>(0, 3);
    const bool wide = in.ConsumeBool();
    // Mostly 1; now and then up to 128 copies of a short piece.
    const std::uint8_t repeatCode = in.ConsumeIntegral<std::uint8_t>();
    const std::size_t repeat = repeatCode < 240 ? 1 : std::size_t{1} << (repeatCode - 240) % 8;
    auto split = [limit](TokenList& list, const std::u16string& text,
                         const std::u16string& delimiters, std::int16_t options) {
        if (limit == kPieceLimit) {
            SplitString(list, text, delimiters, options);
        } else {
            SplitStringWithPieceLimitForTesting(list, text, delimiters, options, limit);
        }
    };

    TokenList list;
    if (prefill == 1 || prefill == 2) {
        // Items a first SplitString call stored.
        const auto firstOptions =
            prefill == 1 ? std::int16_t{1} : in.ConsumeIntegral<std::int16_t>();
        const std::u16string firstText = TakeText(in, wide, 64);
        const std::u16string firstDelimiters = TakeText(in, wide, 4);
        try {
            split(list, firstText, firstDelimiters, firstOptions);
        } catch (const Error&) {
            FUZZ_CHECK(false, "SplitString into an empty list let an error escape");
        }
    } else if (prefill == 3) {
        // Items of any keys, as a list that SplitString did not fill may hold.
        const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 8);
        for (std::size_t i = 0; i < count; ++i) {
            std::u16string key = in.ConsumeBool()
                                     ? Key(in.ConsumeIntegralInRange<std::size_t>(0, 12))
                                     : TakeText(in, false, 8);
            try {
                list.Add(TakeText(in, false, 8), std::move(key));
            } catch (const Error&) {
                // A duplicate key: that item is simply not there.
            }
        }
    }

    const std::u16string delimiters = TakeText(in, wide, 8);
    const std::u16string piece = TakeText(in, wide, kMaxText);
    std::u16string text;
    if (piece.size() * repeat <= kMaxText) {
        for (std::size_t i = 0; i < repeat; ++i) text += piece;
    } else {
        text = piece;
    }

    const bool wasEmpty = list.Count() == 0;
    const bool numberedFromOne = NumberedFromOne(list);
    const bool pastLimit = list.Count() > static_cast<std::size_t>(limit);
    try {
        split(list, text, delimiters, options);
    } catch (const Error&) {
        FUZZ_CHECK(!numberedFromOne || pastLimit,
                   "an error escaped SplitString although the list held String1..String<count>");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "escaped: %s\n", e.what());
        FUZZ_CHECK(false, "an exception other than the program's own Error escaped SplitString");
    }
    for (std::size_t p = 1; p <= list.Count(); ++p) (void)list.Item(p);
    if (wasEmpty) CheckEmptyListResult(list, text, delimiters, options, limit);
    return 0;
}
