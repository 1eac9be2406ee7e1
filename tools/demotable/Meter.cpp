// The meter (--meter FILE): what other programs' looks at the chats cost the
// table's own thread. It times what the chat controls' window procedures
// spend on messages sent by other threads or processes, asks the table's
// thread every 50 ms from a thread of its own how soon it answers, and reads
// the thread's CPU time. The figures of a span go to FILE when a meter
// command arrives and at exit.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "Table.h"

namespace demotable {
namespace {

constexpr DWORD kPingEveryMs = 50;
constexpr double kSlowAnswerMs = 100;
// A WM_GETTEXT with a larger buffer copies a long chat whole; a look at a
// chat's end copies its first characters only.
constexpr WPARAM kBigCopy = 100000;

LARGE_INTEGER g_freq;

// The messages that a look at a chat sends, counted apart in the figures.
constexpr UINT kCounted[] = {WM_GETTEXTLENGTH, WM_GETTEXT,    EM_GETLINECOUNT, EM_LINEINDEX,
                             EM_LINEFROMCHAR,  EM_LINELENGTH, EM_GETLINE};
constexpr const char* kCountedNames[] = {"WM_GETTEXTLENGTH", "WM_GETTEXT",      "EM_GETLINECOUNT",
                                         "EM_LINEINDEX",     "EM_LINEFROMCHAR", "EM_LINELENGTH",
                                         "EM_GETLINE"};
constexpr size_t kKinds = std::size(kCounted) + 1;  // and all others

// Time inside chat controls for other threads, per kind of chat.
struct Inside {
    LONGLONG ticks = 0;
    long long sent = 0;            // messages
    long long copies = 0;          // WM_GETTEXT of more than kBigCopy characters among them
    long long lineMsgs = 0;        // EM_GETLINE among them
    long long count[kKinds] = {};  // by message
    LONGLONG kindTicks[kKinds] = {};
};

// "EM_GETLINE 400 (1234.5 ms), ..." for the messages that came.
std::string ByMessage(const Inside& in) {
    std::string s;
    for (size_t i = 0; i < kKinds; ++i) {
        if (!in.count[i]) continue;
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s%s %lld (%.1f ms)", s.empty() ? "" : ", ",
                      i < std::size(kCounted) ? kCountedNames[i] : "other", in.count[i],
                      double(in.kindTicks[i]) * 1000.0 / double(g_freq.QuadPart));
        s += buf;
    }
    return s;
}

struct Answers {
    long long count = 0;
    long long over = 0;  // slower than kSlowAnswerMs
    double slowestMs = 0;
    double totalMs = 0;
};

HANDLE g_thread = nullptr;  // the table's thread, for its CPU time
Inside g_inside[2];         // the table's chat, the chat windows' chats
int g_depth = 0;            // nested calls count once, at the outermost
CRITICAL_SECTION g_lock;    // g_answers: written by the ping thread
Answers g_answers;
LONGLONG g_spanStart = 0;
ULONGLONG g_spanCpu = 0;  // 100 ns units at the span's start
int g_spanLines = 0;
int g_spans = 0;

LONGLONG Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

double Ms(LONGLONG ticks) { return double(ticks) * 1000.0 / double(g_freq.QuadPart); }

ULONGLONG ThreadCpu() {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(g_thread, &created, &exited, &kernel, &user)) return 0;
    auto n = [](FILETIME f) { return (ULONGLONG(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
    return n(kernel) + n(user);
}

DWORD WINAPI PingThread(void*) {
    for (;;) {
        Sleep(kPingEveryMs);
        const LONGLONG t0 = Now();
        SendMessageW(g.hwnd, kMsgMeterPing, 0, 0);
        const double ms = Ms(Now() - t0);
        EnterCriticalSection(&g_lock);
        ++g_answers.count;
        g_answers.totalMs += ms;
        g_answers.slowestMs = std::max(g_answers.slowestMs, ms);
        if (ms > kSlowAnswerMs) ++g_answers.over;
        LeaveCriticalSection(&g_lock);
    }
}

void StartSpan() {
    g_inside[0] = g_inside[1] = Inside{};
    EnterCriticalSection(&g_lock);
    g_answers = Answers{};
    LeaveCriticalSection(&g_lock);
    g_spanStart = Now();
    g_spanCpu = ThreadCpu();
    g_spanLines = g.lines;
    ++g_spans;
}

std::string Figures() {
    const double seconds = std::max(1e-3, Ms(Now() - g_spanStart) / 1000.0);
    const double cpuMs = double(ThreadCpu() - g_spanCpu) / 10000.0;
    EnterCriticalSection(&g_lock);
    const Answers a = g_answers;
    LeaveCriticalSection(&g_lock);
    char buf[2400];
    std::snprintf(
        buf, sizeof buf,
        "span=%d\nseconds=%.3f\nlines=%d\n"
        "chat_ms=%.3f\nchat_ms_per_s=%.3f\nchat_sent=%lld\nchat_copies=%lld\nchat_getlines=%lld\n"
        "windows_ms=%.3f\nwindows_ms_per_s=%.3f\nwindows_sent=%lld\nwindows_copies=%lld\n"
        "windows_getlines=%lld\n"
        "cpu_ms=%.1f\ncpu_ms_per_s=%.3f\n"
        "answers=%lld\nanswers_over_100ms=%lld\nslowest_answer_ms=%.1f\nmean_answer_ms=%.2f\n"
        "chat_by_message=%s\nwindows_by_message=%s\nend=1\n",
        g_spans, seconds, g.lines - g_spanLines, Ms(g_inside[0].ticks),
        Ms(g_inside[0].ticks) / seconds, g_inside[0].sent, g_inside[0].copies, g_inside[0].lineMsgs,
        Ms(g_inside[1].ticks), Ms(g_inside[1].ticks) / seconds, g_inside[1].sent,
        g_inside[1].copies, g_inside[1].lineMsgs, cpuMs, cpuMs / seconds, a.count, a.over,
        a.slowestMs, a.count ? a.totalMs / double(a.count) : 0.0, ByMessage(g_inside[0]).c_str(),
        ByMessage(g_inside[1]).c_str());
    return buf;
}

// Whole, or not at all: the figures go to FILE.part, which then replaces FILE.
void WriteFigures() {
    const std::string text = Figures();
    const std::wstring part = g.opt.meter + L".part";
    FILE* f = _wfopen(part.c_str(), L"wb");
    if (!f) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    MoveFileExW(part.c_str(), g.opt.meter.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

void StartMeter() {
    if (g.opt.meter.empty()) return;
    QueryPerformanceFrequency(&g_freq);
    InitializeCriticalSection(&g_lock);
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &g_thread,
                    THREAD_QUERY_INFORMATION, FALSE, 0);
    StartSpan();
    CloseHandle(CreateThread(nullptr, 0, PingThread, nullptr, 0, nullptr));
}

LRESULT MeteredChat(WNDPROC proc, int kind, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (g.opt.meter.empty() || g_depth > 0 ||
        (InSendMessageEx(nullptr) & (ISMEX_SEND | ISMEX_NOTIFY | ISMEX_CALLBACK)) == 0)
        return CallWindowProcW(proc, hwnd, msg, wp, lp);
    ++g_depth;
    const LONGLONG t0 = Now();
    const WORD word = msg == EM_GETLINE ? *reinterpret_cast<WORD*>(lp) : 0;
    const LRESULT r = CallWindowProcW(proc, hwnd, msg, wp, lp);
    const LONGLONG took = Now() - t0;
    // KIBBO_METER_TRACE=1: every message to FILE.trace, with its answer.
    if (getenv("KIBBO_METER_TRACE")) {
        const std::wstring path = g.opt.meter + L".trace";
        if (FILE* f = _wfopen(path.c_str(), L"a")) {
            std::string line;
            if (msg == EM_GETLINE && r > 0) {
                for (LRESULT i = 0; i < std::min<LRESULT>(r, 60); ++i) {
                    const wchar_t c = reinterpret_cast<const wchar_t*>(lp)[i];
                    line += c == L'\r' ? '^' : c < 128 ? static_cast<char>(c) : '?';
                }
            }
            std::fprintf(f, "%.1f ms: %x wp %llu size %u -> %lld in %.2f ms %s\n",
                         Ms(t0 - g_spanStart), msg, static_cast<unsigned long long>(wp),
                         unsigned(word), static_cast<long long>(r), Ms(took), line.c_str());
            std::fclose(f);
        }
    }
    Inside& in = g_inside[kind];
    in.ticks += took;
    --g_depth;
    ++in.sent;
    if (msg == WM_GETTEXT && wp > kBigCopy) {
        ++in.copies;
        // Each whole copy, as it ends, to FILE.copies: when and how long it took.
        const std::wstring path = g.opt.meter + L".copies";
        if (FILE* f = _wfopen(path.c_str(), L"a")) {
            std::fprintf(f, "%.0f ms after the span began: %llu characters, %.1f ms\n",
                         Ms(t0 - g_spanStart), static_cast<unsigned long long>(wp), Ms(took));
            std::fclose(f);
        }
    }
    if (msg == EM_GETLINE) ++in.lineMsgs;
    const size_t i = static_cast<size_t>(std::find(std::begin(kCounted), std::end(kCounted), msg) -
                                         std::begin(kCounted));
    ++in.count[i];
    in.kindTicks[i] += took;
    return r;
}

bool MeterMessage(UINT msg, WPARAM wp) {
    if (msg == kMsgMeterPing) return true;
    if (msg != kMsgMeter) return false;
    if (!g.opt.meter.empty()) {
        WriteFigures();
        if (wp == 1) StartSpan();
    }
    return true;
}

void EndMeter() {
    if (!g.opt.meter.empty()) WriteFigures();
}

}  // namespace demotable
