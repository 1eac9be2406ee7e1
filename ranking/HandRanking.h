// The ranking of the 169 starting hands, read from "169.txt", and the lookup
// that turns a typed pair of ranks into two percentile texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/OwnWindow.h"
#include "platform/StartUp.h"
#include "text/TokenList.h"

namespace kibbo {

// The exit code of a start that ends because the ranking could not be loaded.
inline constexpr int kExitRankingFailed = 1;

// Number of starting hands, and so of ranking positions that are read.
inline constexpr int kHandCount = 169;

// "<folder>\169.txt": the ranking beside the program.
std::u16string BesideRankingPath(const std::u16string& folder);

// Fills colHands (made new and empty) from "<folder>\169.txt", the folder
// being the program's. On failure shows "error in load169 -" followed by the
// failure's description in the window's message box, then ends the program
// with kExitRankingFailed, and returns false. A file with fewer than 169
// entries is refused the same way. true when it loaded.
bool LoadHandRanking(TokenList& colHands, StartUp& files, OwnWindow& window);
// The same from the ranking file at path (a start option named it); a
// description that does not name the file gets ": <path>" added.
bool LoadHandRanking(TokenList& colHands, StartUp& files, OwnWindow& window,
                     const std::u16string& path);

// Reads the ranking file at path into colHands without showing anything:
// nullopt when it loaded, else the failure's description (colHands is then
// left in an unspecified state; load into a list of your own and swap).
std::optional<std::u16string> ReadHandRanking(TokenList& colHands, StartUp& files,
                                              const std::u16string& path);

// (unsuited text, suited text) for an upper-case text of two or more
// characters: each empty or a percentile such as "100%".
std::pair<std::u16string, std::u16string> LookupHand(const TokenList& colHands,
                                                     std::u16string_view text);

// "100%" for position 1 down to "0%" for position 169.
std::u16string PercentileText(int position);

}  // namespace kibbo
