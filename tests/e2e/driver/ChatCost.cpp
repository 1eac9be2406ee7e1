// chat-cost: what Kibbo's looks at a long chat cost the poker client's own
// thread, the one that draws the table and takes the player's clicks. The
// demo table measures it itself (--meter): the time its chat controls spend
// answering messages of other threads, how soon its thread answers a thread
// of its own that asks every 50 ms, and its thread's CPU time. One run plays
// phases of equal length at each table:
//   no Kibbo     the table plays on alone
//   whole read   Kibbo copies the whole chat at every look
//                (KIBBO_TAIL_READ_FROM=2147483647, as version 1.2.0 did)
//   end read     Kibbo reading chats of 300,000 characters or more by their
//                end (KIBBO_TAIL_READ_FROM=300000)
// each Kibbo phase with a Kibbo process of its own, started with the pointer
// on the chat. Tables: one whose chat holds 2,000,000 characters, one of
// 20,000,000 (where key pairs posted to Kibbo's pair box must show within
// 0.5 s, and Kibbo's peak memory is compared), and twelve chats of 2,000,000
// each (the table and eleven chat windows, watched with "Watch another
// table"), and a RichEdit chat of 2,000,000. The figures are compared with
// the bounds below; a bound that
// fails fails the scenario. KIBBO_CHAT_COST_SECONDS sets a phase's length
// (default 25).
#include "ChatCost.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cwctype>
#include <memory>
#include <utility>
#include <vector>

#include "Desktop.h"
#include "Programs.h"
#include "RankingScenarios.h"
#include "Soak.h"
#include "TablesScenarios.h"

namespace e2e {
namespace {

constexpr int kPaceMs = 200;            // five lines a second
constexpr double kBoundAt2M = 1.0 / 5;  // end read's time inside the chat, against the whole read's
constexpr double kBoundAt20M = 1.0 / 10;
constexpr double kBoundSlowest = 1.5;  // slowest answer with Kibbo, against without, at 20M
constexpr double kBoundMemory = 1.0 / 3;
constexpr double kBoundTwelve = 1.0 / 5;
constexpr long kKeyMs = 500;
const wchar_t kWholeRead[] = L"2147483647";

int PhaseSeconds() {
    wchar_t v[16] = {};
    const DWORD n = GetEnvironmentVariableW(L"KIBBO_CHAT_COST_SECONDS", v, 16);
    return n > 0 && n < 16 ? std::max(5, _wtoi(v)) : 25;
}

using Figures = std::map<std::string, double>;

// The table's meter file: "name=value" lines, written whole.
bool ReadFigures(const std::wstring& path, Figures* f, std::string* raw) {
    std::string& text = *raw;
    if (!ReadWholeFile(path, &text) || text.find("end=1") == std::string::npos) return false;
    f->clear();
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        const std::string line = text.substr(at, nl - at);
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            (*f)[line.substr(0, eq)] = std::strtod(line.c_str() + eq + 1, nullptr);
        at = nl + 1;
    }
    return true;
}

// The rest of the line that starts with `key`.
std::string Line(const std::string& text, const std::string& key) {
    const size_t at = text.find(key);
    if (at == std::string::npos) return {};
    return text.substr(at + key.size(), text.find('\n', at) - at - key.size());
}

// The demo table's meter, asked through its commands.
struct Meter {
    std::wstring path;
    int span = 0;      // the last span whose figures were read
    std::string text;  // as the file held them

    // Ends the span that runs and starts the next; *out gets the figures of
    // the one that ended.
    bool Next(const DemoTable& t, Figures* out) {
        // Sent, not posted: a thread that answers one sent message after
        // another gets to its posted messages only when they stop.
        DWORD_PTR ignored = 0;
        const auto asked = Clock::now();
        const bool answered =
            SendMessageTimeoutW(t.hwnd, WM_APP + 7, 1, 0, SMTO_NORMAL, 30000, &ignored);
        if (!answered || MsSince(asked) > 1000)
            Log("  the table took the meter command %s after %lld ms", answered ? "" : "NOT",
                MsSince(asked));
        Figures f;
        const bool written = WaitFor(
            30000, [&] { return ReadFigures(path, &f, &text) && f["span"] > span; }, 50);
        if (!written)
            Log("  the meter's file holds span %.0f (%zu bytes), not a span after %d", f["span"],
                text.size(), span);
        if (!Setup(written, "the table's meter writes its figures to " + Utf8(path))) return false;
        span = static_cast<int>(f["span"]);
        *out = f;
        return true;
    }
};

struct Phase {
    explicit Phase(std::string n) : name(std::move(n)) {}
    std::string name;
    Figures meter;
    std::string byMessage;  // the messages that reached the chats, by kind
    double peakMb = -1;     // VmHWM of Kibbo's Unix process over its life
    int probes = 0, late = 0;
    long slowestKeyMs = 0;

    double Inside() const { return meter.at("chat_ms_per_s") + meter.at("windows_ms_per_s"); }
};

// Kibbo with KIBBO_TAIL_READ_FROM set to readFrom, or unset when null; the
// variable goes to its process only.
bool StartKibbo(const Paths& paths, Kibbo& k, const wchar_t* readFrom) {
    SetEnvironmentVariableW(L"KIBBO_TAIL_READ_FROM", readFrom);
    const bool ok = k.Start(paths.kibbo);
    SetEnvironmentVariableW(L"KIBBO_TAIL_READ_FROM", nullptr);
    return ok;
}

// Kibbo closed as the player closes it, between two of its looks. Ended
// from outside in the middle of a look, it would leave the table writing a
// reply of 40 MB to a reader that has gone: Wine ends the table's process
// then ("wine client error: partial write").
void EndKibbo(Kibbo& k) {
    PostMessageW(k.hwnd, WM_CLOSE, 0, 0);
    const bool ended = WaitForSingleObject(k.proc.Handle(), 20000) == WAIT_OBJECT_0;
    Setup(ended, "Kibbo ends when its window is closed");
    k.proc.Stop();
}

// VmHWM of the Unix process, in MB; -1 when it cannot be read.
double PeakMb(const std::wstring& statusPath) {
    std::string status;
    if (statusPath.empty() || !ReadWholeFile(statusPath, &status)) return -1;
    const size_t at = status.find("VmHWM:");
    return at == std::string::npos ? -1 : std::strtod(status.c_str() + at + 6, nullptr) / 1024.0;
}

// Plays on for `seconds`. With Kibbo, key pairs are posted to its pair box at
// varied moments of its ticks, as the soak posts them: they wait in the queue
// until Kibbo's thread takes messages again.
void Play(const Kibbo* k, int seconds, Phase& ph) {
    const auto start = Clock::now();
    const wchar_t* const pairs[] = {L"kq", L"t9", L"j8", L"a5", L"76", L"qq", L"32"};
    unsigned rnd = 29;
    while (MsSince(start) < seconds * 1000LL) {
        if (!k) {
            Sleep(200);
            continue;
        }
        const std::wstring keys = pairs[static_cast<size_t>(ph.probes) % std::size(pairs)];
        const std::wstring want = {towupper(keys[0]), towupper(keys[1])};
        const auto sent = Clock::now();
        PostMessageW(k->txtPair, EM_SETSEL, 0, -1);
        for (wchar_t ch : keys) PostMessageW(k->txtPair, WM_CHAR, ch, 1);
        std::wstring seen;
        const bool shown = WaitFor(
            10000, [&] { return (seen = TextOr(k->txtPair)) == want; }, 10);
        const long ms = static_cast<long>(MsSince(sent));
        ++ph.probes;
        ph.slowestKeyMs = std::max(ph.slowestKeyMs, ms);
        if (!shown || ms > kKeyMs) {
            ++ph.late;
            Log("  %s: keys %s showed after %ld ms (saw %s)", ph.name.c_str(), Utf8(want).c_str(),
                ms, Shown(seen).c_str());
        }
        rnd = rnd * 1103515245u + 12345u;
        Sleep(300 + (rnd >> 16) % 900);
    }
}

// The reads of a chat window of --chat-windows, from its title "Demo chat K reads=N".
int ChatReads(HWND window) {
    const std::wstring title = Caption(window);
    const size_t at = title.find(L"reads=");
    return at == std::wstring::npos ? -1 : _wtoi(title.c_str() + at + 6);
}

// One table measured: the table as started with `args` (it already holds
// `chars` characters in its chat), and, when given, the chat windows that
// Kibbo watches besides. phases gets no Kibbo, whole read, end read.
struct Bench {
    explicit Bench(const Paths& p) : paths(p) {}
    const Paths& paths;
    std::unique_ptr<DemoTable> owned = std::make_unique<DemoTable>();
    DemoTable& table = *owned;
    std::vector<HWND> chats;  // chat windows
    Meter meter;
    std::vector<Phase> phases;

    bool Open(const std::wstring& args, const std::wstring& meterFile, size_t chars,
              int chatWindows) {
        wchar_t tmp[MAX_PATH];
        GetTempPathW(MAX_PATH, tmp);
        meter.path = std::wstring(tmp) + meterFile;
        DeleteFileW(meter.path.c_str());
        const auto opened = Clock::now();
        // KIBBO_TABLE_WINEDEBUG: Wine's debug channels for the table's process only.
        wchar_t channels[200] = {};
        const bool traced = GetEnvironmentVariableW(L"KIBBO_TABLE_WINEDEBUG", channels, 200) > 0;
        if (traced) SetEnvironmentVariableW(L"WINEDEBUG", channels);
        const bool started =
            table.Start(paths, args + L" --meter \"" + meter.path + L"\"", {}, 240000);
        if (traced) SetEnvironmentVariableW(L"WINEDEBUG", L"-all");
        if (!started) return false;
        DWORD_PTR length = 0;
        const bool answering = WaitFor(240000, [&] {
            return SendMessageTimeoutW(table.hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &length);
        });
        if (!Setup(answering, "the table answers messages once its chat is filled")) return false;
        const bool measured = SendMessageTimeoutW(table.chat, WM_GETTEXTLENGTH, 0, 0,
                                                  SMTO_ABORTIFHUNG, 10000, &length);
        if (!Setup(measured && length >= chars,
                   "the chat holds the earlier play (" + std::to_string(length) + " characters)"))
            return false;
        for (int i = 0; i < chatWindows; ++i) {
            const std::wstring start = L"Demo chat " + std::to_wstring(i + 1) + L" ";
            HWND found = nullptr;
            WaitFor(240000, [&] {
                for (HWND h : TopLevel())
                    if (IsWindowVisible(h) && _wcsicmp(ClassOf(h).c_str(), L"KibboDemoChat") == 0 &&
                        Caption(h).rfind(start, 0) == 0)
                        return (found = h) != nullptr;
                return false;
            });
            if (!Setup(found != nullptr, "the window " + Utf8(start) + "appears")) return false;
            DWORD_PTR held = 0;
            SendMessageTimeoutW(GetWindow(found, GW_CHILD), WM_GETTEXTLENGTH, 0, 0,
                                SMTO_ABORTIFHUNG, 10000, &held);
            if (!Setup(held >= chars, Utf8(start) + "holds the earlier play (" +
                                          std::to_string(held) + " characters)"))
                return false;
            chats.push_back(found);
        }
        Log("  the table opened with %.1f million characters in its chat%s in %.1f s", length / 1e6,
            chatWindows ? " and in each chat window" : "", MsSince(opened) / 1000.0);
        table.Deal(0);
        Figures ignored;
        return meter.Next(table, &ignored);
    }

    // What Kibbo and the table did when Kibbo did not look as it should:
    // whether each still answers, and what reached the chats meanwhile.
    bool Stuck(const Kibbo& k) {
        DWORD_PTR r = 0;
        const bool alive = WaitForSingleObject(k.proc.Handle(), 0) == WAIT_TIMEOUT;
        const bool kibboAnswers =
            alive && SendMessageTimeoutW(k.hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &r);
        const bool tableAnswers =
            SendMessageTimeoutW(table.hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &r);
        Log("  Kibbo's process %s, its window %s; the table %s", alive ? "runs" : "has ENDED",
            kibboAnswers ? "answers" : "does NOT answer",
            tableAnswers ? "answers" : "does NOT answer");
        // Where each program's threads are, from Wine's debugger.
        for (DWORD pid : {table.Pid(), alive ? k.proc.Pid() : 0UL}) {
            if (!pid) continue;
            std::string where;
            char cmd[300];
            std::snprintf(cmd, sizeof cmd,
                          "timeout 60 winedbg --command 'bt all' 2>&1 | awk '/^Backtracing for "
                          "thread/ { keep = index($0, \"in process %04lx \") > 0 } keep'",
                          static_cast<unsigned long>(pid));
            RunUnix(cmd, &where, 70000);
            Log("  winedbg of process 0x%lx:\n%s", static_cast<unsigned long>(pid),
                where.substr(0, 12000).c_str());
        }
        Figures f;
        if (tableAnswers && meter.Next(table, &f))
            Log("  since the last span (%.1f s): %s | %s", f["seconds"],
                Line(meter.text, "chat_by_message=").c_str(),
                Line(meter.text, "windows_by_message=").c_str());
        return false;
    }

    // Kibbo locks on the table's chat (the pointer on it) and, with chat
    // windows, watches each of them too; then the span of the phase starts.
    bool Watch(Kibbo& k, const wchar_t* readFrom) {
        if (!XPointerAt(Center(table.chat), "the table's chat")) return false;
        const int reads = table.Get(L"reads");
        if (!StartKibbo(paths, k, readFrom)) return false;
        // Two looks, each with a WM_GETTEXT (whole, or of the chat's first
        // characters): Kibbo has locked on the chat and follows it, and
        // "Watch another table" can be chosen.
        const bool read = WaitFor(20000, [&] { return table.Get(L"reads") >= reads + 2; });
        if (!Check(read, "Kibbo reads the table's chat (reads " +
                             std::to_string(table.Get(L"reads") - reads) + ")"))
            return Stuck(k);
        for (HWND chat : chats) {
            const int before = ChatReads(chat);
            if (!ChooseWatchAnother(k)) return false;
            if (!XPointerAt(Center(GetWindow(chat, GW_CHILD)), Utf8(Caption(chat)))) return false;
            const bool watched = WaitFor(20000, [&] { return ChatReads(chat) > before; });
            if (!Check(watched, "Kibbo watches " + Utf8(Caption(chat)))) return Stuck(k);
        }
        if (!chats.empty()) XMove(POINT{5, 5});
        // The phase starts once Kibbo's looks come: a span of a second or so
        // in which messages of its reached every chat it watches.
        Figures f;
        const auto since = Clock::now();
        bool looking = false;
        while (!looking && MsSince(since) < 30000) {
            Sleep(1500);
            if (!meter.Next(table, &f)) return false;
            looking = f["chat_sent"] > 0 && (chats.empty() || f["windows_sent"] > 0);
        }
        return Check(looking, "Kibbo's looks reach the chats (" +
                                  std::to_string(static_cast<long long>(f["chat_sent"])) + " and " +
                                  std::to_string(static_cast<long long>(f["windows_sent"])) +
                                  " messages in the last span)") ||
               Stuck(k);
    }

    bool Run(bool probeKeys) {
        const int seconds = PhaseSeconds();
        Phase none{"no Kibbo"};
        Play(nullptr, seconds, none);
        if (!meter.Next(table, &none.meter)) return false;
        phases.push_back(none);
        const std::pair<const char*, const wchar_t*> ways[] = {{"whole read", kWholeRead},
                                                               {"end read", L"300000"}};
        const bool endOnly = GetEnvironmentVariableW(L"KIBBO_CHAT_COST_END_ONLY", nullptr, 0) > 0;
        for (const auto& [name, way] : ways) {
            if (endOnly && way == kWholeRead) continue;
            Phase ph{name};
            Kibbo k;
            if (!Watch(k, way)) return false;
            const std::wstring status = ProcStatusOfKibbo();
            Play(probeKeys ? &k : nullptr, seconds, ph);
            if (!meter.Next(table, &ph.meter)) return false;
            ph.byMessage = Line(meter.text, "chat_by_message=") + " | " +
                           Line(meter.text, "windows_by_message=");
            Log("  %s: %s", ph.name.c_str(), ph.byMessage.c_str());
            ph.peakMb = PeakMb(status);
            if (!Setup(ph.peakMb > 0, "Kibbo's peak memory is read from " + Utf8(status)))
                return false;
            const double sent = ph.meter["chat_sent"] + ph.meter["windows_sent"];
            if (!Check(sent > 0, ph.name + ": Kibbo's messages reached the chats (" +
                                     std::to_string(static_cast<long long>(sent)) + ")"))
                return false;
            EndKibbo(k);
            phases.push_back(ph);
        }
        table.Stop();
        table.CheckBetBoxUntouched();
        return true;
    }
    // Ends the table (and its chat windows).
    void Close() { owned.reset(); }

    const Phase& Way(const char* name) const {
        return *std::find_if(phases.begin(), phases.end(),
                             [&](const Phase& p) { return p.name == name; });
    }
};

std::string Rows(const char* what, const Bench& b) {
    std::string s;
    for (const Phase& p : b.phases) {
        const Figures& f = p.meter;
        s += Format(
            "| %s | %s | %.0f | %.0f | %.2f | %.0f / %.0f | %.1f | %.0f | %.0f / %.0f | %s | %s "
            "|\n",
            what, p.name.c_str(), f.at("seconds"), f.at("lines"), p.Inside(),
            f.at("chat_sent") + f.at("windows_sent"), f.at("chat_copies") + f.at("windows_copies"),
            f.at("cpu_ms_per_s"), f.at("slowest_answer_ms"), f.at("answers_over_100ms"),
            f.at("answers"), p.peakMb > 0 ? Format("%.1f", p.peakMb).c_str() : "-",
            p.probes
                ? Format("%d, slowest %ld ms, %d late", p.probes, p.slowestKeyMs, p.late).c_str()
                : "-");
    }
    return s;
}

// A bound: the ratio of `measured` to `base` at most `bound`, checked and
// shown with both absolute figures.
void Bound(std::string& report, const std::string& what, double measured, double base, double bound,
           const char* unit) {
    const double ratio = base > 0 ? measured / base : 1e9;
    const std::string line = Format("%s: %.2f against %.2f %s, ratio %.3f (bound %.3f)",
                                    what.c_str(), measured, base, unit, ratio, bound);
    report += "- " + line + (ratio <= bound ? "" : " FAILS") + "\n";
    Check(ratio <= bound, line);
}

bool ScenarioChatCost(const Paths& paths) {
    Log("  phases of %d s", PhaseSeconds());
    const std::wstring common =
        L"--wait --catch-up --pace " + std::to_wstring(kPaceMs) + L" --prefill ";
    Bench two{paths}, twenty{paths}, twelve{paths};
    // Each part runs to its end or its first failure; the figures of what ran are shown.
    // KIBBO_CHAT_COST_PARTS (e.g. "20m,12") runs only some parts, for a closer look.
    wchar_t parts[64] = L"2m,20m,12";
    GetEnvironmentVariableW(L"KIBBO_CHAT_COST_PARTS", parts, 64);
    auto part = [&](const wchar_t* p) {
        return (L"," + std::wstring(parts) + L",").find(L"," + std::wstring(p) + L",") !=
               std::wstring::npos;
    };
    bool ran = true;
    if (part(L"2m")) {
        ran = two.Open(common + L"2 --seed 4301", L"kibbo-chat-cost-2m.txt", 2000000, 0) &&
              two.Run(false);
        two.Close();
    }
    if (ran && part(L"20m")) {
        ran = twenty.Open(common + L"20 --seed 4302", L"kibbo-chat-cost-20m.txt", 20000000, 0) &&
              twenty.Run(true);
        twenty.Close();
    }
    Bench rich{paths};
    if (ran && part(L"2m-rich")) {
        ran = rich.Open(common + L"2 --seed 4304 --richedit", L"kibbo-chat-cost-2m-rich.txt",
                        2000000, 0) &&
              rich.Run(false);
        rich.Close();
    }
    if (ran && part(L"12")) {
        ran = twelve.Open(common + L"2 --seed 4303 --chat-windows 11 --chat-windows-prefill 2",
                          L"kibbo-chat-cost-12.txt", 2000000, 11) &&
              twelve.Run(false);
        twelve.Close();
    }
    const bool all = part(L"2m") && part(L"20m") && part(L"12");

    std::string report = Format(
        "Chat cost: the demo table deals %d lines a second; phases of %d s. Inside = time the "
        "table's chat controls spent answering messages of other threads (ms per second of "
        "play); answers = the table's thread answering a thread of its own, asked every 50 ms.\n\n",
        1000 / kPaceMs, PhaseSeconds());
    report +=
        "| chat | phase | s | lines | inside ms/s | messages / copies | thread CPU ms/s | slowest "
        "answer ms | answers over 100 ms / all | Kibbo peak MB (VmHWM) | key pairs |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|\n";
    report += Rows("2,000,000", two) + Rows("20,000,000", twenty) + Rows("12 x 2,000,000", twelve) +
              Rows("2,000,000 RichEdit", rich);
    report += "\n";
    if (!ran || !all) {
        std::printf("\n%s\n%s: no bounds checked.\n", report.c_str(),
                    ran ? "Only some parts ran (KIBBO_CHAT_COST_PARTS)"
                        : "The measurement did not run to its end");
        return false;
    }
    Bound(report, "2,000,000 characters: time inside the chat, end read against whole read",
          two.Way("end read").Inside(), two.Way("whole read").Inside(), kBoundAt2M, "ms/s");
    Bound(report, "20,000,000 characters: time inside the chat, end read against whole read",
          twenty.Way("end read").Inside(), twenty.Way("whole read").Inside(), kBoundAt20M, "ms/s");
    Bound(report, "20,000,000 characters: slowest answer of the table, end read against no Kibbo",
          twenty.Way("end read").meter.at("slowest_answer_ms"),
          twenty.Way("no Kibbo").meter.at("slowest_answer_ms"), kBoundSlowest, "ms");
    Bound(report, "20,000,000 characters: Kibbo's peak memory, end read against whole read",
          twenty.Way("end read").peakMb, twenty.Way("whole read").peakMb, kBoundMemory, "MB");
    Bound(report, "twelve chats of 2,000,000: time inside the chats, end read against whole read",
          twelve.Way("end read").Inside(), twelve.Way("whole read").Inside(), kBoundTwelve, "ms/s");
    const Phase& keys = twenty.Way("end read");
    const std::string keyLine = Format(
        "20,000,000 characters, end read: %d key pairs posted to Kibbo's pair box, %d "
        "showed later than %ld ms, the slowest after %ld ms",
        keys.probes, keys.late, kKeyMs, keys.slowestKeyMs);
    report += "- " + keyLine + (keys.late == 0 && keys.probes > 0 ? "" : " FAILS") + "\n";
    Check(keys.late == 0 && keys.probes > 0, keyLine);
    std::printf("\n%s\n", report.c_str());
    std::fflush(stdout);
    return g_failures == 0;
}

// line-probe: which line messages a long chat's control survives under Wine.
// The demo table holds KIBBO_LINE_PROBE_MB million characters (default 20)
// and deals nothing; the driver sends each kind of line message 20 times to
// lines near the start, the middle and the end, and checks after each batch
// that the table still answers.
bool ScenarioLineProbe(const Paths& paths) {
    wchar_t mb[16] = L"20";
    GetEnvironmentVariableW(L"KIBBO_LINE_PROBE_MB", mb, 16);
    // KIBBO_LINE_PROBE_DEAL=1: the table deals five lines a second meanwhile,
    // and each kind of message is sent for 15 s to the chat's last lines.
    const bool deal = GetEnvironmentVariableW(L"KIBBO_LINE_PROBE_DEAL", nullptr, 0) > 0;
    DemoTable table;
    if (!table.Start(paths,
                     L"--wait --catch-up --pace 200 --seed 4302 --prefill " + std::wstring(mb), {},
                     240000))
        return false;
    DWORD_PTR r = 0;
    const bool answering = WaitFor(240000, [&] {
        return SendMessageTimeoutW(table.hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &r);
    });
    if (!Setup(answering, "the table answers once its chat is filled")) return false;
    DWORD_PTR count = 0, length = 0;
    SendMessageTimeoutW(table.chat, EM_GETLINECOUNT, 0, 0, SMTO_NORMAL, 10000, &count);
    SendMessageTimeoutW(table.chat, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 10000, &length);
    Log("  the chat: %llu characters, %llu lines", static_cast<unsigned long long>(length),
        static_cast<unsigned long long>(count));
    struct Kind {
        const char* name;
        UINT msg;
    };
    const Kind kinds[] = {{"EM_LINEINDEX", EM_LINEINDEX},
                          {"EM_LINELENGTH (by the line's start)", EM_LINELENGTH},
                          {"EM_GETLINE", EM_GETLINE},
                          {"EM_LINEFROMCHAR (near the end)", EM_LINEFROMCHAR},
                          {"WM_GETTEXT (1,025 characters)", WM_GETTEXT}};
    if (deal) {
        table.Deal(0);
        // KIBBO_LINE_PROBE_LOOKS=1: a look at the chat's end as Kibbo takes
        // it, once a second for 30 s, each message bounded to
        // KIBBO_LINE_PROBE_MS (default 250).
        if (GetEnvironmentVariableW(L"KIBBO_LINE_PROBE_LOOKS", nullptr, 0) > 0) {
            wchar_t ms[16] = L"250";
            GetEnvironmentVariableW(L"KIBBO_LINE_PROBE_MS", ms, 16);
            const UINT limit = static_cast<UINT>(_wtoi(ms));
            auto send = [&](UINT msg, WPARAM wp, LPARAM lp, DWORD_PTR* out) {
                return SendMessageTimeoutW(table.chat, msg, wp, lp, SMTO_ABORTIFHUNG | SMTO_NORMAL,
                                           limit, out) != 0;
            };
            // KIBBO_LINE_PROBE_WHOLE=1: each look starts with a whole copy.
            const bool whole = GetEnvironmentVariableW(L"KIBBO_LINE_PROBE_WHOLE", nullptr, 0) > 0;
            const auto t0 = Clock::now();
            int looks = 0, getlines = 0, timeouts = 0;
            bool alive = true;
            while (alive && MsSince(t0) < 30000) {
                DWORD_PTR length = 0, count = 0, line = 0, v = 0;
                std::vector<wchar_t> front(1025, L'\0');
                timeouts += !send(WM_GETTEXTLENGTH, 0, 0, &length);
                if (whole) {
                    std::vector<wchar_t> all(length + 1, L'\0');
                    SendMessageTimeoutW(table.chat, WM_GETTEXT, length + 1,
                                        reinterpret_cast<LPARAM>(all.data()), SMTO_NORMAL, 30000,
                                        &v);
                }
                timeouts += !send(WM_GETTEXT, 1025, reinterpret_cast<LPARAM>(front.data()), &v);
                timeouts += !send(EM_GETLINECOUNT, 0, 0, &count);
                timeouts += !send(EM_LINEFROMCHAR, length > 1024 ? length - 1024 : 0, 0, &line);
                timeouts += !send(EM_LINEINDEX, line, 0, &v);
                for (DWORD_PTR i = line; i + 1 < count && i < line + 40; ++i) {
                    std::vector<wchar_t> buffer(1025, L'\0');
                    buffer[0] = 1024;
                    timeouts += !send(EM_GETLINE, i, reinterpret_cast<LPARAM>(buffer.data()), &v);
                    ++getlines;
                }
                timeouts += !send(EM_LINEINDEX, count ? count - 1 : 0, 0, &v);
                timeouts += !send(EM_GETLINECOUNT, 0, 0, &v);
                timeouts += !send(WM_GETTEXTLENGTH, 0, 0, &v);
                timeouts += !send(WM_GETTEXT, 1025, reinterpret_cast<LPARAM>(front.data()), &v);
                ++looks;
                alive = SendMessageTimeoutW(table.hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &r) != 0;
                if (alive) Sleep(1000);
            }
            Log("  while dealing, %d looks at the end as Kibbo takes them (%d EM_GETLINE, %d not "
                "answered within %u ms) in %lld ms; the table %s",
                looks, getlines, timeouts, limit, MsSince(t0),
                alive ? "answers" : "does NOT answer");
            return Check(alive, "the table answers after the looks");
        }
        for (const Kind& k : kinds) {
            const auto t0 = Clock::now();
            int sent = 0, answered = 0;
            bool alive = true;
            while (alive && MsSince(t0) < 15000) {
                DWORD_PTR n = 0;
                SendMessageTimeoutW(table.chat, EM_GETLINECOUNT, 0, 0, SMTO_NORMAL, 5000, &n);
                wchar_t buffer[1100] = {};
                buffer[0] = 1024;
                DWORD_PTR chars = 0;
                SendMessageTimeoutW(table.chat, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 5000, &chars);
                WPARAM wp = n > 2 ? n - 2 : 0;
                LPARAM lp = k.msg == EM_GETLINE || k.msg == WM_GETTEXT
                                ? reinterpret_cast<LPARAM>(buffer)
                                : 0;
                if (k.msg == EM_LINEFROMCHAR) wp = chars > 1000 ? chars - 1000 : 0;
                if (k.msg == WM_GETTEXT) wp = 1025;
                DWORD_PTR last = 0;
                ++sent;
                answered +=
                    SendMessageTimeoutW(table.chat, k.msg, wp, lp, SMTO_NORMAL, 5000, &last) != 0;
                alive = SendMessageTimeoutW(table.hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &r) != 0;
            }
            Log("  while dealing, %s to the last lines: %d sent, %d answered in %lld ms; the table "
                "%s",
                k.name, sent, answered, MsSince(t0), alive ? "answers" : "does NOT answer");
            if (!Check(alive, std::string("the table answers after ") + k.name)) return false;
        }
        return true;
    }
    const WPARAM lines[] = {10, count / 2, count > 2 ? count - 2 : 0};
    for (const Kind& k : kinds) {
        for (WPARAM line : lines) {
            const auto t0 = Clock::now();
            int answered = 0;
            DWORD_PTR last = 0;
            for (int i = 0; i < 20; ++i) {
                wchar_t buffer[1100] = {};
                buffer[0] = 1024;
                WPARAM wp = line;
                LPARAM lp = 0;
                if (k.msg == EM_LINELENGTH) {
                    DWORD_PTR start = 0;
                    SendMessageTimeoutW(table.chat, EM_LINEINDEX, line, 0, SMTO_NORMAL, 5000,
                                        &start);
                    wp = start;
                } else if (k.msg == EM_GETLINE) {
                    lp = reinterpret_cast<LPARAM>(buffer);
                }
                answered +=
                    SendMessageTimeoutW(table.chat, k.msg, wp, lp, SMTO_NORMAL, 5000, &last) != 0;
            }
            const long long ms = MsSince(t0);
            const bool alive =
                SendMessageTimeoutW(table.hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &r) != 0;
            Log("  %s at line %llu: %d of 20 answered, %.2f ms each, last answer %lld; the table "
                "%s",
                k.name, static_cast<unsigned long long>(line), answered, ms / 20.0,
                static_cast<long long>(last), alive ? "answers" : "does NOT answer");
            if (!Check(alive, std::string("the table answers after ") + k.name)) return false;
        }
    }
    return true;
}

}  // namespace

void AddChatCostScenarios(std::map<std::wstring, Scenario>& all) {
    all[L"chat-cost"] = ScenarioChatCost;
    all[L"line-probe"] = ScenarioLineProbe;
}

}  // namespace e2e
