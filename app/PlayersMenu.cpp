#include "app/PlayersMenu.h"

namespace kibbo {

PlayersMenu BuildPlayersMenu() {
    PlayersMenu menu;
    MenuItem separator;
    separator.separator = true;
    menu.items.push_back(std::move(separator));

    MenuItem item;
    item.text = u"Players\u2026";
    item.accessKey = 0;  // P: no other item of the menu uses it
    menu.playersItem = menu.items.size();
    menu.items.push_back(std::move(item));
    return menu;
}

}  // namespace kibbo
