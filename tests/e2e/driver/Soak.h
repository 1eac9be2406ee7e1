// The long session: Kibbo beside a table whose chat already holds a long
// earlier session, dealing fast, with notes windows that come and go.
#pragma once

#include <string>

#include "Programs.h"

namespace e2e {

struct SoakOptions {
    int minutes = 10;  // of dealing
    std::wstring out;  // folder for the samples and the summary; none when empty
    // The table's thread works in spells of about this long, taking one
    // message between two (0: never).
    int busyTableMs = 0;
    // The demo table's busy program holds the front, busy 2.5 s of every 2.8 s.
    bool busyFront = false;
};
extern SoakOptions g_soak;

bool ScenarioSoak(const Paths& paths);

// The /proc status file of the Unix process of the one kibbo.exe in this
// Wine prefix, as a Windows path; empty when it is not found. The process is
// the one whose program is kibbo.exe, not one that names it among its
// arguments (this driver, run with --kibbo PATH).
std::wstring ProcStatusOfKibbo();

// printf into a string, of up to 599 characters.
std::string Format(const char* fmt, ...);

}  // namespace e2e
