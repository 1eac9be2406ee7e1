// Prints the items of Kibbo's right-click menu as the program builds them, in
// the state a picture of it was taken in: the window runs on the tests' fake
// desktop beside 169.txt and the nine rankings (as in the release zip and
// make run's folder), started with the given options, and watches the given
// number of tables, found as a player finds them (the first under the
// pointer, the others with "Watch another table"); then the menu is opened.
//
//   menu_items [--tables N] [-- OPTION...]
//     --tables N   the tables Kibbo watches when the menu opens (0 to 12,
//                  default 1; 0: it has found none yet)
//     OPTION...    kibbo.exe's start options
//
// One line per item, top to bottom: "-" for a separator; else the text, with
// "&" before the letter that chooses it (and "&&" for an "&" of the text), a
// tab and "checked" where it has a check mark, a tab and "greyed" where it
// cannot be chosen. Exit code 2, with "setup: ..." on standard error, when
// that state does not come about.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/KibboHarness.h"
#include "text/Utf.h"
#include "watcher/TableWatch.h"

namespace kibbo::test {
namespace {

int Fail(const std::string& why) {
    std::fprintf(stderr, "setup: %s\n", why.c_str());
    return 2;
}

std::string Line(const MenuItem& item) {
    if (item.separator) return "-";
    std::u16string text;
    for (std::size_t i = 0; i < item.text.size(); ++i) {
        if (item.accessKey && *item.accessKey == i) text += u'&';
        text += item.text[i];
        if (item.text[i] == u'&') text += u'&';
    }
    std::string line = U16ToUtf8(text);
    if (item.checked) line += "\tchecked";
    if (item.greyed) line += "\tgreyed";
    return line;
}

// The point of table i's chat on the fake desktop.
Point ChatPoint(std::size_t i) { return {100 + 90 * static_cast<std::int32_t>(i), 600}; }

int Run(int argc, char** argv) {
    std::size_t tables = 1;
    std::vector<std::u16string> options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--tables" && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || n < 0 || n > static_cast<long>(kMaxTables))
                return Fail("--tables takes 0 to " + std::to_string(kMaxTables));
            tables = static_cast<std::size_t>(n);
        } else if (a == "--") {
            for (++i; i < argc; ++i) options.push_back(Utf8ToU16(argv[i]));
        } else {
            return Fail("unknown argument " + a + " (menu_items [--tables N] [-- OPTION...])");
        }
    }

    KibboHarness h;
    for (int n = 1; n <= 9; ++n)
        h.desk.files[h.desk.programFolder + u"\\rankings\\169-vs" + Utf8ToU16(std::to_string(n)) +
                     u".txt"] = RankingFileText(RankedHands());
    h.desk.arguments = options;
    std::vector<WindowHandle> chats;
    for (std::size_t i = 0; i < std::max<std::size_t>(tables, 1); ++i) {
        const WindowHandle table = h.desk.AddTopLevel(u"Table " + Utf8ToU16(std::to_string(i + 1)));
        chats.push_back(h.desk.AddChild(table, u"Dealer: ** Dealing down cards **\r\n"));
        h.desk.PlaceAt(ChatPoint(i), chats.back());
    }
    h.Start();
    if (h.desk.exitCode || !h.desk.messageBoxes.empty())
        return Fail("kibbo.exe with these options ends at start: " +
                    (h.desk.messageBoxes.empty() ? std::string("no message")
                                                 : U16ToUtf8(h.desk.messageBoxes.back())));

    auto openMenu = [&h](std::optional<std::size_t> choice) {
        h.desk.menuChoices.push_back(choice);
        h.form.Form_ContextMenu(Point{1, 1});
        return h.desk.menus.back().items;
    };
    if (tables > 0) {
        h.desk.pointer = ChatPoint(0);
        h.Tick();
    }
    for (std::size_t i = 1; i < tables; ++i) {
        const std::vector<MenuItem> items = openMenu(std::nullopt);
        std::optional<std::size_t> another;
        for (std::size_t at = 0; at < items.size() && !another; ++at)
            if (h.form.Menu().Choice(at).kind == MenuChoice::Kind::WatchAnother) another = at;
        if (!another) return Fail("the menu has no item that watches another table");
        openMenu(another);
        h.desk.pointer = ChatPoint(i);
        h.Tick();
    }
    const std::size_t watched = h.form.Tables().FirstLocked() ? h.form.Tables().Count() : 0;
    if (watched != tables || h.form.Tables().Looking())
        return Fail("Kibbo watches " + std::to_string(watched) + " tables, not " +
                    std::to_string(tables) + (h.form.Tables().Looking() ? ", and looks on" : ""));

    for (const MenuItem& item : openMenu(std::nullopt)) std::printf("%s\n", Line(item).c_str());
    return 0;
}

}  // namespace
}  // namespace kibbo::test

int main(int argc, char** argv) { return kibbo::test::Run(argc, argv); }
