#include "app/NotesMenu.h"

namespace kibbo {

NotesMenu BuildNotesMenu(bool quiet) {
    NotesMenu menu;
    MenuItem separator;
    separator.separator = true;
    menu.items.push_back(std::move(separator));

    MenuItem item;
    item.text = u"Fill notes quietly";
    item.accessKey = item.text.find(u'q');
    item.checked = quiet;
    menu.quietItem = menu.items.size();
    menu.items.push_back(std::move(item));
    return menu;
}

}  // namespace kibbo
