// The notes windows of the fuzz targets that fill notes, and what the rules
// of filling them quietly say of every write: a model of its own, which
// knows each box's text character by character (the player's, or which of
// Kibbo's writes put it there) and never asks the program where its summary
// stands.
//
// The rules checked (the developers' guide, "Fuzzing"): filling quietly, no
// window is activated and no key sent; only the window's notes box (of its
// descendants, the shown, enabled, writable edit control of the largest
// area, the first of equal ones) is written into, once a tick at most, with
// the player's current summary, either in place of a text Kibbo wrote for
// that player in this run (at its last place) or at the end on a line of
// its own, so the player's own text stays; no message goes to the notes
// window or its other controls, none to the box when Kibbo already wrote the
// current summary there; after a tick that read it undisturbed the box
// holds the current summary, never two of Kibbo's, and the player's
// selection covers the same text, moved by the change in length after the
// summary; a notes window without a notes box is left alone, and known to
// be, while it is open.
//
// The scene: notes windows that open, close, refuse activation or hang,
// with EDIT and RichEdit boxes (read-only, hidden, disabled, nested, of
// equal size) or only a loop editor, holding the player's notes (an earlier
// run's summary among them); the player types into a box (inside Kibbo's
// summary too), deletes, pastes Kibbo's summary, selects, or types between
// Kibbo's messages; boxes whose program answers writes too late; windows
// that change hands (a handle reused by another player's window) or are
// opened again with their text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/FakeDesktop.h"

namespace kibbo::fuzz {

// ------------------------------------------------------------------ events

// A place in a box's text that the player picks: its end, its start, inside
// Kibbo's summary, right after it, or at an eighth of the text.
struct NotesPlace {
    std::uint8_t where = 0;
    std::uint8_t eighth = 0;
    enum { kEnd, kStart, kInsideSummary, kAfterSummary, kEighths, kCount };
    template <typename L>
    void Layout(L& l) {
        l.Field(where, kCount);
        if (where == kEighths) l.Field(eighth, 9);
    }
};

// How a notes window answers the system: an activation refused, the
// foreground staying elsewhere, closing as its title is read, hanging (or
// answering again), or coming.
enum NotesBehaviour : std::uint8_t { kRefuses, kForegroundStays, kClosesAtTitle, kHangs, kComes };
inline constexpr unsigned kBehaviours = 6;  // kComes twice as often

// A notes window's controls, and the player's notes in its box.
enum NotesKind : std::uint8_t {
    kLoopEditor,        // an editor that takes keys only in its loop: no box
    kEdit,              // one EDIT
    kRichEdit,          // one RichEdit (RICHEDIT50W)
    kRichAndSmallEdit,  // a RichEdit20W and a smaller EDIT beside it
    kReadOnlyAndEdit,   // a larger read-only EDIT and the EDIT
    kNestedAndHidden,   // an EDIT inside a panel, a larger RichEdit hidden
    kTwoEqual,          // an EDIT and a RichEdit of equal size: the first is the box
    kNoBox,             // an EDIT in a disabled panel and a read-only one
    kOldRichAndLarger,  // a RichEdit of riched32 and a larger "edit" after it
    kNotesKinds
};
inline constexpr unsigned kOwnNotesCount = 5;
inline constexpr unsigned kNotesTitleCount = 13;

struct OpenNotes {
    std::uint8_t title = 0, behaviour = kComes, kind = kEdit, own = 0;
    template <typename L>
    void Layout(L& l) {
        l.Field(title, kNotesTitleCount);
        l.Field(behaviour, kBehaviours);
        l.Field(kind, kNotesKinds);
        l.Field(own, kOwnNotesCount);
    }
};

// What changes a notes window.
struct ChangeNotes {
    enum What : std::uint8_t {
        kBehave,    // it answers otherwise (how)
        kType = 6,  // the player types (place, typed)
        kDelete,    // the player deletes Kibbo's summary (whole) or a span (place, other)
        kPaste,     // the player pastes Kibbo's summary once more (place)
        kSelect,    // the player selects (place, other)
        kFacts,     // the box becomes read-only, hidden, disabled, answers late, or resized
        kBetween,   // in the next tick, after Kibbo's n-th message to the box, the player
                    // types or deletes there, or its program stops answering
        kHands,     // the window changes hands (title), or is closed and opened again
        kReused,    // a closed window's handle is taken by a new notes window
        kWhats
    };
    std::uint8_t window = 0;  // of the notes windows made so far, modulo their number
    std::uint8_t what = kType;
    std::uint8_t how = 0, typed = 0, fact = 0, act = 0, after = 0, title = 0, kind = kEdit, own = 0;
    bool whole = false, give = false;
    NotesPlace place, other;
    enum Fact : std::uint8_t { kReadOnly, kHidden, kDisabled, kLate, kResized, kFacts_ };
    enum Act : std::uint8_t { kTypes, kDeletesLast, kHangsThen, kActs };

    template <typename L>
    void Layout(L& l) {
        l.Field(window, 256);
        l.Field(what, kWhats);
        if (what < kType) {
            l.Field(how, kBehaviours);
            return;
        }
        switch (what) {
            case kType:
                place.Layout(l);
                l.Field(typed, 4);
                break;
            case kDelete:
                l.Flag(whole);
                if (!whole) {
                    place.Layout(l);
                    other.Layout(l);
                }
                break;
            case kPaste:
                place.Layout(l);
                break;
            case kSelect:
                place.Layout(l);
                other.Layout(l);
                break;
            case kFacts:
                l.Field(fact, kFacts_);
                break;
            case kBetween:
                l.Field(act, kActs);
                l.Field(after,
                        act == kHangsThen ? 4 : 3);  // hangs after 1 to 4; else the 1st, 3rd or 4th
                place.Layout(l);
                break;
            case kHands:
                l.Flag(give);
                if (give) l.Field(title, kNotesTitleCount);
                break;
            default:  // kReused
                l.Field(title, kNotesTitleCount);
                l.Field(kind, kNotesKinds);
                l.Field(own, kOwnNotesCount);
                break;
        }
    }
};

// ------------------------------------------------------------------ the model

class NotesModel;

// The fake desktop with the notes checks hooked into it: no activation and
// no key while notes are filled quietly; every write into a box told to the
// model before and after it lands.
class NotesDesktop : public test::FakeDesktop {
public:
    NotesModel* model = nullptr;
    bool quietTick = false;  // the tick running now fills notes quietly

    bool ActivateWindow(WindowHandle hWnd) override;
    TypingResult SendKeys(WindowHandle target, std::u16string_view text) override;
    bool EditReplaceSelection(WindowHandle box, std::u16string_view text) override;
};

class NotesModel {
public:
    // The player's current summary as it stands in a box (CR LF line ends);
    // empty for a player without a record.
    using BoxSummary = std::function<std::u16string(const std::u16string& player)>;

    explicit NotesModel(NotesDesktop& desk) : desk_(desk) { desk.model = this; }

    // --- the scene
    bool CanOpen() const { return open_ < 8; }
    WindowHandle Open(const OpenNotes& e);
    void Close(WindowHandle window);
    void Change(const ChangeNotes& e);
    // A notes window made so far, by an event's byte; 0 when none.
    WindowHandle Pick(std::uint8_t byte) const {
        return order_.empty() ? 0 : order_[byte % order_.size()];
    }
    // The player whose summary belongs in a window: nullopt for a window the
    // model did not make; an empty optional inside for a notes window that
    // must be left alone.
    std::optional<std::optional<std::u16string>> PlayerOf(WindowHandle window) const;

    // --- a tick: before it, with the summaries of its notes pass; after it.
    void BeginTick(bool quiet, const BoxSummary& summaryOf);
    // A window that the tick's enumeration did not reach: nothing says it
    // holds the summary after the tick.
    void NotVisited(WindowHandle window);
    void EndTick();
    // The open notes windows the model made.
    std::vector<WindowHandle> OpenWindows() const;
    // The notes windows that the quiet way leaves alone, as its ticks last
    // saw them: a player's notes (by the title rule) without a notes box, by
    // handle, with the title seen; those whose handle names an open window
    // at the end of a tick. None once notes were typed.
    const std::map<WindowHandle, std::u16string>& LeftAlone() const { return leftAlone_; }
    // Kibbo forgets which window holds what (notes typed meanwhile).
    void Forget();

    // --- from the desktop: Kibbo writes `text` over the box's selection,
    // and whether it landed (the box's text took it, answered in time or not).
    void BeforeWrite(WindowHandle box, std::u16string_view text);
    void AfterWrite(WindowHandle box, bool landed);

private:
    struct Control {
        WindowHandle window = 0;  // its notes window
        WindowHandle parent = 0;
        std::u16string windowClass;
        bool edit = false;  // an edit control (EDIT or RichEdit), as the model made it
        bool rich = false;  // a RichEdit: a CR LF of its text is one position
        bool visible = true, enabled = true, readOnly = false, late = false;
        std::int64_t area = 200 * 100;
        std::u16string text;    // what the box holds, as the player and the rules change it
        std::vector<int> tags;  // each character: 0 the player's, n from Kibbo's n-th write
        bool closed = false;
    };
    struct Window {
        std::optional<std::u16string> player;
        std::vector<WindowHandle> controls;  // in the order they were made
        int epoch = 0;  // the times it changed hands, or notes were typed (Forget)
        bool open = true;
        // The summary that Kibbo last wrote into it quietly (box form), and
        // into which box; forgotten when notes are typed or it changes hands.
        std::optional<std::u16string> held;
        WindowHandle heldBox = 0;
        // Its title when a tick last looked at it: a title that changes
        // between two looks and back is no change of hands that Kibbo sees.
        std::u16string seenTitle;
    };
    struct Write {
        WindowHandle window;
        int epoch;
        std::u16string text;
    };
    // A window as a tick began.
    struct AtTick {
        WindowHandle window = 0, box = 0;
        std::u16string summary;  // box form; empty: nothing may be written
        bool heldCurrent = false;
        bool clean = false;   // nothing but Kibbo touches the box during the tick, and it answers
        bool visited = true;  // the tick's enumeration reached it
        std::u16string title;
        int windowMessages = 0, boxMessages = 0;
        std::vector<int> otherMessages;
        std::int32_t selStart = 0, selEnd = 0;
    };
    // The span that Kibbo's write replaced, in text and in control positions.
    struct Replaced {
        WindowHandle window = 0;
        std::size_t from = 0, to = 0;
        std::u16string text, summary;
        std::int32_t start = 0, end = 0, written = 0;
    };

    WindowHandle AddControl(WindowHandle parent, WindowHandle window, std::u16string_view cls,
                            std::u16string_view text);
    void AddControls(WindowHandle window, std::uint8_t kind, std::uint8_t own);
    void Behave(WindowHandle window, std::uint8_t how);
    void SyncHung(WindowHandle window);
    // The facts of a control, to the desktop.
    void Apply(WindowHandle control);
    // The notes box by the rules: 0 when the window has none.
    WindowHandle BoxOf(WindowHandle window) const;
    bool Usable(WindowHandle control) const;
    // The box the player writes in: the notes box, else the first edit control.
    WindowHandle PlayersBox(WindowHandle window) const;
    std::optional<std::pair<std::size_t, std::size_t>> KibboSpan(const Control& c) const;
    std::size_t PlaceIn(const Control& c, const NotesPlace& p) const;
    void PlayerEdit(WindowHandle box, std::size_t from, std::size_t to, std::u16string_view typed);
    void Reopen(WindowHandle window);
    // Windows that closed by themselves (as their title was read).
    void NoteClosed();
    bool WroteFor(const std::u16string& player, std::u16string_view text) const;

    NotesDesktop& desk_;
    std::map<WindowHandle, Window> windows_;
    std::vector<WindowHandle> order_;  // the notes windows made, in order
    std::size_t open_ = 0;
    std::map<WindowHandle, Control> controls_;
    std::vector<Write> writes_;
    std::map<std::u16string, std::set<std::u16string>> writtenFor_;  // by player, box form
    std::optional<Replaced> pending_;
    std::map<WindowHandle, Replaced> replaced_;  // this tick's writes, by box
    std::vector<AtTick> atTick_;
    std::map<WindowHandle, std::u16string> leftAlone_;
    bool quiet_ = false;
    BoxSummary summaryOf_;
};

}  // namespace kibbo::fuzz
