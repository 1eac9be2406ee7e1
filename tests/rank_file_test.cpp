// The shipped 169.txt: a complete ranking, one hand per CR LF line, that the
// program's loader accepts and its lookup finds every hand in.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ranking/HandRanking.h"
#include "text/Error.h"
#include "text/TokenList.h"
#include "text/Utf.h"
#include "tools/rank/Cards.h"

namespace kibbo {
namespace {

std::string ShippedRanking() {
    std::ifstream in(KIBBO_SOURCE_DIR "/169.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileHost : public RankingHost {
public:
    explicit FileHost(std::string contents) : contents_(std::move(contents)) {}
    std::u16string ProgramFolder() override { return u"C:\\Kibbo"; }
    std::u16string ReadTextFile(const std::u16string& path) override {
        if (path != u"C:\\Kibbo\\169.txt") throw Error(kErrFileNotFound, u"File not found");
        return Utf8ToU16(contents_);
    }
    void ShowMessage(const std::u16string& text) override { messages.push_back(text); }
    void Unload() override { unloaded = true; }

    std::vector<std::u16string> messages;
    bool unloaded = false;

private:
    std::string contents_;
};

TEST(ShippedRanking, HoldsEveryStartingHandOnceOnItsOwnCrLfLine) {
    const std::string file = ShippedRanking();
    ASSERT_FALSE(file.empty()) << "169.txt is missing";
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < file.size()) {
        const std::size_t end = file.find("\r\n", pos);
        ASSERT_NE(end, std::string::npos) << "last line does not end with CR LF";
        lines.push_back(file.substr(pos, end - pos));
        pos = end + 2;
    }
    ASSERT_EQ(lines.size(), 169u);
    std::set<int> cells;
    for (const std::string& line : lines) {
        const rank::HandClass hand = rank::HandClass::Parse(line);
        EXPECT_EQ(hand.Name(), line) << "not written as the higher rank first, s for suited";
        EXPECT_TRUE(cells.insert(hand.Index()).second) << line << " appears twice";
    }
    EXPECT_EQ(lines.front(), "AA");
}

TEST(ShippedRanking, LoaderAcceptsItAndLookupFindsEveryHand) {
    FileHost host(ShippedRanking());
    TokenList colHands;
    LoadHandRanking(colHands, host);
    EXPECT_TRUE(host.messages.empty()) << U16ToUtf8(host.messages.front());
    EXPECT_FALSE(host.unloaded);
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

}  // namespace
}  // namespace kibbo
