// The scenario of the players window: two tables watched, the window opened
// from Kibbo's menu, its rows copied and sorted through the X server.
#pragma once

#include <map>
#include <string>

#include "Scenarios.h"

namespace e2e {

void AddPlayersWindowScenarios(std::map<std::wstring, Scenario>& all);

}  // namespace e2e
