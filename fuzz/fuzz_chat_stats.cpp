// Chat slices through ParseActionLines into the player table, and the preflop
// summaries that GetStatString makes of it.
//
// Input: a sequence of operations. Each hands a slice to the parser (raw
// bytes, or lines built from dealer-like words), possibly many times over so
// that counters reach their limit, or adds a burst of new players so that
// the table fills up, or asks for the summary of a name.
//
// Checked after every operation, against a plain model of the parser and the
// counters: the table holds exactly the players seen acting with exactly the
// counts of their actions; no counter is below 0 or above 32767; every
// summary has the five-line format with the record's counts, an unknown name
// gives the empty text, and only an empty name gives an error.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "ChatModel.h"
#include "FuzzSupport.h"
#include "stats/Players.h"
#include "text/Error.h"
#include "watcher/ActionParser.h"

namespace kibbo::fuzz {
namespace {

// Characters handed to the parser per input, so that one input stays fast.
constexpr std::size_t kWorkLimit = 1 << 19;

class TableSink : public ActionSink {
public:
    TableSink(Players& players, const std::u16string& street)
        : players_(players), street_(street) {}
    void RecordAction(std::u16string_view sName, std::u16string_view sAction) override {
        players_.RecordAction(sName, sAction, street_);
    }

private:
    Players& players_;
    const std::u16string& street_;
};

constexpr std::u16string_view kFirstWords[] = {u"Dealer:", u"Ann:", u"", u"**", u"Dealer:  "};
constexpr std::u16string_view kNames[] = {u"Ann", u"Bob", u"ann",       u"J.R", u"Dee Lee",
                                          u"Cy",  u"",    u"Ann\u00e9", u"Bob."};
constexpr std::u16string_view kActions[] = {u"folds", u"checks", u"calls",   u"raises", u"posts",
                                            u"bets",  u"Folds",  u"raises.", u"bet",    u"calls 2"};
constexpr std::u16string_view kAnnouncements[] = {
    u"** Dealing down cards **", u"** Dealing Flop **", u"** Dealing River **",
    u"** Dealing Turn **",       u"** dealing flop **", u"**  Dealing Turn **"};
constexpr std::u16string_view kLineEnds[] = {u"\r\n", u"\r", u"\n", u"\n\n", u"", u" .\r\n"};

template <std::size_t N>
std::u16string_view Pick(FuzzedDataProvider& in, std::u16string_view const (&words)[N]) {
    return words[in.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

std::u16string DealerLines(FuzzedDataProvider& in) {
    std::u16string slice;
    const int lines = in.ConsumeIntegralInRange(1, 12);
    for (int i = 0; i < lines && in.remaining_bytes() > 0; ++i) {
        if (in.ConsumeIntegralInRange(0, 4) == 0) {
            slice += Pick(in, kFirstWords);
            slice += u' ';
            slice += Pick(in, kAnnouncements);
        } else {
            slice += Pick(in, kFirstWords);
            slice += u' ';
            slice += Pick(in, kNames);
            slice += u' ';
            slice += Pick(in, kActions);
        }
        slice += Pick(in, kLineEnds);
    }
    return slice;
}

void CheckSummary(const Players& players, const ChatModel& model, std::u16string theName) {
    std::u16string summary;
    const bool empty = theName.empty();
    try {
        summary = GetStatString(players, theName);
    } catch (const Error&) {
        FUZZ_CHECK(empty, "GetStatString failed for a name that is not empty");
        return;
    } catch (const std::exception&) {
        FUZZ_CHECK(false, "GetStatString let a foreign exception escape");
    }
    FUZZ_CHECK(!empty, "GetStatString did not refuse an empty name");
    if (theName.empty()) {
        FUZZ_CHECK(summary == SummaryOf(Counts{}), "the placeholder's summary is not five zeros");
        return;
    }
    auto it = model.Table().find(theName);
    if (it == model.Table().end()) {
        FUZZ_CHECK(summary.empty(), "an unknown player got a summary");
        return;
    }
    FUZZ_CHECK(HasSummaryFormat(summary), "a summary is not five lines of label, count, line feed");
    FUZZ_CHECK(summary == SummaryOf(it->second), "a summary does not show the player's counts");
}

}  // namespace
}  // namespace kibbo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kibbo;
    using namespace kibbo::fuzz;
    FuzzedDataProvider in(data, size);
    Players players;
    std::u16string street;
    TableSink sink(players, street);
    ChatModel model;
    std::size_t work = 0;

    while (in.remaining_bytes() > 0 && work < kWorkLimit) {
        // 0-9 raw slice, 10-22 dealer lines, 23-29 a summary, 30 a burst of new
        // players, 31 a long line (the last two are slow, so they are rare).
        const int op = in.ConsumeIntegralInRange(0, 31);
        if (op <= 22) {
            const std::u16string slice =
                op <= 9 ? Widen(in.ConsumeRandomLengthString(512)) : DealerLines(in);
            if (slice.empty()) continue;
            // Mostly once; now and then 8 to 32768 times, to run counters up.
            const std::uint8_t repeatCode = in.ConsumeIntegral<std::uint8_t>();
            std::size_t repeat = repeatCode < 250 ? 1 : std::size_t{1} << (repeatCode - 250) * 3;
            repeat = std::min(repeat, (kWorkLimit - work) / slice.size() + 1);
            for (std::size_t i = 0; i < repeat; ++i) ParseActionLines(slice, street, sink);
            model.ParseRepeated(slice, repeat);
            FUZZ_CHECK(street == model.Street(), "the street differs from the announcements");
            work += repeat * slice.size();
        } else if (op == 30) {
            // A burst of new players; now and then enough to fill the table.
            const std::size_t count = in.ConsumeIntegralInRange(0, 15) == 15
                                          ? 32800
                                          : in.ConsumeIntegralInRange<std::size_t>(1, 64);
            const std::u16string action(Pick(in, kActions));
            for (std::size_t i = 0; i < count; ++i) {
                const std::string digits = std::to_string(i);
                const std::u16string line = u"Dealer: P" + Widen(digits) + u" " + action;
                ParseActionLines(line, street, sink);
                model.Parse(line);
            }
            work += count * 16;
        } else if (op == 31) {
            // One long line: a piece and the piece repeated, some 65,000
            // characters, around the parser's limit of 32,767 words a line.
            const std::u16string head = Widen(in.ConsumeRandomLengthString(32));
            const std::u16string piece = Widen(in.ConsumeRandomLengthString(4));
            const std::u16string tail = Widen(in.ConsumeRandomLengthString(8));
            if (piece.empty()) continue;
            std::u16string line = head;
            const std::size_t target = in.ConsumeIntegralInRange<std::size_t>(65520, 65560);
            while (line.size() + piece.size() <= target) line += piece;
            line += tail;
            ParseActionLines(line, street, sink);
            model.Parse(line);
            work += line.size();
        } else {
            std::u16string name = Widen(in.ConsumeRandomLengthString(16));
            if (in.ConsumeBool()) name.push_back(u'\0');
            CheckSummary(players, model, name);
        }
        CheckTable(players, model);
        // The summaries of a few of the players.
        std::size_t checked = 0;
        for (const auto& entry : model.Table()) {
            if (++checked > 8) break;
            CheckSummary(players, model, entry.first + u'\0');
        }
        CheckSummary(players, model, std::u16string(1, u'\0'));
    }
    return 0;
}
