// The shipped 169.txt and the rankings for every table size beside it in
// rankings/: each a complete ranking, one hand per CR LF line, that the
// program's loader accepts and its lookup finds every hand in; and each in
// an order that a short Monte Carlo run does not contradict.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ranking/HandRanking.h"
#include "support/LoaderHost.h"
#include "support/Sanitized.h"
#include "text/Error.h"
#include "text/TokenList.h"
#include "text/Utf.h"
#include "tools/rank/Cards.h"
#include "tools/rank/Equity.h"

namespace kibbo {
namespace {

std::string ReadSourceFile(const std::string& relative) {
    std::ifstream in(KIBBO_SOURCE_DIR "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ShippedRanking() { return ReadSourceFile("169.txt"); }

// rankings/169-vsN.txt: the ranking for a table with N opponents.
std::string RankingFor(int opponents) {
    return ReadSourceFile("rankings/169-vs" + std::to_string(opponents) + ".txt");
}

class FileHost : public test::LoaderHost {
public:
    explicit FileHost(std::string contents)
        : LoaderHost([](const char* what) { ADD_FAILURE() << "the loader asked for " << what; }),
          contents_(std::move(contents)) {}
    std::u16string ProgramFolder() override { return u"C:\\Kibbo"; }
    std::u16string ReadTextFile(const std::u16string& path) override {
        if (path != u"C:\\Kibbo\\169.txt") throw Error(kErrFileNotFound, u"File not found");
        return Utf8ToU16(contents_);
    }
    void MessageBox(const std::u16string& text) override { messages.push_back(text); }
    void EndProgram(int) override { ended = true; }

    std::vector<std::u16string> messages;
    bool ended = false;

private:

    std::string contents_;
};

// The hands of a ranking file, strongest first.
std::vector<std::string> ExpectEveryStartingHandOnceOnItsOwnCrLfLine(const std::string& file) {
    EXPECT_FALSE(file.empty()) << "the file is missing";
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < file.size()) {
        const std::size_t end = file.find("\r\n", pos);
        if (end == std::string::npos) {
            ADD_FAILURE() << "last line does not end with CR LF";
            break;
        }
        lines.push_back(file.substr(pos, end - pos));
        pos = end + 2;
    }
    EXPECT_EQ(lines.size(), 169u);
    std::set<int> cells;
    for (const std::string& line : lines) {
        const rank::HandClass hand = rank::HandClass::Parse(line);
        EXPECT_EQ(hand.Name(), line) << "not written as the higher rank first, s for suited";
        EXPECT_TRUE(cells.insert(hand.Index()).second) << line << " appears twice";
    }
    if (!lines.empty()) {
        EXPECT_EQ(lines.front(), "AA");
    }
    return lines;
}

void ExpectLoaderAcceptsItAndLookupFindsEveryHand(const std::string& file) {
    FileHost host(file);
    TokenList colHands;
    EXPECT_TRUE(LoadHandRanking(colHands, host, host));
    EXPECT_TRUE(host.messages.empty()) << U16ToUtf8(host.messages.front());
    EXPECT_FALSE(host.ended);
    ASSERT_EQ(colHands.Count(), 169u);
    for (int p = 1; p <= kHandCount; ++p) {
        const std::u16string entry = colHands.Item(static_cast<std::size_t>(p));
        const bool suited = entry.size() == 3;
        // Typed with the lower rank first, as a user might.
        const std::u16string typed = {entry[1], entry[0]};
        const auto [unsuited, suitedText] = LookupHand(colHands, typed);
        EXPECT_EQ(suited ? suitedText : unsuited, PercentileText(p)) << U16ToUtf8(entry);
    }
}

TEST(ShippedRanking, HoldsEveryStartingHandOnceOnItsOwnCrLfLine) {
    ExpectEveryStartingHandOnceOnItsOwnCrLfLine(ShippedRanking());
}

TEST(ShippedRanking, LoaderAcceptsItAndLookupFindsEveryHand) {
    ExpectLoaderAcceptsItAndLookupFindsEveryHand(ShippedRanking());
}

TEST(TableSizeRankings, EachIsACompleteRankingThatTheLoaderAccepts) {
    for (int opponents = 1; opponents <= 9; ++opponents) {
        SCOPED_TRACE("169-vs" + std::to_string(opponents) + ".txt");
        const std::string file = RankingFor(opponents);
        ExpectEveryStartingHandOnceOnItsOwnCrLfLine(file);
        ExpectLoaderAcceptsItAndLookupFindsEveryHand(file);
    }
}

TEST(TableSizeRankings, HeadsUpRankingIsTheShipped169Txt) {
    EXPECT_EQ(RankingFor(1), ShippedRanking());
}

// A short run from a fixed seed: no hand that a committed ranking puts above
// another may come out below it by more than 4.5 standard errors of their
// difference (taken as if the two were independent, which the shared deals
// only make larger).
TEST(TableSizeRankings, AShortRunDoesNotContradictAnyCommittedOrder) {
    using rank::HandClass;
    for (int opponents = 2; opponents <= 9; ++opponents) {
        SCOPED_TRACE(std::to_string(opponents) + " opponents");
        std::vector<int> committed;
        for (const std::string& name :
             ExpectEveryStartingHandOnceOnItsOwnCrLfLine(RankingFor(opponents))) {
            committed.push_back(HandClass::Parse(name).Index());
        }
        if (committed.size() != 169u) continue;
        rank::MonteCarloOptions options;
        options.opponents = opponents;
        options.samples = test_support::kSanitized ? 8192 : 40960;
        options.seed = 5;
        options.threads = 2;
        const rank::MonteCarloEquity mc = rank::ComputeMonteCarlo(options);
        int contradictions = 0;
        for (std::size_t hi = 0; hi < committed.size() && contradictions < 5; ++hi) {
            for (std::size_t lo = hi + 1; lo < committed.size() && contradictions < 5; ++lo) {
                const int a = committed[hi], b = committed[lo];
                const double error = std::hypot(mc.standardError[a], mc.standardError[b]);
                if (mc.equity[b] - mc.equity[a] > 4.5 * error) {
                    ADD_FAILURE() << HandClass::FromIndex(b).Name() << " (#" << lo + 1 << ") beats "
                                  << HandClass::FromIndex(a).Name() << " (#" << hi + 1 << ") by "
                                  << mc.equity[b] - mc.equity[a];
                    ++contradictions;  // the first few are enough to see
                }
            }
        }
    }
}

}  // namespace
}  // namespace kibbo
