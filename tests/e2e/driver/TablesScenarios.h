// The scenarios of several tables watched at once.
#pragma once

#include <map>
#include <string>

#include "Scenarios.h"

namespace e2e {

void AddTablesScenarios(std::map<std::wstring, Scenario>& all);

}  // namespace e2e
