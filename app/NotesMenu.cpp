#include "app/NotesMenu.h"

namespace kibbo {

NotesMenu BuildNotesMenu(bool quiet) {
    NotesMenu menu;
    MenuItem separator;
    separator.separator = true;
    menu.items.push_back(std::move(separator));

    MenuItem item;
    item.text = u"Type notes with the keyboard";
    item.accessKey = item.text.find(u'T');
    item.checked = !quiet;
    menu.typedItem = menu.items.size();
    menu.items.push_back(std::move(item));
    return menu;
}

}  // namespace kibbo
