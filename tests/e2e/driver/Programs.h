// The two programs under test as the driver sees them: the demo table with its
// notes windows, and Kibbo's window with its three text boxes.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Expected.h"

namespace e2e {

std::map<std::wstring, std::wstring> ParseStatus(const std::wstring& s);

struct Paths {
    std::wstring kibbo, table, ranking;
};

struct NotesView {
    std::wstring title;
    HWND hwnd = nullptr, edit = nullptr, status = nullptr;

    std::map<std::wstring, std::wstring> Status() const { return ParseStatus(Caption(status)); }
    int Get(const wchar_t* key) const { return _wtoi(Status()[key].c_str()); }
};

class DemoTable {
public:
    // appearMs: how long the table may take to open its window.
    bool Start(const Paths& paths, const std::wstring& args, const std::vector<std::wstring>& notes,
               int appearMs = 20000) {
        if (!proc_.Start(paths.table, args))
            return Check(false, "demo table starts" + proc_.StartError());
        hwnd = WaitTop(proc_.Pid(), L"KibboDemoTable", nullptr, appearMs);
        if (!Check(hwnd != nullptr, "demo table window appears")) return false;
        chat = GetDlgItem(hwnd, 100);
        bet = GetDlgItem(hwnd, 101);
        status = GetDlgItem(hwnd, 102);
        for (auto& title : notes) {
            NotesView n = FindNotes(title, 10000);
            if (!Check(n.hwnd != nullptr, "notes window " + Utf8(title) + " appears")) return false;
            this->notes.push_back(n);
        }
        return true;
    }
    // Another table window that this table's process opened (--tables): the
    // visible "KibboDemoTable" whose title starts with titleStart, of any
    // process.
    bool Attach(const std::wstring& titleStart, int ms = 20000) {
        WaitFor(ms, [&] {
            for (HWND h : TopLevel()) {
                if (IsWindowVisible(h) && _wcsicmp(ClassOf(h).c_str(), L"KibboDemoTable") == 0 &&
                    Caption(h).rfind(titleStart, 0) == 0) {
                    hwnd = h;
                    return true;
                }
            }
            return false;
        });
        if (!Check(hwnd != nullptr, "the window " + Utf8(titleStart) + " appears")) return false;
        chat = GetDlgItem(hwnd, 100);
        bet = GetDlgItem(hwnd, 101);
        status = GetDlgItem(hwnd, 102);
        return true;
    }
    // The notes window with this title as it is now (windows that close and
    // open again are new windows); hwnd is null when none appears in time.
    NotesView FindNotes(const std::wstring& title, int ms) const {
        NotesView n;
        n.title = title;
        n.hwnd = WaitTop(proc_.Pid(), L"KibboDemoNotes", title.c_str(), ms);
        if (n.hwnd) n.edit = GetDlgItem(n.hwnd, 200), n.status = GetDlgItem(n.hwnd, 201);
        return n;
    }
    std::map<std::wstring, std::wstring> Status() const { return ParseStatus(Caption(status)); }
    int Get(const wchar_t* key) const { return _wtoi(Status()[key].c_str()); }
    std::wstring State() const { return Status()[L"state"]; }
    void Deal(int hands) { PostMessageW(hwnd, WM_APP + 1, static_cast<WPARAM>(hands), 0); }
    void Hang(int seconds) { PostMessageW(hwnd, WM_APP + 2, static_cast<WPARAM>(seconds), 0); }
    void Clear(const NotesView& n) { PostMessageW(n.hwnd, WM_APP + 3, 0, 0); }
    void Stop() { PostMessageW(hwnd, WM_APP + 5, 0, 0); }
    DWORD Pid() const { return proc_.Pid(); }
    void Detach() { proc_.Detach(); }

    // The bet box stands for the client's own input: nothing may ever land there.
    void CheckBetBoxUntouched() {
        Check(Get(L"betchars") == 0 && TextOr(bet).empty(),
              "the table's bet box received nothing (chars " + std::to_string(Get(L"betchars")) +
                  ", text " + Shown(TextOr(bet)) + ")");
    }

    HWND hwnd = nullptr, chat = nullptr, bet = nullptr, status = nullptr;
    std::vector<NotesView> notes;

private:
    Child proc_;
};

// The demo table's busy program (--busy-front): a window on a thread of its
// own that takes the front, then takes no message for 2.5 s of every 2.8 s.
struct BusyProgram {
    HWND hwnd = nullptr, status = nullptr;
    // The program's window and its status line; false when it does not open in time.
    bool Find(const DemoTable& table, int ms) {
        hwnd = WaitTop(table.Pid(), L"KibboDemoBusy", nullptr, ms);
        const std::vector<HWND> statics = hwnd ? Children(hwnd, L"Static") : std::vector<HWND>{};
        status = statics.empty() ? nullptr : statics[0];
        return status != nullptr;
    }
    // state (awake, busy, quiet) and cycles (busy spells begun).
    std::map<std::wstring, std::wstring> Status() const { return ParseStatus(Caption(status)); }
    // Ends its busy spells; it takes that at its next awake time.
    void Quiet() const { PostMessageW(hwnd, WM_APP + 6, 0, 0); }
};

// Two Kibbos would both type into every notes window: a scenario that finds
// more than one "Preflop" window fails with that message.
bool CheckOnePreflop();

struct Kibbo {
    Child proc;
    HWND hwnd = nullptr;
    HWND txtPair = nullptr, txtSuited = nullptr, txtUnSuited = nullptr;

    bool Start(const std::wstring& exe, const std::wstring& args = L"",
               const std::wstring& cwd = {}) {
        const bool started = proc.Start(exe, args, cwd);
        if (!Check(started, "kibbo.exe " + (args.empty() ? "" : Utf8(args) + " ") + "starts" +
                                proc.StartError()))
            return false;
        hwnd = WaitTop(proc.Pid(), nullptr, L"Preflop");
        if (!Check(hwnd != nullptr, "the window \"Preflop\" appears")) return false;
        if (!CheckOnePreflop()) return false;
        // The three text boxes, left to right: pair, suited, unsuited.
        auto edits = Children(hwnd, L"Edit");
        std::sort(edits.begin(), edits.end(),
                  [&](HWND a, HWND b) { return RectIn(a, hwnd).left < RectIn(b, hwnd).left; });
        if (!Check(edits.size() == 3,
                   "three text boxes (found " + std::to_string(edits.size()) + ")"))
            return false;
        txtPair = edits[0], txtSuited = edits[1], txtUnSuited = edits[2];
        return true;
    }
};

// The start option of the scenarios that check the typed way of filling
// notes: each notes window brought to the front and the summary typed into
// it on every tick. Without it Kibbo fills them quietly.
inline const std::wstring kTypedNotes = L"--typed-notes";

// Waits until the chat control at the pointer has been read by Kibbo, which
// then counts the text already there as seen.
bool WaitFirstRead(DemoTable& t);
// Starts the table with a script and notes windows, puts the pointer on its
// chat control, starts Kibbo with kTypedNotes and waits until Kibbo has taken
// the chat in.
bool StartWatching(const Paths& paths, DemoTable& table, Kibbo& k, const Script& script,
                   const std::vector<std::wstring>& notes, int paceMs);
// The same with the table's own options (its notes windows among them) and
// the titles of the notes windows to wait for; Kibbo typing the notes too.
bool StartWithOptions(const Paths& paths, DemoTable& table, Kibbo& k, const Script& script,
                      const std::wstring& options, const std::vector<std::wstring>& titles,
                      int paceMs = 25);
// Waits until the table has dealt `hands` hands in all and stopped.
bool WaitDealt(DemoTable& t, int hands, int ms = 60000);
// Waits until the notes window holds only summaries, ending in `expected`
// typed on `repeats` ticks in a row.
bool ExpectNotes(const NotesView& n, const Counts& expected, size_t repeats = 3,
                 bool mayStartInside = false);

}  // namespace e2e
