#include "Options.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>

namespace demotable {
namespace {

// The text of --notes-text: "\n" (a backslash and n) is a line end.
std::wstring NotesText(const std::wstring& v) {
    std::wstring text;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == L'\\' && i + 1 < v.size() && v[i + 1] == L'n') {
            text += L"\r\n";
            ++i;
        } else {
            text.push_back(v[i]);
        }
    }
    return text;
}

// n characters of a player's own notes: numbered lines, each ending in CR
// LF, cut at n (most likely inside a line).
std::wstring FilledNotes(size_t n) {
    std::wstring text;
    text.reserve(n + 64);
    for (int line = 1; text.size() < n; ++line) {
        wchar_t buf[80];
        swprintf(buf, 80, L"note %06d: opens wide from the cutoff, folds to 3-bets\r\n", line);
        text += buf;
    }
    text.resize(n);
    return text;
}

}  // namespace

bool ParseOptions(Options& o, std::wstring& error) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return true;
    bool ok = true;
    for (int i = 1; i < argc && ok; ++i) {
        std::wstring a = argv[i];
        auto value = [&](std::wstring& out) {
            if (i + 1 >= argc) {
                error = a + L" needs a value";
                return ok = false;
            }
            out = argv[++i];
            return true;
        };
        std::wstring v;
        if (a == L"--seed" && value(v)) {
            o.seed = static_cast<std::uint32_t>(wcstoul(v.c_str(), nullptr, 10));
            o.seedGiven = true;
        } else if (a == L"--script" && value(v)) {
            o.script = v;
        } else if ((a == L"--notes" || a == L"--rich-notes") && value(v)) {
            o.notesTitles.push_back(L"Notes for " + v);
            o.notesRich.push_back(a == L"--rich-notes");
            o.notesTexts.emplace_back();
        } else if (a == L"--notes-text" && value(v)) {
            if (o.notesTexts.empty()) {
                error =
                    L"--notes-text comes after the --notes, --rich-notes or --notes-title "
                    L"of its window";
                ok = false;
            } else {
                o.notesTexts.back() = NotesText(v);
            }
        } else if (a == L"--notes-fill" && value(v)) {
            wchar_t* end = nullptr;
            const long n = wcstol(v.c_str(), &end, 10);
            if (o.notesTexts.empty()) {
                error =
                    L"--notes-fill comes after the --notes, --rich-notes or --notes-title "
                    L"of its window";
                ok = false;
            } else if (v.empty() || *end != L'\0' || n < 1 || n > 10000000) {
                error = L"--notes-fill needs a number of characters from 1 to 10000000, not " + v;
                ok = false;
            } else {
                o.notesTexts.back() += FilledNotes(static_cast<size_t>(n));
            }
        } else if (a == L"--loop-notes" && value(v)) {
            o.loopNotesTitles.push_back(L"Notes for " + v);
        } else if (a == L"--key-delay" && value(v)) {
            o.keyDelayMs = std::max(0, _wtoi(v.c_str()));
        } else if (a == L"--notes-title" && value(v)) {
            o.notesTitles.push_back(v);
            o.notesRich.push_back(false);
            o.notesTexts.emplace_back();
        } else if (a == L"--pace" && value(v)) {
            o.paceMs = std::max(1, _wtoi(v.c_str()));
        } else if (a == L"--hands" && value(v)) {
            o.hands = std::max(0, _wtoi(v.c_str()));
        } else if (a == L"--wait") {
            o.wait = true;
        } else if (a == L"--prefill" && value(v)) {
            o.prefillMb = std::max(0, _wtoi(v.c_str()));
        } else if (a == L"--log" && value(v)) {
            o.log = v;
        } else if (a == L"--catch-up") {
            o.catchUp = true;
        } else if (a == L"--edit-every" && value(v)) {
            o.catchUp = true;
            o.editEveryMs = std::max(1, _wtoi(v.c_str()));
        } else if (a == L"--chat-lines" && value(v)) {
            wchar_t* end = nullptr;
            const long n = wcstol(v.c_str(), &end, 10);
            if (v.empty() || *end != L'\0' || n < kMinChatLines || n > 1000000) {
                error = L"--chat-lines needs a number of lines from " +
                        std::to_wstring(kMinChatLines) + L" to 1000000, not " + v;
                ok = false;
            } else {
                o.chatLines = static_cast<int>(n);
            }
        } else if (a == L"--richedit") {
            o.richEdit = true;
        } else if (a == L"--notes-cycle" && value(v)) {
            o.notesCycleMs = std::max(0, _wtoi(v.c_str()));
        } else if (a == L"--busy-front") {
            o.busyFront = true;
        } else if (a == L"--button-notes" && value(v)) {
            o.buttonNotesTitles.push_back(L"Notes for " + v);
        } else if (a == L"--busy-table" && value(v)) {
            o.busyTableMs = std::min(5000, std::max(0, _wtoi(v.c_str())));
        } else if (a == L"--hold-drawing" && value(v)) {
            o.holdDrawingMs = std::min(900, std::max(0, _wtoi(v.c_str())));
        } else if (a == L"--zero-notes" && value(v)) {
            o.zeroNotesTitles.push_back(L"Notes for " + v);
        } else if (a == L"--canvas-notes" && value(v)) {
            o.canvasNotesTitles.push_back(L"Notes for " + v);
        } else if (a == L"--scintilla-notes" && value(v)) {
            o.scintillaNotesTitles.push_back(L"Notes for " + v);
        } else if ((a == L"--tables" || a == L"--table-number") && value(v)) {
            const int n = _wtoi(v.c_str());
            if (n < 1 || n > kMaxTables || v != std::to_wstring(n)) {
                error =
                    a + L" needs a number from 1 to " + std::to_wstring(kMaxTables) + L", not " + v;
                ok = false;
            } else {
                (a == L"--tables" ? o.tables : o.tableNumber) = n;
            }
        } else if (a == L"--chat-windows" && value(v)) {
            const int n = _wtoi(v.c_str());
            if (n < 0 || n > kMaxChatWindows || v != std::to_wstring(n)) {
                error = L"--chat-windows needs a number from 0 to " +
                        std::to_wstring(kMaxChatWindows) + L", not " + v;
                ok = false;
            } else {
                o.chatWindows = n;
            }
        } else if (ok) {
            error = L"unknown option " + a;
            ok = false;
        }
    }
    LocalFree(argv);
    return ok;
}

}  // namespace demotable
