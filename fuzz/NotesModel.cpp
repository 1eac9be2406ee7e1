#include "NotesModel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "FuzzSupport.h"
#include "platform/EditControls.h"

namespace kibbo::fuzz {
namespace {

using test::Activation;
using test::FakeWindow;

// Titles a notes window may carry, with the player whose summary belongs in
// it ("Notes for" in the title and three words at blanks and commas, the
// third the name; "Notes for " is the name "", the empty name of the player
// table's placeholder record); none where the window must be left alone.
struct NotesTitle {
    std::u16string_view title;
    std::optional<std::u16string_view> player;
};
constexpr NotesTitle kNotesTitles[kNotesTitleCount] = {
    {u"Notes for Ann", u"Ann"}, {u"Notes for Bob", u"Bob"}, {u"Notes for ann", u"ann"},
    {u"Notes for,Cy", u"Cy"},   {u"Notes for ", u""},       {u"Notes for Dee", u"Dee"},
    {u"Notes for Zed", u"Zed"}, {u"Notes for Ann Lee", {}}, {u"notes for Ann", {}},
    {u"My Notes for Ann", {}},  {u"Notes for", {}},         {u"Notes for Ann,Bob", {}},
    {u"Notes  for,Cy", {}},
};

// What a notes box opens with: the player's own notes, a summary that an
// earlier run of Kibbo left among them.
constexpr std::u16string_view kOwnNotes[kOwnNotesCount] = {
    u"",
    u"raises light from the button",
    u"3-bets wide\r\nfolds to 4-bets\r\n",
    u"\r\n",
    u"calls too much\r\npreflop folds      0\r\npreflop checks 0\r\npreflop calls      1\r\n"
    u"preflop bets       0\r\npreflop raises   0\r\n",
};
// What the player types into a notes box.
constexpr std::u16string_view kTyped[] = {u"x", u"\r\n", u"\u00e9 ", u"preflop folds      1"};

// The classes the model makes, and which of them are the system's edit
// controls (a RichEdit counts a CR LF of its text as one position).
struct ClassKind {
    std::u16string_view name;
    bool edit, rich;
};
constexpr ClassKind kClasses[] = {
    {u"Edit", true, false},
    {u"edit", true, false},
    {u"RICHEDIT50W", true, true},
    {u"RichEdit20W", true, true},
    {u"RichEdit", true, true},
    {u"Static", false, false},
    {u"KibboDemoLoopEditor", false, false},
};

EditKind KindOf(bool rich) { return rich ? EditKind::RichEdit : EditKind::Edit; }

}  // namespace

// ------------------------------------------------------------------ the desktop

bool NotesDesktop::ActivateWindow(WindowHandle hWnd) {
    FUZZ_CHECK(!quietTick, "a window was activated while notes are filled quietly");
    return FakeDesktop::ActivateWindow(hWnd);
}

TypingResult NotesDesktop::SendKeys(WindowHandle target, std::u16string_view text) {
    FUZZ_CHECK(!quietTick, "keys were sent while notes are filled quietly");
    return FakeDesktop::SendKeys(target, text);
}

bool NotesDesktop::EditReplaceSelection(WindowHandle box, std::u16string_view text) {
    if (model) model->BeforeWrite(box, text);
    // The player who types between Kibbo's messages does so after the model
    // has taken Kibbo's write.
    FakeWindow& w = Window(box);
    std::function<void(FakeWindow&)> player = std::move(w.afterSelectionMessage);
    w.afterSelectionMessage = nullptr;
    const int before = replacements;
    const bool took = FakeDesktop::EditReplaceSelection(box, text);
    if (model) model->AfterWrite(box, replacements != before);
    if (replacements != before && player) player(w);
    if (!w.afterSelectionMessage) w.afterSelectionMessage = std::move(player);
    return took;
}

// ------------------------------------------------------------------ the scene

std::optional<std::optional<std::u16string>> NotesModel::PlayerOf(WindowHandle window) const {
    auto it = windows_.find(window);
    if (it == windows_.end()) return std::nullopt;
    return it->second.player;
}

WindowHandle NotesModel::AddControl(WindowHandle parent, WindowHandle window,
                                    std::u16string_view cls, std::u16string_view text) {
    const ClassKind* kind = nullptr;
    for (const ClassKind& k : kClasses) {
        if (k.name == cls) kind = &k;
    }
    FUZZ_CHECK(kind != nullptr, "setup failed: a control of a class the model does not know");
    const WindowHandle h = kind->edit
                               ? desk_.AddEdit(parent, std::u16string(text), std::u16string(cls))
                               : desk_.AddChild(parent, std::u16string(text));
    desk_.Window(h).windowClass = std::u16string(cls);
    Control c;
    c.window = window;
    c.parent = parent;
    c.windowClass = std::u16string(cls);
    c.edit = kind->edit;
    c.rich = kind->rich;
    c.text = std::u16string(text);
    c.tags.assign(text.size(), 0);
    controls_[h] = std::move(c);
    windows_[window].controls.push_back(h);
    Apply(h);
    return h;
}

void NotesModel::Apply(WindowHandle control) {
    const Control& c = controls_.at(control);
    FakeWindow& f = desk_.Window(control);
    f.visible = c.visible;
    f.enabled = c.enabled;
    f.readOnly = c.readOnly;
    f.area = c.area;
    f.writesAnswerLate = c.late;
    f.open = !c.closed;
}

void NotesModel::AddControls(WindowHandle w, std::uint8_t kind, std::uint8_t own) {
    const std::u16string_view notes = kOwnNotes[own % kOwnNotesCount];
    auto set = [&](WindowHandle h, auto change) {
        change(controls_.at(h));
        Apply(h);
        return h;
    };
    switch (kind) {
        case kLoopEditor:
            AddControl(w, w, u"KibboDemoLoopEditor", notes);
            break;
        case kEdit:
            AddControl(w, w, u"Edit", notes);
            break;
        case kRichEdit:
            AddControl(w, w, u"RICHEDIT50W", notes);
            break;
        case kRichAndSmallEdit:
            AddControl(w, w, u"RichEdit20W", notes);
            set(AddControl(w, w, u"Edit", u""), [](Control& c) { c.area = 50 * 20; });
            break;
        case kReadOnlyAndEdit:
            set(AddControl(w, w, u"Edit", u"shown only"), [](Control& c) {
                c.readOnly = true;
                c.area = 400 * 300;
            });
            AddControl(w, w, u"Edit", notes);
            break;
        case kNestedAndHidden: {
            const WindowHandle panel = AddControl(w, w, u"Static", u"");
            AddControl(panel, w, u"Edit", notes);
            set(AddControl(w, w, u"RICHEDIT50W", u""), [](Control& c) {
                c.visible = false;
                c.area = 800 * 600;
            });
            break;
        }
        case kTwoEqual:
            AddControl(w, w, u"Edit", notes);
            AddControl(w, w, u"RICHEDIT50W", u"");
            break;
        case kNoBox: {
            const WindowHandle panel =
                set(AddControl(w, w, u"Static", u""), [](Control& c) { c.enabled = false; });
            AddControl(panel, w, u"Edit", notes);
            set(AddControl(w, w, u"Edit", u""), [](Control& c) { c.readOnly = true; });
            break;
        }
        default:  // kOldRichAndLarger
            AddControl(w, w, u"RichEdit", notes);
            set(AddControl(w, w, u"edit", u""), [](Control& c) { c.area = 300 * 200; });
            break;
    }
    SyncHung(w);
}

WindowHandle NotesModel::Open(const OpenNotes& e) {
    const NotesTitle& t = kNotesTitles[e.title % kNotesTitleCount];
    const WindowHandle h = desk_.AddTopLevel(std::u16string(t.title));
    Window& w = windows_[h];
    if (t.player) w.player = std::u16string(*t.player);
    order_.push_back(h);
    ++open_;
    Behave(h, e.behaviour);
    AddControls(h, e.kind, e.own);
    return h;
}

void NotesModel::Behave(WindowHandle window, std::uint8_t how) {
    FakeWindow& w = desk_.Window(window);
    switch (how) {
        case kRefuses:
            w.activation = Activation::Refuses;
            break;
        case kForegroundStays:
            w.activation = Activation::ForegroundStays;
            break;
        case kClosesAtTitle:
            w.closesAfterTitleRead = true;
            break;
        case kHangs:
            w.hung = !w.hung;
            break;
        default:
            w.activation = Activation::Comes;
            break;
    }
    SyncHung(window);
}

// A hung window's thread answers for none of its controls either.
void NotesModel::SyncHung(WindowHandle window) {
    const bool hung = desk_.Window(window).hung;
    for (WindowHandle c : windows_.at(window).controls) desk_.Window(c).hung = hung;
}

void NotesModel::Close(WindowHandle window) {
    Window& m = windows_.at(window);
    desk_.Close(window);
    if (m.open) --open_;
    m.open = false;
    m.held.reset();
}

void NotesModel::NoteClosed() {
    for (auto& [h, m] : windows_) {
        if (m.open && !desk_.Window(h).open) Close(h);
    }
}

// Notes typed: the boxes fill with typed copies of the summary, and Kibbo
// forgets which window holds what. What it wrote quietly before is one more
// copy from then on: a write of the same summary that came after it is no
// second one of its quiet way's (a write answered too late, then the typed
// way, then the quiet way again appends the summary once more).
void NotesModel::Forget() {
    leftAlone_.clear();
    for (auto& [h, m] : windows_) {
        m.held.reset();
        ++m.epoch;
    }
}

bool NotesModel::Usable(WindowHandle control) const {
    const Control& c = controls_.at(control);
    if (!c.edit || c.readOnly || c.closed) return false;
    for (auto it = controls_.find(control); it != controls_.end();
         it = controls_.find(it->second.parent)) {
        if (!it->second.visible || !it->second.enabled) return false;
    }
    return true;
}

// Of the window's descendants, in the system's order (depth first, each
// one's children before its next sibling), the shown, enabled, writable edit
// controls: the box is the first of those of the largest area.
WindowHandle NotesModel::BoxOf(WindowHandle window) const {
    const Window& m = windows_.at(window);
    if (!m.open) return 0;
    std::vector<WindowHandle> order;
    std::function<void(WindowHandle)> below = [&](WindowHandle parent) {
        for (WindowHandle h : m.controls) {
            const Control& c = controls_.at(h);
            if (c.parent == parent && !c.closed) {
                order.push_back(h);
                below(h);
            }
        }
    };
    below(window);
    std::int64_t largest = 0;
    for (WindowHandle h : order) {
        if (Usable(h)) largest = std::max(largest, controls_.at(h).area);
    }
    for (WindowHandle h : order) {
        if (Usable(h) && controls_.at(h).area == largest) return h;
    }
    return 0;
}

WindowHandle NotesModel::PlayersBox(WindowHandle window) const {
    if (const WindowHandle box = BoxOf(window)) return box;
    for (WindowHandle h : windows_.at(window).controls) {
        const Control& c = controls_.at(h);
        if (c.edit && !c.closed) return h;
    }
    return 0;
}

// The span of the latest of Kibbo's writes that a box still holds whole.
std::optional<std::pair<std::size_t, std::size_t>> NotesModel::KibboSpan(const Control& c) const {
    const auto latest = std::max_element(c.tags.begin(), c.tags.end());
    if (latest == c.tags.end() || *latest == 0) return std::nullopt;
    const auto from = static_cast<std::size_t>(latest - c.tags.begin());
    std::size_t to = from;
    while (to < c.tags.size() && c.tags[to] == *latest) ++to;
    return std::pair{from, to};
}

// Never between a CR and its LF.
std::size_t NotesModel::PlaceIn(const Control& c, const NotesPlace& p) const {
    const std::u16string& text = c.text;
    const auto span = KibboSpan(c);
    std::size_t at = text.size();
    switch (p.where) {
        case NotesPlace::kStart:
            at = 0;
            break;
        case NotesPlace::kInsideSummary:
            if (span) at = span->first + (span->second - span->first) / 2;
            break;
        case NotesPlace::kAfterSummary:
            if (span) at = span->second;
            break;
        case NotesPlace::kEighths:
            at = text.size() * p.eighth / 8;
            break;
        default:
            break;
    }
    if (at > 0 && at < text.size() && text[at - 1] == u'\r' && text[at] == u'\n') --at;
    return at;
}

// The player replaces [from, to) of a box's text with `typed` (keys or a
// paste); the caret ends after it. A summary of Kibbo's that the edit
// touches is the player's text from now on.
void NotesModel::PlayerEdit(WindowHandle box, std::size_t from, std::size_t to,
                            std::u16string_view typed) {
    Control& c = controls_.at(box);
    FakeWindow& w = desk_.Window(box);
    FUZZ_CHECK(w.text == c.text,
               "a box's text changed otherwise than the player and the rules change it");
    std::vector<int>& t = c.tags;
    from = std::min(from, c.text.size());
    to = std::clamp(to, from, c.text.size());
    std::vector<int> touched(t.begin() + static_cast<std::ptrdiff_t>(from),
                             t.begin() + static_cast<std::ptrdiff_t>(to));
    if (from == to && from > 0 && from < t.size() && t[from - 1] == t[from])
        touched.push_back(t[from]);
    for (int id : touched) {
        if (id != 0) std::replace(t.begin(), t.end(), id, 0);
    }
    c.text.replace(from, to - from, typed);
    t.erase(t.begin() + static_cast<std::ptrdiff_t>(from),
            t.begin() + static_cast<std::ptrdiff_t>(to));
    t.insert(t.begin() + static_cast<std::ptrdiff_t>(from), typed.size(), 0);
    w.text = c.text;
    w.selStart = w.selEnd = ControlPosition(c.text, from + typed.size(), KindOf(c.rich));
}

// The client shows what the window's boxes held before, in a window of its own.
void NotesModel::Reopen(WindowHandle window) {
    Close(window);
    const WindowHandle again = desk_.AddTopLevel(desk_.Window(window).title);
    windows_[again].player = windows_.at(window).player;
    order_.push_back(again);
    ++open_;
    std::map<WindowHandle, WindowHandle> copies{{window, again}};
    for (WindowHandle h : std::vector<WindowHandle>(windows_.at(window).controls)) {
        const Control old = controls_.at(h);
        if (old.closed) continue;
        const WindowHandle copy =
            AddControl(copies.at(old.parent), again, old.windowClass, old.text);
        Control& n = controls_.at(copy);
        n.visible = old.visible;
        n.enabled = old.enabled;
        n.readOnly = old.readOnly;
        n.area = old.area;
        Apply(copy);
        copies[h] = copy;
    }
}

void NotesModel::Change(const ChangeNotes& e) {
    const WindowHandle window = Pick(e.window);
    if (window == 0) return;
    Window& m = windows_.at(window);
    if (e.what < ChangeNotes::kType) {
        Behave(window, e.how);
        return;
    }
    if (e.what == ChangeNotes::kHands) {
        if (e.give) {
            // The next tick that looks at it tells it from the one before by its title.
            const NotesTitle& t = kNotesTitles[e.title % kNotesTitleCount];
            desk_.Window(window).title = std::u16string(t.title);
            m.player = t.player ? std::optional<std::u16string>(*t.player) : std::nullopt;
        } else if (m.open && CanOpen()) {
            Reopen(window);
        }
        return;
    }
    if (e.what == ChangeNotes::kReused) {
        // The handle of a closed window, given to a new notes window: its
        // program is another, and so are its controls.
        if (m.open || !CanOpen()) return;
        for (WindowHandle h : m.controls) {
            controls_.at(h).closed = true;
            Apply(h);
        }
        FakeWindow& w = desk_.Window(window);
        const NotesTitle& t = kNotesTitles[e.title % kNotesTitleCount];
        w.title = std::u16string(t.title);
        w.open = true;
        w.hung = false;
        w.closesAfterTitleRead = false;
        w.activation = Activation::Comes;
        m.player = t.player ? std::optional<std::u16string>(*t.player) : std::nullopt;
        ++m.epoch;
        m.held.reset();
        m.open = true;
        ++open_;
        AddControls(window, e.kind, e.own);
        return;
    }
    const WindowHandle box = PlayersBox(window);
    if (box == 0) return;
    Control& c = controls_.at(box);
    FakeWindow& w = desk_.Window(box);
    switch (e.what) {
        case ChangeNotes::kType:
            PlayerEdit(box, PlaceIn(c, e.place), 0, kTyped[e.typed % std::size(kTyped)]);
            break;
        case ChangeNotes::kDelete:
            if (e.whole) {
                if (const auto span = KibboSpan(c)) PlayerEdit(box, span->first, span->second, u"");
            } else {
                const std::size_t a = PlaceIn(c, e.place), b = PlaceIn(c, e.other);
                PlayerEdit(box, std::min(a, b), std::max(a, b), u"");
            }
            break;
        case ChangeNotes::kPaste:
            if (const auto span = KibboSpan(c)) {
                const std::u16string copy = c.text.substr(span->first, span->second - span->first);
                PlayerEdit(box, PlaceIn(c, e.place), 0, copy);
            }
            break;
        case ChangeNotes::kSelect:
            w.selStart = ControlPosition(c.text, PlaceIn(c, e.place), KindOf(c.rich));
            w.selEnd = ControlPosition(c.text, PlaceIn(c, e.other), KindOf(c.rich));
            break;
        case ChangeNotes::kFacts:
            switch (e.fact) {
                case ChangeNotes::kReadOnly:
                    c.readOnly = !c.readOnly;
                    break;
                case ChangeNotes::kHidden:
                    c.visible = !c.visible;
                    break;
                case ChangeNotes::kDisabled:
                    c.enabled = !c.enabled;
                    break;
                case ChangeNotes::kLate:
                    c.late = !c.late;
                    break;
                default:
                    c.area = c.area >= 100000 ? c.area / 4 : c.area * 4;
                    break;
            }
            Apply(box);
            break;
        default: {  // kBetween
            // Not between Kibbo's selecting the span and writing over it: a
            // key taken just then lands on that span, and the summary after
            // the key, which no rule of Kibbo's can stop.
            constexpr int kTypedAfter[] = {1, 3, 4};  // EM_GETSEL, EM_REPLACESEL, EM_SETSEL
            const int act = e.act;
            auto left = std::make_shared<int>(
                act == ChangeNotes::kHangsThen ? e.after + 1 : kTypedAfter[e.after % 3]);
            const std::size_t at = PlaceIn(c, e.place);
            w.afterSelectionMessage = [this, box, left, act, at](FakeWindow& f) {
                if (--*left != 0) return;
                const std::u16string& text = controls_.at(box).text;
                const std::size_t end = text.size();
                std::size_t place = std::min(at, end);
                if (place > 0 && place < end && text[place - 1] == u'\r' && text[place] == u'\n')
                    --place;
                const std::size_t last = text.ends_with(u"\r\n") ? 2 : 1;
                if (act == ChangeNotes::kTypes) PlayerEdit(box, place, 0, u"y");
                if (act == ChangeNotes::kDeletesLast && end > 0)
                    PlayerEdit(box, end - last, end, u"");
                if (act == ChangeNotes::kHangsThen) f.hung = true;
            };
            break;
        }
    }
}

// ------------------------------------------------------------------ Kibbo's writes

bool NotesModel::WroteFor(const std::u16string& player, std::u16string_view text) const {
    auto it = writtenFor_.find(player);
    return it != writtenFor_.end() && it->second.count(std::u16string(text)) > 0;
}

void NotesModel::BeforeWrite(WindowHandle box, std::u16string_view text) {
    FUZZ_CHECK(desk_.quietTick, "a box was written into while notes are typed");
    auto it = controls_.find(box);
    FUZZ_CHECK(it != controls_.end() && !it->second.closed,
               "Kibbo wrote into a control of no notes window");
    Control& c = it->second;
    const WindowHandle window = c.window;
    FUZZ_CHECK(BoxOf(window) == box, "Kibbo wrote into a control that is not the box");
    const std::optional<std::u16string>& player = windows_.at(window).player;
    FUZZ_CHECK(player.has_value(), "Kibbo wrote into a window that is no player's notes");
    const std::u16string summary = summaryOf_(*player);
    FUZZ_CHECK(!summary.empty(), "Kibbo wrote into the notes of a player without a record");
    const FakeWindow& w = desk_.Window(box);
    FUZZ_CHECK(w.text == c.text,
               "a box's text changed otherwise than the player and the rules change it");
    const EditKind kind = KindOf(c.rich);
    const std::int32_t start = std::min(w.selStart, w.selEnd);
    const std::int32_t end = std::max(w.selStart, w.selEnd);
    Replaced r{window,
               TextPosition(c.text, start, kind),
               TextPosition(c.text, end, kind),
               std::u16string(text),
               summary,
               start,
               end,
               0};
    const std::u16string_view old(c.text.data() + r.from, r.to - r.from);
    if (r.from == r.to) {
        FUZZ_CHECK(r.to == c.text.size(), "Kibbo's summary was put inside the player's text");
        const bool ended = c.text.empty() || c.text.back() == u'\r' || c.text.back() == u'\n';
        FUZZ_CHECK(text == (ended ? summary : u"\r\n" + summary),
                   "not the player's current summary on a line of its own at the end");
    } else {
        FUZZ_CHECK(text == summary, "a summary replaced by another than the current one");
        FUZZ_CHECK(WroteFor(*player, old),
                   "Kibbo replaced text that it never wrote for that player: the player's");
        FUZZ_CHECK(c.text.rfind(old) == r.from,
                   "Kibbo replaced its summary elsewhere than at the last place it stands");
    }
    FUZZ_CHECK(replaced_.count(box) == 0, "a notes box was written into twice in one tick");
    r.written = ControlPosition(r.text, r.text.size(), kind);
    pending_ = std::move(r);
}

void NotesModel::AfterWrite(WindowHandle box, bool landed) {
    const std::optional<Replaced> pending = std::exchange(pending_, std::nullopt);
    if (!landed || !pending) return;
    const Replaced& r = *pending;
    Window& m = windows_.at(r.window);
    Control& c = controls_.at(box);
    writes_.push_back({r.window, m.epoch, r.summary});
    writtenFor_[*m.player].insert(r.summary);
    if (!c.late) {
        m.held = r.summary;
        m.heldBox = box;
    }
    // The line end that Kibbo put before its summary stays as the player's.
    c.text.replace(r.from, r.to - r.from, r.text);
    std::vector<int>& t = c.tags;
    const std::size_t lead = r.text.size() - r.summary.size();
    t.erase(t.begin() + static_cast<std::ptrdiff_t>(r.from),
            t.begin() + static_cast<std::ptrdiff_t>(r.to));
    std::vector<int> added(r.text.size(), static_cast<int>(writes_.size()));
    std::fill(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(lead), 0);
    t.insert(t.begin() + static_cast<std::ptrdiff_t>(r.from), added.begin(), added.end());
    replaced_[box] = r;
    static const bool trace = std::getenv("KIBBO_FUZZ_TRACE") != nullptr;
    if (trace)
        std::fprintf(stderr, "write into %s of %s: '%s'\n", Show(c.windowClass).c_str(),
                     Show(*m.player).c_str(), Show(c.text).c_str());
}

// ------------------------------------------------------------------ the tick

void NotesModel::BeginTick(bool quiet, const BoxSummary& summaryOf) {
    NoteClosed();
    quiet_ = quiet;
    desk_.quietTick = quiet;
    summaryOf_ = summaryOf;
    replaced_.clear();
    atTick_.clear();
    if (!quiet) return;
    for (auto& [window, m] : windows_) {
        if (!m.open) continue;
        AtTick b;
        b.window = window;
        b.title = desk_.Window(window).title;
        if (b.title != m.seenTitle) {  // another window has the handle now
            ++m.epoch;
            m.held.reset();
        }
        b.box = BoxOf(window);
        if (m.player && b.box != 0) b.summary = summaryOf(*m.player);
        // Held in another box than the one chosen now, it goes into this one.
        b.heldCurrent = !b.summary.empty() && m.held == b.summary && m.heldBox == b.box;
        b.windowMessages = desk_.MessagesTo(window);
        for (WindowHandle c : m.controls) {
            b.otherMessages.push_back(c == b.box ? 0 : desk_.MessagesTo(c));
        }
        if (b.box != 0) {
            const FakeWindow& box = desk_.Window(b.box);
            b.boxMessages = desk_.MessagesTo(b.box);
            b.selStart = box.selStart;
            b.selEnd = box.selEnd;
            b.clean = !b.summary.empty() && !desk_.Window(window).closesAfterTitleRead &&
                      !box.hung && !box.afterSelectionMessage && !controls_.at(b.box).late;
        }
        atTick_.push_back(std::move(b));
    }
}

void NotesModel::NotVisited(WindowHandle window) {
    for (AtTick& b : atTick_) {
        if (b.window == window) {
            b.clean = false;
            b.visited = false;
        }
    }
}

std::vector<WindowHandle> NotesModel::OpenWindows() const {
    std::vector<WindowHandle> open;
    for (const auto& [h, m] : windows_) {
        if (m.open) open.push_back(h);
    }
    return open;
}

void NotesModel::EndTick() {
    desk_.quietTick = false;
    FUZZ_CHECK(!pending_, "a write into a notes box was not answered either way");
    for (auto& [h, c] : controls_) {
        FakeWindow& w = desk_.Window(h);
        FUZZ_CHECK(w.text == c.text,
                   "a box's text changed otherwise than the player and the rules change it");
        w.afterSelectionMessage = nullptr;
    }
    NoteClosed();
    if (!quiet_) {
        // Notes typed: what was written quietly where is forgotten.
        Forget();
        return;
    }
    // Which windows are left alone: those the tick reached, as they were
    // then; the others as an earlier tick saw them, while their handle names
    // an open window (which may be another one by now: a tick that does not
    // reach it cannot tell).
    for (auto it = leftAlone_.begin(); it != leftAlone_.end();)
        it = desk_.Window(it->first).open ? std::next(it) : leftAlone_.erase(it);
    for (const AtTick& b : atTick_) {
        const Window& m = windows_.at(b.window);
        if (!b.visited || !m.open) continue;
        if (m.player && b.box == 0) {
            leftAlone_[b.window] = b.title;
        } else {
            leftAlone_.erase(b.window);
        }
    }
    for (const AtTick& b : atTick_) {
        Window& m = windows_.at(b.window);
        if (b.visited) m.seenTitle = b.title;
        FUZZ_CHECK(desk_.MessagesTo(b.window) == b.windowMessages,
                   "a message went to a notes window itself while notes are filled quietly");
        for (std::size_t i = 0; i < m.controls.size() && i < b.otherMessages.size(); ++i) {
            FUZZ_CHECK(
                m.controls[i] == b.box || desk_.MessagesTo(m.controls[i]) == b.otherMessages[i],
                "a message went to a control of a notes window that is not its box");
        }
        if (b.box == 0) continue;
        const int messages = desk_.MessagesTo(b.box) - b.boxMessages;
        FUZZ_CHECK(!b.summary.empty() || messages == 0,
                   "a message went to the box of a window whose player has no record");
        FUZZ_CHECK(!b.heldCurrent || messages == 0,
                   "an unchanged summary cost a message to its notes box");
        // Never two of Kibbo's current summaries in one box, whatever
        // happened meanwhile.
        const Control& c = controls_.at(b.box);
        std::vector<int> ids = c.tags;
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        const auto current = std::count_if(ids.begin(), ids.end(), [&](int id) {
            if (id == 0) return false;
            const Write& w = writes_[static_cast<std::size_t>(id - 1)];
            return w.window == b.window && w.epoch == m.epoch && w.text == b.summary;
        });
        FUZZ_CHECK(current <= 1, "a notes box holds the current summary twice from Kibbo");
        const FakeWindow& box = desk_.Window(b.box);
        const bool holds = c.text.find(b.summary) != std::u16string::npos;
        // Kibbo read a box without writing into it, and the box answers:
        // it found the summary standing there (that its write answered too
        // late put there, or that it wrote before it forgot the window),
        // and holds it from then on. (A read that fails leaves the box hung;
        // the player types between Kibbo's messages only after the messages
        // of a write.)
        if (!b.clean && messages > 0 && replaced_.count(b.box) == 0 && !b.summary.empty() &&
            !box.hung && m.open && holds) {
            m.held = b.summary;
            m.heldBox = b.box;
        }
        if (!b.clean || box.hung || !m.open) continue;
        // Read undisturbed: the box holds the current summary (or held it
        // when Kibbo wrote it, and the player has since changed it).
        if (!b.heldCurrent && !holds) {
            std::fprintf(stderr, "%d messages; window %s, box %s (%s): '%s'\nits summary: '%s'\n",
                         messages, Show(desk_.Window(b.window).title).c_str(),
                         Show(c.windowClass).c_str(), c.late ? "answers late" : "answers in time",
                         Show(c.text).c_str(), Show(b.summary).c_str());
            Broken("after a tick the notes box does not hold the current summary", __FILE__,
                   __LINE__);
        }
        m.held = b.summary;
        m.heldBox = b.box;
        // The player's selection: where it was, moved by the change in
        // length where it lies after the span that Kibbo replaced. Which
        // end of it holds the caret no message tells another program: the
        // span it covers is what stays.
        auto moved = [&](std::int32_t pos) -> std::optional<std::int32_t> {
            auto r = replaced_.find(b.box);
            if (r == replaced_.end() || pos <= r->second.start) return pos;
            if (pos >= r->second.end) {
                return pos + r->second.written - (r->second.end - r->second.start);
            }
            return std::nullopt;
        };
        const std::optional<std::int32_t> start = moved(std::min(b.selStart, b.selEnd));
        const std::optional<std::int32_t> end = moved(std::max(b.selStart, b.selEnd));
        FUZZ_CHECK(!start || std::min(box.selStart, box.selEnd) == *start,
                   "the start of the player's selection moved otherwise than the text");
        FUZZ_CHECK(!end || std::max(box.selStart, box.selEnd) == *end,
                   "the end of the player's selection moved otherwise than the text");
    }
}

}  // namespace kibbo::fuzz
