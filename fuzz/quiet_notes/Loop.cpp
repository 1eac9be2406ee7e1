// The quiet notes filler (notes/QuietNotes.h) against the fake desktop, as
// the window's notes pass drives it: a tick is BeginTick, a Visit of every
// top-level window in the system's order (or of the first few, where the
// pass stops early), and EndTick; ForgetWindows where notes were typed
// meanwhile. The desktop holds a table's window and the notes windows of
// NotesModel.h, with EDIT and RichEdit boxes (read-only, hidden, disabled,
// nested, of equal size), boxes that hang, answer late or change between
// Kibbo's messages, players who type, paste, delete and select in them,
// windows that close, change hands or whose closed handle another player's
// window takes; the players' summaries change between ticks.
//
// Checked: the quiet way's rules of the notes boxes, from NotesModel's own
// model of them; the windows it says it leaves alone, for want of a notes
// box, after every tick; and no window activated, no key sent (NotesDesktop).
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "ChatModel.h"
#include "Events.h"
#include "FuzzSupport.h"
#include "NotesModel.h"
#include "Product.h"

namespace kibbo::fuzz::quiet {
namespace {

constexpr std::u16string_view kNames[kPlayers] = {u"Ann", u"Bob", u"ann", u"Cy",
                                                  u"",    u"Dee", u"Zed"};
// The counters of the summary, by action: folds, checks, calls, bets, raises.
constexpr std::size_t kCounter[] = {0, 1, 2, 4, 3};

class Scenario {
public:
    explicit Scenario(const Start& start) {
        desk.AddTopLevel(u"Table 1 - No Limit Hold'em");
        for (unsigned p = 0; p < kPlayers; ++p) {
            if ((start.recorded >> p) & 1) counts[std::u16string(kNames[p])];
        }
    }

    void Run(ByteReader& in) {
        for (int events = 0; events < kMaxEvents && in.More(); ++events) {
            Event e;
            e.Layout(in);
            if (trace)
                std::fprintf(stderr, "event %d: kind %d\n", events, static_cast<int>(e.kind()));
            Apply(e);
        }
        Tick(0);
        if (trace) std::fprintf(stderr, "end: %d writes\n", desk.replacements);
    }

private:
    void Apply(const Event& e) {
        switch (e.kind()) {
            case Kind::Tick:
                Tick(0);
                break;
            case Kind::PartialTick:
                Tick(e.n + 1u);
                break;
            case Kind::Forget:
                filler.ForgetWindows();
                notes.Forget();
                CheckLeftAlone();
                break;
            case Kind::Count: {
                // Counts only grow, as the program's do: a summary never comes
                // back. (One that did could stand twice in a box by the rules
                // alone: Kibbo's, and the player's pasted copy that Kibbo took
                // for its own at the last place of its text.)
                counts[std::u16string(kNames[e.n % kPlayers])][kCounter[e.action % 5]] +=
                    e.twice ? 2 : 1;
                break;
            }
            case Kind::OpenNotes:
                if (notes.CanOpen()) notes.Open(e.open);
                break;
            case Kind::CloseNotes:
                if (const WindowHandle w = notes.Pick(e.window)) notes.Close(w);
                break;
            case Kind::ChangeNotes:
                notes.Change(e.change);
                break;
        }
    }

    // A player's summary with these line ends; empty for one without a record.
    std::u16string SummaryFor(const std::u16string& player, std::u16string_view lineEnd) const {
        auto it = counts.find(player);
        return it == counts.end() ? u"" : SummaryOf(it->second, lineEnd);
    }

    // One notes pass; `limit` windows at most (0: all of them).
    void Tick(unsigned limit) {
        notes.BeginTick(true, [this](const std::u16string& p) { return SummaryFor(p, u"\r\n"); });
        // As the window hands it over: the name with one character more.
        const StatStringSource summaries = [this](std::u16string& name) {
            if (!name.empty()) name.pop_back();
            return SummaryFor(name, u"\n");
        };
        std::set<WindowHandle> visited;
        bool whole = true;
        filler.BeginTick();
        desk.EnumTopLevelWindows([&](WindowHandle h) {
            if (limit != 0 && visited.size() == limit) return whole = false;
            visited.insert(h);
            filler.Visit(h, desk, desk, summaries);
            return true;
        });
        filler.EndTick(desk, whole);
        for (WindowHandle w : notes.OpenWindows()) {
            if (!visited.count(w)) notes.NotVisited(w);
        }
        notes.EndTick();
        CheckLeftAlone();
        desk.calls.clear();
        desk.enumerated.clear();
    }

    // The windows the filler leaves alone are the model's, with the titles
    // the ticks saw.
    void CheckLeftAlone() const {
        const std::vector<UnfilledWindow> unfilled = filler.Unfilled();
        const std::map<WindowHandle, std::u16string>& model = notes.LeftAlone();
        if (unfilled.size() != model.size()) {
            for (const UnfilledWindow& w : unfilled)
                std::fprintf(stderr, "left alone: %zx '%s'\n", w.window, Show(w.title).c_str());
            for (const auto& [h, title] : model)
                std::fprintf(stderr, "the model's: %zx '%s'\n", h, Show(title).c_str());
            Broken("the windows left alone for want of a notes box are not the model's", __FILE__,
                   __LINE__);
        }
        for (const UnfilledWindow& w : unfilled) {
            auto it = model.find(w.window);
            FUZZ_CHECK(it != model.end(), "a window is said to be left alone that has a box");
            FUZZ_CHECK(it->second == w.title, "a window left alone is named by another title");
        }
    }

    const bool trace = std::getenv("KIBBO_FUZZ_TRACE") != nullptr;
    NotesDesktop desk;
    NotesModel notes{desk};
    Product filler;
    std::map<std::u16string, Counts> counts;
};

}  // namespace
}  // namespace kibbo::fuzz::quiet

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kibbo::fuzz::ByteReader in(data, size);
    kibbo::fuzz::quiet::Start start;
    start.Layout(in);
    kibbo::fuzz::quiet::Scenario scenario(start);
    scenario.Run(in);
    return 0;
}
