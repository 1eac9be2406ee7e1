#include "TablesScenarios.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Expected.h"
#include "Programs.h"
#include "RankingScenarios.h"

namespace e2e {
namespace {

constexpr int kPaceMs = 100;

std::wstring LogPath(const wchar_t* name) {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    return std::wstring(tmp) + name + L".log";
}
// Table 2's log, as the demo table names it.
std::wstring SecondLog(const std::wstring& log) {
    return log.substr(0, log.size() - 4) + L"-2.log";
}

Counts Sum(const Counts& a, const Counts& b) {
    return {a.folds + b.folds, a.checks + b.checks, a.calls + b.calls, a.bets + b.bets,
            a.raises + b.raises};
}

// Both tables' logs read; false (a setup failure) when either cannot be.
bool ReadLogs(const std::wstring& log, TableLog* one, TableLog* two) {
    return Setup(ReadTableLog(log, one) && ReadTableLog(SecondLog(log), two),
                 "the two tables' logs are read");
}

// Two tables (demotable --tables 2) that wait for deal commands, with notes
// windows of table 1; Kibbo locks on table 1's chat, then "Watch another
// table" and the pointer resting on table 2's chat add table 2.
struct TwoTables {
    DemoTable one, two;
    Kibbo k;
    std::wstring log;

    bool Start(const Paths& paths, const wchar_t* name, int seed,
               const std::vector<std::wstring>& notes) {
        log = LogPath(name);
        std::wstring args = L"--tables 2 --wait --seed " + std::to_wstring(seed) + L" --pace " +
                            std::to_wstring(kPaceMs) + L" --log \"" + log + L"\"";
        std::vector<std::wstring> titles;
        for (const auto& p : notes) args += L" --notes " + p, titles.push_back(L"Notes for " + p);
        if (!one.Start(paths, args, titles) || !two.Attach(L"Demo table 2 ")) return false;
        if (!Setup(Caption(one.hwnd).rfind(L"Demo table 1 ", 0) == 0,
                   "the first table is \"Demo table 1\""))
            return false;
        if (!XPointerAt(Center(one.chat), "table 1's chat")) return false;
        if (!k.Start(paths.kibbo, kTypedNotes) || !WaitFirstRead(one)) return false;
        if (!ChooseWatchAnother(k, &one)) return false;
        if (!XPointerAt(Center(two.chat), "table 2's chat")) return false;
        // Kibbo reads table 2's chat while it looks, and goes on reading it
        // once it watches it.
        const bool watched = WaitFor(15000, [&] { return two.Get(L"reads") >= 3; });
        return Check(watched, "Kibbo reads table 2's chat (reads " +
                                  std::to_string(two.Get(L"reads")) + ")");
    }

    // Both deal `hands` more hands; false when they do not finish.
    bool Deal(int hands) {
        BeginDeal(hands);
        return DealDone();
    }
    // Both begin to deal `hands` more hands, ...
    void BeginDeal(int hands) {
        oneTarget = one.Get(L"hands") + hands, twoTarget = two.Get(L"hands") + hands;
        dealing = hands;
        one.Deal(hands);
        two.Deal(hands);
    }
    // ...and finish them; false when they do not.
    bool DealDone() {
        const bool done = WaitFor(120000, [&] {
            return one.Get(L"hands") == oneTarget && one.State() == L"done" &&
                   two.Get(L"hands") == twoTarget && two.State() == L"done";
        });
        return Check(done, "both tables deal " + std::to_string(dealing) + " hands (" +
                               Utf8(Caption(one.status)) + " | " + Utf8(Caption(two.status)) + ")");
    }
    int oneTarget = 0, twoTarget = 0, dealing = 0;

    // Every notes window ends in its player's counts of both logs together.
    bool NotesHoldBothLogs(const char* when) {
        TableLog a, b;
        if (!ReadLogs(log, &a, &b)) return false;
        bool ok = true;
        for (const NotesView& n : one.notes) {
            const std::wstring player = n.title.substr(std::wstring(L"Notes for ").size());
            const Counts want = Sum(a.counts[player], b.counts[player]);
            Log("  %s: %s at table 1 %s, at table 2 %s", when, Utf8(player).c_str(),
                Shown(Summary(a.counts[player])).c_str(), Shown(Summary(b.counts[player])).c_str());
            ok = ExpectNotes(n, want, 2) && ok;
        }
        return ok;
    }
};

// Kibbo watches two tables: every notes window ends in both logs' counts
// together; choosing the item again with the pointer on table 1's chat adds
// nothing, and no count doubles.
bool ScenarioTwoTables(const Paths& paths) {
    TwoTables t;
    // Ann and Boris sit at both tables, Chen at table 1 only.
    if (!t.Start(paths, L"kibbo-e2e-two-tables", 2525, {L"Ann", L"Boris", L"Chen"})) return false;
    if (!t.Deal(4) || !t.NotesHoldBothLogs("after 4 hands")) return false;

    // Pointed at table 1's chat again: it is watched already.
    if (!ChooseWatchAnother(t.k, &t.one)) return false;
    if (!XPointerAt(Center(t.one.chat), "table 1's chat")) return false;
    const int readsBefore = t.one.Get(L"reads");
    if (!Setup(WaitFor(20000, [&] { return t.one.Get(L"reads") >= readsBefore + 3; }),
               "Kibbo reads table 1's chat three more times with the pointer on it"))
        return false;
    if (!t.Deal(3) || !t.NotesHoldBothLogs("after 3 more hands, table 1 pointed at again"))
        return false;
    t.one.CheckBetBoxUntouched();
    t.two.CheckBetBoxUntouched();
    return g_failures == 0;
}

// One of two tables hangs for 7 s: the other's counts go on meanwhile, and
// keys posted to Kibbo's pair box show at once.
bool ScenarioHungTable(const Paths& paths) {
    TwoTables t;
    // Chen sits at table 1 only, Ann at both.
    if (!t.Start(paths, L"kibbo-e2e-hung-table", 2626, {L"Chen", L"Ann"})) return false;
    if (!t.Deal(1) || !t.NotesHoldBothLogs("before the hang")) return false;

    const int hangSeconds = 7;
    t.two.Hang(hangSeconds);
    bool hung = WaitFor(5000, [&] { return t.two.State() == L"hung"; });
    DWORD_PTR r = 0;
    hung = hung && !SendMessageTimeoutW(t.two.hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 300, &r);
    if (!Setup(hung, "table 2 stops answering messages")) return false;
    const auto hangStart = Clock::now();

    // Table 1 deals a hand while table 2 hangs: Chen's notes window ends in
    // table 1's counts before the hang is over.
    const int handsBefore = t.one.Get(L"hands");
    t.one.Deal(1);
    const bool dealt = WaitFor(hangSeconds * 1000, [&] {
        return t.one.Get(L"hands") == handsBefore + 1 && t.one.State() == L"done";
    });
    if (!Setup(dealt, "table 1 deals a hand while table 2 hangs")) return false;
    TableLog a;
    if (!Setup(ReadTableLog(t.log, &a), "table 1's log is read")) return false;
    const NotesView& chen = t.one.notes[0];
    std::wstring text;
    const bool counted = WaitFor(hangSeconds * 1000 - static_cast<int>(MsSince(hangStart)), [&] {
        text = TextOr(chen.edit);
        return EndsInSummary(text, a.counts[L"Chen"], 1);
    });
    const long long countedMs = MsSince(hangStart);
    Check(counted, "Chen's notes show table 1's new counts " + Shown(Summary(a.counts[L"Chen"])) +
                       " while table 2 hangs (after " + std::to_string(countedMs) +
                       " ms of the hang; the end of the notes: " + Shown(text, 200) + ")");
    Log("  table 1's counts shown %lld ms into table 2's hang of %d s", countedMs, hangSeconds);

    // Kibbo's window answers meanwhile.
    const auto t0 = Clock::now();
    PostMessageW(t.k.txtPair, EM_SETSEL, 0, -1);
    for (wchar_t ch : std::wstring(L"qj")) PostMessageW(t.k.txtPair, WM_CHAR, ch, 1);
    std::wstring seen;
    const bool answered = WaitFor(1000, [&] { return (seen = TextOr(t.k.txtPair)) == L"QJ"; });
    Check(answered, "keys posted to Kibbo's pair box show within 1 s while table 2 hangs (took " +
                        std::to_string(MsSince(t0)) + " ms, saw " + Shown(seen) + ")");
    Check(t.two.State() == L"hung" || MsSince(hangStart) < hangSeconds * 1000,
          "table 2 was still hung when they showed");

    // After the hang, table 2's lines of the meantime and after are counted too.
    WaitFor(hangSeconds * 1000 + 5000, [&] { return t.two.State() != L"hung"; });
    if (!t.Deal(1) || !t.NotesHoldBothLogs("after the hang")) return false;
    t.one.CheckBetBoxUntouched();
    t.two.CheckBetBoxUntouched();
    return g_failures == 0;
}

// Where the tables are moved while Kibbo watches both: table 2 over table
// 1's chat, still left of the notes windows (x 900) and right of Kibbo's
// corner; then table 1 below it, out from under it, above the screen's
// bottom edge (a table is about 600 x 410 pixels), its chat over table 2's
// watch point.
constexpr POINT kTwoOverOne{290, 110};
constexpr POINT kOneBelow{240, 560};

// The window at screen point p, as WindowFromPoint names it (as Kibbo looks),
// is the chat control `chat`; checked with Setup(), naming what lies there
// instead.
bool ChatAt(POINT p, HWND chat, const std::string& what) {
    const HWND there = WindowFromPoint(p);
    return Setup(there == chat, what + " (at " + std::to_string(p.x) + "," + std::to_string(p.y) +
                                    ": " + Utf8(ClassOf(there)) + " of " +
                                    Shown(Caption(GetAncestor(there, GA_ROOT)), 60) + ")");
}

// Table 2 comes to the front and is moved over table 1 while both deal, its
// chat over table 1's watch point; later table 1 is moved out from under it,
// onto table 2's watch point, and table 2 is closed. Each table goes on
// counting its own chat, wherever it stands and whatever covers it, and a
// closed table's point does not count the chat that another table reads:
// every notes window ends in both logs' counts together, none doubled, none
// lost.
bool ScenarioTablesOverlap(const Paths& paths) {
    TwoTables t;
    // Ann sits at both tables, Chen at table 1 only, Gita at table 2 only.
    if (!t.Start(paths, L"kibbo-e2e-tables-overlap", 2737, {L"Ann", L"Chen", L"Gita"}))
        return false;
    // Kibbo locked on table 1 with the pointer here, and on table 2 there.
    const POINT watchPoint = Center(t.one.chat), twoPoint = Center(t.two.chat);
    if (!t.Deal(2) || !t.NotesHoldBothLogs("after 2 hands")) return false;

    // Halfway through 8 hands, as a player drags it: table 2 to the front,
    // then over table 1.
    const int hands = 8;
    t.BeginDeal(hands);
    const bool halfway = WaitFor(60000, [&] {
        return t.one.Get(L"hands") >= t.oneTarget - hands / 2 &&
               t.two.Get(L"hands") >= t.twoTarget - hands / 2;
    });
    if (!Setup(halfway, "both tables deal half of " + std::to_string(hands) + " hands"))
        return false;
    const int activations = t.two.Get(L"activations");
    if (!XActivate(t.two.hwnd, 5000, [&] { return t.two.Get(L"activations") > activations; }) ||
        !XMoveTo(t.two.hwnd, kTwoOverOne))
        return false;
    Log("  table 2 moved over table 1 with %d and %d of %d hands to deal",
        t.oneTarget - t.one.Get(L"hands"), t.twoTarget - t.two.Get(L"hands"), hands);
    if (!Setup(t.one.State() == L"dealing" && t.two.State() == L"dealing",
               "both tables are still dealing once table 2 is over table 1 (" +
                   Utf8(Caption(t.one.status)) + " | " + Utf8(Caption(t.two.status)) + ")") ||
        !ChatAt(watchPoint, t.two.chat, "table 2's chat lies under table 1's watch point"))
        return false;
    const int oneReads = t.one.Get(L"reads");
    if (!t.DealDone() ||
        !ChatAt(watchPoint, t.two.chat, "table 2's chat still lies under table 1's watch point"))
        return false;
    Check(t.one.Get(L"reads") >= oneReads + 3,
          "Kibbo goes on reading table 1's chat under table 2 (reads " + std::to_string(oneReads) +
              " at the move, " + std::to_string(t.one.Get(L"reads")) + " after the deal)");
    if (!t.NotesHoldBothLogs("table 2 over table 1")) return false;

    // Table 1 moved away, out from under table 2: its chat in the open
    // elsewhere, table 2's still on its old spot.
    if (!XMoveTo(t.one.hwnd, kOneBelow) ||
        !ChatAt(Center(t.one.chat), t.one.chat, "table 1's chat lies in the open") ||
        !ChatAt(watchPoint, t.two.chat, "table 2's chat lies under table 1's old watch point"))
        return false;
    if (!t.Deal(4) || !t.NotesHoldBothLogs("after 4 more hands, table 1 moved away")) return false;
    t.two.CheckBetBoxUntouched();

    // The client closes table 2, as when the player leaves it. Table 1 now
    // lies under table 2's watch point, and is counted once all the same.
    PostMessageW(t.two.hwnd, WM_CLOSE, 0, 0);
    if (!Setup(WaitFor(10000, [&] { return !IsWindow(t.two.hwnd); }), "table 2 closes") ||
        !ChatAt(twoPoint, t.one.chat, "table 1's chat lies under table 2's watch point"))
        return false;
    const int handsBefore = t.one.Get(L"hands");
    t.one.Deal(3);
    const bool dealt = WaitFor(
        60000, [&] { return t.one.Get(L"hands") == handsBefore + 3 && t.one.State() == L"done"; });
    if (!Check(dealt, "table 1 deals 3 hands (" + Utf8(Caption(t.one.status)) + ")") ||
        !t.NotesHoldBothLogs("after 3 more hands at table 1, table 2 closed"))
        return false;
    t.one.CheckBetBoxUntouched();
    return g_failures == 0;
}

// The reads of a chat window of --chat-windows, from its title "Demo chat K reads=N".
int ChatReads(HWND window) {
    const std::wstring title = Caption(window);
    const size_t at = title.find(L"reads=");
    return at == std::wstring::npos ? -1 : _wtoi(title.c_str() + at + 6);
}

// Twelve tables watched (the demo table and eleven chat windows): keys posted
// to Kibbo's pair box show within 0.5 s throughout 20 s of play.
bool ScenarioTwelveTables(const Paths& paths) {
    constexpr int kChats = 11;
    DemoTable table;
    if (!table.Start(paths, L"--wait --pace 100 --chat-windows " + std::to_wstring(kChats), {}))
        return false;
    std::vector<HWND> chats(kChats);
    for (int i = 0; i < kChats; ++i) {
        const std::wstring start = L"Demo chat " + std::to_wstring(i + 1) + L" ";
        WaitFor(10000, [&] {
            for (HWND h : TopLevel()) {
                if (IsWindowVisible(h) && _wcsicmp(ClassOf(h).c_str(), L"KibboDemoChat") == 0 &&
                    Caption(h).rfind(start, 0) == 0)
                    return (chats[static_cast<size_t>(i)] = h) != nullptr;
            }
            return false;
        });
        if (!Setup(chats[static_cast<size_t>(i)] != nullptr,
                   "the window " + Utf8(start) + "appears"))
            return false;
    }
    if (!XPointerAt(Center(table.chat), "the table's chat")) return false;
    Kibbo k;
    if (!k.Start(paths.kibbo) || !WaitFirstRead(table)) return false;
    for (HWND chat : chats) {
        if (!ChooseWatchAnother(k)) return false;
        const HWND edit = GetWindow(chat, GW_CHILD);
        if (!XPointerAt(Center(edit), Utf8(Caption(chat)))) return false;
        // Read once as it is found, then again as a watched table.
        const bool watched = WaitFor(15000, [&] { return ChatReads(chat) >= 2; });
        if (!Check(watched, "Kibbo watches " + Utf8(Caption(chat)))) return false;
    }
    XMove(POINT{5, 5});

    // The table deals while Kibbo reads all twelve chats every tick.
    table.Deal(0);
    std::vector<int> readsBefore;
    for (HWND chat : chats) readsBefore.push_back(ChatReads(chat));
    const int tableReadsBefore = table.Get(L"reads");
    const wchar_t* const pairs[] = {L"kq", L"t9", L"j8", L"a5", L"76", L"qj", L"k2", L"98"};
    long long worst = 0;
    int probes = 0;
    const auto start = Clock::now();
    for (size_t i = 0; MsSince(start) < 20000; ++i) {
        const std::wstring keys = pairs[i % std::size(pairs)];
        const std::wstring want = {towupper(keys[0]), towupper(keys[1])};
        const auto t0 = Clock::now();
        PostMessageW(k.txtPair, EM_SETSEL, 0, -1);
        for (wchar_t ch : keys) PostMessageW(k.txtPair, WM_CHAR, ch, 1);
        std::wstring seen;
        const bool shown = WaitFor(
            2000, [&] { return (seen = TextOr(k.txtPair)) == want; }, 10);
        const long long ms = MsSince(t0);
        worst = std::max(worst, ms);
        ++probes;
        if (!Check(shown && ms <= 500, "keys posted to Kibbo's pair box show " + Utf8(want) +
                                           " within 0.5 s (took " + std::to_string(ms) +
                                           " ms, saw " + Shown(seen) + ")"))
            break;
        Sleep(static_cast<DWORD>(700 + (i * 137) % 600));  // at varied moments of the ticks
    }
    Log("  %d probes with twelve tables watched; slowest %lld ms", probes, worst);
    int readAll = 0;
    for (size_t i = 0; i < chats.size(); ++i) readAll += ChatReads(chats[i]) >= readsBefore[i] + 10;
    Check(readAll == kChats && table.Get(L"reads") >= tableReadsBefore + 10,
          "meanwhile Kibbo read every chat ten times or more (" + std::to_string(readAll) + " of " +
              std::to_string(kChats) + " chat windows, the table " +
              std::to_string(table.Get(L"reads") - tableReadsBefore) + " times)");
    table.Stop();
    table.CheckBetBoxUntouched();
    return g_failures == 0;
}

}  // namespace

// "Watch another table" from the menu: a right-click of the real pointer,
// then its access key W through the X server. While notes windows are open,
// the key must still reach the menu: inside it Kibbo brings none of them to
// the front. With `watched` given, the menu stays open until Kibbo has read
// that table's chat twice, so that ticks run inside it before W is pressed.
// That W chose the item shows in two-tables, where table 2 is counted after it.
bool ChooseWatchAnother(const Kibbo& k, const DemoTable* watched) {
    if (!Check(RightClickKibbo(k) && WaitMenu(k.proc.Pid()), "a right-click on Kibbo opens a menu"))
        return false;
    if (watched) {
        const int reads = watched->Get(L"reads");
        if (!Setup(WaitFor(5000, [&] { return watched->Get(L"reads") >= reads + 2; }),
                   "Kibbo reads the chat twice while its menu is open"))
            return false;
    }
    XdoTool("key w");
    return Check(MenuGone(k.proc.Pid()), "W closes the menu, choosing \"Watch another table\"");
}

void AddTablesScenarios(std::map<std::wstring, Scenario>& all) {
    all[L"two-tables"] = ScenarioTwoTables;
    all[L"hung-table"] = ScenarioHungTable;
    all[L"tables-overlap"] = ScenarioTablesOverlap;
    all[L"twelve-tables"] = ScenarioTwelveTables;
}

}  // namespace e2e
