// The scenarios of a chat that keeps only its last lines, as clients with a
// history limit do: the counts still cover the whole session.
#pragma once

#include <map>
#include <string>

#include "Scenarios.h"

namespace e2e {

void AddTrimmedChatScenarios(std::map<std::wstring, Scenario>& all);

}  // namespace e2e
