#include "ranking/HandRanking.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "text/Error.h"
#include "text/SplitString.h"
#include "text/Utf.h"

namespace kibbo {
namespace {

// The file's contents as the line-by-line reader rebuilds them: a line ends at
// CR or at CR LF (a lone LF stays inside the line), and every line, the last one
// included, is followed by exactly one CR.
std::u16string JoinLines(const std::u16string& contents) {
    std::u16string text;
    text.reserve(contents.size() + 1);
    const std::size_t n = contents.size();
    std::size_t i = 0;
    while (i < n) {
        const std::size_t cr = contents.find(u'\r', i);
        if (cr == std::u16string::npos) {
            text.append(contents, i, std::u16string::npos);
            text.push_back(u'\r');
            break;
        }
        text.append(contents, i, cr - i);
        text.push_back(u'\r');
        i = cr + 1;
        if (i < n && contents[i] == u'\n') ++i;
    }
    return text;
}

std::u16string ShortRankingDescription(std::size_t count) {
    const std::string digits = std::to_string(count);
    return u"The ranking holds " + std::u16string(digits.begin(), digits.end()) +
           u" entries; 169 are needed";
}

}  // namespace

std::u16string BesideRankingPath(const std::u16string& folder) { return folder + u"\\169.txt"; }

std::optional<std::u16string> ReadHandRanking(TokenList& colHands, StartUp& files,
                                              const std::u16string& path) {
    try {
        const std::u16string delimiters = u",\r";
        colHands = TokenList{};
        const std::u16string text = JoinLines(files.ReadTextFile(path));
        SplitString(colHands, text, delimiters, SplitByCharacter);
        if (colHands.Count() < static_cast<std::size_t>(kHandCount)) {
            throw Error(kErrSubscript, ShortRankingDescription(colHands.Count()));
        }
        return std::nullopt;
    } catch (const Error& e) {
        return e.Description();
    } catch (const std::bad_alloc&) {
        return u"Out of memory";
    } catch (const std::exception& e) {
        return Utf8ToU16(e.what());
    }
}

namespace {

bool ShowFailureAndEnd(OwnWindow& window, const std::u16string& description) {
    window.MessageBox(u"error in load169 -" + description);
    window.EndProgram(kExitRankingFailed);
    return false;
}

}  // namespace

bool LoadHandRanking(TokenList& colHands, StartUp& files, OwnWindow& window) {
    const std::optional<std::u16string> failure =
        ReadHandRanking(colHands, files, BesideRankingPath(files.ProgramFolder()));
    return failure ? ShowFailureAndEnd(window, *failure) : true;
}

bool LoadHandRanking(TokenList& colHands, StartUp& files, OwnWindow& window,
                     const std::u16string& path) {
    std::optional<std::u16string> failure = ReadHandRanking(colHands, files, path);
    if (!failure) return true;
    // A missing or unreadable file is named by the platform's description; a
    // damaged one is named here, so that the player knows which file it was.
    if (failure->find(path) == std::u16string::npos) *failure += u": " + path;
    return ShowFailureAndEnd(window, *failure);
}

std::pair<std::u16string, std::u16string> LookupHand(const TokenList& colHands,
                                                     std::u16string_view text) {
    const std::u16string_view direct = text;
    std::u16string reversed;
    if (text.size() >= 2) reversed.push_back(text[1]);
    if (!text.empty()) reversed.push_back(text[0]);
    const std::u16string directSuited = std::u16string(text) + u's';
    const std::u16string reversedSuited = reversed + u's';

    std::pair<std::u16string, std::u16string> result;
    // A loaded ranking holds at least kHandCount entries; never read past the end.
    const std::size_t last = std::min<std::size_t>(kHandCount, colHands.Count());
    for (std::size_t p = 1; p <= last; ++p) {
        // Compared as views: their equality tests the lengths first, so most
        // entries are passed over without reading a character.
        const std::u16string_view entry = colHands.Item(p);
        if (entry == direct) result.first = PercentileText(static_cast<int>(p));
        if (entry == reversed) result.first = PercentileText(static_cast<int>(p));
        if (entry == directSuited) result.second = PercentileText(static_cast<int>(p));
        if (entry == reversedSuited) result.second = PercentileText(static_cast<int>(p));
    }
    return result;
}

std::u16string PercentileText(int position) {
    // Share of the list at or below the position, in whole percent rounded down.
    const int percent = (kHandCount + 1 - position) * 100 / kHandCount;
    const std::string digits = std::to_string(percent);
    return std::u16string(digits.begin(), digits.end()) + u"%";
}

}  // namespace kibbo
