// The scenarios of a table whose players write the dealer's words, and of
// players whose names hold full stops: only the dealer's lines count, and a
// name counts whole.
#pragma once

#include <map>
#include <string>

#include "Scenarios.h"

namespace e2e {

void AddDealerLinesScenarios(std::map<std::wstring, Scenario>& all);

}  // namespace e2e
