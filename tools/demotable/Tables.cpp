// Several tables: with --tables N table 1 starts tables 2 to N, each a demo
// table process of its own with its own window, chat, dealer and log, as
// --table-number K; each of them ends when table 1 ends.
#include <windows.h>
// after windows.h, whose types it uses
#include <tlhelp32.h>

#include <string>
#include <vector>

#include "Table.h"

namespace demotable {
namespace {

// Options that belong to table 1 only: its notes windows and the busy program.
bool TableOneOnly(const std::wstring& a, bool& takesValue) {
    static const wchar_t* const kWithValue[] = {
        L"--notes",        L"--loop-notes",   L"--notes-title",     L"--button-notes",
        L"--zero-notes",   L"--canvas-notes", L"--scintilla-notes", L"--notes-cycle",
        L"--rich-notes",   L"--notes-text",   L"--notes-fill",      L"--tables",
        L"--table-number", L"--chat-windows"};
    for (const wchar_t* o : kWithValue) {
        if (a == o) return takesValue = true;
    }
    takesValue = false;
    return a == L"--busy-front";
}

std::wstring Quoted(const std::wstring& s) {
    if (!s.empty() && s.find_first_of(L" \t\"") == std::wstring::npos) return s;
    std::wstring q = L"\"";
    for (wchar_t c : s) {
        if (c == L'"') q += L'\\';
        q += c;
    }
    return q + L"\"";
}

DWORD ParentId() {
    const DWORD self = GetCurrentProcessId();
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W e{};
    e.dwSize = sizeof e;
    DWORD parent = 0;
    for (BOOL more = Process32FirstW(snap, &e); more; more = Process32NextW(snap, &e)) {
        if (e.th32ProcessID == self) parent = e.th32ParentProcessID;
    }
    CloseHandle(snap);
    return parent;
}

DWORD WINAPI WaitParent(void* process) {
    WaitForSingleObject(static_cast<HANDLE>(process), INFINITE);
    ExitProcess(0);
}

}  // namespace

std::wstring TableTitle(int k) {
    return L"Demo table " + std::to_wstring(k) + L" - No Limit Hold'em 0.25/0.50";
}

Box WorkArea() {
    RECT r{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0))
        r = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

Extent TableExtent() {
    const Extent client = TableClientSize();
    RECT r{0, 0, client.width, client.height};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, TRUE);
    return {r.right - r.left, r.bottom - r.top};
}

Box TablePlace(int k) { return TableBox(k, WorkArea(), TableExtent()); }

Box NotesPlace(int i) { return NotesBox(i, WorkArea(), TableExtent(), kNotesExtent); }

std::wstring TableLogPath(const std::wstring& log, int k) {
    if (log.empty() || k == 1) return log;
    const size_t dot = log.find_last_of(L'.');
    const size_t slash = log.find_last_of(L"\\/");
    const std::wstring suffix = L"-" + std::to_wstring(k);
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return log + suffix;
    return log.substr(0, dot) + suffix + log.substr(dot);
}

void OpenOtherTables() {
    if (g.opt.tableNumber != 1 || g.opt.tables < 2) return;
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return;
    std::wstring args;
    for (int i = 1; i < argc; ++i) {
        bool takesValue = false;
        if (TableOneOnly(argv[i], takesValue)) {
            if (takesValue) ++i;
            continue;
        }
        args += L" " + Quoted(argv[i]);
    }
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    for (int k = 2; k <= g.opt.tables; ++k) {
        std::wstring line = Quoted(exe) + args + L" --table-number " + std::to_wstring(k);
        if (!g.opt.seedGiven) line += L" --seed " + std::to_wstring(g.opt.seed);
        std::vector<wchar_t> buffer(line.begin(), line.end());
        buffer.push_back(L'\0');
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (CreateProcessW(exe, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                           &pi)) {
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
        }
    }
    LocalFree(argv);
}

void EndWithTableOne() {
    if (g.opt.tableNumber == 1) return;
    const DWORD parent = ParentId();
    HANDLE process = parent ? OpenProcess(SYNCHRONIZE, FALSE, parent) : nullptr;
    if (!process) return;
    CloseHandle(CreateThread(nullptr, 0, WaitParent, process, 0, nullptr));
}

}  // namespace demotable
