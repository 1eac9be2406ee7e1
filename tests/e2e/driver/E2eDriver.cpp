// Drives kibbo.exe beside the demo table and checks what the user would see,
// reading everything through the window system: titles, window texts,
// positions, focus, and what the demo table's windows report they received.
//
//   kibbo_e2e.exe <scenario...|all> [--kibbo PATH] [--table PATH] [--keep-on-failure]
//   kibbo_e2e.exe demo SECONDS       (for `make run`: see RunDemo)
//
// kibbo.exe defaults to ..\dist\kibbo.exe beside this program, the demo table
// to demotable.exe beside it; 169.txt is read from kibbo.exe's folder.
// Prints what it saw and exits 0 when every check of the scenario passed.
#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------- output

std::string Utf8(const std::wstring& w) {
    // WideCharToMultiByte treats a source length of 0 as an error, so the empty string is answered
    // before the call.
    if (w.empty()) return {};
    // The first call has no output buffer and only measures. Because the length is passed
    // explicitly, no terminator is counted: n is exactly the number of bytes that the second call
    // writes, and a zero character inside the text survives.
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
    return s;
}

// Control characters made visible, so a failure shows exactly what arrived.
std::string Shown(const std::wstring& w, size_t maxChars = 400) {
    std::wstring v;
    // A long text keeps its end, where the newest typing stands. With 1000 characters and maxChars
    // 400, from is 600 and the last 400 follow the dots. The limit counts characters before
    // escaping, so the result can be longer.
    size_t from = w.size() > maxChars ? w.size() - maxChars : 0;
    if (from) v += L"...";
    for (size_t i = from; i < w.size(); ++i) {
        if (w[i] == L'\n')
            v += L"\\n";
        else if (w[i] == L'\r')
            v += L"\\r";
        else if (w[i] < 32)
            v += L"\\x" + std::to_wstring(w[i]);
        else
            v += w[i];
    }
    return "\"" + Utf8(v) + "\"";
}

void Log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::vprintf(fmt, ap);
    va_end(ap);
    std::printf("\n");
    // Flushed line by line, since output to a pipe or file is otherwise held back in a buffer and
    // would be lost if the driver were killed in mid-scenario.
    std::fflush(stdout);
}

// Counted per scenario: wmain sets it back to 0 before each one, Check raises it, the scenarios
// return whether it is still 0, and Child::Stop looks at it to decide whether programs stay open.
int g_failures = 0;
bool g_keepOnFailure = false;  // leave the programs open for a screenshot
// Set again by wmain as each scenario begins; the times that Check prints count from here.
Clock::time_point g_scenarioStart = Clock::now();

// Hands ok back so that a caller can choose: "if (!Check(...)) return false" where the rest of the
// scenario depends on it, or a bare call where the following checks still tell something. In both
// cases the failure is counted.
bool Check(bool ok, const std::string& what) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_scenarioStart);
    Log("  %s %6.1f s  %s", ok ? "ok  " : "FAIL", ms.count() / 1000.0, what.c_str());
    if (!ok) ++g_failures;
    return ok;
}

// Polls until done() holds or the deadline passes; never a fixed sleep as a check.
bool WaitFor(int ms, const std::function<bool()>& done, DWORD stepMs = 20) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    // done() is tested before the deadline, so it runs at least once even with ms 0, and once more
    // after the last sleep. The deadline is looked at only between calls: a done() that itself
    // waits for another program's answer can make the whole wait longer than ms.
    for (;;) {
        if (done()) return true;
        if (Clock::now() >= end) return false;
        Sleep(stepMs);
    }
}

long long MsSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// ---------------------------------------------------------------- processes

class Child {
public:
    Child() = default;
    // The object owns two handles and the life of the process. A copy would close the same handles
    // twice and could end the process while the other object still uses it.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }

    bool Start(const std::wstring& exe, const std::wstring& args) {
        // The quoted path becomes the program's first argument, so a folder name with spaces stays
        // in one piece. CreateProcessW may write into the command line, which is why it gets the
        // string's own buffer through data() and not a constant.
        std::wstring cmd = L"\"" + exe + L"\" " + args;
        std::wstring dir = exe.substr(0, exe.find_last_of(L"\\/"));
        STARTUPINFOW si{};
        si.cb = sizeof si;
        if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            dir.c_str(), &si, &pi_))
            return false;
        return true;
    }
    // 0 until Start has succeeded, and again after Stop or Detach.
    DWORD Pid() const { return pi_.dwProcessId; }
    // Leaves the process running when this object goes.
    void Detach() {
        // Closing the handles does not end the process; it only gives up this object's hold on it.
        // Clearing pi_ afterwards makes the destructor's Stop return at once.
        if (pi_.hProcess) CloseHandle(pi_.hProcess), CloseHandle(pi_.hThread);
        pi_ = {};
    }
    // Still owned by this object: a caller may wait on it but must not close it, and it is gone
    // after Stop or Detach.
    HANDLE Handle() const { return pi_.hProcess; }
    // Ends the process if it still runs and releases the handles. It can be called repeatedly,
    // because pi_ is cleared at the end and a null hProcess means there is nothing to do.
    void Stop() {
        if (!pi_.hProcess) return;
        if (g_keepOnFailure && g_failures > 0) return Detach();
        // A wait of 0 ms only asks whether the process is still running; one that has ended by
        // itself needs just its handles closed.
        if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(pi_.hProcess, 1);
            // TerminateProcess only requests the end. Waiting for it matters to what follows:
            // ScenarioMissingRanking deletes the exe right afterwards, and the next scenario
            // should not meet windows of this one.
            WaitForSingleObject(pi_.hProcess, 5000);
        }
        CloseHandle(pi_.hProcess);
        CloseHandle(pi_.hThread);
        pi_ = {};
    }

private:
    // All zero while no process is owned; hProcess is the member that the methods test.
    PROCESS_INFORMATION pi_{};
};

// ---------------------------------------------------------------- windows

std::wstring ClassOf(HWND h) {
    // Zeroed first, so a window that has gone in the meantime yields an empty name instead of
    // leftover bytes.
    wchar_t buf[256] = {};
    GetClassNameW(h, buf, 256);
    return buf;
}

// The caption as the window system stores it; sends no message.
std::wstring Caption(HWND h) {
    // For a window of another process, GetWindowTextW takes the stored caption without asking the
    // window's thread. So the status lines can be read even while the table hangs, which
    // ScenarioHungChat relies on. A caption is cut at 1023 characters.
    wchar_t buf[1024] = {};
    GetWindowTextW(h, buf, 1024);
    return buf;
}

// A control's text by WM_GETTEXT with a bounded wait; nullopt when its thread
// did not answer.
std::optional<std::wstring> ReadText(HWND h, UINT timeoutMs = 2000) {
    // Asks for the length, then for the text. Each of the two messages has its own timeout, so the
    // call can take up to twice timeoutMs. SMTO_ABORTIFHUNG gives up earlier when the system
    // already regards the receiving thread as hung.
    DWORD_PTR len = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &len))
        return std::nullopt;
    // One more than the length, for the terminator that WM_GETTEXT writes and counts in its buffer
    // size.
    std::wstring buf(len + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXT, len + 1, reinterpret_cast<LPARAM>(buf.data()),
                             SMTO_ABORTIFHUNG, timeoutMs, &copied))
        return std::nullopt;
    // The text can change between the two messages, and the reported length may be larger than the
    // real one. The number of characters actually copied decides, capped at len so that the
    // terminator's place is cut off.
    buf.resize(std::min<size_t>(copied, len));
    return buf;
}

// The fallback is not empty on purpose of the callers' tests: a control that did not answer then
// fails a check for an empty text instead of passing it.
std::wstring TextOr(HWND h, const wchar_t* fallback = L"<no answer>") {
    auto t = ReadText(h);
    return t ? *t : fallback;
}

std::vector<HWND> TopLevel() {
    std::vector<HWND> all;
    // EnumWindows goes from the top of the Z order downwards, and ScenarioStartup uses the order
    // of this list to tell which window is above. The callback can capture nothing, so the vector
    // travels through the LPARAM.
    EnumWindows(
        [](HWND h, LPARAM p) {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

// A visible top-level window of process pid, by class and/or exact title.
HWND FindTop(DWORD pid, const wchar_t* cls, const wchar_t* title) {
    // A null cls or title means that it is not compared. The class is compared without regard to
    // case, the title exactly. Among several matches the one highest in the Z order is returned.
    for (HWND h : TopLevel()) {
        DWORD owner = 0;
        GetWindowThreadProcessId(h, &owner);
        // A window that exists but is not shown yet does not count, so WaitTop waits for what a
        // user could see.
        if (owner != pid || !IsWindowVisible(h)) continue;
        if (cls && _wcsicmp(ClassOf(h).c_str(), cls) != 0) continue;
        if (title && Caption(h) != title) continue;
        return h;
    }
    return nullptr;
}

HWND WaitTop(DWORD pid, const wchar_t* cls, const wchar_t* title, int ms = 20000) {
    // The lambda stores each attempt here, so after a timeout it holds the null of the last one.
    HWND found = nullptr;
    WaitFor(ms, [&] { return (found = FindTop(pid, cls, title)) != nullptr; });
    return found;
}

std::vector<HWND> Children(HWND parent, const wchar_t* cls) {
    struct Ctx {
        const wchar_t* cls;
        std::vector<HWND> out;
    } ctx{cls, {}};
    // EnumChildWindows also goes into children of children, so controls inside a frame or another
    // container are found as well.
    EnumChildWindows(
        parent,
        [](HWND h, LPARAM p) {
            auto* c = reinterpret_cast<Ctx*>(p);
            if (_wcsicmp(ClassOf(h).c_str(), c->cls) == 0) c->out.push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&ctx));
    return ctx.out;
}

RECT RectIn(HWND child, HWND parent) {
    RECT r{};
    GetWindowRect(child, &r);
    // A RECT lies in memory like two POINTs, and null stands for the screen. With the parent's
    // client area starting at screen (100, 200), a child whose left top corner is at (130, 250)
    // gets left 30 and top 50.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// In screen coordinates, as SetCursorPos and ClickAt take them.
POINT Center(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// GetFocus answers only for the calling thread's own input queue, so the focus inside another
// program is asked of the thread that owns top. cbSize must be filled in first, or the call fails.
HWND FocusOf(HWND top) {
    GUITHREADINFO gti{};
    gti.cbSize = sizeof gti;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &gti)) return nullptr;
    return gti.hwndFocus;
}

// EM_GETSEL packs the start into the low and the end into the high 16 bits of its result, which is
// ample for the two characters of the pair box. {-1, -1} stands for no answer and cannot equal the
// (0, 2) that the checks ask for.
std::pair<int, int> Selection(HWND edit) {
    DWORD_PTR r = 0;
    if (!SendMessageTimeoutW(edit, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 2000, &r)) return {-1, -1};
    return {LOWORD(r), HIWORD(r)};
}

int DpiOf(HWND h) {
    using Fn = UINT(WINAPI*)(HWND);
    // Looked up at run time because not every user32.dll exports it; a direct call would keep the
    // driver from starting there. Without it, the resolution of the whole screen is used.
    auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (fn) return static_cast<int>(fn(h));
    HDC dc = GetDC(nullptr);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi;
}

// ---------------------------------------------------------------- real input

void TypeKeys(const std::wstring& keys) {
    // Each character goes out as one key press and release. Only the low byte of VkKeyScanW, the
    // key, is used and the shift state in the high byte is dropped, so "qj" and "QJ" send the same
    // keys. SendInput delivers to whatever has the focus, so the caller must first wait until the
    // right window is in front.
    for (wchar_t ch : keys) {
        SHORT vk = VkKeyScanW(ch);
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wVk = in[1].ki.wVk = static_cast<WORD>(LOBYTE(vk));
        in[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, in, sizeof(INPUT));
    }
}

void ClickAt(POINT p) {
    // The button events carry no position of their own and act where the pointer is, so it has to
    // be moved first.
    SetCursorPos(p.x, p.y);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
}

// ---------------------------------------------------------------- the ranking

// What kibbo.exe must show for a pair, worked out from the 169.txt it reads:
// entries cut at commas and line ends (CR or CR LF), empty ones skipped; the
// last of positions 1..169 that matches wins; percentile (170 - p) * 100 / 169.
struct Ranking {
    // Counted from 0, while positions count from 1: position p is entries[p - 1].
    std::vector<std::string> entries;

    // Appends to entries, so call it once per object. Lookup may be used only after it returned
    // true.
    bool Load(const std::wstring& path) {
        HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               0, nullptr);
        if (f == INVALID_HANDLE_VALUE) return false;
        std::string bytes;
        char buf[4096];
        DWORD got = 0;
        while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got) bytes.append(buf, got);
        CloseHandle(f);
        std::string cur;
        for (size_t i = 0; i < bytes.size(); ++i) {
            char c = bytes[i];
            if (c == ',' || c == '\r') {
                // CR LF is taken as one line end: the LF is skipped here, or it would become the
                // first character of the next entry. "AA,KK\r\nAKs" gives the three entries AA, KK
                // and AKs.
                if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
                // Empty pieces are dropped, so a comma right before a line end does not shift the
                // positions of the entries behind it.
                if (!cur.empty()) entries.push_back(cur);
                cur.clear();
            } else {
                cur += c;
            }
        }
        // The last entry may end with the file instead of a separator.
        if (!cur.empty()) entries.push_back(cur);
        // Lookup indexes up to entry 168 without a check of its own; this is what keeps it in
        // range. Entries beyond 169 are ignored there.
        return entries.size() >= 169;
    }

    // Returns the unsuited result first, then the suited one, each empty when no entry matches.
    // pair must have two characters; both orders are tried, so "KA" finds an entry "AK" or "AKs".
    std::pair<std::wstring, std::wstring> Lookup(const std::string& pair) const {
        std::string rev{pair[1], pair[0]};
        std::wstring unsuited, suited;
        for (int p = 1; p <= 169; ++p) {
            const std::string& e = entries[static_cast<size_t>(p - 1)];
            // Integer division cuts the fraction off. Position 1 gives 16900 / 169 = 100%,
            // position 2 gives 16800 / 169 = 99%, and position 169 gives 100 / 169 = 0%.
            std::wstring pct = std::to_wstring((170 - p) * 100 / 169) + L"%";
            // No break after a match: a later entry for the same cards overwrites an earlier one,
            // which is the rule that the last one wins.
            if (e == pair || e == rev) unsuited = pct;
            if (e == pair + "s" || e == rev + "s") suited = pct;
        }
        return {unsuited, suited};
    }
};

// ---------------------------------------------------------------- the summaries

struct Counts {
    int folds = 0, checks = 0, calls = 0, bets = 0, raises = 0;  // in the summary's order
    // Index i here belongs to kLabels[i]; Summary, AtMost and ParseNotes depend on the two orders
    // staying the same.
    std::array<int, 5> Arr() const { return {folds, checks, calls, bets, raises}; }
    bool operator==(const Counts&) const = default;
};

// The spaces at the end belong to the text that is compared character by character, and they
// differ from label to label. Trimming or aligning them would make the parsing below refuse
// correct notes.
const std::array<std::wstring, 5> kLabels = {L"preflop folds      ", L"preflop checks ",
                                             L"preflop calls      ", L"preflop bets       ",
                                             L"preflop raises   "};

std::wstring Summary(const Counts& c) {
    std::wstring s;
    auto a = c.Arr();
    for (size_t i = 0; i < 5; ++i) s += kLabels[i] + std::to_wstring(a[i]) + L"\n";
    return s;
}

// A notes window's text read back as the summaries typed into it. The text may
// end inside a summary that is still being typed.
struct Parsed {
    // Only summaries whose five lines are all complete, including the last new line. An unfinished
    // one at the end is left out and does not clear ok.
    std::vector<Counts> full;
    bool ok = true;
    // Counts in the text after each CR LF has become a single new line, not in the text as read
    // from the control.
    size_t errorAt = 0;
};

// The line must be longer than its label, so at least one digit has to follow, and nothing but
// digits. A count that is missing altogether is refused.
bool IsCountLine(const std::wstring& line, size_t index) {
    const std::wstring& label = kLabels[index];
    return line.size() > label.size() && line.compare(0, label.size(), label) == 0 &&
           std::all_of(line.begin() + static_cast<std::ptrdiff_t>(label.size()), line.end(),
                       iswdigit);
}

// Where the first whole summary starts when the text may begin with the end
// of one (the window was cleared while a summary was being typed); npos when
// that beginning is no end of a summary.
size_t SkipSummaryTail(const std::wstring& t) {
    size_t start = 0;
    // Moves on line by line until a line begins with the label of the first count, where a whole
    // summary can start.
    while (start < t.size() && t.compare(start, kLabels[0].size(), kLabels[0]) != 0) {
        size_t nl = t.find(L'\n', start);
        if (nl == std::wstring::npos) return t.size();  // all of it one unfinished line
        start = nl + 1;
    }
    // What was skipped, cut into lines. start stands just behind a new line, or at 0 when nothing
    // was skipped, so each find below succeeds.
    std::vector<std::wstring> lines;
    for (size_t p = 0; p < start;) {
        size_t nl = t.find(L'\n', p);
        lines.push_back(t.substr(p, nl - p));
        p = nl + 1;
    }
    // A summary has five lines, so its end cannot have more.
    if (lines.size() > 5) return std::wstring::npos;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The skipped lines must be the last ones of a summary, so they are matched to the labels
        // from the bottom. With two lines, the first belongs to index 3 (bets) and the second to
        // index 4 (raises).
        size_t index = 5 - lines.size() + i;
        if (i > 0) {
            if (!IsCountLine(lines[i], index)) return std::wstring::npos;
            continue;
        }
        // Only the first line may have lost its beginning. Without its digits it must be the end
        // of its label: "ets       2" leaves "ets       ", the end of the bets label. A line of
        // digits alone, or an empty one, leaves nothing and fits too.
        std::wstring head = lines[0];  // the end of a label, then digits
        while (!head.empty() && iswdigit(head.back())) head.pop_back();
        const std::wstring& label = kLabels[index];
        if (head.size() > label.size() ||
            label.compare(label.size() - head.size(), head.size(), head) != 0)
            return std::wstring::npos;
    }
    return start;
}

// Reads the text as one summary after another and stops at the first character that cannot belong
// to one. Text that merely ends too early is accepted, since the notes are read while they are
// being typed.
Parsed ParseNotes(const std::wstring& raw, bool mayStartInside = false) {
    std::wstring t;  // the edit control turns each typed new line into CR LF
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == L'\r' && i + 1 < raw.size() && raw[i + 1] == L'\n') continue;
        t += raw[i];
    }
    Parsed out;
    size_t pos = 0;
    if (mayStartInside && (pos = SkipSummaryTail(t)) == std::wstring::npos)
        return out.ok = false, out.errorAt = 0, out;
    while (pos < t.size()) {
        std::array<int, 5> v{};
        for (size_t line = 0; line < 5; ++line) {
            const std::wstring& label = kLabels[line];
            // Compares only as much of the label as the text still has. A text ending in "prefl"
            // therefore agrees with its label and ends the parsing at the next test, with ok still
            // true.
            size_t n = std::min(label.size(), t.size() - pos);
            if (t.compare(pos, n, label, 0, n) != 0) return out.ok = false, out.errorAt = pos, out;
            pos += n;
            if (pos == t.size()) return out;  // still being typed
            size_t digits = 0;
            while (pos < t.size() && iswdigit(t[pos]))
                v[line] = v[line] * 10 + (t[pos++] - L'0'), ++digits;
            // Ending right behind digits leaves the count open: a 1 may be about to become 12. So
            // the summary is not taken, although all its labels may be there.
            if (pos == t.size()) return out;
            if (digits == 0 || t[pos] != L'\n') return out.ok = false, out.errorAt = pos, out;
            ++pos;
        }
        // Reached only after the fifth new line, so no half-typed numbers get into full.
        out.full.push_back({v[0], v[1], v[2], v[3], v[4]});
    }
    return out;
}

// Compares count by count, so it is not a total order: of 2 folds with 0 calls and 0 folds with 2
// calls, neither is at most the other.
bool AtMost(const Counts& a, const Counts& b) {
    auto x = a.Arr(), y = b.Arr();
    for (size_t i = 0; i < 5; ++i)
        if (x[i] > y[i]) return false;
    return true;
}

// True when the text is nothing but summaries whose counts only rise, up to
// `final`, and the last `repeats` of them are `final` itself.
bool HoldsSummaries(const std::wstring& text, const Counts& final, size_t repeats,
                    bool mayStartInside, std::string* why) {
    // *why is written only when the result is false. An empty text is well formed but has no
    // summaries, so it fails at the count of repeats below.
    Parsed p = ParseNotes(text, mayStartInside);
    if (!p.ok) {
        *why = "text that is no summary at character " + std::to_string(p.errorAt);
        return false;
    }
    for (size_t i = 0; i < p.full.size(); ++i) {
        // Catches counting too much, for example actions after the flop, even when later summaries
        // would look right again.
        if (!AtMost(p.full[i], final)) return *why = "a count above the expected one", false;
        if (i && !AtMost(p.full[i - 1], p.full[i])) return *why = "a count that went down", false;
    }
    // Counts backwards from the newest summary until one differs. With seven summaries of which
    // the last three equal final, tail is 3. An unfinished eighth one does not disturb this, since
    // ParseNotes left it out.
    size_t tail = 0;
    for (size_t i = p.full.size(); i-- > 0 && p.full[i] == final;) ++tail;
    if (tail < repeats) {
        *why = std::to_string(p.full.size()) + " summaries, the last " + std::to_string(tail) +
               " of them the expected one";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- scripted hands

const std::array<std::wstring, 6> kPlayers = {L"Ann",   L"Boris", L"Chen",
                                              L"Dagny", L"Emeka", L"Farah"};

// Hands written as a poker client's chat lines, with the preflop counts that
// they imply kept as they are written (the line generator knows each action;
// it does not read its own lines back).
struct Script {
    // One entry per hand in both vectors: after[i] holds the totals from the first hand up to and
    // including hands[i], not those of that hand alone.
    std::vector<std::vector<std::wstring>> hands;
    std::vector<std::map<std::wstring, Counts>> after;  // counts after each hand

    std::wstring Text() const {
        std::wstring t;
        for (auto& h : hands) {
            for (auto& l : h) t += l + L"\n";
            // A blank line closes each hand in the script file.
            t += L"\n";
        }
        return t;
    }
    // Needs at least one hand; back() of an empty vector is undefined.
    const std::map<std::wstring, Counts>& Final() const { return after.back(); }
};

Script MakeScript(unsigned seed, int handCount) {
    unsigned state = seed;
    auto roll = [&](unsigned n) {
        // A small generator of its own, so that a seed gives the same hands on each run and with
        // each standard library. Unsigned arithmetic wraps by definition. The result comes from
        // the upper bits, because the low bits of such a generator repeat after short periods.
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    Script s;
    // Runs on through all hands; a copy of it is stored after each.
    std::map<std::wstring, Counts> tally;
    for (int h = 0; h < handCount; ++h) {
        std::vector<std::wstring> lines;
        auto say = [&](const std::wstring& l) { lines.push_back(l); };
        // The blinds move on by one seat per hand: in hand 0 Boris posts the small and Chen the
        // big one.
        const auto& sb = kPlayers[static_cast<size_t>(h + 1) % 6];
        const auto& bb = kPlayers[static_cast<size_t>(h + 2) % 6];
        say(L"Dealer: Hand #" + std::to_wstring(7700 + h) + L" starts");
        say(L"Dealer: " + sb + L" posts small blind 0.25");
        say(L"Dealer: " + bb + L" posts big blind 0.50");
        // Naming the entries creates them with zero counts. Posting a blind is not counted as a
        // bet.
        tally[sb], tally[bb];
        say(L"Dealer: ** Dealing down cards **");
        std::vector<std::wstring> stay;
        // Six seats starting behind the big blind, so each player acts once. In hand 0 the order
        // is Dagny, Emeka, Farah, Ann, Boris, Chen. This also gives each of them an entry in the
        // tally, so at() finds all six names in Final().
        for (size_t k = 3; k < 9; ++k) {
            const auto& p = kPlayers[(static_cast<size_t>(h) + k) % 6];
            Counts& c = tally[p];
            // Drawn without regard to the actions before it: of ten values four fold, one checks,
            // two call, two raise and one bets. Each line said here must go with exactly one
            // count, since these tallies are what the notes are compared with.
            switch (roll(10)) {
                case 0:
                case 1:
                case 2:
                case 3:
                    say(L"Dealer: " + p + L" folds");
                    ++c.folds;
                    break;
                case 4:
                    say(L"Dealer: " + p + L" checks");
                    ++c.checks, stay.push_back(p);
                    break;
                case 5:
                case 6:
                    say(L"Dealer: " + p + L" calls 0.50");
                    ++c.calls, stay.push_back(p);
                    break;
                case 7:
                case 8:
                    say(L"Dealer: " + p + L" raises to 1.50");
                    ++c.raises, stay.push_back(p);
                    break;
                default:
                    say(L"Dealer: " + p + L" bets 1.00");
                    ++c.bets, stay.push_back(p);
                    break;
            }
        }
        // The second hand only, so a script needs two hands to contain it. The count goes to Chen,
        // who is named in the message, not to Emeka, who speaks, and stay is left as it was.
        if (h == 1) {
            // Table chat that reads like an action line counts like one.
            say(L"Emeka: Chen calls it");
            ++tally[L"Chen"].calls;
        }
        // Betting after the flop needs two players left. None of these lines touches the tally:
        // they are there to be ignored, and counting one would push a summary above the expected
        // counts.
        if (stay.size() >= 2) {
            say(L"Dealer: ** Dealing Flop ** [Kh 7d 2c]");
            say(L"Dealer: " + stay[0] + L" bets 1.00");
            say(L"Dealer: " + stay[1] + L" raises to 3.00");
            say(L"Dealer: " + stay[0] + L" calls 2.00");
            say(L"Dealer: ** Dealing Turn ** [Kh 7d 2c 9s]");
            say(L"Dealer: " + stay[0] + L" checks");
            say(L"Dealer: " + stay[1] + L" checks");
            say(L"Dealer: ** Dealing River ** [Kh 7d 2c 9s 4h]");
            say(L"Dealer: " + stay[0] + L" bets 5.00");
            say(L"Dealer: " + stay[1] + L" folds");
            say(L"Dealer: " + stay[0] + L" wins 9.50");
        } else {
            // With one player left that one wins; when all six folded, the pot goes to the big
            // blind.
            say(L"Dealer: " + (stay.empty() ? bb : stay[0]) + L" wins 1.25");
        }
        s.hands.push_back(lines);
        s.after.push_back(tally);
    }
    return s;
}

std::wstring WriteTemp(const std::wstring& name, const std::wstring& text) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    // GetTempPathW returns the folder with its closing backslash, so the name is simply appended.
    // CREATE_ALWAYS replaces a file of the same name from an earlier run.
    std::wstring path = std::wstring(dir) + name;
    std::string bytes = Utf8(text);
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    CloseHandle(f);
    return path;
}

// ---------------------------------------------------------------- the programs

struct Paths {
    // ranking is worked out in wmain from the folder of kibbo, after the options have been read.
    std::wstring kibbo, table, ranking;
};

// Splits "hands=6 state=done" into hands -> 6 and state -> done. A word without "=" is ignored, a
// repeated key keeps its last value, and a value cannot contain a space.
std::map<std::wstring, std::wstring> ParseStatus(const std::wstring& s) {
    std::map<std::wstring, std::wstring> m;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t end = s.find(L' ', pos);
        if (end == std::wstring::npos) end = s.size();
        std::wstring kv = s.substr(pos, end - pos);
        size_t eq = kv.find(L'=');
        if (eq != std::wstring::npos) m[kv.substr(0, eq)] = kv.substr(eq + 1);
        pos = end + 1;
    }
    return m;
}

struct NotesView {
    std::wstring title;
    HWND hwnd = nullptr, edit = nullptr, status = nullptr;

    // Read afresh from the window on each call, so a polling loop sees changes. Two calls in a row
    // may see two different states.
    std::map<std::wstring, std::wstring> Status() const { return ParseStatus(Caption(status)); }
    // A key that is not there gives an empty string and so 0, the same as a count of 0.
    int Get(const wchar_t* key) const { return _wtoi(Status()[key].c_str()); }
};

class DemoTable {
public:
    // Starts the table and collects its windows. notes must name the windows that args ask for,
    // since each title is waited for; the member vector keeps their order, and the scenarios pick
    // a window by that index.
    bool Start(const Paths& paths, const std::wstring& args,
               const std::vector<std::wstring>& notes) {
        if (!proc_.Start(paths.table, args)) return Check(false, "demo table starts");
        hwnd = WaitTop(proc_.Pid(), L"KibboDemoTable", nullptr);
        if (!Check(hwnd != nullptr, "demo table window appears")) return false;
        chat = GetDlgItem(hwnd, 100);
        bet = GetDlgItem(hwnd, 101);
        status = GetDlgItem(hwnd, 102);
        for (auto& title : notes) {
            NotesView n;
            n.title = title;
            n.hwnd = WaitTop(proc_.Pid(), L"KibboDemoNotes", title.c_str(), 10000);
            if (!Check(n.hwnd != nullptr, "notes window " + Utf8(title) + " appears")) return false;
            n.edit = GetDlgItem(n.hwnd, 200);
            n.status = GetDlgItem(n.hwnd, 201);
            // this-> is needed because the parameter of the same name hides the member.
            this->notes.push_back(n);
        }
        return true;
    }
    std::map<std::wstring, std::wstring> Status() const { return ParseStatus(Caption(status)); }
    int Get(const wchar_t* key) const { return _wtoi(Status()[key].c_str()); }
    std::wstring State() const { return Status()[L"state"]; }
    // Posted, not sent: the call returns at once, and the effect has to be watched for in the
    // status line. The scenarios pass 0 to have all the remaining hands of the script dealt.
    void Deal(int hands) { PostMessageW(hwnd, WM_APP + 1, static_cast<WPARAM>(hands), 0); }
    void Hang(int seconds) { PostMessageW(hwnd, WM_APP + 2, static_cast<WPARAM>(seconds), 0); }
    void Clear(const NotesView& n) { PostMessageW(n.hwnd, WM_APP + 3, 0, 0); }
    DWORD Pid() const { return proc_.Pid(); }
    void Detach() { proc_.Detach(); }

    // The bet box stands for the client's own input: nothing may ever land there.
    void CheckBetBoxUntouched() {
        // Looks at the table's own count as well as the present text, so characters that were
        // removed again would still show. If the box does not answer, TextOr gives its fallback,
        // which is not empty, and the check fails.
        Check(Get(L"betchars") == 0 && TextOr(bet).empty(),
              "the table's bet box received nothing (chars " + std::to_string(Get(L"betchars")) +
                  ", text " + Shown(TextOr(bet)) + ")");
    }

    // Null until Start has found them. The handles belong to the table's process and are not
    // released here.
    HWND hwnd = nullptr, chat = nullptr, bet = nullptr, status = nullptr;
    std::vector<NotesView> notes;

private:
    Child proc_;
};

struct Kibbo {
    Child proc;
    HWND hwnd = nullptr;
    HWND txtPair = nullptr, txtSuited = nullptr, txtUnSuited = nullptr;

    bool Start(const std::wstring& exe) {
        if (!Check(proc.Start(exe, L""), "kibbo.exe starts")) return false;
        // Found by its title alone; the class is left open.
        hwnd = WaitTop(proc.Pid(), nullptr, L"Preflop");
        if (!Check(hwnd != nullptr, "the window \"Preflop\" appears")) return false;
        // The three text boxes, left to right: pair, suited, unsuited.
        auto edits = Children(hwnd, L"Edit");
        // The order in which the controls are enumerated says nothing about their roles, so they
        // are told apart by their left edges inside the window.
        std::sort(edits.begin(), edits.end(),
                  [&](HWND a, HWND b) { return RectIn(a, hwnd).left < RectIn(b, hwnd).left; });
        if (!Check(edits.size() == 3,
                   "three text boxes (found " + std::to_string(edits.size()) + ")"))
            return false;
        txtPair = edits[0], txtSuited = edits[1], txtUnSuited = edits[2];
        return true;
    }
};

// Waits until the chat control at the pointer has been read by Kibbo, which
// then counts the text already there as seen.
bool WaitFirstRead(DemoTable& t) {
    // Has to come before Deal. Lines dealt before the first read would count as already seen, and
    // the expected counts could not be reached.
    bool ok = WaitFor(10000, [&] { return t.Get(L"reads") >= 1; });
    return Check(ok, "Kibbo reads the chat control under the pointer (reads " +
                         std::to_string(t.Get(L"reads")) + ")");
}

// Waits until the table has dealt `hands` hands in all and stopped.
bool WaitDealt(DemoTable& t, int hands, int ms = 60000) {
    // hands is the total since the table started, not the number of the last Deal: after Deal(2)
    // and a later Deal(0) on a script of four, the wait is for 4. Both conditions are needed,
    // since the count alone does not say that the table has stopped.
    bool ok = WaitFor(ms, [&] { return t.Get(L"hands") == hands && t.State() == L"done"; });
    return Check(ok, "the table deals the scripted hands (status " + Utf8(Caption(t.status)) + ")");
}

// Waits until the notes window holds only summaries, ending in `expected`
// typed on `repeats` ticks in a row.
bool ExpectNotes(const NotesView& n, const Counts& expected, size_t repeats = 3,
                 bool mayStartInside = false) {
    // The last poll leaves the text and the reason here, so a failure message shows exactly what
    // was judged.
    std::string why;
    std::wstring text;
    // Allows about a second for each tick asked for and 8 seconds on top: 11 seconds with the
    // usual three repeats.
    bool ok = WaitFor(
        static_cast<int>(repeats) * 1000 + 8000,
        [&] {
            text = TextOr(n.edit);
            return HoldsSummaries(text, expected, repeats, mayStartInside, &why);
        },
        150);
    std::string what = Utf8(n.title) + " holds the summary " + Shown(Summary(expected)) +
                       ", typed on " + std::to_string(repeats) + " ticks in a row";
    if (!ok) what += "; saw " + why + ": " + Shown(text);
    return Check(ok, what);
}

// ---------------------------------------------------------------- scenarios

bool ScenarioStartup(const Paths& paths) {
    Ranking ranking;
    if (!Check(ranking.Load(paths.ranking), "169.txt beside kibbo.exe holds 169 entries"))
        return false;
    DemoTable table;
    if (!table.Start(paths, L"--wait", {})) return false;
    // Declared after the table, so it is destroyed first: Kibbo ends before the windows that it
    // watches do. The other scenarios keep the same order.
    Kibbo k;
    if (!k.Start(paths.kibbo)) return false;

    // Placement: topmost, left edge on the screen's left edge, bottom on its bottom.
    LONG_PTR ex = GetWindowLongPtrW(k.hwnd, GWL_EXSTYLE);
    Check((ex & WS_EX_TOPMOST) != 0, "the window is topmost (WS_EX_TOPMOST)");
    RECT wr{};
    int screenH = GetSystemMetrics(SM_CYSCREEN);
    // Polled, because the window can become visible before it has been moved to its final place.
    bool placed = WaitFor(3000, [&] {
        GetWindowRect(k.hwnd, &wr);
        return wr.left == 0 && wr.bottom == screenH;
    });
    Check(placed, "bottom-left placement: window (" + std::to_string(wr.left) + "," +
                      std::to_string(wr.top) + ")-(" + std::to_string(wr.right) + "," +
                      std::to_string(wr.bottom) + "), screen height " + std::to_string(screenH));

    // Layout: the client area and every control where the twips put it.
    const int dpi = DpiOf(k.hwnd);
    // A twip is 1/1440 inch, and MulDiv rounds to the nearest pixel. At 96 dpi the client area of
    // 2535 x 1185 twips is 169 x 79 pixels, and a button of 330 x 255 is 22 x 17.
    auto px = [&](int twips) { return MulDiv(twips, dpi, 1440); };
    RECT cr{};
    GetClientRect(k.hwnd, &cr);
    Check(cr.right == px(2535) && cr.bottom == px(1185), "client area " + std::to_string(cr.right) +
                                                             "x" + std::to_string(cr.bottom) +
                                                             " at " + std::to_string(dpi) + " dpi");
    // The right and bottom edges are converted from the sums, not added up from rounded parts,
    // which can differ by a pixel. At 120 dpi a button at 345 starts at 29 and is 28 wide, which
    // would make 57, but 675 twips are 56 pixels.
    auto at = [&](HWND c, int l, int t, int w, int h) {
        RECT r = RectIn(c, k.hwnd);
        return r.left == px(l) && r.top == px(t) && r.right == px(l + w) && r.bottom == px(t + h);
    };
    Check(at(k.txtPair, 30, 285, 720, 330) && at(k.txtSuited, 915, 285, 720, 330) &&
              at(k.txtUnSuited, 1785, 285, 720, 330),
          "the three text boxes stand at their places");
    struct Btn {
        const wchar_t* caption;
        int left, top;
    };
    const Btn buttons[] = {{L"2", 30, 675},   {L"3", 345, 675},  {L"4", 660, 675},
                           {L"5", 975, 675},  {L"6", 1230, 675}, {L"7", 1545, 675},
                           {L"8", 1860, 675}, {L"9", 2175, 675}, {L"T", 30, 930},
                           {L"J", 345, 930},  {L"Q", 660, 930},  {L"K", 975, 930},
                           {L"A", 1290, 930}};
    std::map<std::wstring, HWND> byCaption;
    for (HWND b : Children(k.hwnd, L"Button")) byCaption[Caption(b)] = b;
    for (const Btn& b : buttons) {
        // Asks count first, because [] on a missing caption would insert an empty entry.
        HWND h = byCaption.count(b.caption) ? byCaption[b.caption] : nullptr;
        Check(h && at(h, b.left, b.top, 330, 255),
              "rank button " + Utf8(b.caption) + " at its place, 330 x 255 twips");
    }
    std::vector<std::wstring> labels;
    for (HWND s : Children(k.hwnd, L"Static")) labels.push_back(Caption(s));
    for (const wchar_t* l : {L"Pair", L"Suited ", L"Unsuited"})
        Check(std::count(labels.begin(), labels.end(), l) == 1,
              "label " + Shown(l) + " is shown once");

    // Initial state: AA selected with the focus, both results 100%.
    Check(TextOr(k.txtPair) == L"AA" && TextOr(k.txtSuited) == L"100%" &&
              TextOr(k.txtUnSuited) == L"100%",
          "initial texts AA, 100%, 100% (saw " + Shown(TextOr(k.txtPair)) + ", " +
              Shown(TextOr(k.txtSuited)) + ", " + Shown(TextOr(k.txtUnSuited)) + ")");
    // This wait also guards the typing below: keys sent through SendInput go to the focused
    // window, whichever it is. The selection matters as well, since the typed keys are to replace
    // AA.
    bool focused = WaitFor(
        5000, [&] { return GetForegroundWindow() == k.hwnd && FocusOf(k.hwnd) == k.txtPair; });
    auto sel = Selection(k.txtPair);
    Check(focused && sel == std::make_pair(0, 2),
          "Kibbo is in front with AA selected in the pair box (selection " +
              std::to_string(sel.first) + ".." + std::to_string(sel.second) + ")");

    // Typed keys: "qj" becomes QJ, selected, with the percentiles of 169.txt.
    TypeKeys(L"qj");
    auto [qjU, qjS] = ranking.Lookup("QJ");
    std::wstring p, s, u;
    // Fills p, s and u by reference, so the message after a timeout shows what the boxes held at
    // the last poll.
    auto reads = [&] {
        p = TextOr(k.txtPair), s = TextOr(k.txtSuited), u = TextOr(k.txtUnSuited);
        return p == L"QJ" && u == qjU && s == qjS;
    };
    bool typed = WaitFor(5000, reads);
    sel = Selection(k.txtPair);
    Check(typed && sel == std::make_pair(0, 2),
          "typed qj shows QJ selected, unsuited " + Utf8(qjU) + ", suited " + Utf8(qjS) + " (saw " +
              Shown(p) + ", " + Shown(u) + ", " + Shown(s) + ", selection " +
              std::to_string(sel.first) + ".." + std::to_string(sel.second) + ")");

    // Two clicks, K then A: the pair in click order, the results of AK.
    if (byCaption.count(L"K") && byCaption.count(L"A")) {
        ClickAt(Center(byCaption[L"K"]));
        bool first = WaitFor(5000, [&] {
            p = TextOr(k.txtPair), s = TextOr(k.txtSuited), u = TextOr(k.txtUnSuited);
            return p == L"K" && s.empty() && u.empty();
        });
        Check(first, "a click on K shows K with both results empty (saw " + Shown(p) + ", " +
                         Shown(u) + ", " + Shown(s) + ")");
        ClickAt(Center(byCaption[L"A"]));
        // The pair box keeps the click order KA, while the lookup finds the entry of the same
        // cards in either order.
        auto [kaU, kaS] = ranking.Lookup("KA");
        bool second = WaitFor(5000, [&] {
            p = TextOr(k.txtPair), s = TextOr(k.txtSuited), u = TextOr(k.txtUnSuited);
            return p == L"KA" && u == kaU && s == kaS;
        });
        sel = Selection(k.txtPair);
        Check(second && sel == std::make_pair(0, 2),
              "then a click on A shows KA selected, unsuited " + Utf8(kaU) + ", suited " +
                  Utf8(kaS) + " (saw " + Shown(p) + ", " + Shown(u) + ", " + Shown(s) +
                  ", selection " + std::to_string(sel.first) + ".." + std::to_string(sel.second) +
                  ")");
    }

    // Another program in front: Kibbo still stands above it.
    SetForegroundWindow(table.hwnd);
    bool tableInFront = WaitFor(3000, [&] { return GetForegroundWindow() == table.hwnd; });
    auto order = TopLevel();
    // The list runs from top to bottom, so the smaller iterator is the higher window. If Kibbo
    // were not in it, ki would be the end and the comparison false.
    auto ki = std::find(order.begin(), order.end(), k.hwnd);
    auto ti = std::find(order.begin(), order.end(), table.hwnd);
    Check(tableInFront && ki < ti && (GetWindowLongPtrW(k.hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST),
          "with the table active, Kibbo stays above it");
    table.CheckBetBoxUntouched();
    // Most checks above do not return on failure, so the counter decides the result.
    return g_failures == 0;
}

// Starts the table with a script and notes windows, puts the pointer on its
// chat control, starts Kibbo and waits until Kibbo has taken the chat in.
bool StartWatching(const Paths& paths, DemoTable& table, Kibbo& k, const Script& script,
                   const std::vector<std::wstring>& notes, int paceMs) {
    std::wstring file = WriteTemp(L"kibbo-e2e-hands.txt", script.Text());
    std::wstring args =
        L"--wait --pace " + std::to_wstring(paceMs) + L" --script \"" + file + L"\"";
    // The same titles go to the table as options and to Start as the windows to wait for, so the
    // two cannot differ.
    for (auto& n : notes) args += L" --notes-title \"" + n + L"\"";
    if (!table.Start(paths, args, notes)) return false;
    POINT c = Center(table.chat);
    // The pointer has to be on the chat before Kibbo starts, so that its first read finds this
    // control. Thanks to --wait, no hand is dealt until the scenario calls Deal, after the read is
    // confirmed.
    SetCursorPos(c.x, c.y);
    if (!k.Start(paths.kibbo)) return false;
    return WaitFirstRead(table);
}

bool ScenarioCapture(const Paths& paths) {
    Script script = MakeScript(11, 6);
    DemoTable table;
    Kibbo k;
    if (!StartWatching(paths, table, k, script, {L"Notes for Ann", L"Notes for Farah"}, 40))
        return false;
    table.Deal(0);
    if (!WaitDealt(table, 6)) return false;
    ExpectNotes(table.notes[0], script.Final().at(L"Ann"));
    ExpectNotes(table.notes[1], script.Final().at(L"Farah"));
    // ExpectNotes has just seen the summary typed on three ticks, so at least three activations
    // must have been counted by now.
    Check(table.notes[0].Get(L"activations") >= 3,
          "the notes window is brought to the front on every tick (" +
              std::to_string(table.notes[0].Get(L"activations")) + " activations)");
    table.CheckBetBoxUntouched();
    return g_failures == 0;
}

bool ScenarioTwoNotes(const Paths& paths) {
    Script script = MakeScript(23, 4);
    const Counts& boris = script.Final().at(L"Boris");
    const Counts& chen = script.Final().at(L"Chen");
    // With equal counts, a mix-up of the two windows would go unnoticed.
    if (!Check(!(boris == chen), "the script gives Boris and Chen different counts")) return false;
    DemoTable table;
    Kibbo k;
    if (!StartWatching(paths, table, k, script, {L"Notes for Boris", L"Notes for Chen"}, 25))
        return false;
    table.Deal(0);
    if (!WaitDealt(table, 4)) return false;
    ExpectNotes(table.notes[0], boris);
    ExpectNotes(table.notes[1], chen);
    table.CheckBetBoxUntouched();
    return g_failures == 0;
}

bool ScenarioUnknownAndFourWords(const Paths& paths) {
    Script script = MakeScript(5, 2);
    if (!Check(script.Final().count(L"Zed") == 0, "Zed does not play")) return false;
    DemoTable table;
    Kibbo k;
    if (!StartWatching(paths, table, k, script,
                       {L"Notes for Ann", L"Notes for Zed", L"Notes for Ann Lee"}, 25))
        return false;
    table.Deal(0);
    if (!WaitDealt(table, 2)) return false;
    const NotesView &ann = table.notes[0], &zed = table.notes[1], &annLee = table.notes[2];
    ExpectNotes(ann, script.Final().at(L"Ann"));
    // The activations show that Kibbo did come to this window, so its emptiness is not merely a
    // matter of looking too early. The wait for Ann's notes above gave it the ticks to do so.
    Check(zed.Get(L"activations") >= 2 && zed.Get(L"chars") == 0 && TextOr(zed.edit).empty(),
          "Notes for Zed is brought to the front but receives nothing (" +
              Utf8(Caption(zed.status)) + ", text " + Shown(TextOr(zed.edit)) + ")");
    // Ann does have counts, so a match on only the beginning of this title would leave text here.
    Check(
        annLee.Get(L"activations") == 0 && annLee.Get(L"chars") == 0 && TextOr(annLee.edit).empty(),
        "Notes for Ann Lee is left alone (" + Utf8(Caption(annLee.status)) + ", text " +
            Shown(TextOr(annLee.edit)) + ")");
    table.CheckBetBoxUntouched();
    return g_failures == 0;
}

bool ScenarioHungChat(const Paths& paths) {
    Script script = MakeScript(31, 4);
    DemoTable table;
    Kibbo k;
    if (!StartWatching(paths, table, k, script, {L"Notes for Dagny"}, 25)) return false;
    // Only two of the four hands, so that there is something left to deal after the hang; after[1]
    // holds the counts at that point.
    table.Deal(2);
    if (!WaitDealt(table, 2)) return false;
    const NotesView& notes = table.notes[0];
    ExpectNotes(notes, script.after[1].at(L"Dagny"), 1);

    // A tick of Kibbo that gives up on the hung table in time takes about a
    // second; one that waits for it takes the whole hang.
    const int hangSeconds = 10;
    const int answerMs = 3000;
    table.Hang(hangSeconds);
    // State() reads a stored caption, which still works when the table's thread has stopped taking
    // messages.
    bool hung = WaitFor(5000, [&] { return table.State() == L"hung"; });
    DWORD_PTR r = 0;
    // WM_NULL does nothing but needs an answer, so its timeout proves that the table really hangs
    // and does not just say so.
    hung = hung && !SendMessageTimeoutW(table.hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 300, &r);
    if (!Check(hung, "the table stops answering messages")) return false;
    auto hangStart = Clock::now();

    // Keys posted into Kibbo's pair box take the same road as typed ones: they
    // wait in its queue until its thread takes messages again.
    const std::wstring probes[] = {L"kq", L"t9", L"j8", L"a5", L"76"};
    long long worst = 0;
    int probesDone = 0;
    for (const auto& keys : probes) {
        // No probe starts later than 10000 - 3000 - 500 = 6500 ms into the hang, so that even one
        // that uses its full 3 seconds ends while the table still hangs.
        if (MsSince(hangStart) > hangSeconds * 1000 - answerMs - 500) break;
        std::wstring want = {towupper(keys[0]), towupper(keys[1])};
        auto t0 = Clock::now();
        // Selects the whole text, so the two characters posted next replace the pair of the
        // previous probe. None of these messages carries a pointer, so they can be posted to
        // another process.
        PostMessageW(k.txtPair, EM_SETSEL, 0, -1);
        for (wchar_t ch : keys) PostMessageW(k.txtPair, WM_CHAR, ch, 1);
        std::wstring seen;
        bool answered = WaitFor(answerMs, [&] { return (seen = TextOr(k.txtPair)) == want; });
        long long ms = MsSince(t0);
        worst = std::max(worst, ms);
        ++probesDone;
        if (!Check(answered, "while the table hangs, keys posted to Kibbo show " + Utf8(want) +
                                 " within " + std::to_string(answerMs) + " ms (took " +
                                 std::to_string(ms) + " ms, saw " + Shown(seen) + ")"))
            break;
        // Fills each probe up to 1200 ms, so the probes meet Kibbo at different moments of its
        // ticks. A probe answered in 200 ms is followed by a sleep of 1000; five quick ones take
        // about 6 seconds and fit before the limit above.
        Sleep(static_cast<DWORD>(1200 - std::min<long long>(ms, 1200)));  // spread the probes
    }
    Check(probesDone >= 3, "probed " + std::to_string(probesDone) +
                               " times during the hang; slowest answer " + std::to_string(worst) +
                               " ms");
    // Makes the answers count: had the table recovered in the meantime, they would say nothing
    // about a hang.
    Check(table.State() == L"hung", "the table was still hung after the probes");

    // After the hang Kibbo picks the chat up again and keeps filling the notes.
    if (!Check(WaitFor(hangSeconds * 1000 + 5000, [&] { return table.State() == L"done"; }),
               "the table answers again"))
        return false;
    int readsAfter = table.Get(L"reads");
    // Two more reads, since a single one could be a read that was already under way when the table
    // recovered.
    bool readAgain = WaitFor(8000, [&] { return table.Get(L"reads") >= readsAfter + 2; });
    Check(readAgain, "Kibbo reads the chat again after the hang");
    // Kibbo may be typing while the clear arrives: the text may then start
    // inside a summary.
    table.Clear(notes);
    table.Deal(0);
    if (!WaitDealt(table, 4)) return false;
    // The expected counts cover all four hands although the window was cleared, because each
    // summary holds running totals. The last argument lets the text begin inside a summary.
    ExpectNotes(notes, script.Final().at(L"Dagny"), 3, true);
    table.CheckBetBoxUntouched();
    return g_failures == 0;
}

bool ScenarioMissingRanking(const Paths& paths) {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    // The process id keeps runs of the driver from sharing a folder.
    std::wstring dir =
        std::wstring(tmp) + L"kibbo-no-ranking-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(dir.c_str(), nullptr);
    std::wstring exe = dir + L"\\kibbo.exe";
    if (!Check(CopyFileW(paths.kibbo.c_str(), exe.c_str(), FALSE) &&
                   GetFileAttributesW((dir + L"\\169.txt").c_str()) == INVALID_FILE_ATTRIBUTES,
               "kibbo.exe copied to a folder without 169.txt"))
        return false;
    bool ended = false;
    {
        // Lives in a block of its own so that the process has ended before the copy is deleted;
        // Windows does not delete the exe of a running process.
        Child proc;
        if (!Check(proc.Start(exe, L""), "kibbo.exe starts")) return false;
        // #32770 is the window class of the system's dialogs, message boxes among them.
        HWND box = WaitTop(proc.Pid(), L"#32770", nullptr);
        if (Check(box != nullptr, "a message box appears")) {
            std::wstring text;
            // The icon of a message box is a Static control too, so the longest caption is taken
            // as the message.
            for (HWND s : Children(box, L"Static"))
                if (Caption(s).size() > text.size()) text = Caption(s);
            const std::wstring prefix = L"error in load169 -";
            // The text must begin with the prefix and go on after it, so a bare prefix without a
            // reason fails.
            Check(text.rfind(prefix, 0) == 0 && text.size() > prefix.size(),
                  "it says " + Shown(text) + " (title " + Shown(Caption(box)) + ")");
            Check(FindTop(proc.Pid(), nullptr, L"Preflop") == nullptr,
                  "the window \"Preflop\" is not shown");
            auto buttons = Children(box, L"Button");
            Check(buttons.size() == 1 && Caption(buttons[0]) == L"OK",
                  "the box has the one button OK");
            // Posted, so the driver does not depend on an answer from a window that closes through
            // this very click.
            if (!buttons.empty()) PostMessageW(buttons[0], BM_CLICK, 0, 0);
            ended = WaitForSingleObject(proc.Handle(), 10000) == WAIT_OBJECT_0;
            Check(ended, "after OK the process has ended");
        }
    }
    DeleteFileW(exe.c_str());
    RemoveDirectoryW(dir.c_str());
    return g_failures == 0;
}

// Not a test: `make run` uses it to show Kibbo at work. The table plays
// generated hands with a notes window open and the pointer on its chat; after
// the given time it prints what Kibbo typed and leaves both programs running.
int RunDemo(const Paths& paths, int seconds) {
    DemoTable table;
    // Without --wait the table deals on its own, so no Deal follows.
    if (!table.Start(paths, L"--seed 7 --pace 150 --notes Ann", {L"Notes for Ann"})) return 1;
    POINT c = Center(table.chat);
    SetCursorPos(c.x, c.y);
    Kibbo k;
    if (!k.Start(paths.kibbo) || !WaitFirstRead(table)) return 1;
    Sleep(static_cast<DWORD>(seconds) * 1000);
    const NotesView& notes = table.notes[0];
    std::wstring text = TextOr(notes.edit);
    Parsed p = ParseNotes(text);
    Log("The table dealt %d hands (%d chat lines).", table.Get(L"hands"), table.Get(L"lines"));
    Log("Kibbo typed %zu summaries into \"Notes for Ann\" (%d characters); the last one:",
        p.full.size(), notes.Get(L"chars"));
    if (!p.full.empty()) std::printf("%s", Utf8(Summary(p.full.back())).c_str());
    // Without the two Detach calls the destructors would end both programs here. The early returns
    // above skip them, so a demo that fails to start closes what it opened.
    table.Detach();
    k.proc.Detach();
    return p.full.empty() ? 1 : 0;
}

// Cuts off the last part of a path and the separator before it; either slash counts.
std::wstring Folder(const std::wstring& path) { return path.substr(0, path.find_last_of(L"\\/")); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // A map iterates in the order of its names, so "all" starts with capture and ends with
    // unknown-and-four-words, not in the order written here.
    const std::map<std::wstring, std::function<bool(const Paths&)>> scenarios = {
        {L"startup", ScenarioStartup},    {L"capture", ScenarioCapture},
        {L"two-notes", ScenarioTwoNotes}, {L"unknown-and-four-words", ScenarioUnknownAndFourWords},
        {L"hung-chat", ScenarioHungChat}, {L"missing-ranking", ScenarioMissingRanking},
    };
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    Paths paths;
    paths.table = Folder(self) + L"\\demotable.exe";
    // Two steps up: for C:\\k\\build\\kibbo_e2e.exe this is C:\\k\\dist\\kibbo.exe.
    paths.kibbo = Folder(Folder(self)) + L"\\dist\\kibbo.exe";
    std::vector<std::wstring> run;
    int demoSeconds = 0;
    for (int i = 1; i < argc; ++i) {
        std::wstring a = argv[i];
        if (a == L"--kibbo" && i + 1 < argc)
            paths.kibbo = argv[++i];
        else if (a == L"--table" && i + 1 < argc)
            paths.table = argv[++i];
        else if (a == L"--keep-on-failure")
            g_keepOnFailure = true;
        else if (a == L"demo" && i + 1 < argc)
            demoSeconds = _wtoi(argv[++i]);
        else if (a == L"all")
            for (auto& [name, fn] : scenarios) run.push_back(name);
        else if (scenarios.count(a))
            run.push_back(a);
        else {
            // An option whose value is missing at the end of the line also lands here. Exit code 2
            // means wrong usage, 1 a failure.
            Log("unknown scenario or option: %s", Utf8(a).c_str());
            return 2;
        }
    }
    // Only after the loop, because --kibbo may have changed the folder.
    paths.ranking = Folder(paths.kibbo) + L"\\169.txt";
    // A demo time takes precedence over any scenarios named. "demo" with 0 or with something that
    // is no number leaves demoSeconds at 0 and is passed over.
    if (demoSeconds > 0) return RunDemo(paths, demoSeconds);
    if (run.empty()) {
        Log("usage: kibbo_e2e <scenario...|all> [--kibbo PATH] [--table PATH]");
        Log("       kibbo_e2e demo SECONDS [--kibbo PATH] [--table PATH]");
        for (auto& [name, fn] : scenarios) Log("  %s", Utf8(name).c_str());
        return 2;
    }
    // Done once, before the first scenario: programs left open would share the pointer, the focus
    // and the screen with those started here and could spoil the results.
    for (HWND h : TopLevel())
        if (IsWindowVisible(h) && (Caption(h) == L"Preflop" || ClassOf(h) == L"KibboDemoTable")) {
            Log("FAIL a Kibbo or demo table window is already open; close it first");
            return 1;
        }
    int failed = 0;
    for (auto& name : run) {
        g_failures = 0;
        Log("== %s", Utf8(name).c_str());
        g_scenarioStart = Clock::now();
        // at() cannot fail, since only names found in the map were put into run. A failed scenario
        // does not stop the ones after it.
        bool ok = scenarios.at(name)(paths) && g_failures == 0;
        Log("== %s %s (%.1f s)", Utf8(name).c_str(), ok ? "PASSED" : "FAILED",
            MsSince(g_scenarioStart) / 1000.0);
        if (!ok) ++failed;
    }
    return failed ? 1 : 0;
}
