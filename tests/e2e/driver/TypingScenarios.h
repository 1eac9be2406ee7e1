// The scenarios of a notes editor that takes only posted characters: one that
// takes its keys in the message loop and ignores a sent WM_CHAR.
#pragma once

#include <map>
#include <string>

#include "Scenarios.h"

namespace e2e {

void AddTypingScenarios(std::map<std::wstring, Scenario>& all);

}  // namespace e2e
