#include "DealerLinesScenarios.h"

#include <string>
#include <vector>

#include "Desktop.h"
#include "Expected.h"
#include "Programs.h"
#include "QuietBoxes.h"

namespace e2e {
namespace {

constexpr int kPaceMs = 60;

// The demo table deals generated hands into its chat with notes windows of
// some of its players and logs what it deals; Kibbo watches the chat.
struct DealtTable {
    DemoTable table;
    Kibbo k;
    TableLog dealt;

    bool Play(const Paths& paths, const wchar_t* name, unsigned seed, int hands,
              const std::vector<std::wstring>& players) {
        wchar_t tmp[MAX_PATH];
        GetTempPathW(MAX_PATH, tmp);
        const std::wstring log = std::wstring(tmp) + name + L".log";
        std::wstring args = L"--wait --seed " + std::to_wstring(seed) + L" --pace " +
                            std::to_wstring(kPaceMs) + L" --log \"" + log + L"\"";
        std::vector<std::wstring> titles;
        for (const auto& p : players) args += L" --notes " + p, titles.push_back(L"Notes for " + p);
        if (!table.Start(paths, args, titles)) return false;
        if (!XPointerAt(Center(table.chat), "the table's chat")) return false;
        if (!k.Start(paths.kibbo) || !WaitFirstRead(table)) return false;
        table.Deal(hands);
        const bool done = WaitFor(
            120000, [&] { return table.Get(L"hands") == hands && table.State() == L"done"; });
        if (!Check(done, "the table deals " + std::to_string(hands) + " hands (status " +
                             Utf8(Caption(table.status)) + ")"))
            return false;
        const bool read = ReadTableLog(log, &dealt);
        DeleteFileW(log.c_str());
        if (!Setup(read, "the table's log is read")) return false;
        // What the table meant by its lines is what the dealer's lines say.
        return Setup(SameCounts(dealt.counts, CountsOfLines(dealt.lines)),
                     "the dealer's lines alone give the preflop counts that the table meant (" +
                         std::to_string(dealt.lines.size()) + " lines dealt)");
    }

    // Every notes window ends holding its player's counts of the log, one
    // summary written quietly: no key typed into it.
    void ExpectEveryNotes() {
        for (const NotesView& n : table.notes) {
            const std::wstring player = n.title.substr(std::wstring(L"Notes for ").size());
            const std::wstring want = Below(L"", dealt.counts[player]);
            Log("  %s: the log's counts %s", Utf8(player).c_str(), Shown(want).c_str());
            WaitFor(10000, [&] { return TextOr(n.edit) == want; });
            Check(TextOr(n.edit) == want,
                  Utf8(n.title) + " holds one summary, of the log's counts (saw " +
                      Shown(TextOr(n.edit)) + ")");
            Check(n.Get(L"chars") == 0, Utf8(n.title) + " got no key (" +
                                            std::to_string(n.Get(L"chars")) + " characters)");
        }
    }
};

// The players write the dealer's words between the dealer's lines: a
// railbird ("Mallory: Ann raises to 40", "Mallory: ** Dealing River **",
// "Mallory: Dealer: Ann raises"), players named like the dealer ("dealer:
// Boris folds", "DealerBot: Chen calls 0.50"), players at the table ("Chen:
// Dealer: Ann checks"). Every notes window ends in the counts of the
// dealer's lines alone.
bool ScenarioImitatedDealer(const Paths& paths) {
    const std::vector<std::wstring> players = {L"Ann", L"Boris", L"Chen"};
    DealtTable t;
    if (!t.Play(paths, L"kibbo-e2e-imitated-dealer", 3909, 8, players)) return false;
    // The fixture shows the fault: read as the dealer's, the players' lines
    // would change every watched player's counts.
    auto dealers = CountsOfLines(t.dealt.lines);
    auto everyone = CountsOfLines(t.dealt.lines, true);
    size_t others = 0;
    for (const std::wstring& line : t.dealt.lines) others += line.rfind(L"Dealer: ", 0) != 0;
    bool allChanged = true;
    for (const std::wstring& p : players) {
        Log("  %s: the dealer's lines %s; every line read as the dealer's %s", Utf8(p).c_str(),
            Shown(Summary(dealers[p])).c_str(), Shown(Summary(everyone[p])).c_str());
        allChanged = allChanged && !(dealers[p] == everyone[p]);
    }
    if (!Setup(allChanged, "the " + std::to_string(others) +
                               " players' lines of the deal would change the counts of every "
                               "watched player, were they the dealer's"))
        return false;
    t.ExpectEveryNotes();
    t.table.CheckBetBoxUntouched();
    return g_failures == 0;
}

// J.R and Mr.Pink, whose names hold full stops, play at the table: "Notes for
// J.R" and "Notes for Mr.Pink" end in their counts, as Ann's notes beside
// them end in hers.
bool ScenarioNamesWithFullStops(const Paths& paths) {
    const std::vector<std::wstring> players = {L"J.R", L"Mr.Pink", L"Ann"};
    DealtTable t;
    if (!t.Play(paths, L"kibbo-e2e-names-with-full-stops", 3917, 6, players)) return false;
    bool acted = true;
    for (const std::wstring& p : players) {
        const auto c = t.dealt.counts[p].Arr();
        int total = 0;
        for (int n : c) total += n;
        acted = acted && total > 0;
    }
    if (!Setup(acted, "J.R, Mr.Pink and Ann act preflop in the deal")) return false;
    t.ExpectEveryNotes();
    t.table.CheckBetBoxUntouched();
    return g_failures == 0;
}

}  // namespace

void AddDealerLinesScenarios(std::map<std::wstring, Scenario>& all) {
    all[L"imitated-dealer"] = ScenarioImitatedDealer;
    all[L"names-with-full-stops"] = ScenarioNamesWithFullStops;
}

}  // namespace e2e
