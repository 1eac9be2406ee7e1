// The events of the frm_kibbo target and their bytes: the one description
// of its input, read by the target's loop (Loop.cpp) and written by its seed
// maker (Seeds.cpp) through EventBytes.h.
//
// An input is a Start, then events until the bytes run out (at most
// kMaxEvents). The first byte of an event picks its kind through kKindOf,
// where the frequent kinds have more than one byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "EventBytes.h"
#include "NotesModel.h"

namespace kibbo::fuzz::frm {

inline constexpr std::size_t kChats = 4;  // the first table's chat and three others
inline constexpr int kMaxEvents = 600;

// A chat, the first table's more often than another.
struct Chat {
    std::uint8_t raw = 0;
    std::size_t Index() const { return raw % kChats; }
    template <typename L>
    void Layout(L& l) {
        l.Field(raw, kChats + 1);
    }
};

// One line a client writes to its chat: the dealer's announcement, what a
// player says, the dealer's words of a player's action (the player's name
// with full stops in it, from 5), or a player's line that imitates the
// dealer's words of an action (6) or an announcement (7).
struct Line {
    // kAct from 2 to 4.
    enum : std::uint8_t { kDeal, kSay, kAct, kDottedAct = 5, kImitatedAct, kImitatedDeal, kKinds };
    std::uint8_t kind = kAct;
    std::uint8_t announcement = 0;  // down cards, flop, river, turn
    std::uint8_t player = 0, other = 0;
    // folds checks calls raises bets posts "calls." "Folds"; in an
    // imitation, also who imitates the dealer, and how.
    std::uint8_t word = 0;
    template <typename L>
    void Layout(L& l) {
        l.Field(kind, kKinds);
        if (kind == kDeal) {
            l.Field(announcement, 4);
            return;
        }
        l.Field(player, 4);
        if (kind == kSay) l.Field(other, 4);
        l.Field(word, 8);
    }
};

// What the input starts with.
struct Start {
    // 1: raw input, keys land in whatever window is in front; 2: the notes
    // editors take keystrokes only; bits 2-3 modulo 3: the chats' line end
    // (CR LF, LF, CR); bits 5-7, the way notes are filled that Kibbo starts
    // with: 0 to 2 no option (quietly), 3 and 4 --quiet-notes, 5 and 6
    // --typed-notes, 7 both (a usage error: the input ends there).
    std::uint8_t options = 0;
    enum Notes { kDefault, kQuietOption, kTypedOption, kBoth };
    Notes NotesOption() const {
        constexpr Notes kByValue[] = {kDefault,     kDefault,     kDefault,     kQuietOption,
                                      kQuietOption, kTypedOption, kTypedOption, kBoth};
        return kByValue[(options >> 5) & 7];
    }
    // From 128: the capture keeps (seenKept - 124) characters of the seen
    // text's front and end instead of 1,024.
    std::uint8_t seenKept = 0;
    std::uint8_t kept[kChats] = {};   // the lines each chat keeps, less one (1 to 24)
    std::vector<Line> lines[kChats];  // what each chat shows at first
    template <typename L>
    void Layout(L& l) {
        l.Field(options, 256);
        l.Field(seenKept, 256);
        for (std::uint8_t& k : kept) l.Field(k, 24);
        for (std::vector<Line>& chat : lines) l.List(chat, 1, 6);
    }
};

enum class Kind : std::uint8_t {
    Tick,           // a tick, often just after a client wrote to a chat
    Append,         // a client appends one to six lines, dropping its oldest when full
    DropFront,      // a client drops one to four lines at its front (0: clears its chat)
    EditWhileRead,  // lines appended and dropped between the length query and the copy; a tick
    Hang,           // a chat stops answering, after the length query, or answers again
    Pointer,        // the pointer moves, readable or not
    OpenNotes,      // a notes window appears
    CloseNotes,     // a notes window closes
    ChangeNotes,    // the player, the client or the system changes a notes window
    Foreground,     // the user brings a window to the front
    PairKey,        // a key typed into the pair box
    PairErase,      // the pair box erased, or the focus taken away and back
    Menu,           // the menu opened and one of its items chosen (or none)
    ChatOpen,       // a chat's window closes, or opens again
    Place,          // a table moves, or another window covers a point
    Button,         // a rank button clicked
    Notice,         // the notice of the notes windows left alone clicked
    PlayersWindow,  // the players window opened or closed
    PlayersList,    // the player's step in the players window's list (PlayersStep)
};

// The first byte of an event: its kind.
inline constexpr Kind kKindOf[] = {
    Kind::Tick,          Kind::Tick,          Kind::Tick,        Kind::Append,  Kind::Append,
    Kind::DropFront,     Kind::EditWhileRead, Kind::Hang,        Kind::Pointer, Kind::OpenNotes,
    Kind::CloseNotes,    Kind::ChangeNotes,   Kind::Foreground,  Kind::PairKey, Kind::PairErase,
    Kind::Menu,          Kind::ChatOpen,      Kind::Place,       Kind::Button,  Kind::Notice,
    Kind::PlayersWindow, Kind::PlayersList,   Kind::PlayersList,
};
inline constexpr unsigned kKinds = sizeof(kKindOf) / sizeof(kKindOf[0]);

// A step of the player's in the players window's list, while it is shown.
struct PlayersStep {
    enum What : std::uint8_t {
        kHeader,  // a header clicked: a: the column, 0 to 10, or 11 or 12 past them
        kSelect,  // a: 0 no row, 1 row b alone, 2 the rows of b's bits, 3 every row one by one
        kScroll,  // the top row a (at most the last row), and b + 1 rows a page
        kKey,     // a key (a: 'A', 'C', Esc, 'F', Enter, Delete), with Ctrl held (flag) or not
        kCopy,    // Ctrl+C (flag), or the menu's "Copy"
        // Type-to-find: the prefix of a counted player's name (a below 12, the
        // record a modulo their number) or of another name; b: its length (0
        // to 7; past the name's, one letter more), bit 3 the letters' case
        // swapped; c: the row it starts from (0 to 15), bit 4 it wraps round.
        kFind,
        // The list's menu: a: the item chosen (0 to 13), 14 past them, 15 none;
        // flag: a tick runs while it is open; other: opened from the keyboard.
        kMenu,
        kWhats
    };
    std::uint8_t what = kHeader, a = 0, b = 0, c = 0;
    bool flag = false, other = false;
    template <typename L>
    void Layout(L& l) {
        l.Field(what, kWhats);
        switch (what) {
            case kHeader:
                l.Field(a, 13);
                break;
            case kSelect:
                l.Field(a, 4);
                if (a == 1 || a == 2) l.Field(b, 256);
                break;
            case kScroll:
                l.Field(a, 256);
                l.Field(b, 20);
                break;
            case kKey:
                l.Field(a, 6);
                l.Flag(flag);
                break;
            case kCopy:
                l.Flag(flag);
                break;
            case kFind:
                l.Field(a, 16);
                l.Field(b, 16);
                l.Field(c, 32);
                break;
            case kMenu:
                l.Field(a, 16);
                l.Flag(flag);
                l.Flag(other);
                break;
        }
    }
};

struct Event {
    std::uint8_t code = 0;  // into kKindOf
    Chat chat;
    std::vector<Line> lines;
    bool flag = false, other = false;
    std::uint8_t n = 0;       // lines dropped; a point; a key; an item; which window; a button
    std::uint8_t window = 0;  // a point's window, or a notes window by its byte
    OpenNotes open;
    ChangeNotes change;
    PlayersStep players;

    Kind kind() const { return kKindOf[code % kKinds]; }

    template <typename L>
    void Layout(L& l) {
        l.Field(code, kKinds);
        switch (kind()) {
            case Kind::Tick:
                l.Flag(flag);  // a client writes first
                if (flag) {
                    chat.Layout(l);
                    l.List(lines, 1, 6);
                }
                break;
            case Kind::Append:
                chat.Layout(l);
                l.List(lines, 1, 6);
                break;
            case Kind::DropFront:
                chat.Layout(l);
                l.Field(n, 5);
                break;
            case Kind::EditWhileRead:
                chat.Layout(l);
                l.Flag(flag);   // made shorter even where a table follows the chat
                l.Flag(other);  // lines appended first
                if (other) l.List(lines, 1, 6);
                l.Field(n, 5);
                break;
            case Kind::Hang:
                chat.Layout(l);
                l.Flag(flag);  // after its next length query; else it hangs or answers at once
                break;
            case Kind::Pointer:
                l.Field(n, 7);       // kPoints
                l.Field(window, 8);  // 0: the pointer cannot be read
                break;
            case Kind::OpenNotes:
                open.Layout(l);
                break;
            case Kind::CloseNotes:
                l.Field(window, 256);
                break;
            case Kind::ChangeNotes:
                change.Layout(l);
                break;
            case Kind::Foreground:
                l.Field(n, 3);  // the table, Kibbo's own window, a notes window
                l.Field(window, 256);
                break;
            case Kind::PairKey:
                l.Field(n, 15);
                break;
            case Kind::PairErase:
                l.Flag(flag);  // erase; else the focus goes and comes back
                break;
            case Kind::Menu:
                // The tables' items: the separator, "Watching N tables", "Watch
                // another table", "Stop watching the other tables"; 4: "Type notes
                // with the keyboard".
                l.Field(n, 5);
                break;
            case Kind::ChatOpen:
                chat.Layout(l);
                break;
            case Kind::Place:
                l.Field(n, 5);       // kPlaces
                l.Field(window, 6);  // the four chats, the bet box, none
                break;
            case Kind::Button:
                l.Field(n, 15);  // -1 to 13
                break;
            case Kind::Notice:
                break;
            case Kind::PlayersWindow:
                // "Players…" (mnuPlayers_Click), the menu's "Players…", the
                // window's close; only while it is shown, Esc in its list.
                l.Field(n, 4);
                break;
            case Kind::PlayersList:
                players.Layout(l);
                break;
        }
    }
};

// The points the pointer moves to, and those where windows are placed.
inline constexpr unsigned kPoints = 7;
inline constexpr unsigned kPlaces = 5;

}  // namespace kibbo::fuzz::frm

namespace kibbo::fuzz::frm {

// The first byte that picks a kind.
constexpr std::uint8_t CodeOf(Kind kind) {
    for (unsigned i = 0; i < kKinds; ++i) {
        if (kKindOf[i] == kind) return static_cast<std::uint8_t>(i);
    }
    return 0;
}

}  // namespace kibbo::fuzz::frm
