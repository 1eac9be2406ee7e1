// The long session: Kibbo beside a table whose chat already holds a long
// earlier session, dealing fast, with notes windows that come and go.
#pragma once

#include <string>

#include "Programs.h"

namespace e2e {

struct SoakOptions {
    int minutes = 10;  // of dealing
    std::wstring out;  // folder for the samples and the summary; none when empty
    // The table's thread takes no message for this long every second (0: never).
    int busyTableMs = 0;
};
extern SoakOptions g_soak;

bool ScenarioSoak(const Paths& paths);

}  // namespace e2e
