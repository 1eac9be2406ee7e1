// The scenarios of the ranking choice: start options and the right-click menu.
#pragma once

#include <map>
#include <string>

#include "Programs.h"
#include "Scenarios.h"

namespace e2e {

// A right-click of the real pointer on Kibbo's window, below its boxes.
bool RightClickKibbo(const Kibbo& k);
// The menu of process pid is open; it has closed.
bool WaitMenu(DWORD pid);
bool MenuGone(DWORD pid);

void AddRankingScenarios(std::map<std::wstring, Scenario>& scenarios);

}  // namespace e2e
