// The watched tables as the rules that a player sees have them (the guide,
// "Several tables"): which chat each table reads in a tick, whether that is
// a first sighting, and the street its chat's lines announced.
//
// One table reads the window at its point, every tick; a window without
// "Dealer:" (or none) makes it idle, and a chat other than the one it read
// last is a first sighting with an empty street. Two or more: each reads the
// chat it locked on for as long as that window exists, wherever it is; a
// table whose chat has gone looks at its point again, and stays idle when
// another table reads the window there. A chat that does not answer leaves
// its table as it was. While Kibbo looks for one more table, the window
// under the pointer is read after the tables, and added when it holds
// "Dealer:" and no table reads it; what it holds then counts as seen.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/Desktop.h"

namespace kibbo::fuzz::frm {

struct ModelTable {
    Point watch{};
    WindowHandle window = 0;  // the chat it read last; 0 before the first
    bool tracking = false;    // it has found that chat: its next look is no first sighting
    std::u16string street;
};

// One table's read in a tick.
struct Read {
    std::size_t table;
    WindowHandle window;
    bool firstSighting;
    std::u16string copy;
};

// The desktop as the rules see it.
class TableScene {
public:
    virtual ~TableScene() = default;
    virtual WindowHandle At(Point pt) = 0;  // the open window at a point; 0: none
    virtual bool Exists(WindowHandle window) = 0;
    // What a read of the window copies now (a read may change the window:
    // its client edits or hangs as it answers); nullopt: no answer.
    virtual std::optional<std::u16string> Copy(WindowHandle window) = 0;
};

// The reads of one tick, in the tables' order; `tables` as they are after it.
std::vector<Read> PlanTick(std::vector<ModelTable>& tables, TableScene& scene);
// The look for one more table at `at`, after the tables' reads.
std::optional<Read> PlanAdded(const std::vector<ModelTable>& tables, Point at, TableScene& scene);

}  // namespace kibbo::fuzz::frm
