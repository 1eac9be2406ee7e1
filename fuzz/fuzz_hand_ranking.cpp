// Arbitrary bytes as "169.txt" through LoadHandRanking and LookupHand.
//
// Input: one byte that says whether the file is there at all, one that picks
// two ranks, then up to three pair texts to look up, then the file's bytes
// (widened one character each, as the system's code page does).
//
// Checked: nothing escapes the loader. Either the ranking loads (no message,
// the program goes on, at least 169 entries), or exactly one message "error
// in load169 -..." is shown and then the program ends, once, with the
// ranking's exit code; the loader says which. After a load,
// the lookup of the two picked ranks in both orders, and of the pair texts
// the input supplies, gives what one plain scan of the first 169 entries
// gives. Each lookup scans the ranking, so an input looks up a few pairs
// only, and stays quick; the inputs between them pick every pair.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "support/LoaderHost.h"
#include "ranking/HandRanking.h"
#include "text/Error.h"
#include "text/TokenList.h"

namespace kibbo::fuzz {
namespace {

class FileHost : public test::LoaderHost {
public:
    FileHost() : LoaderHost([](const char* what) { FUZZ_CHECK(false, what); }) {}

    bool fileThere = true;
    std::u16string contents;
    std::vector<std::string> events;  // "message" and "end", in order
    std::u16string message;
    int exitCode = 0;

    std::u16string ProgramFolder() override { return u"C:\\Kibbo"; }
    std::u16string ReadTextFile(const std::u16string& path) override {
        FUZZ_CHECK(path == u"C:\\Kibbo\\169.txt", "the loader read another file");
        if (!fileThere) throw Error(kErrFileNotFound, u"File not found: " + path);
        return contents;
    }
    void MessageBox(const std::u16string& text) override {
        events.push_back("message");
        message = text;
    }
    void EndProgram(int code) override {
        events.push_back("end");
        exitCode = code;
    }
};

// "<p>%" for the last of the first 169 entries equal to one of the
// candidates, or empty: a plain scan, for the few lookups of an input.
std::u16string ExpectedFor(const TokenList& hands, std::u16string_view a, std::u16string_view b) {
    std::size_t p = 0;
    for (std::size_t i = 1; i <= 169 && i <= hands.Count(); ++i) {
        const std::u16string_view entry = hands.Item(i);
        if (entry == a || entry == b) p = i;
    }
    if (p == 0) return {};
    const std::string digits = std::to_string((170 - static_cast<int>(p)) * 100 / 169);
    return std::u16string(digits.begin(), digits.end()) + u"%";
}

void CheckLookup(const TokenList& hands, const std::u16string& text) {
    const std::u16string reversed{text[1], text[0]};
    const auto [unsuited, suited] = LookupHand(hands, text);
    FUZZ_CHECK(unsuited == ExpectedFor(hands, text, reversed), "wrong unsuited percentile");
    FUZZ_CHECK(suited == ExpectedFor(hands, text + u"s", reversed + u"s"),
               "wrong suited percentile");
}

}  // namespace
}  // namespace kibbo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kibbo;
    using namespace kibbo::fuzz;
    FuzzedDataProvider in(data, size);
    FileHost host;
    host.fileThere = in.ConsumeIntegral<std::uint8_t>() != 0xFF;
    static const std::u16string kRanks = u"23456789TJQKA";
    const std::uint8_t pick = in.ConsumeIntegral<std::uint8_t>();
    const char16_t picked = kRanks[pick % kRanks.size()];
    const char16_t other = kRanks[pick / kRanks.size() % kRanks.size()];
    std::vector<std::u16string> typed;
    for (int i = 0; i < 3; ++i) {
        std::u16string text = Widen(in.ConsumeRandomLengthString(4));
        if (text.size() >= 2) typed.push_back(std::move(text));
    }
    host.contents = Widen(in.ConsumeRemainingBytesAsString());

    TokenList colHands;
    colHands.Add(u"left over", u"String1");  // the loader must start afresh
    bool loaded = false;
    try {
        loaded = LoadHandRanking(colHands, host, host);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "escaped: %s\n", e.what());
        FUZZ_CHECK(false, "an exception escaped LoadHandRanking");
    }

    FUZZ_CHECK(loaded == host.events.empty(), "the loader's answer and what it did disagree");
    if (host.events.empty()) {
        FUZZ_CHECK(host.fileThere, "a missing file loaded");
        FUZZ_CHECK(colHands.Count() >= 169, "a ranking of fewer than 169 entries loaded");
        CheckLookup(colHands, std::u16string{picked, other});
        if (other != picked) CheckLookup(colHands, std::u16string{other, picked});
        for (const std::u16string& text : typed) CheckLookup(colHands, text);
        return 0;
    }
    FUZZ_CHECK((host.events == std::vector<std::string>{"message", "end"}),
               "a failed load must show one message and then end the program, once");
    FUZZ_CHECK(host.exitCode == kExitRankingFailed, "the program ended with another exit code");
    FUZZ_CHECK(host.message.rfind(u"error in load169 -", 0) == 0,
               "the message does not start with \"error in load169 -\"");
    return 0;
}
