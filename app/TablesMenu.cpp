/*
 * Builds the tables' part of the right-click menu, with a command stored for each item at the same
 * index. The add helper appends to both lists at once, which keeps them in step. What is greyed or
 * checked follows only from the number of tables watched and whether one more is looked for.
 */
#include "app/TablesMenu.h"

#include <string>

#include "watcher/TableWatch.h"

namespace kibbo {
namespace {

std::u16string Count(std::size_t watched) {
    if (watched == 0) return u"Looking for a table";
    if (watched == 1) return u"Watching 1 table";
    const std::string n = std::to_string(watched);
    return u"Watching " + std::u16string(n.begin(), n.end()) + u" tables";
}

}  // namespace

TablesMenu BuildTablesMenu(std::size_t watched, bool looking) {
    TablesMenu menu;
    auto add = [&menu](MenuItem item, TablesCommand command) {
        menu.items.push_back(std::move(item));
        menu.commands.push_back(command);
    };
    MenuItem separator;
    separator.separator = true;
    add(std::move(separator), TablesCommand::None);

    MenuItem count;
    count.text = Count(watched);
    count.greyed = true;
    add(std::move(count), TablesCommand::None);

    MenuItem another;
    another.text = u"Watch another table";
    another.accessKey = 0;
    another.checked = looking;
    // While looking it stays available, so that choosing it again stops the looking.
    another.greyed = !looking && (watched == 0 || watched >= kMaxTables);
    add(std::move(another), TablesCommand::WatchAnother);

    MenuItem stop;
    stop.text = u"Stop watching the other tables";
    stop.accessKey = 0;
    // The first table stays watched, so there is something to stop only from two tables on.
    stop.greyed = watched <= 1;
    add(std::move(stop), TablesCommand::StopOthers);
    return menu;
}

}  // namespace kibbo
