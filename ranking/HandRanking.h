// The ranking of the 169 starting hands, read from "169.txt", and the lookup
// that turns a typed pair of ranks into two percentile texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "text/TokenList.h"

namespace kibbo {

// What the loader needs from the window that owns the ranking.
class RankingHost {
public:
    virtual ~RankingHost() = default;
    // Folder of the program's executable, as the platform reports it.
    virtual std::u16string ProgramFolder() = 0;
    // Whole contents of a text file, widened to 16-bit text. Throws Error
    // (53 with a description naming the path, when the file is missing).
    virtual std::u16string ReadTextFile(const std::u16string& path) = 0;
    // Modal message box with an OK button only.
    virtual void ShowMessage(const std::u16string& text) = 0;
    // Closes and destroys the window; the program ends after the current event.
    virtual void Unload() = 0;
};

// Number of starting hands, and so of ranking positions that are read.
inline constexpr int kHandCount = 169;

// "<folder>\169.txt": the ranking beside the program.
std::u16string BesideRankingPath(const std::u16string& folder);

// Fills colHands (made new and empty) from "<folder>\169.txt". On failure shows
// "error in load169 -" followed by the failure's description, then unloads
// the window. A file with fewer than 169 entries is refused the same way.
void LoadHandRanking(TokenList& colHands, RankingHost& host);
// The same from the ranking file at path (a start option named it); a
// description that does not name the file gets ": <path>" added.
void LoadHandRanking(TokenList& colHands, RankingHost& host, const std::u16string& path);

// Reads the ranking file at path into colHands without showing anything:
// nullopt when it loaded, else the failure's description (colHands is then
// left in an unspecified state; load into a list of your own and swap).
std::optional<std::u16string> ReadHandRanking(TokenList& colHands, RankingHost& host,
                                              const std::u16string& path);

// (unsuited text, suited text) for an upper-case text of two or more
// characters: each empty or a percentile such as "100%".
std::pair<std::u16string, std::u16string> LookupHand(const TokenList& colHands,
                                                     std::u16string_view text);

// "100%" for position 1 down to "0%" for position 169.
std::u16string PercentileText(int position);

}  // namespace kibbo
