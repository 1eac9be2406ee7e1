// SplitString: cuts a text into pieces at delimiters and appends the pieces,
// in order, to a token list under the keys "String1", "String2", ...
#pragma once

#include <cstdint>
#include <string>

#include "text/TokenList.h"

namespace kibbo {

// Bits 0-1: what a delimiter is.
inline constexpr std::int16_t SplitByCharacter = 1;  // each character of sDelimiters
inline constexpr std::int16_t SplitByString = 2;     // sDelimiters as a whole
// Bits 2-4: what becomes of a delimiter.
inline constexpr std::int16_t SplitDropDelimiter = 0;
inline constexpr std::int16_t SplitDelimiterItem = 4;
inline constexpr std::int16_t SplitDelimiterTrails = 8;
inline constexpr std::int16_t SplitDelimiterLeads = 16;

// Never reports a failure of its own: any failure while splitting leaves the
// whole of sText as the one item "String1" (after removing "String1" ..
// "String<count>"). Only a failure inside that fallback reaches the caller.
void SplitString(TokenList& colTokens, const std::u16string& sText,
                 const std::u16string& sDelimiters, std::int16_t SplitOptions);

// Test seam: SplitString with another highest piece number than the 16-bit
// counter's 32767 (pieceLimit >= 1), so that a fuzz target reaches the
// counter's limit, and the fallback's, with short texts.
void SplitStringWithPieceLimitForTesting(TokenList& colTokens, const std::u16string& sText,
                                         const std::u16string& sDelimiters,
                                         std::int16_t SplitOptions, int pieceLimit);

}  // namespace kibbo
