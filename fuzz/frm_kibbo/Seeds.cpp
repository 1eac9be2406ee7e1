// The seed maker of the frm_kibbo target: writes its hand-made seeds and its
// regression inputs (each the few events that show a fault found earlier)
// into the folder it is given, through the target's own event list
// (Events.h), with the chats kept as the target keeps them (Chats.h), so
// that a seed can be laid out where a line's end falls.
//
//   build/fuzz/fuzz/make_seeds_frm_kibbo fuzz/corpus/frm_kibbo
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Chats.h"
#include "Events.h"
#include "FuzzSupport.h"

namespace kibbo::fuzz::frm {
namespace {

Line Deal(std::uint8_t announcement) { return {Line::kDeal, announcement, 0, 0, 0}; }
Line Act(std::uint8_t player, std::uint8_t word) { return {Line::kAct, 0, player, 0, word}; }
Line Say(std::uint8_t player, std::uint8_t other, std::uint8_t word) {
    return {Line::kSay, 0, player, other, word};
}
// The dealer's line of a player whose name holds a full stop ("J.R").
Line Dotted(std::uint8_t player, std::uint8_t word) {
    return {Line::kDottedAct, 0, player, 0, word};
}
// A player's line in the dealer's words: an action, or an announcement
// (down cards, flop, river, turn); `how` picks the imitation.
Line Imitate(std::uint8_t player, std::uint8_t how) {
    return {Line::kImitatedAct, 0, player, 0, how};
}
Line ImitateDeal(std::uint8_t announcement, std::uint8_t how) {
    return {Line::kImitatedDeal, 0, announcement, 0, how};
}

// The way notes are filled at start (Start::NotesOption): --quiet-notes,
// --typed-notes, both; none of them is the quiet way too.
constexpr std::uint8_t kQuiet = 4 << 5, kTyped = 5 << 5, kBothWays = 7 << 5;
constexpr std::uint8_t kRawKeys = 1, kLoopEditors = 2, kLf = 1 << 2, kCr = 2 << 2;
enum Word : std::uint8_t { kFolds, kChecks, kCalls, kRaises, kBets, kPosts };
enum Title : std::uint8_t { kAnn, kBob, kLowerAnn, kCommaCy, kEmptyName, kDee, kZed, kAnnLee };
enum Item : std::uint8_t { kWatchAnother = 2, kStopOthers = 3, kTypedItem = 4 };
enum Front : std::uint8_t { kTableInFront, kKibboInFront, kNotesInFront };
enum PlayersHow : std::uint8_t { kPlayersItem, kPlayersFromMenu, kPlayersClose, kPlayersEsc };
enum ListKey : std::uint8_t { kKeyA, kKeyC, kKeyEsc, kKeyF };
enum PointerAt : std::uint8_t { kAtChat, kAtBet, kAtNowhere, kAtElsewhere, kAtTable2, kAtTable3 };

// An input as it is built, with the chats as the target keeps them.
class Seed {
public:
    Seed(std::uint8_t options, std::initializer_list<int> kept, int seenKept = 0) {
        start_.options = options;
        start_.seenKept = seenKept == 0 ? 0 : static_cast<std::uint8_t>(seenKept + 124);
        constexpr std::u16string_view kEnds[] = {u"\r\n", u"\n", u"\r"};
        std::size_t k = 0;
        for (int lines : kept) {
            start_.kept[k] = static_cast<std::uint8_t>(lines - 1);
            windows_[k] = std::make_unique<test::FakeWindow>();
            chats_.emplace_back(logs_, *windows_[k], lines, kEnds[((options >> 2) & 3) % 3]);
            ++k;
        }
    }
    // What chat k shows at first.
    Seed& Shows(std::size_t k, std::vector<Line> lines) {
        start_.lines[k] = lines;
        chats_[k].Append(lines);
        return *this;
    }
    Seed& Tick() { return Add(Kind::Tick); }
    Seed& Append(std::uint8_t chat, std::vector<Line> lines) {
        Event e = Make(Kind::Append);
        e.chat.raw = chat;
        e.lines = lines;
        chats_[chat].Append(lines);
        return Add(e);
    }
    Seed& Drop(std::uint8_t chat, std::uint8_t n) {
        Event e = Make(Kind::DropFront);
        e.chat.raw = chat;
        e.n = n;
        chats_[chat].DropFront(n);
        return Add(e);
    }
    // Lines appended and dropped during the read of a chat that a table
    // follows (not made shorter), and the tick: returns what the read copies.
    std::u16string EditWhileRead(std::uint8_t chat, std::vector<Line> lines, std::uint8_t drop,
                                 bool followed = true) {
        Event e = Make(Kind::EditWhileRead);
        e.chat.raw = chat;
        e.other = !lines.empty();
        e.lines = lines;
        e.n = drop;
        test::FakeWindow& w = *windows_[chat];
        const std::size_t before = w.text.size();
        chats_[chat].EditWhileRead(e, followed);
        const std::u16string copy = w.textAfterLengthQuery->substr(0, before);
        w.text = *w.textAfterLengthQuery;
        w.textAfterLengthQuery.reset();
        Add(e);
        return copy;
    }
    Seed& Hang(std::uint8_t chat, bool afterQuery) {
        Event e = Make(Kind::Hang);
        e.chat.raw = chat;
        e.flag = afterQuery;
        return Add(e);
    }
    Seed& Pointer(std::uint8_t at, bool readable = true) {
        Event e = Make(Kind::Pointer);
        e.n = at;
        e.window = readable ? 1 : 0;
        return Add(e);
    }
    Seed& Notes(std::uint8_t title, std::uint8_t behaviour, std::uint8_t kind,
                std::uint8_t own = 0) {
        Event e = Make(Kind::OpenNotes);
        e.open = {title, behaviour, kind, own};
        return Add(e);
    }
    Seed& CloseNotes(std::uint8_t window) {
        Event e = Make(Kind::CloseNotes);
        e.window = window;
        return Add(e);
    }
    Seed& Change(const ChangeNotes& c) {
        Event e = Make(Kind::ChangeNotes);
        e.change = c;
        return Add(e);
    }
    Seed& Foreground(std::uint8_t which, std::uint8_t window = 0) {
        Event e = Make(Kind::Foreground);
        e.n = which;
        e.window = window;
        return Add(e);
    }
    Seed& Key(std::uint8_t key) {
        Event e = Make(Kind::PairKey);
        e.n = key;
        return Add(e);
    }
    Seed& Button(int index) {
        Event e = Make(Kind::Button);
        e.n = static_cast<std::uint8_t>(index + 1);
        return Add(e);
    }
    Seed& Notice() { return Add(Kind::Notice); }
    Seed& Menu(std::uint8_t item) {
        Event e = Make(Kind::Menu);
        e.n = item;
        return Add(e);
    }
    Seed& ChatOpen(std::uint8_t chat) {
        Event e = Make(Kind::ChatOpen);
        e.chat.raw = chat;
        return Add(e);
    }
    Seed& Place(std::uint8_t at, std::uint8_t window) {
        Event e = Make(Kind::Place);
        e.n = at;
        e.window = window;
        return Add(e);
    }

    // The players window: "Players…" (0), the menu's item (1), its close
    // (2), Esc (3).
    Seed& Players(std::uint8_t how) {
        Event e = Make(Kind::PlayersWindow);
        e.n = how;
        return Add(e);
    }
    // A step in the players list (Events.h, PlayersStep).
    Seed& List(PlayersStep::What what, std::uint8_t a = 0, std::uint8_t b = 0, std::uint8_t c = 0,
               bool flag = false, bool other = false) {
        Event e = Make(Kind::PlayersList);
        e.players = {what, a, b, c, flag, other};
        return Add(e);
    }

    void Write(const std::filesystem::path& folder, const std::string& name) {
        ByteWriter w;
        start_.Layout(w);
        for (Event& e : events_) e.Layout(w);
        const std::string file = name.starts_with("regress-") ? name : "seed-" + name;
        std::ofstream out(folder / file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(w.bytes.data()),
                  static_cast<std::streamsize>(w.bytes.size()));
        std::printf("%-48s %4zu bytes\n", file.c_str(), w.bytes.size());
    }

private:
    static Event Make(Kind kind) {
        Event e;
        e.code = CodeOf(kind);
        return e;
    }
    Seed& Add(Kind kind) { return Add(Make(kind)); }
    Seed& Add(const Event& e) {
        events_.push_back(e);
        return *this;
    }

    Start start_;
    std::vector<Event> events_;
    Logs logs_;
    std::unique_ptr<test::FakeWindow> windows_[kChats];
    std::vector<ClientChat> chats_;
};

ChangeNotes Change(std::uint8_t window, ChangeNotes::What what) {
    ChangeNotes c;
    c.window = window;
    c.what = what;
    return c;
}
NotesPlace At(std::uint8_t where) { return {where, 0}; }

void Write(const std::filesystem::path& folder) {
    // The first table's chat under the pointer: found, then read as the
    // client writes to it, with notes windows typed into and pairs typed
    // between.
    {
        Seed s(kTyped, {8, 3, 3, 3});
        for (std::uint8_t k = 0; k < kChats; ++k) s.Shows(k, {Act(k, kFolds)});
        s.Tick().Notes(kAnn, kComes, kEdit).Notes(kAnnLee, kComes, kEdit);
        s.Append(0, {Deal(0), Act(0, kRaises)}).Tick();
        s.Append(0, {Act(1, kCalls), Say(2, 0, kFolds)}).Tick().Tick();
        s.Drop(0, 1).Tick().Append(0, {Act(2, kChecks)}).Tick();
        s.Key(0).Key(2).Button(12).Button(11).Tick();
        s.Write(folder, "table-and-notes");
    }
    // Players who write the dealer's words, and names with full stops: only
    // the dealer's lines count, under the street that the dealer announced.
    {
        Seed s(0, {12, 3, 3, 3});
        for (std::uint8_t k = 0; k < kChats; ++k) s.Shows(k, {Act(k, kFolds)});
        s.Tick().Notes(kAnn, kComes, kEdit).Notes(kBob, kComes, kEdit);
        s.Append(0, {Deal(0), Imitate(0, 0), ImitateDeal(2, 1), Act(0, kCalls), Dotted(0, kRaises)})
            .Tick();
        s.Append(0, {Imitate(1, 2), Imitate(0, 3), ImitateDeal(1, 4), Act(1, kRaises)}).Tick();
        s.Append(0, {Imitate(1, 5), Imitate(0, 6), ImitateDeal(3, 7), Dotted(1, kCalls)}).Tick();
        s.Append(0, {Dotted(2, kFolds), Dotted(3, kChecks), Deal(1), Act(1, kBets)}).Tick().Tick();
        s.Write(folder, "imitated-dealer");
    }
    // Raw keys, with notes windows that refuse activation, hang and close;
    // editors that take keystrokes only.
    for (const auto& [options, name] : {std::pair{kTyped | kRawKeys | kLf, "raw-keys-refusals"},
                                        std::pair{kTyped | kLoopEditors, "keystrokes-refusals"}}) {
        Seed s(static_cast<std::uint8_t>(options), {2, 2, 2, 2});
        for (std::uint8_t k = 0; k < kChats; ++k) s.Shows(k, {Deal(0)});
        s.Tick().Notes(kAnn, kRefuses, kEdit).Foreground(0).Tick();
        s.Notes(kBob, kHangs, kEdit).Tick().Append(0, {Act(0, kCalls)}).Tick();
        s.Pointer(kAtBet).Tick().CloseNotes(0).Tick();
        // A notes window that says it came to the front, while the table keeps it.
        s.Foreground(0).Notes(kAnn, kForegroundStays, kEdit).Append(0, {Act(0, kFolds)}).Tick();
        s.Write(folder, name);
    }
    // Three tables: "Watch another table" with the pointer on the second and
    // then the third table's chat; one chat slides under another's point, one
    // closes; "Stop watching the other tables".
    {
        Seed s(kCr, {6, 6, 6, 6});
        for (std::uint8_t k = 0; k < kChats; ++k) s.Shows(k, {Deal(k)});
        s.Tick().Menu(kWatchAnother).Pointer(kAtTable2).Tick();
        s.Menu(kWatchAnother).Pointer(kAtTable3).Tick();
        s.Append(1, {Act(1, kCalls), Deal(1)}).Append(2, {Act(3, kBets)}).Tick();
        s.Place(0, 2).Tick().Append(2, {Act(0, kFolds)}).Tick();
        s.ChatOpen(1).Tick().Append(0, {Act(2, kRaises)}).Tick();
        // The second table's chat has gone, and the third's lies at its
        // point: the second stays idle, the third counts its chat alone.
        s.Place(1, 2).Append(2, {Act(1, kCalls)}).Tick().Append(2, {Act(2, kBets)}).Tick();
        s.Menu(kStopOthers).Tick();
        s.Write(folder, "several-tables");
    }
    // Notes filled quietly from the start, into an EDIT and a RichEdit that
    // hold the player's notes: the player types inside Kibbo's summary,
    // pastes it once more and deletes it.
    {
        Seed s(kQuiet, {8, 1, 1, 1});
        for (std::uint8_t k = 0; k < kChats; ++k) s.Shows(k, {Deal(0)});
        s.Tick().Notes(kAnn, kComes, kEdit, 1).Notes(kBob, kComes, kRichEdit, 4);
        s.Append(0, {Deal(0), Act(0, kCalls), Act(1, kRaises)}).Tick();
        ChangeNotes type = Change(0, ChangeNotes::kType);
        type.place = At(NotesPlace::kInsideSummary);
        s.Change(type).Tick();
        ChangeNotes paste = Change(1, ChangeNotes::kPaste);
        paste.place = At(NotesPlace::kAfterSummary);
        s.Change(paste).Append(0, {Act(1, kChecks)}).Tick();
        ChangeNotes remove = Change(0, ChangeNotes::kDelete);
        remove.whole = true;
        s.Change(remove).Tick();
        s.Write(folder, "quiet-player-edits");
    }
    // A box in a panel beside a hidden larger one, and a loop editor: the
    // player types between Kibbo's messages; the menu switches to typing and
    // back; the window is given to Ann.
    {
        Seed s(kQuiet, {8, 1, 1, 1});
        for (std::uint8_t k = 0; k < kChats; ++k) s.Shows(k, {Deal(0)});
        s.Tick().Notes(kDee, kComes, kNestedAndHidden, 2).Notes(kZed, kComes, kLoopEditor, 2);
        s.Append(0, {Deal(0), Act(3, kCalls), Act(0, kCalls)}).Tick();
        ChangeNotes between = Change(0, ChangeNotes::kBetween);
        between.act = ChangeNotes::kTypes;
        s.Change(between).Append(0, {Act(3, kFolds)}).Tick();
        s.Menu(kTypedItem).Tick().Menu(kTypedItem).Tick();
        ChangeNotes hands = Change(0, ChangeNotes::kHands);
        hands.give = true;
        hands.title = kAnn;
        s.Change(hands).Tick();
        s.Write(folder, "quiet-switch-and-hands");
    }
    // A box whose program answers Kibbo's writes only after Kibbo has given
    // up waiting: the summary that may have landed is the one that the next
    // tick finds.
    {
        Seed s(kQuiet, {8, 1, 1, 1});
        for (std::uint8_t k = 0; k < kChats; ++k) s.Shows(k, {Act(k, kFolds)});
        s.Tick().Notes(kAnn, kComes, kRichEdit, 2);
        ChangeNotes late = Change(0, ChangeNotes::kFacts);
        late.fact = ChangeNotes::kLate;
        s.Change(late).Append(0, {Deal(0), Act(0, kCalls)}).Tick().Tick();
        s.Append(0, {Act(0, kRaises)}).Tick().Tick();
        s.Write(folder, "quiet-late-answers");
    }
    // The player's notes end in a word and a blank: the summary goes below
    // them on a line of its own, and the blank stays.
    {
        Seed s(kQuiet, {8, 1, 1, 1});
        for (std::uint8_t k = 0; k < kChats; ++k) s.Shows(k, {Deal(0)});
        s.Notes(kAnn, kComes, kEdit, 1).Notes(kBob, kComes, kRichEdit, 1);
        ChangeNotes type = Change(0, ChangeNotes::kType);
        type.typed = 2;  // "\u00e9 "
        s.Change(type);
        type.window = 1;
        s.Change(type).Tick().Append(0, {Deal(0), Act(0, kCalls), Act(1, kFolds)}).Tick().Tick();
        s.Write(folder, "quiet-after-the-players-words");
    }
    // Ann's counts grow a digit while the player's caret stands after the
    // summary, in text the player wrote below it: the caret moves with it.
    {
        Seed s(kQuiet, {24, 1, 1, 1});
        for (std::uint8_t k = 0; k < kChats; ++k) s.Shows(k, {Act(k, kFolds)});
        s.Tick().Notes(kAnn, kComes, kEdit, 1);
        s.Append(0, {Deal(0), Act(0, kFolds), Act(0, kFolds), Act(0, kFolds), Act(0, kFolds),
                     Act(0, kFolds)})
            .Tick();
        s.Append(0, std::vector<Line>(4, Act(0, kFolds))).Tick();
        ChangeNotes type = Change(0, ChangeNotes::kType);
        s.Change(type).Tick().Append(0, {Act(0, kFolds)}).Tick().Tick();
        s.Write(folder, "quiet-caret-after-summary");
    }
    // The notes boxes the rules choose among: the first of two equal ones,
    // a larger one after an old RichEdit, one that grows, hides and comes
    // back; a window opened again with its text, one whose closed handle
    // another player's window takes.
    {
        Seed s(kQuiet, {8, 1, 1, 1});
        for (std::uint8_t k = 0; k < kChats; ++k) s.Shows(k, {Deal(0)});
        s.Tick().Notes(kAnn, kComes, kTwoEqual, 1).Notes(kBob, kComes, kOldRichAndLarger, 4);
        s.Notes(kCommaCy, kComes, kRichAndSmallEdit, 2);
        s.Append(0, {Deal(0), Act(0, kCalls), Act(1, kRaises), Act(2, kCalls)}).Tick();
        ChangeNotes grow = Change(2, ChangeNotes::kFacts);
        grow.fact = ChangeNotes::kHidden;
        s.Change(grow).Append(0, {Act(2, kFolds)}).Tick();
        s.Change(grow).Tick();
        ChangeNotes reopen = Change(0, ChangeNotes::kHands);
        s.Change(reopen).Append(0, {Act(0, kFolds)}).Tick();
        s.CloseNotes(1).Tick();
        ChangeNotes reused = Change(1, ChangeNotes::kReused);
        reused.title = kAnn;
        reused.kind = kEdit;
        reused.own = 4;
        s.Change(reused).Append(0, {Act(0, kFolds)}).Tick().Tick();
        s.Write(folder, "quiet-boxes-reopened-reused");
    }

    // Notes typed, with the table in front and then Kibbo's own window, a
    // rank typed into its pair box: after each tick the window comes back
    // to the front, the pair box with its selection; the menu switches to
    // the quiet way and back.
    {
        Seed s(kTyped, {8, 1, 1, 1});
        for (std::uint8_t k = 0; k < kChats; ++k) s.Shows(k, {Deal(0)});
        s.Tick().Notes(kAnn, kComes, kEdit).Notes(kBob, kComes, kRichEdit, 1);
        s.Append(0, {Deal(0), Act(0, kCalls), Act(1, kRaises)}).Foreground(kTableInFront).Tick();
        s.Foreground(kKibboInFront).Key(0).Tick().Key(4).Tick();
        s.Notes(kDee, kRefuses, kEdit).Tick().Menu(kTypedItem).Tick().Menu(kTypedItem).Tick();
        s.Write(folder, "typed-front-comes-back");
    }
    // The quiet way, with notes windows it cannot fill: a loop editor, one
    // whose boxes are disabled or read-only, one for a player without a
    // record; the notice clicked; a box that becomes writable, a window
    // that closes, the typed way chosen and the notice clicked again.
    {
        Seed s(0, {8, 1, 1, 1});
        for (std::uint8_t k = 0; k < kChats; ++k) s.Shows(k, {Deal(0)});
        s.Tick().Notes(kAnn, kComes, kLoopEditor).Notes(kBob, kComes, kNoBox, 1);
        s.Notes(kZed, kHangs, kLoopEditor).Notes(kDee, kComes, kEdit);
        s.Append(0, {Deal(0), Act(0, kCalls), Act(1, kRaises), Act(3, kFolds)}).Tick().Notice();
        ChangeNotes writable = Change(1, ChangeNotes::kFacts);
        writable.fact = ChangeNotes::kReadOnly;
        s.Change(writable).Tick().CloseNotes(0).Tick().Notice();
        s.Menu(kTypedItem).Notice().Tick().Notice();
        s.Write(folder, "quiet-not-filled-notice");
    }
    // The players window opened as the players come: every header clicked,
    // the last one again, one past them; rows selected and copied as the
    // rows move.
    {
        Seed s(0, {12, 3, 1, 1});
        for (std::uint8_t k = 0; k < kChats; ++k) s.Shows(k, {Deal(0)});
        s.Tick().Players(kPlayersItem).Tick();
        s.Append(0, {Deal(0), Act(0, kCalls), Act(1, kRaises), Dotted(1, kCalls), Act(2, kFolds)})
            .Tick();
        for (std::uint8_t column = 0; column < 11; ++column) s.List(PlayersStep::kHeader, column);
        s.List(PlayersStep::kHeader, 10).List(PlayersStep::kHeader, 11);
        s.List(PlayersStep::kSelect, 2, 0b101);
        s.Append(0, {Deal(1), Act(1, kBets), Act(0, kCalls), Dotted(2, kRaises)}).Tick();
        s.List(PlayersStep::kCopy, 0, 0, 0, true);
        s.Write(folder, "players-window-sorted");
    }
    // The players list: Ctrl+A as new players come, the menu's Copy,
    // type-to-find, a short page scrolled, the menu with a tick while it is
    // open; closed, counted while hidden, opened again from the menu, Esc.
    {
        Seed s(0, {12, 3, 1, 1});
        for (std::uint8_t k = 0; k < kChats; ++k) s.Shows(k, {Deal(0)});
        s.Append(0, {Deal(0), Act(0, kCalls), Act(1, kRaises), Dotted(1, kCalls)}).Tick();
        s.Players(kPlayersItem).List(PlayersStep::kHeader, 2);
        s.List(PlayersStep::kKey, kKeyA, 0, 0, true).Append(0, {Act(3, kBets)}).Tick();
        s.List(PlayersStep::kCopy).List(PlayersStep::kSelect, 1, 1);
        s.List(PlayersStep::kFind, 0, 2, 0).List(PlayersStep::kFind, 1, 3 | 8, 3 | 16);
        s.List(PlayersStep::kFind, 13, 2, 0).List(PlayersStep::kScroll, 2, 1);
        s.List(PlayersStep::kMenu, 5, 0, 0, true).Append(0, {Act(2, kChecks)});
        s.List(PlayersStep::kMenu, 0, 0, 0, true, true).Tick();
        s.Players(kPlayersClose).Append(0, {Act(0, kFolds), Dotted(3, kCalls)}).Tick();
        s.Players(kPlayersFromMenu).Tick().Players(kPlayersEsc).Tick();
        s.Write(folder, "players-list");
    }
    // The players window with the notes typed, and two tables: a tick while
    // its menu is open types nothing; a player selected keeps the selection
    // as the rows move by VPIP.
    {
        Seed s(kTyped, {8, 8, 1, 1});
        for (std::uint8_t k = 0; k < kChats; ++k) s.Shows(k, {Deal(0)});
        s.Tick().Notes(kAnn, kComes, kEdit).Players(kPlayersItem);
        s.Menu(kWatchAnother).Pointer(kAtTable2).Tick();
        s.Append(0, {Deal(0), Act(0, kCalls), Act(1, kFolds)}).Tick();
        s.Append(1, {Deal(0), Act(1, kRaises), Act(2, kPosts)}).Tick();
        s.List(PlayersStep::kHeader, 3).List(PlayersStep::kSelect, 1, 0);
        s.List(PlayersStep::kMenu, 15, 0, 0, true).Append(0, {Deal(0), Act(2, kBets)}).Tick();
        s.List(PlayersStep::kHeader, 1).List(PlayersStep::kCopy, 0, 0, 0, true).Tick();
        s.Write(folder, "players-window-typed");
    }
    // Notes filled quietly, and a tick while the players list's menu is
    // open: no notes box is written into then; the next tick fills it.
    {
        Seed s(0, {8, 1, 1, 1});
        for (std::uint8_t k = 0; k < kChats; ++k) s.Shows(k, {Deal(0)});
        s.Tick().Notes(kAnn, kComes, kEdit, 1).Players(kPlayersFromMenu);
        s.Append(0, {Deal(0), Act(0, kCalls), Act(1, kRaises)}).Tick();
        s.Append(0, {Act(0, kCalls)}).List(PlayersStep::kMenu, 4, 0, 0, true).Tick();
        s.Write(folder, "players-menu-tick-quiet");
    }
    // Both ways of filling notes given: the usage, and nothing more runs.
    {
        Seed s(kBothWays, {2, 1, 1, 1});
        for (std::uint8_t k = 0; k < kChats; ++k) s.Shows(k, {Deal(0)});
        s.Tick().Notes(kAnn, kComes, kEdit).Tick();
        s.Write(folder, "both-ways-given");
    }

    // Regressions, written again for the target's events as they are now.
    // Of two notes windows left alone, one closes after the tick that saw
    // them: a click on the notice names only the one still open.
    {
        Seed s(0, {4, 1, 1, 1});
        for (std::uint8_t k = 0; k < kChats; ++k) s.Shows(k, {Deal(0)});
        s.Notes(kAnn, kComes, kLoopEditor).Notes(kZed, kComes, kLoopEditor).Tick();
        s.CloseNotes(0).Notice();
        s.Write(folder, "regress-notice-after-a-window-closed");
    }
    // A chat edited during a read that no table made in that tick (the
    // pointer rests on the bet box): the edit is made all the same, and the
    // table that finds the chat later counts what comes after it.
    {
        Seed s(0, {4, 1, 1, 1});
        s.Shows(0, {Act(0, kCalls), Act(1, kCalls), Act(2, kCalls)});
        for (std::uint8_t k = 1; k < kChats; ++k) s.Shows(k, {Act(k, kCalls)});
        s.Pointer(kAtBet);
        // Unread, the chat may only get shorter: one line more, two fewer.
        s.EditWhileRead(0, {Deal(0)}, 2, false);
        s.Pointer(kAtChat).Tick().Append(0, {Deal(0), Act(0, kRaises), Act(1, kFolds)}).Tick();
        s.Write(folder, "regress-edit-while-no-table-reads");
    }
    // A followed chat that dropped a line and appended longer ones during the
    // read: the copy is cut inside a line, which the next look takes whole;
    // and the same with the cut between a line's CR and its LF.
    for (const bool betweenCrAndLf : {false, true}) {
        bool found = false;
        for (std::uint8_t p = 0; p < 4 && !found; ++p) {
            for (std::uint8_t w = 0; w < 6 && !found; ++w) {
                for (std::uint8_t q = 0; q < 4 && !found; ++q) {
                    Seed s(0, {6, 1, 1, 1});
                    for (std::uint8_t k = 0; k < kChats; ++k) s.Shows(k, {Act(k, kFolds)});
                    s.Tick().Append(0, {Deal(0), Act(0, kCalls), Act(1, kRaises)}).Tick();
                    const std::u16string copy = s.EditWhileRead(0, {Act(p, w), Deal(q)}, 1);
                    const bool cr = copy.ends_with(u"\r");
                    if (betweenCrAndLf ? cr : !cr && !copy.ends_with(u"\n")) {
                        s.Tick();
                        s.Write(folder, betweenCrAndLf ? "regress-copy-cut-between-cr-and-lf"
                                                       : "regress-copy-cut-inside-a-line");
                        found = true;
                    }
                }
            }
        }
        if (!found) {
            std::fprintf(stderr, "no copy cut as wanted\n");
            std::exit(1);
        }
    }
    // The capture keeps 5 characters of the seen text's front, "Bob: ", which
    // every line of Bob's starts with: it does not see that the front moved,
    // and the length rule hands over the beginning of a line that a copy cut,
    // "Dealer: Bob posts #8", a look before the line is whole.
    {
        Seed s(0, {5, 1, 1, 1}, 5);
        s.Shows(0, {Say(1, 1, kChecks), Say(1, 1, kChecks), Deal(0)});
        for (std::uint8_t k = 1; k < kChats; ++k) s.Shows(k, {Act(k, kFolds)});
        s.Tick().Append(0, {Deal(1)});
        const std::u16string copy = s.EditWhileRead(0, {Act(1, kPosts)}, 1);
        if (!copy.ends_with(u"Dealer: Bob posts #8")) {
            std::fprintf(stderr, "the copy is not cut where the regression needs it: %s\n",
                         Show(copy).c_str());
            std::exit(1);
        }
        s.Tick();
        s.Write(folder, "regress-cut-line-taken-early-by-short-ends");
    }
}

}  // namespace
}  // namespace kibbo::fuzz::frm

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    kibbo::fuzz::frm::Write(argv[1]);
    return 0;
}
