// frmKibbo against the fake desktop, driven by a sequence of events
// (Events.h): ticks; four tables' chats (Chats.h) that grow, lose lines at
// their front, are cleared, change or hang while they are read, close and
// open again, or slide under another table's point; the pointer moving;
// notes windows (NotesModel.h) that appear, close, refuse activation, keep
// the foreground elsewhere, close as they are looked at or hang, and that
// the player edits; the user bringing windows to the front; typed and
// clicked pairs; "Watch another table", "Stop watching the other tables"
// and "Type notes with the keyboard" chosen from the menu; the notice of
// the notes windows left alone clicked; Kibbo started with no option,
// --quiet-notes, --typed-notes or both; the players window opened from the
// menu or its item, closed, and its list driven: headers clicked, rows
// selected, scrolled, copied, found by typing and its menu used, with ticks
// while that menu is open.
//
// Checked throughout, each from the rules alone (the guide, "Fuzzing"):
// - keys land only in a notes window in the foreground, and are its
//   player's summary (CheckedDesktop.h);
// - the quiet way's rules of the notes boxes (NotesModel.h);
// - the notice shows how many notes windows the quiet way leaves alone for
//   want of a notes box, while there are any, and a click on it names them;
// - the table or Kibbo's own window that was in front before a tick is in
//   front after it, and Kibbo's pair box keeps its text and selection
//   through it, and has the focus again when Kibbo came back to the front;
// - after every typed or clicked step the pair box and the result boxes
//   show what the ranking says for the pair;
// - the tables are the ones the menu made, at the points it fixed, each
//   reading the chat the rules give it (Tables.h);
// - from the clients' logs alone, every line that a chat showed while a
//   table watched it counts once, under the street its chat announced: after
//   every tick no player has more actions counted than such lines of all
//   logs hold for them, no one is counted whom they do not name, and while
//   no such line was dropped before a look read it, the player table and
//   every table's street equal the logs' exactly;
// - the players window, after every step and tick while shown (PlayersModel.h):
//   a row for every counted player, each once, in the order chosen, every
//   cell its record's; the same players selected (every row, once every row
//   was), the focus row on the same player and the top row where it was
//   after a tick, and every row in view that changed drawn again; a copy is
//   the header and the selected rows; type-to-find lands on the first row
//   whose name begins with the prefix; hidden, a tick makes no call of it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ChatModel.h"
#include "Chats.h"
#include "CheckedDesktop.h"
#include "Events.h"
#include "FuzzSupport.h"
#include "NotesModel.h"
#include "PlayersModel.h"
#include "Product.h"
#include "Tables.h"
#include "support/KibboHarness.h"
#include "text/Utf.h"

namespace kibbo::fuzz::frm {
namespace {

using test::FakeTextBox;
using test::FakeWindow;

constexpr Point kChatPoint{40, 300};
constexpr Point kBetPoint{40, 400};
constexpr Point kNowhere{900, 900};
constexpr Point kChatElsewhere{60, 320};  // the first table's chat too
// Where the further tables' chats lie at first.
constexpr Point kTablePoints[] = {{300, 300}, {500, 300}, {700, 300}};
constexpr Point kPointerAt[kPoints] = {kChatPoint,     kBetPoint,       kNowhere,
                                       kChatElsewhere, kTablePoints[0], kTablePoints[1],
                                       kTablePoints[2]};
constexpr Point kPlaceAt[kPlaces] = {kChatPoint, kTablePoints[0], kTablePoints[1], kTablePoints[2],
                                     kChatElsewhere};
constexpr std::u16string_view kLineEnds[] = {u"\r\n", u"\n", u"\r"};
constexpr std::size_t kMaxTablesWatched = 12;

bool SamePoint(Point a, Point b) { return a.x == b.x && a.y == b.y; }
bool SameAt(std::optional<Point> a, std::optional<Point> b) {
    return a.has_value() == b.has_value() && (!a || SamePoint(*a, *b));
}

class Scenario {
public:
    explicit Scenario(const Start& start) {
        desk.keysFollowForeground = (start.options & 1) != 0;
        if ((start.options & 2) != 0) desk.focus.windowClass = u"KibboDemoLoopEditor";
        lineEnd = kLineEnds[((start.options >> 2) & 3) % 3];
        const Start::Notes way = start.NotesOption();
        quiet = way != Start::kTypedOption;
        if (way == Start::kQuietOption) desk.arguments = {u"--quiet-notes"};
        if (way == Start::kTypedOption) desk.arguments = {u"--typed-notes"};
        if (way == Start::kBoth) desk.arguments = {u"--typed-notes", u"--quiet-notes"};
        desk.ownDeactivated = [this] { txtPair.LoseFocus(); };
        desk.summaryOf = [this](const std::u16string& player) { return SummaryFor(player, u"\n"); };
        static const std::u16string kRankingFile = test::RankingFileText(Ranking());
        desk.files[desk.programFolder + u"\\169.txt"] = kRankingFile;
        table = desk.AddTopLevel(u"Table 1 - No Limit Hold'em");
        chats[0] = desk.AddChild(table, u"");
        bet = desk.AddChild(table, u"");
        Place(kChatPoint, chats[0]);
        Place(kChatElsewhere, chats[0]);
        Place(kBetPoint, bet);
        // The further tables' chats: in windows of their own on a real
        // desktop; here children of one window, so that a notes pass, which
        // reads the title of every top-level window, has one to leave alone.
        const WindowHandle others = desk.AddTopLevel(u"Table 2 - Pot Limit Omaha");
        for (std::size_t k = 1; k < kChats; ++k) {
            chats[k] = desk.AddChild(others, u"");
            Place(kTablePoints[k - 1], chats[k]);
        }
        txtPair.onChange = [this] { form.PairChanged(); };
        txtPair.onGotFocus = [this] { form.PairGotFocus(); };
        form.Load();
        if (way == Start::kBoth) {
            // One way or the other: the usage, and the program ends.
            FUZZ_CHECK(form.Unloaded() && desk.exitCode == 2 && desk.messageBoxes.size() == 1 &&
                           desk.messageBoxes[0].starts_with(u"Only one of --typed-notes and "
                                                            u"--quiet-notes"),
                       "both ways of filling notes given did not end with the usage");
            ended = true;
            return;
        }
        FUZZ_CHECK(!form.Unloaded(), "the ranking did not load");
        FUZZ_CHECK(form.FillsQuietly() == quiet, "the start option did not choose the way");
        form.Activate();
        desk.foreground = desk.ownWindow;  // Kibbo comes to the front at start

        // The capture keeps 4 to 131 characters of the seen text's front and
        // end instead of 1,024: chats of a few lines then repeat the end, or
        // keep less of the seen text than a line.
        if (start.seenKept >= 128) {
            seenKept = start.seenKept - 124u;
            form.KeepSeen(seenKept);
        }
        for (std::size_t k = 0; k < kChats; ++k) {
            clients.emplace_back(logs, desk.Window(chats[k]), start.kept[k] + 1u, lineEnd);
        }
        for (std::size_t k = 0; k < kChats; ++k) clients[k].Append(start.lines[k]);
        desk.pointer = kChatPoint;
    }

    void Run(ByteReader& in) {
        if (ended) return;
        for (int events = 0; events < kMaxEvents && in.More(); ++events) {
            Event e;
            e.Layout(in);
            if (trace)
                std::fprintf(stderr, "event %d: kind %d n %d window %d flag %d\n", events,
                             static_cast<int>(e.kind()), e.n, e.window, e.flag);
            Apply(e);
        }
        Tick();
        if (trace) {
            std::fprintf(stderr,
                         "end: %zu tables, %d players, %d quiet writes, %zu keys, counts %s\n",
                         tables.size(), form.Players().UpperBound(), desk.replacements, keys,
                         logs.exact ? "exact" : "bounded");
        }
    }

private:
    // What the rules see of the desktop in a tick: the windows at the
    // points, and what a read of each chat copies, worked out from the
    // fake's windows before the tick (a read takes the text after a length
    // query's edit, cut at the length it answered, or gets no answer).
    class Scene : public TableScene {
    public:
        explicit Scene(Scenario& s) : s_(s) {}
        WindowHandle At(Point pt) override { return s_.WindowAt(pt); }
        bool Exists(WindowHandle h) override { return s_.Exists(h); }
        std::optional<std::u16string> Copy(WindowHandle h) override {
            auto it = states_.find(h);
            if (it == states_.end()) {
                const FakeWindow& w = s_.desk.Window(h);
                it = states_
                         .emplace(h, State{w.text, w.textAfterLengthQuery, w.hung,
                                           w.hangsAfterLengthQuery})
                         .first;
            }
            State& st = it->second;
            if (st.hung) return std::nullopt;
            const std::size_t length = st.text.size();
            if (st.after) st.text = *std::exchange(st.after, std::nullopt);
            if (st.hangsAfter) st.hung = true;
            if (st.hung) return std::nullopt;
            return st.text.substr(0, length);
        }

    private:
        struct State {
            std::u16string text;
            std::optional<std::u16string> after;
            bool hung, hangsAfter;
        };
        Scenario& s_;
        std::map<WindowHandle, State> states_;
    };

    void Apply(const Event& e) {
        // What the fake players window recorded of the calls before: the checks
        // read only what comes during a step.
        playersList.calls.clear();
        playersList.redrawn.clear();
        playersList.menus.clear();
        switch (e.kind()) {
            case Kind::Tick:
                if (e.flag) clients[e.chat.Index()].Append(e.lines);
                Tick();
                break;
            case Kind::Append:
                clients[e.chat.Index()].Append(e.lines);
                break;
            case Kind::DropFront:
                clients[e.chat.Index()].DropFront(e.n);
                break;
            case Kind::EditWhileRead: {
                const std::size_t k = e.chat.Index();
                clients[k].EditWhileRead(e, Followed(chats[k]));
                Tick();
                // No table read the chat in that tick: the edit was made all
                // the same, and no later read sees the old text.
                FakeWindow& w = desk.Window(chats[k]);
                if (w.textAfterLengthQuery) {
                    w.text = *w.textAfterLengthQuery;
                    w.textAfterLengthQuery.reset();
                }
                break;
            }
            case Kind::Hang: {
                FakeWindow& w = desk.Window(chats[e.chat.Index()]);
                if (e.flag) {
                    w.hangsAfterLengthQuery = true;
                } else {
                    w.hung = !w.hung;
                }
                break;
            }
            case Kind::Pointer:
                desk.pointer = kPointerAt[e.n % kPoints];
                desk.pointerReadable = e.window != 0;
                break;
            case Kind::OpenNotes:
                if (notes.CanOpen()) notes.Open(e.open);
                break;
            case Kind::CloseNotes:
                if (const WindowHandle w = notes.Pick(e.window)) notes.Close(w);
                break;
            case Kind::ChangeNotes:
                notes.Change(e.change);
                break;
            case Kind::Foreground:
                if (e.n == 0) desk.foreground = table;
                if (e.n == 1) desk.foreground = desk.ownWindow;
                if (e.n == 2) {
                    if (const WindowHandle w = notes.Pick(e.window)) desk.foreground = w;
                }
                break;
            case Kind::PairKey: {
                constexpr char16_t kKeys[] = u"aAkK2tT9Qq x\u00e9\u00ff\u00df";
                txtPair.Type(kKeys[e.n % 15]);
                CheckPair();
                break;
            }
            case Kind::PairErase:
                if (e.flag) {
                    txtPair.Erase();
                } else {
                    txtPair.LoseFocus();
                    form.GotFocus();
                }
                CheckPair();
                break;
            case Kind::Menu:
                ChooseTablesItem(e.n);
                break;
            case Kind::ChatOpen: {
                FakeWindow& w = desk.Window(chats[e.chat.Index()]);
                w.open = !w.open;
                break;
            }
            case Kind::Place: {
                const WindowHandle windows[] = {chats[0], chats[1], chats[2], chats[3], bet, 0};
                Place(kPlaceAt[e.n % kPlaces], windows[e.window % 6]);
                break;
            }
            case Kind::Button:
                form.Button(static_cast<std::int16_t>(e.n % 15 - 1));
                CheckPair();
                break;
            case Kind::Notice:
                ClickNotice();
                break;
            case Kind::PlayersWindow:
                OpenOrClosePlayers(e.n);
                break;
            case Kind::PlayersList:
                // A hidden window takes no input.
                if (playersView.Shown()) PlayersListStep(e.players);
                break;
        }
    }

    // "Players…" (mnuPlayers_Click, 0) or the menu's "Players…" (1): shown in
    // front with the keyboard, the order whole and the same players
    // selected; the window's close (2) or Esc in its list (3, while shown):
    // hidden.
    void OpenOrClosePlayers(std::uint8_t how) {
        constexpr std::uint16_t kEscape = 0x1B;
        if (how <= 1) {
            const PlayersModel::Before before = playersView.Take();
            if (how == 0) {
                form.PlayersClicked();
            } else {
                ChooseTablesItem(kPlayersMenuItem);
            }
            playersView.Opened();
            FUZZ_CHECK(playersList.activated,
                       "opened from the menu, the players window did not come to the front with "
                       "the keyboard");
            playersView.CheckAfter(before, false);
            return;
        }
        if (how == 2) {
            form.PlayersClose();
        } else {
            if (!playersView.Shown()) return;
            FUZZ_CHECK(form.PlayersKey(kEscape, false), "Esc was not the players list's key");
        }
        playersView.Closed();
        playersView.Check();
    }

    void PlayersListStep(const PlayersStep& step) {
        switch (step.what) {
            case PlayersStep::kHeader: {
                const std::size_t column = step.a <= 11 ? step.a : 1000;
                const PlayersModel::Before before = playersView.Take();
                form.PlayersHeader(column);
                playersView.HeaderClicked(column);
                playersView.CheckAfter(before, false);
                break;
            }
            case PlayersStep::kSelect:
                SelectRows(step.a, step.b);
                break;
            case PlayersStep::kScroll:
                playersList.top =
                    playersList.rows == 0 ? 0 : std::min<std::size_t>(step.a, playersList.rows - 1);
                playersList.rowsPerPage = step.b + 1u;
                break;
            case PlayersStep::kKey:
                PlayersKey(step.a, step.flag);
                break;
            case PlayersStep::kCopy:
                if (step.flag) {
                    PlayersKey(1, true);  // Ctrl+C
                } else {
                    PlayersMenu(0, false, false);  // Copy
                }
                break;
            case PlayersStep::kFind:
                FindPlayer(step);
                break;
            case PlayersStep::kMenu: {
                std::optional<std::size_t> choice;
                if (step.a <= 13) choice = step.a;
                if (step.a == 14) choice = 99;
                PlayersMenu(choice, step.flag, step.other);
                break;
            }
        }
    }

    // The player selects rows as a list lets them: none (0), one clicked
    // (1), some with Ctrl held (2: the rows of the bits of `rows`, the focus
    // on the last), every row one by one (3).
    void SelectRows(std::uint8_t how, std::uint8_t rows) {
        const std::size_t count = playersList.rows;
        if (how == 0) {
            playersList.selected.clear();
            playersList.focus.reset();
        } else if (how == 1) {
            if (count > 0) playersList.Click(rows % count);
        } else {
            playersList.selected.clear();
            playersList.focus.reset();
            for (std::size_t row = 0; row < count; ++row) {
                if (how == 3 || (row < 8 && ((rows >> row) & 1) != 0)) {
                    playersList.selected.insert(row);
                    playersList.focus = row;
                }
            }
        }
    }

    // A key in the list, Ctrl held or not: Ctrl+C copies the selected rows,
    // Ctrl+A selects every row, Esc closes; they alone are the window's.
    void PlayersKey(std::uint8_t which, bool ctrl) {
        constexpr std::uint16_t kKeys[] = {0x41, 0x43, 0x1B, 0x46, 0x0D, 0x2E};
        const std::uint16_t key = kKeys[which % 6];
        const bool copy = ctrl && key == 0x43, all = ctrl && key == 0x41,
                   close = !ctrl && key == 0x1B;
        const PlayersModel::Before before = playersView.Take();
        const std::optional<std::u16string> clipboard = playersList.clipboard;
        const bool taken = form.PlayersKey(key, ctrl);
        FUZZ_CHECK(taken == (copy || all || close),
                   "the players list took a key otherwise than Ctrl+C, Ctrl+A and Esc");
        if (close) {
            playersView.Closed();
            playersView.Check();
            return;
        }
        if (copy) {
            playersView.CheckCopied(clipboard);
        } else {
            FUZZ_CHECK(playersList.clipboard == clipboard,
                       "a key other than Ctrl+C changed the clipboard");
        }
        playersView.CheckAfter(before, all);
    }

    // Type-to-find with the prefix of a counted player's name or another's:
    // the row it lands on is selected alone and scrolled into view, as the
    // list does.
    void FindPlayer(const PlayersStep& step) {
        constexpr std::u16string_view kOthers[] = {u"Zed", u"bo", u"mr.p", u"j.R"};
        const Players& counted = form.Players();
        std::u16string name{kOthers[step.a % 4]};
        if (step.a < 12 && counted.UpperBound() > 0)
            name = counted.Record(step.a % counted.UpperBound() + 1).Name;
        const std::size_t length = step.b & 7;
        std::u16string prefix = length <= name.size() ? name.substr(0, length) : name + u"x";
        if ((step.b & 8) != 0) {
            for (char16_t& c : prefix) {
                if (c >= u'a' && c <= u'z') {
                    c = static_cast<char16_t>(c - 32);
                } else if (c >= u'A' && c <= u'Z') {
                    c = static_cast<char16_t>(c + 32);
                }
            }
        }
        const std::size_t start = step.c % 16;
        const bool wrap = (step.c & 16) != 0;
        const std::optional<std::size_t> found = form.PlayersFind(prefix, start, wrap);
        const std::optional<std::size_t> expected = playersView.FindRow(prefix, start, wrap);
        if (found != expected) {
            std::fprintf(stderr, "prefix '%s' from row %zu%s: found %d, the rules say %d\n",
                         Show(prefix).c_str(), start, wrap ? ", going round" : "",
                         found ? static_cast<int>(*found) : -1,
                         expected ? static_cast<int>(*expected) : -1);
        }
        FUZZ_CHECK(found == expected,
                   "type-to-find did not land on the first row whose name begins with the prefix");
        if (!found || *found >= playersList.rows) return;
        playersList.Click(*found);
        if (*found < playersList.top) playersList.top = *found;
        if (*found >= playersList.top + playersList.rowsPerPage)
            playersList.top = *found + 1 - playersList.rowsPerPage;
    }

    // The list's menu, from the keyboard or at a point, with the item chosen
    // (nullopt: none), and a tick while it is open.
    void PlayersMenu(std::optional<std::size_t> choice, bool tickInside, bool fromKeyboard) {
        constexpr std::size_t kCopy = 0, kSelectAll = 1, kFirstSort = 3;
        const std::optional<Point> at =
            fromKeyboard ? std::nullopt : std::optional<Point>(Point{120, 80});
        const bool noneSelected = playersList.selected.empty();
        const PlayersModel::Before before = playersView.Take();
        const std::optional<std::u16string> clipboard = playersList.clipboard;
        playersList.menuChoices = {choice};
        if (tickInside) playersList.whileMenu = [this] { Tick(true); };
        const std::size_t menus = playersList.menus.size();
        form.PlayersMenu(at);
        playersList.whileMenu = nullptr;
        playersList.menuChoices.clear();
        FUZZ_CHECK(playersList.menus.size() == menus + 1 && SameAt(playersList.menus.back().at, at),
                   "the list's menu was not shown once, where it was asked for");
        playersView.CheckMenu(playersList.menus.back().items, noneSelected);
        if (choice == kCopy) {
            playersView.CheckCopied(clipboard);
        } else {
            FUZZ_CHECK(playersList.clipboard == clipboard,
                       "a menu choice other than Copy changed the "
                       "clipboard");
        }
        if (choice && *choice >= kFirstSort) playersView.HeaderClicked(*choice - kFirstSort);
        playersView.CheckAfter(before, choice == kSelectAll);
    }

    static const std::vector<std::u16string>& Ranking() {
        static const std::vector<std::u16string> ranking = test::RankedHands();
        return ranking;
    }

    // A player's summary from the player table's record; empty for a player
    // without one.
    std::u16string SummaryFor(const std::u16string& player, std::u16string_view lineEnd) const {
        const Players& players = form.Players();
        const int number = players.Find(player);
        return number < 0 ? u"" : SummaryOf(CountsOf(players.Record(number)), lineEnd);
    }

    // The pair box and the two result boxes after the user's last step: under
    // two characters the results are empty; from two on the text is in upper
    // case and each result is the percentile of the last matching entry.
    void CheckPair() const {
        // Until the pair first changes, the boxes hold the window's initial texts.
        if (txtPair.ChangeEvents() == 0) return;
        const std::u16string text = txtPair.Text();
        if (text.size() < 2) {
            FUZZ_CHECK(txtUnSuited.Text().empty() && txtSuited.Text().empty(),
                       "results shown for fewer than two characters");
            return;
        }
        for (char16_t c : text) {
            FUZZ_CHECK(!(c >= u'a' && c <= u'z') && !(c >= 0xE0 && c <= 0xFF && c != 0xF7),
                       "the pair was not put into upper case");
        }
        const std::u16string reversed{text[1], text[0]};
        FUZZ_CHECK(txtUnSuited.Text() == Percentile(text, reversed), "wrong unsuited result");
        FUZZ_CHECK(txtSuited.Text() == Percentile(text + u"s", reversed + u"s"),
                   "wrong suited result");
    }

    static std::u16string Percentile(const std::u16string& a, const std::u16string& b) {
        const std::vector<std::u16string>& ranking = Ranking();
        std::size_t last = 0;
        for (std::size_t p = 1; p <= ranking.size(); ++p) {
            if (ranking[p - 1] == a || ranking[p - 1] == b) last = p;
        }
        if (last == 0) return {};
        const std::string digits = std::to_string((170 - static_cast<int>(last)) * 100 / 169);
        return std::u16string(digits.begin(), digits.end()) + u"%";
    }

    void Place(Point pt, WindowHandle hWnd) {
        desk.PlaceAt(pt, hWnd);
        for (auto& [at, h] : placed) {
            if (SamePoint(at, pt)) {
                h = hWnd;
                return;
            }
        }
        placed.emplace_back(pt, hWnd);
    }
    bool Exists(WindowHandle h) { return h != 0 && desk.Window(h).open; }
    // The window at a point, as the model placed it.
    WindowHandle WindowAt(Point pt) {
        for (const auto& [at, h] : placed) {
            if (SamePoint(at, pt)) return Exists(h) ? h : 0;
        }
        return 0;
    }
    ClientChat* ClientOf(WindowHandle h) {
        for (std::size_t k = 0; k < kChats; ++k) {
            if (chats[k] == h) return &clients[k];
        }
        return nullptr;
    }

    // The menu opened and one of the tables' items chosen, "Type notes with
    // the keyboard", or (kPlayersMenuItem) "Players…".
    static constexpr std::uint8_t kPlayersMenuItem = 5;
    void ChooseTablesItem(std::uint8_t item) {
        constexpr std::size_t kRankingItems = 11;  // 169.txt, the separator, 1 to 9 opponents
        constexpr std::size_t kWatchAnother = kRankingItems + 2;
        constexpr std::size_t kStopOthers = kRankingItems + 3;
        constexpr std::size_t kTypedItem = kStopOthers + 2;   // below the notes' separator
        constexpr std::size_t kPlayersItem = kTypedItem + 2;  // below the players' separator
        const std::size_t choice = item == kPlayersMenuItem ? kPlayersItem
                                   : item >= 4              ? kTypedItem
                                                            : kRankingItems + item;
        desk.menuChoices.push_back(choice);
        form.ContextMenu(Point{1, 1});
        const std::vector<MenuItem>& items = desk.menus.back().items;
        FUZZ_CHECK(items.size() == kPlayersItem + 1 && items[kRankingItems].separator &&
                       items[kWatchAnother].text == u"Watch another table" &&
                       items[kTypedItem - 1].separator &&
                       items[kTypedItem].text == u"Type notes with the keyboard" &&
                       items[kPlayersItem - 1].separator &&
                       items[kPlayersItem].text == u"Players\u2026",
                   "setup failed: the menu's tables, notes and players items are not where "
                   "expected");
        FUZZ_CHECK(items[kTypedItem].checked == !quiet,
                   "\"Type notes with the keyboard\" is checked otherwise than the way notes "
                   "are filled");
        if (choice == kTypedItem) quiet = !quiet;
        FUZZ_CHECK(form.FillsQuietly() == quiet,
                   "the choice did not switch the way notes are filled");
        const std::size_t watched = locked ? tables.size() : 0;
        FUZZ_CHECK(items[kWatchAnother].checked == looking,
                   "the menu's check mark differs from the looking");
        FUZZ_CHECK(items[kStopOthers].greyed == (watched <= 1),
                   "\"Stop watching the other tables\" greyed wrongly");
        if (choice == kWatchAnother) {
            if (looking) {
                looking = false;
            } else if (watched >= 1 && watched < kMaxTablesWatched) {
                looking = true;
                if (desk.pointerReadable) lookAt = desk.pointer;
            }
        } else if (choice == kStopOthers && watched > 1) {
            tables.resize(1);
            looking = false;
        }
        CheckTables();
    }

    // The table or Kibbo's own window in front before a tick is in front
    // after it: typed, the tick gives the front back once it has typed, and
    // Kibbo's pair box then has the focus; quietly, nothing moves it. The
    // pair box keeps its text and its selection through the tick.
    void CheckFrontAfterTick(WindowHandle front, const std::u16string& pair, std::size_t selStart,
                             std::size_t selLength) const {
        if (front == table || front == desk.ownWindow) {
            FUZZ_CHECK(desk.foreground == front,
                       "the window in front before a tick is not in front after it");
        }
        bool cameBack = false;
        for (WindowHandle h : desk.activations) cameBack = cameBack || h == desk.ownWindow;
        FUZZ_CHECK(!cameBack || (front == desk.ownWindow && !quiet),
                   "Kibbo's own window was activated, though not in front before a typed tick");
        FUZZ_CHECK(!cameBack || txtPair.Focused(),
                   "Kibbo came back to the front without the focus in its pair box");
        FUZZ_CHECK(txtPair.Text() == pair && txtPair.SelStart() == selStart &&
                       txtPair.SelLength() == selLength,
                   "a tick changed the pair box's text or selection");
    }

    // The notice after a tick: shown while the quiet way leaves notes windows
    // alone for want of a box, with their number.
    void CheckNotice() {
        const std::size_t alone = notes.LeftAlone().size();
        const std::u16string expected =
            alone == 0 ? u"" : u"Not filled: " + Utf8ToU16(std::to_string(alone));
        FUZZ_CHECK(desk.notice == expected,
                   "the notice does not tell the notes windows that the quiet way leaves alone");
        shownAlone = notes.LeftAlone();
    }

    // A click on the notice: a box of Kibbo's own that names the windows left
    // alone as the last tick saw them, one a line, of those still open with
    // the title it saw, while the notice is shown; nothing without it.
    void ClickNotice() {
        const std::size_t boxes = desk.messageBoxes.size();
        std::u16string named;
        for (const auto& [h, title] : shownAlone) {
            if (desk.Window(h).open && desk.Window(h).title == title) named += title + u"\n";
        }
        form.NoticeClicked();
        if (desk.notice.empty() || named.empty()) {
            FUZZ_CHECK(desk.messageBoxes.size() == boxes,
                       "a click showed a box, though no window it names is left alone");
            return;
        }
        FUZZ_CHECK(desk.messageBoxes.size() == boxes + 1, "a click on the notice showed no box");
        const std::u16string& box = desk.messageBoxes.back();
        const std::size_t from = box.find(u"\n\n");
        if (from == std::u16string::npos || box.compare(from + 2, named.size(), named) != 0 ||
            box.compare(from + 2 + named.size(), 1, u"\n") != 0) {
            std::fprintf(stderr, "the box: '%s'\nthe windows left alone: '%s'\n", Show(box).c_str(),
                         Show(named).c_str());
            Broken("the notice's box does not name the windows left alone", __FILE__, __LINE__);
        }
    }

    void CheckTables() const {
        FUZZ_CHECK(form.Tables() == tables.size(), "the tables differ from the model's");
        FUZZ_CHECK(form.Looking() == looking, "the looking differs from the model's");
        for (std::size_t i = 0; i < tables.size(); ++i) {
            const TableSeen t = form.Table(i);
            FUZZ_CHECK(i == 0 || SamePoint(t.watch, tables[i].watch),
                       "a table's watch point differs from the model's");
            FUZZ_CHECK(t.chat == tables[i].window, "a table reads another chat than the rules say");
        }
    }

    // Whether a table reads the window hWnd in this tick, having found it before.
    bool Followed(WindowHandle hWnd) {
        std::vector<ModelTable> after = tables;
        if (!locked && desk.pointerReadable) after[0].watch = desk.pointer;
        Scene scene(*this);
        for (const Read& r : PlanTick(after, scene)) {
            if (r.window == hWnd) return !r.firstSighting;
        }
        return false;
    }

    // A tick; insideMenu: while a menu of Kibbo's own is open (the players
    // list's), when the notes pass does not run at all: no notes window is
    // activated, typed or written into (the counting goes on). Typed, what
    // the quiet way knew of the windows is forgotten all the same.
    void Tick(bool insideMenu = false) {
        if (!locked && desk.pointerReadable) tables[0].watch = desk.pointer;
        if (looking && desk.pointerReadable) lookAt = desk.pointer;
        Scene scene(*this);
        const std::vector<Read> reads = PlanTick(tables, scene);
        std::optional<Read> added;
        if (looking && tables.size() >= kMaxTablesWatched) looking = false;
        if (looking) added = PlanAdded(tables, lookAt, scene);

        const WindowHandle front = desk.foreground;
        const std::u16string pair = txtPair.Text();
        const std::size_t selStart = txtPair.SelStart(), selLength = txtPair.SelLength();
        const bool pass = !insideMenu || !quiet;
        if (pass) {
            notes.BeginTick(quiet,
                            [this](const std::u16string& p) { return SummaryFor(p, u"\r\n"); });
        }
        const int writes = desk.replacements;
        const PlayersModel::Before playersBefore = playersView.Take();
        form.Tick();
        if (pass) notes.EndTick();
        FUZZ_CHECK(!insideMenu || (desk.activations.empty() && desk.keystrokes.empty() &&
                                   desk.replacements == writes),
                   "a notes window was activated, typed or written into while a menu of Kibbo's "
                   "own was open");
        playersView.CheckTick(playersBefore);
        CheckFrontAfterTick(front, pair, selStart, selLength);
        CheckNotice();
        // What the fake recorded of every call: the target reads none of it.
        desk.calls.clear();
        desk.enumerated.clear();
        desk.activations.clear();
        keys += desk.keystrokes.size();
        desk.keystrokes.clear();

        for (const Read& r : reads) {
            if (r.table == 0) locked = true;
            if (ClientChat* c = ClientOf(r.window))
                c->Look(r.firstSighting, r.copy, tables[r.table].street);
        }
        if (added) {
            tables.push_back(ModelTable{lookAt, added->window, true, {}});
            if (ClientChat* c = ClientOf(added->window))
                c->Look(true, added->copy, tables.back().street);
            looking = false;
        }
        CheckTables();
        CheckCounts();
    }

    // The player table against the logs.
    void CheckCounts() {
        const Players& players = form.Players();
        for (int n = 1; n <= players.UpperBound(); ++n) {
            const PlayerStats& p = players.Record(n);
            int total = 0;
            for (int c : CountsOf(p)) total += c;
            const Counts* most = logs.bound.Find(p.Name);
            FUZZ_CHECK(most != nullptr, "a player is counted whom no log holds");
            int allowed = 0;
            for (int c : *most) allowed += c;
            FUZZ_CHECK(total <= allowed, "a player has more actions counted than the logs hold");
        }
        // Where the capture keeps less of the seen text than a line, its ends
        // may be found in the wrong place: the counts may fall short there.
        if (!logs.exact || seenKept < ClientChat::kLongestLine) return;
        CheckTable(players, logs.counted);
        for (std::size_t i = 0; i < tables.size(); ++i) {
            FUZZ_CHECK(form.Table(i).street == tables[i].street,
                       "a table's street differs from its chat's log");
        }
    }

    // KIBBO_FUZZ_TRACE set: every event is shown as it comes (replaying an input).
    const bool trace = std::getenv("KIBBO_FUZZ_TRACE") != nullptr;
    std::size_t keys = 0;  // keys typed, over all ticks
    CheckedDesktop desk;
    NotesModel notes{desk};
    FakeTextBox txtPair{u"AA"};
    FakeTextBox txtSuited{u"100%"};
    FakeTextBox txtUnSuited{u"100%"};
    Product form{desk.AsDesktop(), txtPair, txtSuited, txtUnSuited};
    test::FakePlayersWindow& playersList = desk.playersWindow;
    PlayersModel playersView{form, playersList};
    std::size_t seenKept = 1024;
    std::u16string_view lineEnd;
    Logs logs;
    std::vector<ClientChat> clients;
    std::vector<ModelTable> tables = std::vector<ModelTable>(1);  // the first table first
    bool locked = false;  // the first table's point is fixed
    bool looking = false;
    Point lookAt{};
    bool quiet = true;
    bool ended = false;                                 // the start ended the program
    std::map<WindowHandle, std::u16string> shownAlone;  // left alone, as the last tick saw them
    WindowHandle table = 0;
    WindowHandle bet = 0;
    std::array<WindowHandle, kChats> chats{};
    std::vector<std::pair<Point, WindowHandle>> placed;  // what lies under each point
};

}  // namespace
}  // namespace kibbo::fuzz::frm

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kibbo::fuzz::ByteReader in(data, size);
    kibbo::fuzz::frm::Start start;
    start.Layout(in);
    kibbo::fuzz::frm::Scenario scenario(start);
    scenario.Run(in);
    return 0;
}
