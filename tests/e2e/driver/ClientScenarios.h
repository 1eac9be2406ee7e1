// The scenarios of awkward clients and of Kibbo closed in the middle of a
// tick: a program in front that is busy most of the time, notes windows whose
// focus control does not take text, and the close while Kibbo types.
#pragma once

#include <map>
#include <string>

#include "Scenarios.h"

namespace e2e {

void AddClientScenarios(std::map<std::wstring, Scenario>& all);

}  // namespace e2e
