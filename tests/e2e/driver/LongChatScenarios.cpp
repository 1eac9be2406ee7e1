#include "LongChatScenarios.h"

#include <cwchar>
#include <vector>

#include "Desktop.h"
#include "Expected.h"
#include "Programs.h"

namespace e2e {
namespace {

// A chat that keeps a long evening: far past the length from which Kibbo
// reads only its end.
constexpr int kPrefillMb = 1;
constexpr int kPaceMs = 150;
constexpr int kHands = 12;

// The table's chat holds a megabyte of earlier play when Kibbo first sees
// it, and the table deals on: each notes window ends in the counts of the
// log, and Kibbo copied the whole chat at most at its first look (a RichEdit's
// first look is a whole read) and when a look at its end could not settle it.
bool LongChat(const Paths& paths, bool richEdit) {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    const std::wstring logPath = std::wstring(tmp) + L"kibbo-e2e-long-chat.log";
    std::wstring args = L"--wait --seed 5151 --pace " + std::to_wstring(kPaceMs) + L" --prefill " +
                        std::to_wstring(kPrefillMb) + L" --log \"" + logPath + L"\"" +
                        (richEdit ? L" --richedit" : L"");
    const std::vector<std::wstring> watched = {L"Ann", L"Dagny"};
    std::vector<std::wstring> titles;
    for (auto& p : watched) args += L" --notes " + p, titles.push_back(L"Notes for " + p);

    DemoTable table;
    if (!table.Start(paths, args, titles)) return false;
    const wchar_t* editor = richEdit ? L"RichEdit50W" : L"Edit";
    const std::optional<std::wstring> before = ReadText(table.chat, 10000);
    if (!Setup(_wcsicmp(ClassOf(table.chat).c_str(), editor) == 0 && before &&
                   before->size() >= static_cast<size_t>(kPrefillMb) * 1000000,
               "the chat is a " + Utf8(editor) + " control holding " +
                   std::to_string(kPrefillMb) + " million characters (" +
                   std::to_string(before ? before->size() : 0) + ")"))
        return false;
    if (!XPointerAt(Center(table.chat), "the table's chat")) return false;
    Kibbo k;
    if (!k.Start(paths.kibbo) || !WaitFirstRead(table)) return false;

    table.Deal(kHands);
    const bool dealt = WaitFor(
        120000, [&] { return table.Get(L"hands") == kHands && table.State() == L"done"; }, 200);
    if (!Check(dealt, "the table deals " + std::to_string(kHands) + " hands (status " +
                          Utf8(Caption(table.status)) + ")"))
        return false;

    TableLog log;
    std::vector<std::wstring> texts(titles.size());
    auto allDone = [&] {
        if (!ReadTableLog(logPath, &log)) return false;
        bool all = true;
        std::string why;
        for (size_t i = 0; i < titles.size(); ++i) {
            texts[i] = TextOr(table.notes[i].edit);
            all = all && HoldsSummaries(texts[i], log.counts[watched[i]], 2, false, &why);
        }
        return all;
    };
    WaitFor(20000, allDone, 250);
    if (!Setup(ReadTableLog(logPath, &log), "the table's log is read")) return false;
    Log("  %zu lines dealt, %d preflop actions; %d reads of the chat's text, %d of them whole",
        log.lines.size(), log.actions, log.reads, log.wholeReads);
    Setup(log.actions >= 30, "the table dealt 30 preflop actions or more (" +
                                 std::to_string(log.actions) + ")");
    for (size_t i = 0; i < titles.size(); ++i) {
        const Counts& want = log.counts[watched[i]];
        std::string why;
        Check(HoldsSummaries(texts[i], want, 2, false, &why),
              Utf8(titles[i]) + " ends in the counts of the log, " + Shown(Summary(want)) +
                  ", typed on two ticks in a row; saw " + why);
    }
    // Every look read the chat's front (a short copy); only the first may
    // have copied it whole.
    Check(log.reads >= 10 && log.wholeReads <= 1,
          "Kibbo read only the end of the chat after its first look (" +
              std::to_string(log.wholeReads) + " whole copies in " + std::to_string(log.reads) +
              " reads)");
    table.CheckBetBoxUntouched();
    return g_failures == 0;
}

}  // namespace

void AddLongChatScenarios(std::map<std::wstring, Scenario>& all) {
    all[L"long-chat"] = [](const Paths& p) { return LongChat(p, false); };
    all[L"long-chat-richedit"] = [](const Paths& p) { return LongChat(p, true); };
}

}  // namespace e2e
