// The measurement of what Kibbo's looks at a long chat cost the poker client
// (`make bench`): not a test of behaviour, so "all" leaves it out.
#pragma once

#include <map>
#include <string>

#include "Scenarios.h"

namespace e2e {

void AddChatCostScenarios(std::map<std::wstring, Scenario>& all);

}  // namespace e2e
