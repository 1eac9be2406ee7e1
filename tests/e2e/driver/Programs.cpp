#include "Programs.h"

namespace e2e {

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

bool CheckOnePreflop() {
    const size_t n = VisibleTitled(L"Preflop").size();
    if (n <= 1) return true;
    return Check(false, "more than one \"Preflop\" window is open (" + std::to_string(n) + ")");
}

// Starts the table with a script and notes windows, puts the pointer on its
// chat control, starts Kibbo and waits until Kibbo has taken the chat in.
bool StartWatching(const Paths& paths, DemoTable& table, Kibbo& k, const Script& script,
                   const std::vector<std::wstring>& notes, int paceMs) {
    std::wstring options;
    for (auto& n : notes) options += L" --notes-title \"" + n + L"\"";
    return StartWithOptions(paths, table, k, script, options, notes, paceMs);
}

bool StartWithOptions(const Paths& paths, DemoTable& table, Kibbo& k, const Script& script,
                      const std::wstring& options, const std::vector<std::wstring>& titles,
                      int paceMs) {
    std::wstring file = WriteTemp(L"kibbo-e2e-hands.txt", script.Text());
    std::wstring args =
        L"--wait --pace " + std::to_wstring(paceMs) + L" --script \"" + file + L"\" " + options;
    if (!table.Start(paths, args, titles)) return false;
    // The real pointer, as a player moves it (Wine's own SetCursorPos was
    // seen undone by the pointer's last X position under a window manager).
    if (!XPointerAt(Center(table.chat), "the table's chat")) return false;
    if (!k.Start(paths.kibbo, kTypedNotes)) return false;
    return WaitFirstRead(table);
}

// Waits until the chat control at the pointer has been read by Kibbo, which
// then counts the text already there as seen.
bool WaitFirstRead(DemoTable& t) {
    bool ok = WaitFor(10000, [&] { return t.Get(L"reads") >= 1; });
    return Check(ok, "Kibbo reads the chat control under the pointer (reads " +
                         std::to_string(t.Get(L"reads")) + ")");
}

// Waits until the table has dealt `hands` hands in all and stopped.
bool WaitDealt(DemoTable& t, int hands, int ms) {
    bool ok = WaitFor(ms, [&] { return t.Get(L"hands") == hands && t.State() == L"done"; });
    return Check(ok, "the table deals the scripted hands (status " + Utf8(Caption(t.status)) + ")");
}

// Waits until the notes window holds only summaries, ending in `expected`
// typed on `repeats` ticks in a row.
bool ExpectNotes(const NotesView& n, const Counts& expected, size_t repeats, bool mayStartInside) {
    std::string why;
    std::wstring text;
    // A tick types into every notes window in turn, so on a busy machine the
    // ticks stretch and the summaries come slower than once a second. The
    // wait goes on while the text still grows, up to a minute; a window that
    // stops growing for 8 s without the summaries it should hold fails.
    auto lastGrowth = Clock::now();
    size_t lastSize = 0;
    bool ok = WaitFor(
        60000,
        [&] {
            text = TextOr(n.edit);
            if (text.size() != lastSize) lastSize = text.size(), lastGrowth = Clock::now();
            return HoldsSummaries(text, expected, repeats, mayStartInside, &why) ||
                   MsSince(lastGrowth) > static_cast<long long>(repeats) * 1000 + 8000;
        },
        150);
    ok = ok && HoldsSummaries(text, expected, repeats, mayStartInside, &why);
    std::string what = Utf8(n.title) + " holds the summary " + Shown(Summary(expected)) +
                       ", typed on " + std::to_string(repeats) + " ticks in a row";
    if (!ok) what += "; saw " + why + ": " + Shown(text);
    return Check(ok, what) && CheckOnePreflop();
}

}  // namespace e2e
