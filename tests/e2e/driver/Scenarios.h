// The end-to-end scenarios, each run by name, and the demo for `make run`.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "Programs.h"

namespace e2e {

// A scenario: true when every check passed.
using Scenario = std::function<bool(const Paths&)>;
const std::map<std::wstring, Scenario>& Scenarios();

// Not a test: `make run` uses it to show Kibbo at work. The table plays
// generated hands with a notes window open and the pointer on its chat; after
// the given time it prints what Kibbo typed and leaves both programs running.
int RunDemo(const Paths& paths, int seconds);

}  // namespace e2e
