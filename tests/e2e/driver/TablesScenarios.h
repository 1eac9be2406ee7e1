// The scenarios of several tables watched at once.
#pragma once

#include <map>
#include <string>

#include "Programs.h"
#include "Scenarios.h"

namespace e2e {

void AddTablesScenarios(std::map<std::wstring, Scenario>& all);

// "Watch another table" chosen from Kibbo's menu with its access key, as a
// player does; with `watched`, once that table's chat was read twice while
// the menu was open.
bool ChooseWatchAnother(const Kibbo& k, const DemoTable* watched = nullptr);

}  // namespace e2e
