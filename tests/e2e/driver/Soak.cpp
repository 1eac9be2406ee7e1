#include "Soak.h"

#include <psapi.h>
#include <winternl.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cwctype>
#include <vector>

namespace e2e {

std::string Format(const char* fmt, ...) {
    char buf[600];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

SoakOptions g_soak;

namespace {

// ---------------------------------------------------------------- measuring Kibbo's process

// Entries in use in the process's GDI handle table, which the process's PEB
// points to (GdiSharedHandleTable): Wine keeps one table per process, in the
// layout of 64-bit Windows (24 bytes an entry, the object type at byte 14, 0
// for a free entry). -1 when the table cannot be read. GetGuiResources has no
// implementation in Wine; this counts the same objects.
long GdiTableEntries(HANDLE process) {
    using QueryFn = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    auto query = reinterpret_cast<QueryFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION info{};
    if (!query || query(process, ProcessBasicInformation, &info, sizeof info, nullptr) != 0)
        return -1;
    constexpr size_t kTableAtInPeb = 0xF8;
    ULONG_PTR table = 0;
    if (!ReadProcessMemory(process,
                           reinterpret_cast<const char*>(info.PebBaseAddress) + kTableAtInPeb,
                           &table, sizeof table, nullptr) ||
        table == 0)
        return -1;
    constexpr size_t kEntries = 0x10000, kEntrySize = 24, kTypeAt = 14;
    std::vector<unsigned char> bytes(kEntries * kEntrySize);
    SIZE_T got = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(table), bytes.data(),
                           bytes.size(), &got) ||
        got != bytes.size())
        return -1;
    long used = 0;
    for (size_t i = 0; i < kEntries; ++i)
        if (bytes[i * kEntrySize + kTypeAt] != 0) ++used;
    return used;
}

// Windows of the process, top-level and child.
long WindowsOf(DWORD pid) {
    long n = 0;
    for (HWND h : TopLevel()) {
        DWORD owner = 0;
        GetWindowThreadProcessId(h, &owner);
        if (owner != pid) continue;
        ++n;
        EnumChildWindows(
            h,
            [](HWND, LPARAM p) {
                ++*reinterpret_cast<long*>(p);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&n));
    }
    return n;
}

// The anonymous resident memory of the Unix process that runs the program
// (RssAnon in /proc/PID/status), in MB: what the program allocated and uses.
// Under Wine, PrivateUsage of GetProcessMemoryInfo reads 0. -1 when unknown.
double AnonMb(const std::wstring& statusPath) {
    std::string status;
    if (statusPath.empty() || !ReadWholeFile(statusPath, &status)) return -1;
    size_t at = status.find("RssAnon:");
    if (at == std::string::npos) return -1;
    return std::strtod(status.c_str() + at + 8, nullptr) / 1024.0;  // kB
}

}  // namespace

std::wstring ProcStatusOfKibbo() {
    std::string pid;
    RunUnix(
        "for p in $(pgrep -f '[k]ibbo[.]exe'); do case $(tr '\\0' '\\n' </proc/$p/cmdline | head "
        "-n1) "
        "in *kibbo.exe) ;; *) continue ;; esac; tr '\\0' '\\n' </proc/$p/environ | grep -qx "
        "WINEPREFIX=$WINEPREFIX && echo $p; done",
        &pid, 10000);
    while (!pid.empty() && !isdigit(static_cast<unsigned char>(pid.back()))) pid.pop_back();
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return {};
    return L"Z:\\proc\\" + std::wstring(pid.begin(), pid.end()) + L"\\status";
}

namespace {

struct Sample {
    double seconds = 0;      // since the table started dealing
    double anonLowMb = 0;    // lowest reading of the last minute: what stays between the ticks
    double anonHighMb = 0;   // highest reading since the sample before
    double privateMb = 0;    // GetProcessMemoryInfo
    long gdi = 0, user = 0;  // GetGuiResources
    long gdiTable = 0, windows = 0;  // what Wine lets us count instead
    long slowestKeyMs = 0;           // slowest pair-box answer since the sample before
};

Sample Measure(HANDLE process, DWORD pid) {
    Sample s;
    PROCESS_MEMORY_COUNTERS_EX mem{};
    mem.cb = sizeof mem;
    if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&mem), sizeof mem))
        s.privateMb = mem.PrivateUsage / 1048576.0;
    s.gdi = static_cast<long>(GetGuiResources(process, GR_GDIOBJECTS));
    s.user = static_cast<long>(GetGuiResources(process, GR_USEROBJECTS));
    s.gdiTable = GdiTableEntries(process);
    s.windows = WindowsOf(pid);
    return s;
}

using Getter = double (*)(const Sample&);

// How far a figure rose over the samples after the first minute: the rise of
// the least-squares line over that time, in percent of where the line starts.
double RisePercent(const std::vector<Sample>& samples, Getter get) {
    std::vector<double> xs, ys;
    for (auto& s : samples)
        if (s.seconds >= 60) xs.push_back(s.seconds), ys.push_back(get(s));
    if (xs.size() < 3) return 0;
    double n = static_cast<double>(xs.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < xs.size(); ++i)
        sx += xs[i], sy += ys[i], sxx += xs[i] * xs[i], sxy += xs[i] * ys[i];
    double slope = (n * sxy - sx * sy) / std::max(1e-9, n * sxx - sx * sx);
    double from = (sy - slope * sx) / n + slope * xs.front();
    return from > 0 ? 100.0 * slope * (xs.back() - xs.front()) / from : 0;
}

void WriteTextFile(const std::wstring& path, const std::string& text) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return Log("  cannot write %s", Utf8(path).c_str());
    DWORD put = 0;
    WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &put, nullptr);
    CloseHandle(f);
}

}  // namespace

// ---------------------------------------------------------------- the scenario

namespace {

// The figures of the samples. Those that Wine does not provide read 0
// throughout; the required ones must be there. The judged ones must stay flat
// after the first minute; the highest memory reading catches Kibbo in the
// middle of reading the chat or not, so only its level is shown.
struct Figure {
    const char* name;
    Getter get;
    bool required, judged;
};
const Figure kFigures[] = {
    {"memory, lowest reading of the last minute (MB, RssAnon)",
     [](const Sample& s) { return s.anonLowMb; }, true, true},
    {"memory, highest reading (MB, RssAnon)", [](const Sample& s) { return s.anonHighMb; }, false,
     false},
    {"private bytes (MB, PrivateUsage)", [](const Sample& s) { return s.privateMb; }, false, true},
    {"GDI objects (GetGuiResources)", [](const Sample& s) { return double(s.gdi); }, false, true},
    {"USER objects (GetGuiResources)", [](const Sample& s) { return double(s.user); }, false, true},
    {"GDI handle table entries in use", [](const Sample& s) { return double(s.gdiTable); }, true,
     true},
    {"windows of the process", [](const Sample& s) { return double(s.windows); }, true, true},
};
constexpr double kAllowedRisePercent = 5;

}  // namespace

bool ScenarioSoak(const Paths& paths) {
    const std::vector<std::wstring> players = {L"Ann", L"Chen", L"Emeka", L"Farah"};
    const int prefillMb = 20, paceMs = 50, cycleMs = 1500;
    const long answerMs = 2000;

    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    std::wstring log = std::wstring(tmp) + L"kibbo-soak-table.log";
    std::wstring args = L"--wait --seed 4242 --catch-up --prefill " + std::to_wstring(prefillMb) +
                        L" --pace " + std::to_wstring(paceMs) + L" --notes-cycle " +
                        std::to_wstring(cycleMs) + L" --log \"" + log + L"\"";
    std::vector<std::wstring> titles;
    for (auto& p : players) args += L" --notes " + p, titles.push_back(L"Notes for " + p);
    if (g_soak.busyTableMs > 0) {
        args += L" --busy-table " + std::to_wstring(g_soak.busyTableMs);
        Log("  the table's thread works in spells of about %d ms, taking at most one message "
            "between two, besides those sent to it",
            g_soak.busyTableMs);
    }
    if (g_soak.busyFront) {
        args += L" --busy-front";
        Log("  a busy program takes the front and takes no message for 2.5 s of every 2.8 s");
    }

    DemoTable table;
    auto opened = Clock::now();
    if (!table.Start(paths, args, titles, 240000)) return false;
    // The table's message loop runs only once the chat is filled; until it
    // does, the table counts as hung.
    DWORD_PTR chatChars = 0;
    const bool answering = WaitFor(30000, [&] {
        return SendMessageTimeoutW(table.hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &chatChars);
    });
    if (!Setup(answering, "the table answers messages once its chat is filled")) return false;
    BusyProgram busy;
    if (g_soak.busyFront && !Setup(busy.Find(table, 10000), "the busy program's window is open"))
        return false;
    const bool measured = SendMessageTimeoutW(table.chat, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG,
                                              10000, &chatChars);
    if (!Setup(measured && chatChars >= static_cast<DWORD_PTR>(prefillMb) * 1000000,
               "the chat holds the earlier play (" + std::to_string(chatChars) + " characters)"))
        return false;
    Log("  the table opened with %.1f million characters of earlier play in %.1f s",
        chatChars / 1e6, MsSince(opened) / 1000.0);
    for (UINT timeoutMs : {250u, 30000u}) {
        auto t0 = Clock::now();
        bool answered = ReadText(table.chat, timeoutMs).has_value();
        Log("  reading that chat from here, bounded to %u ms: %s after %lld ms (the table took %d "
            "ms)",
            timeoutMs, answered ? "answered" : "no answer", MsSince(t0), table.Get(L"readms"));
    }

    if (!XPointerAt(Center(table.chat), "the table's chat")) return false;
    Kibbo k;
    if (!k.Start(paths.kibbo, kTypedNotes)) return false;  // every tick types, as it did
    std::wstring procStatus = ProcStatusOfKibbo();
    Check(AnonMb(procStatus) > 0,
          "Kibbo's memory is read from " + Utf8(procStatus.empty() ? L"(not found)" : procStatus));
    // Kibbo takes what the chat holds when it first reads it as seen; the
    // table deals only after it has answered three of Kibbo's reads.
    const int ownReads = table.Get(L"reads");
    bool reading = WaitFor(60000, [&] { return table.Get(L"reads") >= ownReads + 3; });
    if (!Check(reading, "Kibbo reads the big chat (" +
                            std::to_string(table.Get(L"reads") - ownReads) + " reads)"))
        return false;

    table.Deal(0);
    auto start = Clock::now();
    const long long runMs = static_cast<long long>(g_soak.minutes) * 60000;
    std::vector<Sample> samples;
    long long nextSampleMs = 0;
    std::vector<std::pair<long long, double>> anonReadings;  // (ms, MB) of the last minute
    double anonHigh = 0;
    long slowest = 0, slowestOverall = 0;
    int probes = 0, lateProbes = 0;
    const std::wstring keys[] = {L"kq", L"t9", L"j8", L"a5", L"76", L"qq", L"32"};
    unsigned rnd = 17;
    auto takeSample = [&] {
        Sample s = Measure(k.proc.Handle(), k.proc.Pid());
        s.seconds = MsSince(start) / 1000.0;
        s.anonLowMb = anonReadings.empty() ? 0 : anonReadings.front().second;
        for (auto& r : anonReadings) s.anonLowMb = std::min(s.anonLowMb, r.second);
        s.anonHighMb = anonHigh;
        s.slowestKeyMs = slowest;
        anonHigh = 0, slowest = 0;
        samples.push_back(s);
        Log("  %5.0f s  memory %.1f..%.1f MB  private %.1f MB  GDI %ld USER %ld  GDI table %ld  "
            "windows %ld  slowest key %ld ms  chat lines %d",
            s.seconds, s.anonLowMb, s.anonHighMb, s.privateMb, s.gdi, s.user, s.gdiTable, s.windows,
            s.slowestKeyMs, table.Get(L"lines"));
    };
    while (MsSince(start) < runMs) {
        double anon = AnonMb(procStatus);
        long long now = MsSince(start);
        anonReadings.push_back({now, anon});
        while (anonReadings.front().first < now - 60000) anonReadings.erase(anonReadings.begin());
        anonHigh = std::max(anonHigh, anon);
        if (MsSince(start) >= nextSampleMs) {
            takeSample();
            nextSampleMs += 10000;
        }
        // A key pair posted to the pair box, as typed keys arrive: it waits in
        // the queue until Kibbo's thread takes messages again.
        const std::wstring& pair = keys[static_cast<size_t>(probes) % std::size(keys)];
        std::wstring want = {towupper(pair[0]), towupper(pair[1])};
        auto sent = Clock::now();
        PostMessageW(k.txtPair, EM_SETSEL, 0, -1);
        for (wchar_t ch : pair) PostMessageW(k.txtPair, WM_CHAR, ch, 1);
        std::wstring seen;
        bool shown = WaitFor(
            15000, [&] { return (seen = TextOr(k.txtPair)) == want; }, 10);
        long ms = static_cast<long>(MsSince(sent));
        ++probes;
        slowest = std::max(slowest, ms), slowestOverall = std::max(slowestOverall, ms);
        if (!shown || ms > answerMs) {
            ++lateProbes;
            Log("  LATE %5.0f s  keys %s showed after %ld ms (saw %s)", MsSince(start) / 1000.0,
                Utf8(want).c_str(), ms, Shown(seen).c_str());
        }
        rnd = rnd * 1103515245u + 12345u;
        Sleep(400 + (rnd >> 16) % 1200);  // probes at every phase of Kibbo's tick
    }
    takeSample();
    const double dealtSeconds = MsSince(start) / 1000.0;

    // The table stops dealing; with --busy-table it also answers again, as
    // does the busy program in front, and each notes window must then end in
    // the log's counts.
    if (g_soak.busyFront) {
        busy.Quiet();
        Check(WaitFor(10000, [&] { return busy.Status()[L"state"] == L"quiet"; }),
              "the busy program answers again");
    }
    table.Stop();
    Check(WaitFor(10000, [&] { return table.State() == L"done"; }), "the table stops dealing");
    const int dealtLines = table.Get(L"lines"), hands = table.Get(L"hands");

    // Each notes window's last summary: the counts that the table's log implies.
    TableLog dealt;
    Check(ReadTableLog(log, &dealt), "the table's log can be read");
    const int actions = dealt.actions;
    auto& expected = dealt.counts;
    Check(dealtLines >= dealtSeconds * 1000 / paceMs * 0.8,
          "the table dealt " + std::to_string(dealtLines) + " lines in " +
              std::to_string(static_cast<int>(dealtSeconds)) + " s (" + std::to_string(hands) +
              " hands, " + std::to_string(actions) + " preflop actions in its log)");
    std::string notesReport;
    for (size_t i = 0; i < players.size(); ++i) {
        const Counts& want = expected[players[i]];
        NotesView n = table.FindNotes(titles[i], 10000);
        std::wstring text;
        bool ok = n.hwnd && WaitFor(
                                15000,
                                [&] {
                                    text = TextOr(n.edit);
                                    return EndsInSummary(text, want, 2);
                                },
                                200);
        std::string line = Utf8(titles[i]) + ": last summary " +
                           (ok ? "as the log implies" : "NOT as the log implies") + " (" +
                           Shown(Summary(want)) + ")";
        Check(ok, line + (ok ? "" : "; the window ends in " + Shown(text, 300)));
        notesReport += "- " + line + "\n";
    }

    // The figures: flat after the first minute.
    std::string summary = Format(
        "Soak: %d min of dealing at %d lines a second (%d lines, %d hands) into a chat that "
        "held %.1f million characters of earlier play; notes windows for %zu players, one of them "
        "closing or opening every %d ms.\n\n",
        g_soak.minutes, 1000 / paceMs, dealtLines, hands, chatChars / 1e6, players.size(), cycleMs);
    if (g_soak.busyTableMs > 0)
        summary += Format(
            "The table's thread worked in spells of about %d ms, taking one message between "
            "two.\n\n",
            g_soak.busyTableMs);
    if (g_soak.busyFront)
        summary +=
            "A busy program took the front and took no message for 2.5 s of every 2.8 s.\n\n";
    summary += "| figure | first | after 1 min | last | max | fitted rise after 1 min |\n";
    summary += "|---|---|---|---|---|---|\n";
    for (const Figure& fig : kFigures) {
        double max = 0, atMinute = 0;
        for (auto& s : samples) max = std::max(max, fig.get(s));
        for (auto& s : samples)
            if (s.seconds >= 60) {
                atMinute = fig.get(s);
                break;
            }
        double rise = RisePercent(samples, fig.get);
        std::string row =
            Format("| %s | %.1f | %.1f | %.1f | %.1f | %+.1f %% |", fig.name,
                   fig.get(samples.front()), atMinute, fig.get(samples.back()), max, rise);
        summary += row + "\n";
        if (max <= 0)
            Check(!fig.required, std::string(fig.name) + " reads 0 throughout: not measured here");
        else if (fig.judged)
            Check(rise <= kAllowedRisePercent, std::string(fig.name) + " stays flat: " + row);
    }
    summary += Format(
        "\nPair box: %d key pairs posted at random moments, the slowest shown after %ld ms; %d "
        "took longer than %ld ms.\n\n",
        probes, slowestOverall, lateProbes, answerMs);
    Check(lateProbes == 0, "every key pair posted to the pair box showed within " +
                               std::to_string(answerMs) + " ms (" + std::to_string(probes) +
                               " pairs, slowest " + std::to_string(slowestOverall) + " ms)");
    summary += "Notes windows at the end:\n" + notesReport;

    if (!g_soak.out.empty()) {
        CreateDirectoryW(g_soak.out.c_str(), nullptr);
        std::string tsv =
            "seconds\tmemory_low_mb\tmemory_high_mb\tprivate_mb\tgdi\tuser\tgdi_table\twindows\t"
            "slowest_key_ms\n";
        for (auto& s : samples)
            tsv += Format("%.0f\t%.1f\t%.1f\t%.1f\t%ld\t%ld\t%ld\t%ld\t%ld\n", s.seconds,
                          s.anonLowMb, s.anonHighMb, s.privateMb, s.gdi, s.user, s.gdiTable,
                          s.windows, s.slowestKeyMs);
        WriteTextFile(g_soak.out + L"\\samples.tsv", tsv);
        WriteTextFile(g_soak.out + L"\\summary.md", summary);
        Log("  samples and summary written to %s", Utf8(g_soak.out).c_str());
    }
    std::printf("\n%s\n", summary.c_str());
    table.CheckBetBoxUntouched();
    return g_failures == 0;
}

}  // namespace e2e
