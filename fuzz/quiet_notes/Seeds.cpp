// The seed maker of the quiet_notes target: writes its hand-made seeds into
// the folder it is given, through the target's own event list (Events.h).
//
//   build/fuzz/fuzz/make_seeds_quiet_notes fuzz/corpus/quiet_notes
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Events.h"

namespace kibbo::fuzz::quiet {
namespace {

enum Player : std::uint8_t { kAnn, kBob, kLowerAnn, kCy, kEmptyName, kDee, kZed };
enum Title : std::uint8_t { tAnn, tBob, tLowerAnn, tCommaCy, tEmptyName, tDee, tZed, tAnnLee };
enum Action : std::uint8_t { kFolds, kChecks, kCalls, kBets, kRaises };

class Seed {
public:
    explicit Seed(std::uint8_t recorded) { start_.recorded = recorded; }
    Seed& Tick() { return Add(Make(Kind::Tick)); }
    Seed& Partial(std::uint8_t windows) {
        Event e = Make(Kind::PartialTick);
        e.n = static_cast<std::uint8_t>(windows - 1);
        return Add(e);
    }
    Seed& Forget() { return Add(Make(Kind::Forget)); }
    Seed& Count(std::uint8_t player, std::uint8_t action, bool twice = false) {
        Event e = Make(Kind::Count);
        e.n = player;
        e.action = action;
        e.twice = twice;
        return Add(e);
    }
    Seed& Notes(std::uint8_t title, std::uint8_t kind, std::uint8_t own = 0,
                std::uint8_t behaviour = kComes) {
        Event e = Make(Kind::OpenNotes);
        e.open = {title, behaviour, kind, own};
        return Add(e);
    }
    Seed& Close(std::uint8_t window) {
        Event e = Make(Kind::CloseNotes);
        e.window = window;
        return Add(e);
    }
    Seed& Change(
        std::uint8_t window, ChangeNotes::What what,
        void (*set)(ChangeNotes&) = [](ChangeNotes&) {}) {
        Event e = Make(Kind::ChangeNotes);
        e.change.window = window;
        e.change.what = what;
        set(e.change);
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
    Seed& Add(const Event& e) {
        events_.push_back(e);
        return *this;
    }
    Start start_;
    std::vector<Event> events_;
};

void Write(const std::filesystem::path& folder) {
    // Boxes of every kind, summaries that change, the player's edits.
    Seed(1 << kAnn | 1 << kBob | 1 << kCy | 1 << kEmptyName)
        .Notes(tAnn, kEdit, 1)
        .Notes(tBob, kRichEdit, 4)
        .Notes(tCommaCy, kNestedAndHidden, 2)
        .Notes(tEmptyName, kTwoEqual)
        .Tick()
        .Count(kAnn, kCalls)
        .Count(kBob, kRaises)
        .Tick()
        .Change(0, ChangeNotes::kType,
                [](ChangeNotes& c) { c.place.where = NotesPlace::kInsideSummary; })
        .Change(1, ChangeNotes::kPaste,
                [](ChangeNotes& c) { c.place.where = NotesPlace::kAfterSummary; })
        .Count(kAnn, kCalls)
        .Count(kBob, kRaises, true)
        .Tick()
        .Change(1, ChangeNotes::kDelete, [](ChangeNotes& c) { c.whole = true; })
        .Count(kBob, kChecks)
        .Tick()
        .Write(folder, "kinds-and-edits");
    // Between Kibbo's messages the player types, deletes, or the box hangs;
    // a box that answers late; a selection that must move.
    Seed(1 << kAnn | 1 << kDee)
        .Notes(tAnn, kEdit, 2)
        .Notes(tDee, kRichAndSmallEdit, 4)
        .Tick()
        .Change(0, ChangeNotes::kSelect,
                [](ChangeNotes& c) {
                    c.place.where = NotesPlace::kStart;
                    c.other.where = NotesPlace::kEnd;
                })
        .Count(kAnn, kFolds)
        .Tick()
        .Change(0, ChangeNotes::kBetween, [](ChangeNotes& c) { c.act = ChangeNotes::kTypes; })
        .Change(1, ChangeNotes::kFacts, [](ChangeNotes& c) { c.fact = ChangeNotes::kLate; })
        .Count(kAnn, kFolds)
        .Count(kDee, kBets)
        .Tick()
        .Tick()
        .Change(1, ChangeNotes::kBetween, [](ChangeNotes& c) { c.act = ChangeNotes::kHangsThen; })
        .Count(kDee, kBets)
        .Tick()
        .Write(folder, "between-messages-late");
    // Windows that close, open again with their text, change hands, or whose
    // closed handle another player's window takes; a pass that stops early;
    // notes typed for a while.
    Seed(1 << kAnn | 1 << kBob | 1 << kZed)
        .Notes(tAnn, kEdit, 4)
        .Notes(tZed, kOldRichAndLarger, 1)
        .Notes(tAnnLee, kEdit)
        .Tick()
        .Change(0, ChangeNotes::kHands)
        .Count(kAnn, kRaises)
        .Tick()
        .Change(1, ChangeNotes::kHands,
                [](ChangeNotes& c) {
                    c.give = true;
                    c.title = tBob;
                })
        .Tick()
        .Close(1)
        .Change(1, ChangeNotes::kReused,
                [](ChangeNotes& c) {
                    c.title = tAnn;
                    c.kind = kRichEdit;
                    c.own = 4;
                })
        .Partial(2)
        .Tick()
        .Forget()
        .Count(kAnn, kFolds)
        .Tick()
        .Write(folder, "closed-reopened-reused");
    // Regressions. A notes window left alone for want of a box closes, and
    // its handle is taken by another notes window, with a box, before a pass
    // that stops before it: nothing tells the filler, which still knows the
    // handle as left alone until a pass reaches it.
    Seed(1 << kAnn | 1 << kBob)
        .Notes(tBob, kLoopEditor)
        .Notes(tAnn, kEdit)
        .Tick()
        .Close(0)
        .Change(0, ChangeNotes::kReused,
                [](ChangeNotes& c) {
                    c.title = tBob;
                    c.kind = kEdit;
                })
        .Partial(1)
        .Tick()
        .Write(folder, "regress-left-alone-handle-reused-unvisited");
}

}  // namespace
}  // namespace kibbo::fuzz::quiet

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    kibbo::fuzz::quiet::Write(argv[1]);
    return 0;
}
