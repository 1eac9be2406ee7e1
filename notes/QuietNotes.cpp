#include "notes/QuietNotes.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace kibbo {
namespace {

bool EndsInLineEnd(std::u16string_view text) {
    return !text.empty() && (text.back() == u'\n' || text.back() == u'\r');
}

}  // namespace

std::u16string BoxText(std::u16string_view summary) {
    std::u16string text;
    text.reserve(summary.size() + 8);
    for (std::size_t i = 0; i < summary.size(); ++i) {
        if (summary[i] == u'\n' && (i == 0 || summary[i - 1] != u'\r')) text.push_back(u'\r');
        text.push_back(summary[i]);
    }
    return text;
}

std::int32_t ShiftedPosition(std::int32_t pos, std::int32_t start, std::int32_t end,
                             std::int32_t written) {
    if (pos <= start) return pos;
    if (pos >= end) return pos + written - (end - start);
    return start + written;
}

WindowHandle FindNotesBox(OtherWindows& others, QuietWriting& quiet, WindowHandle window,
                          EditKind* kind) {
    WindowHandle best = 0;
    std::int64_t bestArea = 0;
    EditKind bestKind = EditKind::None;
    quiet.EnumChildWindows(window, [&](WindowHandle child) {
        const EditKind box = ClassifyEdit(others.WindowClassName(child).value_or(u"")).kind;
        if (box == EditKind::None) return true;
        const std::optional<ControlFacts> facts = quiet.ControlFactsOf(child);
        if (!facts || !facts->visible || !facts->enabled || facts->readOnly) return true;
        // Of two equal ones, the first.
        if (facts->area > bestArea) {
            best = child;
            bestArea = facts->area;
            bestKind = box;
        }
        return true;
    });
    if (kind) *kind = bestKind;
    return best;
}

void QuietNotes::BeginTick() {
    for (auto& [hWnd, known] : windows_) known.seen = false;
}

void QuietNotes::EndTick(OtherWindows& others, bool wholeEnumeration) {
    for (auto it = windows_.begin(); it != windows_.end();) {
        const bool gone = !it->second.seen && (wholeEnumeration || !others.WindowExists(it->first));
        it = gone ? windows_.erase(it) : std::next(it);
    }
}

void QuietNotes::Visit(WindowHandle hWnd, OtherWindows& others, QuietWriting& quiet,
                       const StatStringSource& getStatString) {
    try {
        const std::u16string title = NotesTitleString(others, hWnd);
        const std::optional<std::u16string> word = NotesNameWord(title);
        if (!word) {
            windows_.erase(hWnd);  // no notes window (any more)
            return;
        }
        std::u16string name = *word;

        // A handle that another notes window now has (its title says so) is
        // a window of its own.
        Known& known = windows_[hWnd];
        if (known.title != title) known = Known{title, {}, 0, {}, false, false};
        known.seen = true;

        // The box is chosen again at every look (no message goes to it for
        // that): the one written into last may have become read-only,
        // hidden or smaller, and another one then takes the summary.
        EditKind kind = EditKind::None;
        const WindowHandle box = FindNotesBox(others, quiet, hWnd, &kind);
        if (box == 0) {
            // No box that takes text without the keyboard: left alone, while
            // it is open (a window that closed as it was looked at has none).
            if (!others.WindowExists(hWnd)) {
                windows_.erase(hWnd);
                return;
            }
            known.noBox = true;
            return;
        }
        known.noBox = false;
        const std::u16string summary = getStatString(name);
        if (summary.empty()) return;  // a player without a record gets nothing
        const std::u16string text = BoxText(summary);
        if (known.held == text && known.box == box) return;  // nothing to send
        others.WhileAnswering([&] { Write(others, quiet, box, kind, known, name, text); });
    } catch (const std::exception&) {
        // This window is left as it is for this tick; the others go on.
    }
}

std::vector<UnfilledWindow> QuietNotes::Unfilled() const {
    std::vector<UnfilledWindow> unfilled;
    for (const auto& [hWnd, known] : windows_) {
        if (known.noBox) unfilled.push_back({hWnd, known.title.substr(0, known.title.find(u'\0'))});
    }
    return unfilled;
}

bool QuietNotes::Write(OtherWindows& others, QuietWriting& quiet, WindowHandle box, EditKind kind,
                       Known& known, const std::u16string& forPlayer,
                       const std::u16string& summary) {
    const std::optional<EditSelection> selection = quiet.EditGetSelection(box);
    if (!selection) return false;
    const std::optional<std::int32_t> length = others.WindowTextLength(box);
    if (!length) return false;
    const auto reported = static_cast<std::size_t>(std::max(*length, 0));
    std::optional<std::u16string> boxText =
        others.WindowText(box, static_cast<std::int32_t>(reported));
    if (!boxText || boxText->size() != reported) return false;  // changed meanwhile
    const std::u16string& text = *boxText;

    // Kibbo's summary in the box: the last place of a write that may have
    // landed (newer than the one before it, a copy of which the player may
    // have pasted below it), of what it wrote into this window, or of what it
    // last wrote for this player (a window opened again).
    std::vector<const std::u16string*> wanted = {&known.pending, &known.held};
    if (auto it = written_.find(forPlayer); it != written_.end()) wanted.push_back(&it->second);
    std::size_t start = text.size();
    std::size_t end = text.size();
    bool found = false;
    for (const std::u16string* was : wanted) {
        if (was->empty()) continue;
        const std::size_t at = text.rfind(*was);
        if (at == std::u16string::npos) continue;
        if (*was == summary) {  // it stands there already
            known.held = summary;
            known.box = box;
            known.pending.clear();
            written_[forPlayer] = summary;
            return true;
        }
        start = at;
        end = at + was->size();
        found = true;
        break;
    }
    // Absent: at the end, on a line of its own.
    const std::u16string insert =
        !found && !text.empty() && !EndsInLineEnd(text) ? u"\r\n" + summary : summary;

    // The player typed since the text was read: the positions are stale.
    const std::optional<std::int32_t> again = others.WindowTextLength(box);
    if (!again || *again != *length) return false;

    const std::int32_t from = ControlPosition(text, start, kind);
    const std::int32_t to = ControlPosition(text, end, kind);
    if (!quiet.EditSetSelection(box, {from, to})) return false;
    known.pending = summary;
    if (!quiet.EditReplaceSelection(box, insert)) return false;
    const std::int32_t written = ControlPosition(insert, insert.size(), kind);
    quiet.EditSetSelection(box, {ShiftedPosition(selection->start, from, to, written),
                                 ShiftedPosition(selection->end, from, to, written)});
    known.held = summary;
    known.box = box;
    known.pending.clear();
    written_[forPlayer] = summary;
    return true;
}

}  // namespace kibbo
