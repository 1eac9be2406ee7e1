// The scenarios of notes editors of other toolkits, and of a notes window
// that Kibbo refuses before one that it fills.
#pragma once

#include <map>
#include <string>

#include "Scenarios.h"

namespace e2e {

void AddEditorScenarios(std::map<std::wstring, Scenario>& all);

}  // namespace e2e
