#include "TrimmedChatScenarios.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "Desktop.h"
#include "Expected.h"
#include "Programs.h"

namespace e2e {
namespace {

// A chat of 40 lines and 30 generated hands (some 860 lines) at 6.7 lines a
// second, dealt by the clock in one edit a second: with --chat-lines an edit of
// an EDIT chat takes 75 to 150 ms under Wine, and Kibbo types every character
// of its summaries into the table's thread, so that an edit every 100 ms
// stretched Kibbo's ticks to many seconds. So the chat holds six seconds of
// play. Kibbo's tick types into the notes windows before it reads: the
// characters that Kibbo sends to a RichEdit took 1.3 s for a summary where
// seen (an EDIT's 0.15 to 0.6 s), so that with two RichEdit notes windows up
// to 48 lines came between two reads at 10 lines a second; the RichEdit
// scenario has one notes window. On a machine whose two cores were kept busy
// while the other lane played too, Kibbo's ticks came 1.8 s apart on average,
// and 10 lines a second put 48 lines between two reads of the EDIT chat.
constexpr int kChatLines = 40;
constexpr int kPaceMs = 150;

struct Play {
    bool richEdit = false;
    int hands = 30;
    // With --hold-drawing: how long the chat's drawing stays held after each
    // edit, while the table answers; 0 for a table that draws once an edit is done.
    int holdDrawingMs = 0;
};

std::vector<std::wstring> Watched(bool richEdit) {
    if (richEdit) return {L"Ann"};
    return {L"Ann", L"Dagny"};
}

// The text without its line ends, to tell summaries whose line ends were lost
// from wrong counts.
std::wstring WithoutLineEnds(const std::wstring& text) {
    std::wstring t;
    for (wchar_t c : text)
        if (c != L'\r' && c != L'\n') t += c;
    return t;
}

// The lines of a control's text: split at CR LF, CR or LF; a line end that
// closes the text opens no line.
std::vector<std::wstring> LinesOf(const std::wstring& text) {
    std::vector<std::wstring> lines;
    std::wstring cur;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' || text[i] == L'\n') {
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += text[i];
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

// The lines the chat control counts, the empty one after the last line end
// left out; -1 when the table did not answer.
int ControlLines(HWND chat) {
    DWORD_PTR n = 0;
    if (!SendMessageTimeoutW(chat, EM_GETLINECOUNT, 0, 0, SMTO_ABORTIFHUNG, 1000, &n)) return -1;
    return static_cast<int>(n) - 1;
}

// The table deals its hands into a chat that keeps its last 40 lines;
// afterwards each notes window ends in the counts of the table's whole log,
// and no summary ever went above them.
bool TrimmedChat(const Paths& paths, const Play& play) {
    const bool richEdit = play.richEdit;
    const int hands = play.hands;
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    const std::wstring logPath = std::wstring(tmp) + L"kibbo-e2e-trimmed-chat.log";
    std::wstring args = L"--wait --edit-every 1000 --seed 2424 --pace " + std::to_wstring(kPaceMs) +
                        L" --chat-lines " + std::to_wstring(kChatLines) + L" --log \"" + logPath +
                        L"\"" + (richEdit ? L" --richedit" : L"");
    if (play.holdDrawingMs > 0) args += L" --hold-drawing " + std::to_wstring(play.holdDrawingMs);
    std::vector<std::wstring> titles;
    const std::vector<std::wstring> watched = Watched(richEdit);
    for (auto& p : watched) args += L" --notes " + p, titles.push_back(L"Notes for " + p);

    DemoTable table;
    if (!table.Start(paths, args, titles)) return false;
    const wchar_t* editor = richEdit ? L"RichEdit50W" : L"Edit";
    bool classes = _wcsicmp(ClassOf(table.chat).c_str(), editor) == 0;
    for (auto& n : table.notes) classes = classes && _wcsicmp(ClassOf(n.edit).c_str(), editor) == 0;
    if (!Setup(classes, "the chat and the notes editors are " + Utf8(editor) +
                            " controls (chat: " + Utf8(ClassOf(table.chat)) + ")"))
        return false;
    if (!XPointerAt(Center(table.chat), "the table's chat")) return false;
    Kibbo k;
    if (!k.Start(paths.kibbo, kTypedNotes) || !WaitFirstRead(table)) return false;

    // While the table deals, the control's own count of its lines (a message
    // that the table does not log as a read of the chat).
    table.Deal(hands);
    const auto dealStart = Clock::now();
    int most = 0, samples = 0, held = 0;
    const bool dealt = WaitFor(
        200000,
        [&] {
            const int n = ControlLines(table.chat);
            if (n >= 0) most = std::max(most, n), ++samples;
            // A chat held from drawing counts as not visible, and the point
            // at its middle names the table.
            if (!IsWindowVisible(table.chat) && WindowFromPoint(Center(table.chat)) != table.chat)
                ++held;
            return table.Get(L"hands") == hands && table.State() == L"done";
        },
        200);
    if (!Check(dealt, "the table deals " + std::to_string(hands) + " hands (status " +
                          Utf8(Caption(table.status)) + ")"))
        return false;
    const double dealSeconds = MsSince(dealStart) / 1000.0;

    // Kibbo takes the last lines in on its next read, and types the final
    // counts on the ticks after it.
    const int readsAtEnd = table.Get(L"reads");
    const bool readOn = WaitFor(20000, [&] { return table.Get(L"reads") >= readsAtEnd + 3; });
    if (!Check(readOn, "Kibbo reads the chat three more times after the last hand (reads " +
                           std::to_string(readsAtEnd) + ", then " +
                           std::to_string(table.Get(L"reads")) + ")"))
        return false;
    const std::optional<std::wstring> chatText = ReadText(table.chat, 5000);
    TableLog log;
    if (!Setup(chatText && ReadTableLog(logPath, &log), "the chat and the table's log are read"))
        return false;

    // The chat was trimmed as a client trims it, and Kibbo looked often enough
    // to see every line before it was dropped.
    const std::vector<std::wstring> kept = LinesOf(*chatText);
    const size_t tailFrom = log.lines.size() - std::min(log.lines.size(), kept.size());
    const bool tail = kept.size() == static_cast<size_t>(kChatLines) &&
                      std::equal(kept.begin(), kept.end(), log.lines.begin() + tailFrom);
    Log("  %zu lines dealt in %.1f s (%.1f a second), %d hands, %d preflop actions; %d reads of "
        "the chat, at most %d lines dealt between two",
        log.lines.size(), dealSeconds, log.lines.size() / dealSeconds, hands, log.actions,
        log.reads, log.mostLinesBetweenReads);
    Setup(log.lines.size() >= 5 * kChatLines,
          "the table dealt " + std::to_string(log.lines.size()) + " lines, far more than the " +
              std::to_string(kChatLines) + " its chat keeps (it dropped " +
              std::to_string(table.Get(L"dropped")) + ")");
    Setup(samples >= 20 && most == kChatLines,
          "the chat filled up to its " + std::to_string(kChatLines) +
              " lines and never held more (most: " + std::to_string(most) + ", in " +
              std::to_string(samples) + " counts while it dealt)");
    Setup(tail, "the chat ends as " + std::to_string(kept.size()) + " lines, the last " +
                    std::to_string(kChatLines) + " lines of the log" +
                    (tail ? "" : ": " + Shown(*chatText, 600)));
    if (play.holdDrawingMs > 0)
        Setup(held * 4 >= samples,
              "the chat was held from drawing, the table named at its place, in at least a "
              "quarter of the looks while it dealt (" +
                  std::to_string(held) + " of " + std::to_string(samples) + ")");
    Setup(log.mostLinesBetweenReads < kChatLines,
          "fewer lines than the chat keeps came between two reads of it (at most " +
              std::to_string(log.mostLinesBetweenReads) + ")");

    // Every notes window: summaries only, none above the log's counts, and
    // the last two of them the log's counts.
    std::vector<std::wstring> texts(titles.size());
    auto allDone = [&] {
        bool all = true;
        std::string why;
        for (size_t i = 0; i < titles.size(); ++i) {
            texts[i] = TextOr(table.notes[i].edit);
            all = all && HoldsSummaries(texts[i], log.counts[watched[i]], 2, false, &why);
        }
        return all;
    };
    WaitFor(10000, allDone, 250);
    for (size_t i = 0; i < titles.size(); ++i) {
        const Counts& want = log.counts[watched[i]];
        std::string why;
        const bool ok = HoldsSummaries(texts[i], want, 2, false, &why);
        const Parsed seen = ParseNotes(texts[i]);
        Check(ok, Utf8(titles[i]) + " ends in the counts of the whole log, " +
                      Shown(Summary(want)) + ", typed on two ticks in a row" +
                      (ok ? ""
                          : "; saw " + why +
                                (seen.full.empty()
                                     ? std::string()
                                     : ", the last summary " + Shown(Summary(seen.full.back())))));
        if (ok) continue;
        // Whether only the line ends went missing: the log's counts twice
        // over, then at most the start of the next summary, without them.
        const std::wstring flat = WithoutLineEnds(texts[i]), last = WithoutLineEnds(Summary(want));
        const size_t at = flat.rfind(last + last);
        const bool countsRight = at != std::wstring::npos && flat.size() - at < 3 * last.size();
        Log("  %s holds %zu line ends in %zu characters; without line ends it %s the log's counts "
            "on two ticks in a row (its end: %s)",
            Utf8(titles[i]).c_str(), texts[i].size() - flat.size(), texts[i].size(),
            countsRight ? "ends in" : "does not end in", Shown(flat, 160).c_str());
    }
    table.CheckBetBoxUntouched();
    return g_failures == 0;
}

}  // namespace

void AddTrimmedChatScenarios(std::map<std::wstring, Scenario>& all) {
    all[L"trimmed-chat"] = [](const Paths& p) { return TrimmedChat(p, Play{}); };
    all[L"trimmed-chat-richedit"] = [](const Paths& p) {
        return TrimmedChat(p, Play{.richEdit = true});
    };
    // A client that holds the chat's drawing for 600 ms after each second's
    // edit. A RichEdit chat, since Wine's EDIT keeps its visible flag through
    // WM_SETREDRAW.
    all[L"held-drawing"] = [](const Paths& p) {
        return TrimmedChat(p, Play{.richEdit = true, .hands = 10, .holdDrawingMs = 600});
    };
}

}  // namespace e2e
