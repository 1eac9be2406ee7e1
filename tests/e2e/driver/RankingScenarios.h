// The scenarios of the ranking choice: start options and the right-click menu.
#pragma once

#include <map>
#include <string>

#include "Scenarios.h"

namespace e2e {

void AddRankingScenarios(std::map<std::wstring, Scenario>& scenarios);

}  // namespace e2e
