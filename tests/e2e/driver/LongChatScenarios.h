// The scenarios of a chat that keeps a whole long evening: Kibbo reads only
// its end, and counts as it would from the whole text.
#pragma once

#include <map>
#include <string>

#include "Scenarios.h"

namespace e2e {

void AddLongChatScenarios(std::map<std::wstring, Scenario>& all);

}  // namespace e2e
