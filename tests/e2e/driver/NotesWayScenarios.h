// The scenarios of the way notes are filled as a player meets it: quietly
// without an option, the player's keys all reaching their boxes; typed with
// --typed-notes, the window in front coming back after every tick; the
// notice of the notes windows that the quiet way leaves alone.
#pragma once

#include <map>
#include <string>

#include "Scenarios.h"

namespace e2e {

void AddNotesWayScenarios(std::map<std::wstring, Scenario>& all);

}  // namespace e2e
