// The events of the quiet_notes target and their bytes: the one description
// of its input, read by the target's loop (Loop.cpp) and written by its seed
// maker (Seeds.cpp) through EventBytes.h. An input is a Start, then events
// until the bytes run out (at most kMaxEvents).
#pragma once

#include <cstdint>

#include "EventBytes.h"
#include "NotesModel.h"

namespace kibbo::fuzz::quiet {

inline constexpr int kMaxEvents = 400;
// The players whose notes windows the titles name, by the titles' names:
// Ann, Bob, ann, Cy, the empty name, Dee, Zed.
inline constexpr unsigned kPlayers = 7;

struct Start {
    std::uint8_t recorded = 0;  // bit p: player p has a record from the start
    template <typename L>
    void Layout(L& l) {
        l.Field(recorded, 128);
    }
};

enum class Kind : std::uint8_t {
    Tick,         // a tick's notes pass over every top-level window
    PartialTick,  // one that stops after its first 1 to 4 windows (Kibbo's window closed)
    Forget,       // notes typed for a while: Kibbo forgets which window holds what
    Count,        // a player's counts grow: one action more, or two
    OpenNotes,    // a notes window appears
    CloseNotes,   // a notes window closes
    ChangeNotes,  // the player, the client or the system changes a notes window
};

inline constexpr Kind kKindOf[] = {
    Kind::Tick,       Kind::Tick,        Kind::Tick,        Kind::PartialTick,
    Kind::Forget,     Kind::Count,       Kind::Count,       Kind::OpenNotes,
    Kind::CloseNotes, Kind::ChangeNotes, Kind::ChangeNotes, Kind::ChangeNotes,
};
inline constexpr unsigned kKinds = sizeof(kKindOf) / sizeof(kKindOf[0]);

struct Event {
    std::uint8_t code = 0;    // into kKindOf
    std::uint8_t n = 0;       // windows a partial tick visits, less one; a player
    std::uint8_t action = 0;  // folds checks calls bets raises
    bool twice = false;
    std::uint8_t window = 0;
    OpenNotes open;
    ChangeNotes change;

    Kind kind() const { return kKindOf[code % kKinds]; }

    template <typename L>
    void Layout(L& l) {
        l.Field(code, kKinds);
        switch (kind()) {
            case Kind::Tick:
            case Kind::Forget:
                break;
            case Kind::PartialTick:
                l.Field(n, 4);
                break;
            case Kind::Count:
                l.Field(n, kPlayers);
                l.Field(action, 5);
                l.Flag(twice);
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
        }
    }
};

constexpr std::uint8_t CodeOf(Kind kind) {
    for (unsigned i = 0; i < kKinds; ++i) {
        if (kKindOf[i] == kind) return static_cast<std::uint8_t>(i);
    }
    return 0;
}

}  // namespace kibbo::fuzz::quiet
