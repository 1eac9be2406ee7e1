// Drives kibbo.exe beside the demo table and checks what the user would see,
// reading everything through the window system: titles, window texts,
// positions, focus, and what the demo table's windows report they received.
//
//   kibbo_e2e.exe <scenario...|all> [--kibbo PATH] [--table PATH] [--screenshots UNIXDIR]
//   kibbo_e2e.exe soak [--minutes N] [--out DIR] [--busy-table MS] [--busy-front]   (for `make
//   soak`) kibbo_e2e.exe demo SECONDS       (for `make run`: see RunDemo)
//
// kibbo.exe defaults to ..\dist\kibbo.exe beside this program, the demo table
// to demotable.exe beside it; 169.txt is read from kibbo.exe's folder.
// Prints what it saw and exits 0 when every check of the scenario passed.
// Whatever a scenario started has ended before the next one begins, failure
// included; a failed scenario leaves a screenshot in UNIXDIR, taken before its
// programs were ended.
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Scenarios.h"
#include "Soak.h"

using namespace e2e;

namespace {

std::wstring Folder(const std::wstring& path) { return path.substr(0, path.find_last_of(L"\\/")); }

// The windows of the programs that a scenario starts: Kibbo's, its message
// box, the demo table's and its notes windows.
std::vector<HWND> ScenarioWindows(DWORD self) {
    std::vector<HWND> found;
    for (HWND h : TopLevel()) {
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        if (pid == self || !IsWindowVisible(h)) continue;
        const std::wstring cls = ClassOf(h);
        if (Caption(h) == L"Preflop" || cls == L"KibboDemoTable" || cls == L"KibboDemoNotes" ||
            cls == L"#32770")
            found.push_back(h);
    }
    return found;
}

// After a scenario: every program it started has ended. One that is still
// open is a fault of the scenario; it is named, then ended, so that the next
// scenario starts on an empty desktop.
bool NothingLeftOpen() {
    const DWORD self = GetCurrentProcessId();
    if (WaitFor(10000, [&] { return ScenarioWindows(self).empty(); })) return true;
    for (HWND h : ScenarioWindows(self)) {
        Check(false, "a window of the scenario is still open after it: " + Shown(Caption(h)) +
                         " (" + Utf8(ClassOf(h)) + ")");
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        if (HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
            TerminateProcess(p, 1);
            WaitForSingleObject(p, 5000);
            CloseHandle(p);
        }
    }
    return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const auto& scenarios = Scenarios();
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    Paths paths;
    paths.table = Folder(self) + L"\\demotable.exe";
    paths.kibbo = Folder(Folder(self)) + L"\\dist\\kibbo.exe";
    std::vector<std::wstring> run;
    int demoSeconds = 0;
    std::string shotDir;
    for (int i = 1; i < argc; ++i) {
        std::wstring a = argv[i];
        if (a == L"--kibbo" && i + 1 < argc)
            paths.kibbo = argv[++i];
        else if (a == L"--table" && i + 1 < argc)
            paths.table = argv[++i];
        else if (a == L"--minutes" && i + 1 < argc)
            g_soak.minutes = std::max(1, _wtoi(argv[++i]));
        else if (a == L"--busy-table" && i + 1 < argc)
            g_soak.busyTableMs = std::max(0, _wtoi(argv[++i]));
        else if (a == L"--busy-front")
            g_soak.busyFront = true;
        else if (a == L"--out" && i + 1 < argc)
            g_soak.out = argv[++i];
        else if (a == L"--screenshots" && i + 1 < argc)
            shotDir = Utf8(argv[++i]);
        else if (a == L"demo" && i + 1 < argc)
            demoSeconds = _wtoi(argv[++i]);
        else if (a == L"all")  // the scenarios of the test command, not the measurements
            for (auto& [name, fn] : scenarios) {
                if (name != L"soak") run.push_back(name);
            }
        else if (scenarios.count(a))
            run.push_back(a);
        else {
            Log("unknown scenario or option: %s", Utf8(a).c_str());
            return 2;
        }
    }
    paths.ranking = Folder(paths.kibbo) + L"\\169.txt";
    if (demoSeconds > 0) return RunDemo(paths, demoSeconds);
    if (run.empty()) {
        Log("usage: kibbo_e2e <scenario...|all> [--kibbo PATH] [--table PATH]");
        Log("       kibbo_e2e demo SECONDS [--kibbo PATH] [--table PATH]");
        for (auto& [name, fn] : scenarios) Log("  %s", Utf8(name).c_str());
        return 2;
    }
    for (HWND h : TopLevel())
        if (IsWindowVisible(h) && (Caption(h) == L"Preflop" || ClassOf(h) == L"KibboDemoTable")) {
            Log("FAIL a Kibbo or demo table window is already open; close it first");
            return 1;
        }
    Log("kibbo.exe under test: %s", Utf8(paths.kibbo).c_str());
    int failed = 0;
    for (auto& name : run) {
        g_failures = 0;
        Log("== %s", Utf8(name).c_str());
        g_scenarioStart = Clock::now();
        g_screenshot = shotDir.empty() ? "" : shotDir + "/failed-" + Utf8(name) + ".png";
        bool ok = scenarios.at(name)(paths) && g_failures == 0;
        ScreenshotOnFailure();  // a failure after the last program had ended
        ok = NothingLeftOpen() && ok;
        Log("== %s %s (%.1f s)", Utf8(name).c_str(), ok ? "PASSED" : "FAILED",
            MsSince(g_scenarioStart) / 1000.0);
        if (!ok) ++failed;
    }
    return failed ? 1 : 0;
}
