// frmKibbo against the fake desktop, driven by a sequence of events: ticks;
// four tables' chats, each a client's chat that keeps only its last lines
// (from one to 24) and logs every line it shows, that grow, lose lines at
// their front, are cleared, change or hang while they are read, close and
// open again, or slide under another table's point; the pointer moving;
// notes windows that appear, close, refuse activation, keep the foreground
// elsewhere, close as they are looked at or hang; the user bringing windows
// to the front; typed and clicked pairs; "Watch another table", "Stop
// watching the other tables" and "Fill notes quietly" chosen from the menu.
// A notes window has edit controls (EDIT or RichEdit, some read-only, hidden,
// disabled, nested or of equal size) or none but a loop-only editor, which
// open with the player's own notes (an earlier run's summary among them);
// the player types into a box, inside Kibbo's summary too, deletes it,
// pastes it again, selects, or types between Kibbo's messages; the window
// is given to another player (its handle reused) or reopened with what its
// box held.
//
// The first input byte chooses the keyboard: keys typed into the named window
// only while it is the foreground (as the program's own platform types them),
// or raw input that lands in whatever window is in the foreground; the kind
// of notes editor: a standard EDIT, which takes sent characters, or an editor
// that takes only keystrokes, typed one at a time with every check; the
// chats' line end (CR LF, LF or CR); and whether Kibbo starts with
// --quiet-notes.
//
// Checked throughout:
// - A key only ever lands in a notes window that was in the foreground when
//   it was typed, and what is typed there is that window's player's summary.
// - After every typed or clicked step the pair box and the result boxes show
//   what the ranking says for the pair.
// - Filling notes quietly (from the next tick after the choice): no window is
//   activated and no key is sent; only the notes box (the shown, enabled,
//   writable edit control of the largest area, the first of equal ones) is
//   written into, once a tick at most, with its player's summary of the
//   counts of the moment, either in place of a text that Kibbo wrote for that
//   player in this run, at its last place, or at the end on a line of its
//   own, so the player's own text stays as it was; no message goes to the
//   notes window or its other controls, none to its box when Kibbo already
//   wrote the current summary there; once a tick has read a box undisturbed
//   it holds the current summary, and no more than one that Kibbo wrote
//   there for that player; the player's selection stays, shifted by the
//   change in length where it lies after the summary.
// - The tables are the ones the menu made, at the points it fixed.
// - Every line that a client showed while a table watched its chat counts
//   once, as a player sees it, from the clients' logs alone: the lines that
//   a chat shows when a table finds it count as seen; from then on each line
//   that it shows is the table's to count, under the street that the lines
//   before it announced, until the table leaves the chat. After every tick no
//   player has more actions counted than such lines of all logs hold for
//   them, and no one is counted whom they do not name; and while no such
//   line was dropped before a look read it (see ClientChat::Look), the player
//   table and every table's street equal the logs' exactly.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ChatModel.h"
#include "FuzzSupport.h"
#include "app/frmKibbo.h"
#include "support/FakeDesktop.h"
#include "support/KibboHarness.h"
#include "watcher/ChatEnd.h"
#include "watcher/ChatSlice.h"
#include "watcher/TableWatch.h"

namespace kibbo::fuzz {
namespace {

using test::Activation;
using test::FakeDesktop;
using test::FakeTextBox;
using test::FakeWindow;

constexpr Point kChatPoint{40, 300};
constexpr Point kBetPoint{40, 400};
constexpr Point kNowhere{900, 900};
constexpr Point kChatElsewhere{60, 320};  // the first table's chat too
// Where the further tables' chats lie at first.
constexpr Point kTablePoints[] = {{300, 300}, {500, 300}, {700, 300}};
constexpr std::size_t kChats = 1 + std::size(kTablePoints);
constexpr int kMaxEvents = 600;

// Titles a notes window may carry, with the player whose summary belongs in
// it; no player where the window must be left alone.
struct NotesTitle {
    std::u16string_view title;
    std::optional<std::u16string_view> player;
};
constexpr NotesTitle kNotesTitles[] = {
    {u"Notes for Ann", u"Ann"}, {u"Notes for Bob", u"Bob"}, {u"Notes for ann", u"ann"},
    {u"Notes  for,Cy", u"Cy"},  {u"Notes for ", u""},       {u"Notes for Dee", u"Dee"},
    {u"Notes for Zed", u"Zed"}, {u"Notes for Ann Lee", {}}, {u"notes for Ann", {}},
    {u"My Notes for Ann", {}},  {u"Notes for", {}},         {u"Notes for Ann,Bob", {}},
};

constexpr std::u16string_view kAnnouncements[] = {u"** Dealing down cards **",
                                                  u"** Dealing Flop **", u"** Dealing River **",
                                                  u"** Dealing Turn **"};
constexpr std::u16string_view kLineEnds[] = {u"\r\n", u"\n", u"\r"};
// Where the chats are read by their end: the length from which they are
// (the fuzz chats are short), the chat controls' classes, and the widths at
// which their lines wrap on screen (0: they do not).
constexpr std::int32_t kReadEndFroms[] = {0, 0, 1, 40, 120, 300, 800};
constexpr std::u16string_view kChatClasses[] = {u"Edit", u"RICHEDIT50W", u"Edit", u"RichEdit20W"};
constexpr int kWrapWidths[] = {0, 0, 7, 13, 17, 30, 5, 60};

// What a notes box opens with: the player's own notes, a summary that an
// earlier run of Kibbo left among them.
constexpr std::u16string_view kOwnNotes[] = {
    u"",
    u"raises light from the button",
    u"3-bets wide\r\nfolds to 4-bets\r\n",
    u"\r\n",
    u"calls too much\r\npreflop folds      0\r\npreflop checks 0\r\npreflop calls      1\r\n"
    u"preflop bets       0\r\npreflop raises   0\r\n",
};
// What the player types into a notes box.
constexpr std::u16string_view kTyped[] = {u"x", u"\r\n", u"\u00e9 ", u"preflop folds      1"};

// Whether Kibbo takes a window of this title for a notes window: "Notes for"
// in it, and three words at blanks and commas, the NUL after the title
// ending the last.
bool TakenForNotes(std::u16string_view title) {
    if (title.find(u"Notes for") == std::u16string_view::npos) return false;
    std::u16string text(title);
    text.push_back(u'\0');
    int words = 0;
    bool inWord = false;
    for (char16_t c : text) {
        const bool delimiter = c == u' ' || c == u',';
        if (!delimiter && !inWord) ++words;
        inWord = !delimiter;
    }
    return words == 3;
}

// A summary as it stands in a notes box: every line feed a CR LF.
std::u16string BoxForm(std::u16string_view summary) {
    std::u16string text;
    for (char16_t c : summary) {
        if (c == u'\n') text.push_back(u'\r');
        text.push_back(c);
    }
    return text;
}
// The controls that take text without the keyboard, as this target makes them.
bool IsEditClass(std::u16string_view c) {
    return c == u"Edit" || c == u"RICHEDIT50W" || c == u"RichEdit20W";
}
bool IsRichClass(std::u16string_view c) { return c == u"RICHEDIT50W" || c == u"RichEdit20W"; }
// A control's positions against its text's: a RichEdit counts CR LF as one.
std::size_t TextIndex(const std::u16string& text, std::int32_t pos, bool rich) {
    std::size_t i = 0;
    for (std::int32_t n = 0; n < pos && i < text.size(); ++n) {
        i += rich && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
    }
    return i;
}
std::int32_t ControlPos(const std::u16string& text, std::size_t index, bool rich) {
    std::int32_t n = 0;
    for (std::size_t i = 0; i < index && i < text.size(); ++i, ++n) {
        if (rich && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    }
    return n;
}

template <typename T, std::size_t N>
const T& Pick(FuzzedDataProvider& in, T const (&items)[N]) {
    return items[in.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

bool SamePoint(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// The desktop, with every key the program types checked as it lands.
class CheckedDesktop : public FakeDesktop {
public:
    // The player whose summary belongs in each notes window (none: leave it alone).
    std::map<WindowHandle, std::optional<std::u16string>> notes;
    // The program's table: which counts the summaries show is the logs'
    // check; here it is what is typed where.
    const Players* players = nullptr;
    // The tick running now fills notes quietly.
    bool quietTick = false;
    // Kibbo writes text over a box's selection (checked before it happens),
    // and whether the box took it.
    std::function<void(WindowHandle, std::u16string_view)> beforeReplace;
    std::function<void(WindowHandle, bool)> afterReplace;
    // Boxes whose program answers a write only after Kibbo has given up
    // waiting: the text is written, and Kibbo does not know it.
    std::set<WindowHandle> answersLate;

    // The summary that belongs in a notes window of this player now: empty
    // for a player without a record.
    std::u16string SummaryFor(const std::u16string& player) const {
        const int number = player.empty() ? 0 : players->Find(player);
        return number < 0 ? u"" : SummaryOf(CountsOf(players->Record(number)));
    }

    // What each chat held while it was read in this tick: its text as each
    // message found it and as it left it, in order (the client may change
    // it between two messages), the lengths it answered with the text they
    // were answered at, and whether it failed to answer any message.
    struct Moment {
        std::u16string text;
        int generation;  // changes that the client made between line messages before it
    };
    struct ChatReads {
        std::vector<Moment> moments;
        std::vector<std::pair<std::size_t, std::int32_t>> lengths;  // moment, length
        bool unanswered = false;
        int generation = 0;
    };
    std::set<WindowHandle> chatWindows;
    std::map<WindowHandle, ChatReads> reads;

    std::optional<std::int32_t> WindowTextLength(WindowHandle hWnd) override {
        const bool hung = Hung(hWnd);
        const bool changes = chatWindows.count(hWnd) != 0 && Window(hWnd).textAfterLengthQuery;
        const std::optional<std::int32_t> length = FakeDesktop::WindowTextLength(hWnd);
        if (ChatReads* r = Note(hWnd, changes || !reads.count(hWnd))) {
            if (length) r->lengths.emplace_back(r->moments.size() - 1, *length);
            r->unanswered |= !length && hung;
        }
        return length;
    }
    std::optional<std::u16string> WindowText(WindowHandle hWnd, std::int32_t bufferChars) override {
        const bool hung = Hung(hWnd);
        ChatReads* r = Note(hWnd, false);
        std::optional<std::u16string> text = FakeDesktop::WindowText(hWnd, bufferChars);
        if (r) r->unanswered |= !text && hung;
        return text;
    }
    std::optional<std::int32_t> EditLineCount(WindowHandle hWnd) override {
        return LineMessage(hWnd, [&] { return FakeDesktop::EditLineCount(hWnd); });
    }
    std::optional<std::int32_t> EditLineIndex(WindowHandle hWnd, std::int32_t line) override {
        return LineMessage(hWnd, [&] { return FakeDesktop::EditLineIndex(hWnd, line); });
    }
    std::optional<std::int32_t> EditLineFromChar(WindowHandle hWnd, std::int32_t pos) override {
        return LineMessage(hWnd, [&] { return FakeDesktop::EditLineFromChar(hWnd, pos); });
    }
    std::optional<std::u16string> EditLine(WindowHandle hWnd, std::int32_t line,
                                           std::int32_t maxChars) override {
        return LineMessage(hWnd, [&] { return FakeDesktop::EditLine(hWnd, line, maxChars); });
    }

    bool ActivateWindow(WindowHandle hWnd) override {
        FUZZ_CHECK(!quietTick, "a window was activated while notes are filled quietly");
        return FakeDesktop::ActivateWindow(hWnd);
    }

    bool EditReplaceSelection(WindowHandle box, std::u16string_view text) override {
        if (beforeReplace) beforeReplace(box, text);
        // The player who types between Kibbo's messages does so after the
        // model has taken Kibbo's write.
        FakeWindow& w = Window(box);
        std::function<void(FakeWindow&)> player = std::move(w.afterSelectionMessage);
        w.afterSelectionMessage = nullptr;
        const bool took = FakeDesktop::EditReplaceSelection(box, text);
        if (afterReplace) afterReplace(box, took);
        if (took && player) player(w);
        if (!w.afterSelectionMessage) w.afterSelectionMessage = std::move(player);
        return took && answersLate.count(box) == 0;
    }

    TypingResult SendKeys(WindowHandle target, std::u16string_view text) override {
        FUZZ_CHECK(!quietTick, "keys were sent while notes are filled quietly");
        const WindowHandle front = foreground;
        const bool frontOpen = front != 0 && Window(front).open;
        const std::size_t before = keystrokes.size();
        const TypingResult delivered = FakeDesktop::SendKeys(target, text);
        if (keystrokes.size() == before) return delivered;
        for (std::size_t i = before; i < keystrokes.size(); ++i) {
            FUZZ_CHECK(frontOpen && keystrokes[i].receiver == front,
                       "a key landed in a window that was not in the foreground");
        }
        auto it = notes.find(front);
        FUZZ_CHECK(it != notes.end(), "keys landed in a window that is not a notes window");
        FUZZ_CHECK(it->second.has_value(), "keys landed in a window that is no player's notes");
        FUZZ_CHECK(target == front, "keys meant for one window landed in another");
        FUZZ_CHECK(text == SummaryFor(*it->second),
                   "a notes window was sent something else than its summary");
        return delivered;
    }

private:
    bool Hung(WindowHandle hWnd) { return chatWindows.count(hWnd) != 0 && Window(hWnd).hung; }
    // The chat's text now, as one more moment of its reads; nullptr for
    // another window. Between two messages only the changes that the model
    // makes as the chat answers change its text: otherwise the moment is the
    // last one.
    ChatReads* Note(WindowHandle hWnd, bool mayHaveChanged = true) {
        if (chatWindows.count(hWnd) == 0) return nullptr;
        ChatReads& r = reads[hWnd];
        const std::u16string& text = Window(hWnd).text;
        if (!r.moments.empty() && r.moments.back().generation == r.generation &&
            (!mayHaveChanged || (r.moments.back().text.size() == text.size() &&
                                 std::memcmp(r.moments.back().text.data(), text.data(),
                                             text.size() * sizeof(char16_t)) == 0)))
            return &r;
        r.moments.push_back({text, r.generation});
        return &r;
    }
    template <typename Send>
    std::invoke_result_t<Send> LineMessage(WindowHandle hWnd, Send send) {
        const bool hung = Hung(hWnd);
        const bool changes = chatWindows.count(hWnd) != 0 && Window(hWnd).afterLineMessage;
        Note(hWnd, false);
        auto answer = send();
        if (ChatReads* r = Note(hWnd, changes)) r->unanswered |= !answer && hung;
        return answer;
    }
};

// What the logs of all chats say may and must be counted.
struct Logs {
    std::size_t serial = 0;  // every line of every chat carries its own number
    // The lines that were to count, each under the street of the table that
    // watched it: what the player table must equal while `exact` holds.
    ChatModel counted;
    // Every line that was to count, whether it was read or dropped unseen,
    // all under a street, so that every action adds up: the most that may
    // be counted, by player.
    ChatModel bound;
    std::u16string boundStreet = u"preflop";
    bool exact = true;
    // A line longer than the capture keeps of the seen text was shown: as
    // with a short keep, the ends may be found in the wrong place.
    bool longLine = false;

    // A line that may count from now on, once.
    void Bound(const std::u16string& line) {
        if (inBound.insert(line).second) bound.ParseAtTable(line, boundStreet);
    }

private:
    std::unordered_set<std::u16string> inBound;  // the lines in `bound`
};

// A client's chat that keeps only its last lines, with the log of every line
// it shows. Every line is new (it carries a serial), so that what Kibbo may
// count is plain from the log.
class ClientChat {
public:
    // "Dealer: ** Dealing down cards ** #36000" and its line end.
    static constexpr std::size_t kLongestLine = 41;

    ClientChat(Logs& logs, FakeWindow& window, std::size_t kept, std::u16string_view lineEnd,
               bool longLines)
        : logs_(logs), window_(window), kept_(kept), lineEnd_(lineEnd), longLines_(longLines) {}

    // A RichEdit's text gives every line end as CR LF, whatever ended it.
    void EndLinesWith(std::u16string_view lineEnd) { lineEnd_ = lineEnd; }

    // What the client does to its chat at once: lines appended, its oldest
    // lines dropped (0: all of them), one before the other.
    struct Change {
        std::vector<std::u16string> appended;
        int drop = -1;  // -1: none
        bool dropFirst = false;
    };

    // The client appends one to six lines, dropping its oldest when full:
    // the dealer's actions and announcements, and what players say.
    void Append(FuzzedDataProvider& in) {
        AddLines(NewLines(in));
        Show();
    }
    // One to six new lines, not yet shown. Where the chats are read by their
    // end, a player may also write a line of about a thousand characters,
    // around the size of the first buffer that a line is read into.
    std::vector<std::u16string> NewLines(FuzzedDataProvider& in) {
        // Words as clients write them: an action that a full stop ends, a
        // word in upper case that is no action.
        constexpr std::u16string_view kPlayers[] = {u"Ann", u"Bob", u"Cy", u"Dee"};
        constexpr std::u16string_view kWords[] = {u"folds", u"checks", u"calls",  u"raises",
                                                  u"bets",  u"posts",  u"calls.", u"Folds"};
        const int count = in.ConsumeIntegralInRange(1, 6);
        std::vector<std::u16string> lines;
        for (int i = 0; i < count; ++i) {
            std::u16string line;
            switch (in.ConsumeIntegralInRange(0, longLines_ ? 8 : 7)) {
                case 0:
                    line = u"Dealer: " + std::u16string(Pick(in, kAnnouncements)) + u" #";
                    break;
                case 1: {  // a player's words, which the parser takes as any line
                    // One pick after the other: the operands of + are not sequenced.
                    line = Pick(in, kPlayers);
                    line += u": ";
                    line += Pick(in, kPlayers);
                    line += u" ";
                    line += Pick(in, kWords);
                    line += u" #";
                    break;
                }
                case 8:  // two words, none an action
                    line = u"Cy: ";
                    line += std::u16string(1010 + in.ConsumeIntegralInRange(0, 15), u'.');
                    line += u" #";
                    logs_.longLine = true;
                    break;
                default:
                    line = u"Dealer: ";
                    line += Pick(in, kPlayers);
                    line += u" ";
                    line += Pick(in, kWords);
                    line += u" #";
                    break;
            }
            line += Widen(std::to_string(++logs_.serial));
            line += lineEnd_;
            lines.push_back(std::move(line));
        }
        return lines;
    }
    // The client drops one to four lines at its front with nothing new, or
    // clears its chat.
    void DropFront(FuzzedDataProvider& in) {
        Drop(in.ConsumeIntegralInRange(0, 4));
        Show();
    }
    void Apply(const Change& c) {
        if (c.dropFirst) Drop(c.drop);
        AddLines(c.appended);
        if (!c.dropFirst) Drop(c.drop);
        Show();
    }
    // The chat's text once the change is made.
    std::u16string TextAfter(const Change& c) const {
        std::deque<std::u16string> lines = lines_;
        auto drop = [&] {
            if (c.drop < 0) return;
            const std::size_t n = c.drop == 0 ? lines.size() : static_cast<std::size_t>(c.drop);
            lines.erase(lines.begin(),
                        lines.begin() + static_cast<std::ptrdiff_t>(std::min(n, lines.size())));
        };
        if (c.dropFirst) drop();
        for (const std::u16string& line : c.appended) {
            lines.push_back(line);
            if (lines.size() > kept_) lines.pop_front();
        }
        if (!c.dropFirst) drop();
        std::u16string text;
        for (const std::u16string& l : lines) text += l;
        return text;
    }
    // Lines dropped at the front, and maybe new ones appended, between
    // Kibbo's length query and its copy: the window answers the query with
    // the text before, and copies the text after, cut at the length asked
    // for, so a longer chat is copied cut short, mid-line at times. Only
    // while a table follows the chat (a first sighting takes what it copied
    // as seen, a line cut short included) may the chat get longer.
    void EditWhileRead(FuzzedDataProvider& in, bool followed) {
        const std::u16string before = window_.text;
        const bool shorter = !followed || in.ConsumeBool();
        if (in.ConsumeBool()) Append(in);
        DropFront(in);
        while (shorter && window_.text.size() >= before.size() && !lines_.empty()) {
            PopFront();
            Show();
        }
        window_.textAfterLengthQuery = window_.text;
        window_.text = before;
    }

    // A table has read the chat, with "Dealer:" in it; `copy` is what it
    // read. firstSighting: the table has just found the chat. street: the
    // table's street as the log has it.
    void Look(bool firstSighting, std::u16string_view copy, std::u16string& street) {
        if (firstSighting) {
            // The lines there count as seen: the table counts what comes after.
            pending_.clear();
        } else if (seenLeft_ == 0 && !pending_.empty()) {
            // Every line that the table saw has gone: nothing is left to find
            // the place by, and the lines shown since are not counted, as the
            // player sees them lost: from here on the counts may fall short.
            logs_.exact = false;
            for (const std::u16string& line : pending_) logs_.Bound(line);
            pending_.clear();
        } else {
            // The lines that the copy holds up to their line end count now
            // (a copy cut between CR and LF holds its line). Those that it
            // cut short or left out (the client appended during the read)
            // come at the end, and count at the next look.
            auto held = [&](std::u16string_view line) {
                if (line.ends_with(u"\r\n")) line.remove_suffix(1);
                return copy.find(line) != std::u16string_view::npos;
            };
            std::u16string taken;
            std::size_t n = 0;
            while (n < pending_.size() && held(pending_[n])) {
                logs_.Bound(pending_[n]);
                taken += pending_[n++];
            }
            logs_.counted.ParseAtTable(taken, street);
            // Where the capture keeps less of the seen text than a line, it
            // may not see that the front moved, and hand over the beginning
            // of the line that the copy cut under the length rule: that line
            // may count from this look on. (The copy is the chat's text cut
            // at a length, so the line that starts before its end is that one.)
            if (n < pending_.size()) {
                std::size_t start = 0;
                for (std::size_t i = 0; i < lines_.size() - pending_.size() + n; ++i) {
                    start += lines_[i].size();
                }
                if (start < copy.size()) logs_.Bound(pending_[n]);
            }
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
        }
        seenLeft_ = lines_.size() - std::min(lines_.size(), pending_.size());
    }

private:
    void AddLines(const std::vector<std::u16string>& lines) {
        for (const std::u16string& line : lines) {
            pending_.push_back(line);
            lines_.push_back(line);
            if (lines_.size() > kept_) PopFront();
        }
    }
    // n lines at the front; 0: all of them; below 0: none.
    void Drop(int n) {
        if (n == 0) n = static_cast<int>(lines_.size());
        for (; n > 0 && !lines_.empty(); --n) PopFront();
    }
    void PopFront() {
        if (lines_.size() <= pending_.size()) pending_.erase(pending_.begin());
        lines_.pop_front();
        if (seenLeft_ > 0) --seenLeft_;
    }
    void Show() {
        window_.text.clear();
        for (const std::u16string& l : lines_) window_.text += l;
    }

    Logs& logs_;
    FakeWindow& window_;
    std::size_t kept_;
    std::u16string_view lineEnd_;
    bool longLines_;
    std::deque<std::u16string> lines_;
    std::size_t seenLeft_ = 0;  // lines of the chat as the table last saw it, still in it
    // The lines shown that the table watching the chat has not read yet (the
    // newest lines of the chat, or ones it dropped before they were read).
    std::deque<std::u16string> pending_;
};

class Scenario {
public:
    Scenario(std::uint8_t options) {
        desk.keysFollowForeground = (options & 1) != 0;
        if ((options & 2) != 0) desk.focus.windowClass = u"KibboDemoLoopEditor";
        lineEnd = kLineEnds[(options >> 2) % std::size(kLineEnds)];
        quiet = (options & 0x80) != 0;
        if (quiet) desk.arguments = {u"--quiet-notes"};
        if (const int end = (options >> 4) & 7; end != 0) {
            endRead = true;
            endReadFrom_ = kReadEndFroms[end - 1];
            form.SetReadEndFrom(endReadFrom_);
        }
        desk.players = &form.Players;
        desk.beforeReplace = [this](WindowHandle box, std::u16string_view text) {
            BeforeReplace(box, text);
        };
        desk.afterReplace = [this](WindowHandle box, bool took) { AfterReplace(box, took); };
        desk.files[desk.programFolder + u"\\169.txt"] = test::RankingFileText(Ranking());
        table = desk.AddTopLevel(u"Table 1 - No Limit Hold'em");
        chats[0] = desk.AddChild(table, u"");
        bet = desk.AddChild(table, u"");
        Place(kChatPoint, chats[0]);
        Place(kChatElsewhere, chats[0]);
        Place(kBetPoint, bet);
        for (std::size_t k = 1; k < kChats; ++k) {
            const WindowHandle other = desk.AddTopLevel(u"Table " + Widen(std::to_string(k + 1)));
            chats[k] = desk.AddChild(other, u"");
            Place(kTablePoints[k - 1], chats[k]);
        }
        desk.chatWindows.insert(chats.begin(), chats.end());
        txtPair.onChange = [this] { form.txtPair_Change(); };
        txtPair.onGotFocus = [this] { form.txtPair_GotFocus(); };
        form.Form_Load();
        FUZZ_CHECK(!form.IsUnloaded(), "the ranking did not load");
        FUZZ_CHECK(form.bQuietNotes == quiet, "--quiet-notes did not choose the quiet way");
        form.Form_Activate();
    }

    void Run(FuzzedDataProvider& in) {
        // In one input of two the capture keeps 4 to 131 characters of the
        // seen text's front and end instead of 1,024: chats of a few lines
        // then repeat the end, or keep less of the seen text than the end.
        if (const std::uint8_t kept = in.ConsumeIntegral<std::uint8_t>(); kept >= 128) {
            seenKept = kept - 124u;
            form.SetSeenKeptForTesting(seenKept);
        }
        shadow.assign(1, FreshTable());
        // How many lines each chat keeps, 1 to 24, and what it holds at first.
        for (std::size_t k = 0; k < kChats; ++k) {
            const std::size_t kept = in.ConsumeIntegralInRange<std::size_t>(1, 24);
            clients.emplace_back(logs, desk.Window(chats[k]), kept, lineEnd, endRead);
        }
        if (endRead) {
            // Each chat an EDIT or a RichEdit, whose lines wrap at a width or not.
            // A RichEdit shows a line of its closing CR after its final line
            // end, as Wine's does, or not.
            for (std::size_t k = 0; k < kChats; ++k) {
                const auto b = in.ConsumeIntegral<std::uint8_t>();
                FakeWindow& w = desk.Window(chats[k]);
                w.windowClass = std::u16string(kChatClasses[b & 3]);
                w.wrapWidth = kWrapWidths[(b >> 2) & 7];
                w.richEndRow = (b & 0x20) != 0;
                if (IsRichClass(w.windowClass)) clients[k].EndLinesWith(u"\r\n");
            }
        }
        for (ClientChat& c : clients) c.Append(in);
        desk.pointer = kChatPoint;
        for (int events = 0; events < kMaxEvents && in.remaining_bytes() > 0; ++events) {
            switch (in.ConsumeIntegralInRange(0, endRead ? 20 : 18)) {
                case 0:
                case 1:
                case 2:  // a tick, often just after a client wrote to its chat
                    if (in.ConsumeBool()) clients[PickChat(in)].Append(in);
                    Tick();
                    break;
                case 3:
                case 4:
                    clients[PickChat(in)].Append(in);
                    break;
                case 5:
                    clients[PickChat(in)].DropFront(in);
                    break;
                case 6: {  // the chat changes while it is read
                    const std::size_t k = PickChat(in);
                    clients[k].EditWhileRead(in, Followed(chats[k]));
                    Tick();
                    // No table read the chat in that tick: the edit was
                    // made all the same, and no later read sees the old text.
                    FakeWindow& w = desk.Window(chats[k]);
                    if (w.textAfterLengthQuery) {
                        w.text = *w.textAfterLengthQuery;
                        w.textAfterLengthQuery.reset();
                    }
                    break;
                }
                case 7: {  // a chat stops answering, at once or after the length query, or answers
                           // again
                    FakeWindow& w = desk.Window(chats[PickChat(in)]);
                    if (in.ConsumeBool()) {
                        w.hangsAfterLengthQuery = true;
                    } else {
                        w.hung = !w.hung;
                    }
                    break;
                }
                case 8: {
                    const Point points[] = {kChatPoint,     kBetPoint,       kNowhere,
                                            kChatElsewhere, kTablePoints[0], kTablePoints[1],
                                            kTablePoints[2]};
                    desk.pointer = Pick(in, points);
                    desk.pointerReadable = in.ConsumeIntegralInRange(0, 7) != 0;
                    break;
                }
                case 9:
                    if (desk.notes.size() < 8) {
                        const NotesTitle& t = Pick(in, kNotesTitles);
                        const WindowHandle h = desk.AddTopLevel(std::u16string(t.title));
                        desk.notes[h] =
                            t.player ? std::optional<std::u16string>(*t.player) : std::nullopt;
                        noteWindows.push_back(h);
                        notesModel[h];
                        ChangeBehaviour(in, desk.Window(h));
                        AddNotesControls(in, h);
                    }
                    break;
                case 10:
                    if (!noteWindows.empty()) CloseNotes(PickNotes(in));
                    break;
                case 11:
                    if (!noteWindows.empty()) ChangeNotes(in, PickNotes(in));
                    break;
                case 12: {  // the user brings a window to the front
                    const int which = in.ConsumeIntegralInRange(0, 2);
                    if (which == 0) desk.foreground = table;
                    if (which == 1) desk.foreground = 0;  // Kibbo's own window
                    if (which == 2 && !noteWindows.empty()) desk.foreground = PickNotes(in);
                    break;
                }
                case 13: {
                    constexpr char16_t kKeys[] = u"aAkK2tT9Qq x\u00e9\u00ff\u00df";
                    txtPair.Type(kKeys[in.ConsumeIntegralInRange<std::size_t>(0, 14)]);
                    CheckPair();
                    break;
                }
                case 14:
                    if (in.ConsumeBool()) {
                        txtPair.Erase();
                    } else {
                        txtPair.LoseFocus();
                        form.Form_GotFocus();
                    }
                    CheckPair();
                    break;
                case 15:
                    ChooseTablesItem(in);
                    break;
                case 16: {  // a chat's window closes, or opens again
                    FakeWindow& w = desk.Window(chats[PickChat(in)]);
                    w.open = !w.open;
                    break;
                }
                case 17: {  // a table moves, or another window covers a point
                    const WindowHandle windows[] = {chats[0], chats[1], chats[2], chats[3], bet, 0};
                    const Point points[] = {kChatPoint, kTablePoints[0], kTablePoints[1],
                                            kTablePoints[2], kChatElsewhere};
                    Place(Pick(in, points), Pick(in, windows));
                    break;
                }
                case 19:
                    // Not while a table is looked for: the model does not follow
                    // a change staged for the look at a table's chat into the
                    // look for a new table in the same tick.
                    if (!looking) ChangeBetweenLineMessages(in);
                    break;
                case 20: {  // a chat's control answers otherwise than its text says, or as
                            // it should again; or its window is resized and its lines wrap
                            // elsewhere
                    // A control that both overstates its length and answers its
                    // line starts off by as much describes, in every line message,
                    // one text and holds another: only its whole text tells, so
                    // it does either, not both.
                    FakeWindow& w = desk.Window(chats[PickChat(in)]);
                    switch (in.ConsumeIntegralInRange(0, 3)) {
                        case 0:
                            w.answersGetLine = !w.answersGetLine;
                            break;
                        case 1:  // an EDIT's: a RichEdit's length for a wide-character
                                 // sender is taken as exact (its last line's CR tells
                                 // a line end from its closing CR by the length)
                            w.lengthOffBy = w.lengthOffBy != 0 || IsRichClass(w.windowClass)
                                                ? 0
                                                : in.ConsumeIntegralInRange(1, 7);
                            w.lineIndexOffBy = 0;
                            break;
                        case 2:
                            // Line starts off by a fixed amount after the first
                            // line: left out, for the end read does not yet tell
                            // all of these from a chat that grew (it is off).
                            break;
                        default:
                            w.wrapWidth = Pick(in, kWrapWidths);
                            break;
                    }
                    break;
                }
                default:
                    form.Command2_Click(in.ConsumeIntegralInRange<std::int16_t>(-1, 13));
                    CheckPair();
                    break;
            }
        }
        Tick();
    }

private:
    // A table as the rules that a player sees have it: the point it watches
    // at, the chat it reads, and the street that chat's lines announced.
    struct Table {
        Point watch{};
        WindowHandle window = 0;  // the chat it read last; 0 before the first
        bool tracking = false;    // it has found that chat: its next look is no first sighting
        std::u16string street;
    };
    // One table's read in a tick, decided before the tick.
    struct Read {
        std::size_t table;
        WindowHandle window;
        bool firstSighting;
        std::u16string copy;
    };

    static const std::vector<std::u16string>& Ranking() {
        static const std::vector<std::u16string> ranking = test::RankedHands();
        return ranking;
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
    // The window at a point, as WindowFromPoint finds it.
    WindowHandle WindowAt(Point pt) {
        for (const auto& [at, h] : placed) {
            if (SamePoint(at, pt)) return Exists(h) ? h : 0;
        }
        return 0;
    }
    // A chat, the first table's more often than another.
    std::size_t PickChat(FuzzedDataProvider& in) {
        return in.ConsumeIntegralInRange<std::size_t>(0, kChats) % kChats;
    }
    ClientChat* ClientOf(WindowHandle h) {
        for (std::size_t k = 0; k < kChats; ++k) {
            if (chats[k] == h) return &clients[k];
        }
        return nullptr;
    }

    // The menu opened and one of the tables' items chosen (or none).
    void ChooseTablesItem(FuzzedDataProvider& in) {
        constexpr std::size_t kRankingItems = 11;  // 169.txt, the separator, 1 to 9 opponents
        constexpr std::size_t kWatchAnother = kRankingItems + 2;
        constexpr std::size_t kStopOthers = kRankingItems + 3;
        constexpr std::size_t kQuietItem = kStopOthers + 2;  // below the notes' separator
        std::size_t choice = in.ConsumeIntegralInRange<std::size_t>(kRankingItems, kStopOthers + 1);
        if (choice == kStopOthers + 1) choice = kQuietItem;
        desk.menuChoices.push_back(choice);
        form.Form_ContextMenu(Point{1, 1});
        const std::vector<MenuItem>& items = desk.menus.back().items;
        FUZZ_CHECK(items.size() == kQuietItem + 1 && items[kRankingItems].separator &&
                       items[kWatchAnother].text == u"Watch another table" &&
                       items[kQuietItem - 1].separator &&
                       items[kQuietItem].text == u"Fill notes quietly",
                   "setup failed: the menu's tables and notes items are not where expected");
        FUZZ_CHECK(items[kQuietItem].checked == quiet,
                   "\"Fill notes quietly\" is checked otherwise than the way notes are filled");
        if (choice == kQuietItem) quiet = !quiet;
        FUZZ_CHECK(form.bQuietNotes == quiet, "the choice did not switch the way notes are filled");
        const std::size_t watched = locked ? tables.size() : 0;
        FUZZ_CHECK(items[kWatchAnother].checked == looking,
                   "the menu's check mark differs from the looking");
        FUZZ_CHECK(items[kStopOthers].greyed == (watched <= 1),
                   "\"Stop watching the other tables\" greyed wrongly");
        if (choice == kWatchAnother) {
            if (looking) {
                looking = false;
            } else if (watched >= 1 && watched < kMaxTables) {
                looking = true;
                if (desk.pointerReadable) lookAt = desk.pointer;
            }
        } else if (choice == kStopOthers && watched > 1) {
            tables.resize(1);
            looking = false;
        }
        CheckTables();
    }

    void CheckTables() const {
        FUZZ_CHECK(form.TableCount() == tables.size(), "the tables differ from the model's");
        FUZZ_CHECK(form.bLooking == looking, "the looking differs from the model's");
        for (std::size_t i = 0; i < tables.size(); ++i) {
            FUZZ_CHECK(i == 0 || SamePoint(form.Table(i).ptWatch, tables[i].watch),
                       "a table's watch point differs from the model's");
            FUZZ_CHECK(form.Table(i).hChat == tables[i].window,
                       "a table reads another chat than the rules say");
        }
    }

    static void ChangeBehaviour(FuzzedDataProvider& in, FakeWindow& w) {
        switch (in.ConsumeIntegralInRange(0, 5)) {
            case 0:
                w.activation = Activation::Refuses;
                break;
            case 1:
                w.activation = Activation::ForegroundStays;
                break;
            case 2:
                w.closesAfterTitleRead = true;
                break;
            case 3:
                w.hung = !w.hung;
                break;
            default:
                w.activation = Activation::Comes;
                break;
        }
    }
    WindowHandle PickNotes(FuzzedDataProvider& in) {
        return noteWindows[in.ConsumeIntegralInRange<std::size_t>(0, noteWindows.size() - 1)];
    }

    // What the program's read of a window copies, worked out before the
    // tick (the read itself may change the chat): the text after the length
    // query, cut at the length that the query answered; nullopt when the
    // window does not answer.
    std::optional<std::u16string> ExpectedRead(WindowHandle hWnd) const {
        if (hWnd == 0) return u"";
        const FakeWindow& w = const_cast<CheckedDesktop&>(desk).Window(hWnd);
        if (w.hung || w.hangsAfterLengthQuery) return std::nullopt;
        const std::size_t length = w.text.size() + static_cast<std::size_t>(w.lengthOffBy);
        return (w.textAfterLengthQuery ? *w.textAfterLengthQuery : w.text).substr(0, length);
    }

    // Whether a table reads the window hWnd in this tick, having found it before.
    bool Followed(WindowHandle hWnd) {
        std::vector<Table> after = tables;
        if (!locked && desk.pointerReadable) after[0].watch = desk.pointer;
        for (const Read& r :
             PlanTick(after, [this](std::size_t, WindowHandle h) { return ExpectedRead(h); })) {
            if (r.window == hWnd) return !r.firstSighting;
        }
        return false;
    }

    // What each table reads in this tick, by the rules a player sees; the
    // tables as they are after it. One table watched: the window under its
    // point, where a chat other than the one read last is found anew. Several
    // watched: each table reads the chat it found for as long as that window
    // is there, wherever it lies, and looks at its point only when it is
    // gone, to find there a chat that no other table reads.
    // copyOf(i, h): what table i copies of window h; nullopt: no answer.
    using CopyOf = std::function<std::optional<std::u16string>(std::size_t, WindowHandle)>;
    std::vector<Read> PlanTick(std::vector<Table>& next, const CopyOf& copyOf) {
        std::vector<Read> reads;
        const bool several = next.size() > 1;
        auto readByAnother = [&](std::size_t i, WindowHandle h) {
            for (std::size_t j = 0; j < next.size(); ++j) {
                if (j != i && next[j].window == h && Exists(h)) return true;
            }
            return false;
        };
        for (std::size_t i = 0; i < next.size(); ++i) {
            Table& t = next[i];
            WindowHandle h;
            if (several && Exists(t.window)) {
                h = t.window;
            } else {
                h = WindowAt(t.watch);
                if (several && h != 0 && readByAnother(i, h)) h = 0;
            }
            if (h == 0) {  // nothing to read: idle, the chat read last remembered
                t.tracking = false;
                continue;
            }
            const std::optional<std::u16string> copy = copyOf(i, h);
            if (!copy) continue;  // no answer: the table keeps its state
            if (copy->find(u"Dealer:") == std::u16string::npos) {
                t.tracking = false;
                continue;
            }
            const bool first = !t.tracking || t.window != h;
            if (t.window != h) t.street.clear();
            t.window = h;
            t.tracking = true;
            reads.push_back({i, h, first, *copy});
        }
        return reads;
    }

    // The client changes a chat, or stops answering, right after the n-th
    // line message of the next look: it is trimmed at its front, cleared,
    // cleared and filled again, has lines dropped at its front and new ones
    // appended (another text of about its length), or gets new lines. The
    // tick follows. A look that sends fewer line messages finds the chat
    // unchanged, and the change is made after it.
    void ChangeBetweenLineMessages(FuzzedDataProvider& in) {
        const std::size_t k = PickChat(in);
        Staged staged{k, {}, false};
        const int after = in.ConsumeIntegralInRange(1, 10);
        ClientChat::Change& c = staged.change;
        switch (in.ConsumeIntegralInRange(0, 5)) {
            case 0:
                c.drop = in.ConsumeIntegralInRange(1, 4);
                break;
            case 1:
                c.drop = 0;
                break;
            case 2:
                c.drop = 0;
                c.dropFirst = true;
                c.appended = clients[k].NewLines(in);
                break;
            case 3:
                c.drop = in.ConsumeIntegralInRange(1, 4);
                c.dropFirst = in.ConsumeBool();
                c.appended = clients[k].NewLines(in);
                break;
            case 4:
                c.appended = clients[k].NewLines(in);
                break;
            default:
                staged.hang = true;
                break;
        }
        const WindowHandle h = chats[k];
        auto left = std::make_shared<int>(after);
        desk.Window(h).afterLineMessage = [this, h, left, hang = staged.hang,
                                           text = clients[k].TextAfter(c)](FakeWindow& w) {
            if (--*left != 0) return;
            if (hang) {
                w.hung = true;
            } else {
                w.text = text;
            }
            ++desk.reads[h].generation;
        };
        staged_ = std::move(staged);
        Tick();
        staged_.reset();
    }

    static std::optional<std::u16string> Expected(
        const std::map<WindowHandle, std::optional<std::u16string>>& expected, WindowHandle h,
        const Scenario& s) {
        auto it = expected.find(h);
        return it != expected.end() ? it->second : s.ExpectedRead(h);
    }

    // The look for one more table: a chat under the pointer that no table reads.
    std::optional<Read> PlanAdded(const CopyOf& copyOf) {
        if (!looking || tables.size() >= kMaxTables) return std::nullopt;
        const WindowHandle h = WindowAt(lookAt);
        const bool read = std::any_of(tables.begin(), tables.end(),
                                      [&](const Table& t) { return t.window == h; });
        if (h == 0 || read) return std::nullopt;
        std::optional<std::u16string> copy = copyOf(tables.size(), h);
        if (!copy || copy->find(u"Dealer:") == std::u16string::npos) return std::nullopt;
        return Read{tables.size(), h, true, std::move(*copy)};
    }

    void Tick() {
        if (!locked && desk.pointerReadable) tables[0].watch = desk.pointer;
        if (looking && desk.pointerReadable) lookAt = desk.pointer;
        // What a whole read of each chat copies, worked out before the tick;
        // and the chats that a look at their end may find changed while it
        // reads them, where the table's capture may be that of another text
        // that the chat held during the look.
        std::map<WindowHandle, std::optional<std::u16string>> expected;
        std::set<WindowHandle> disturbed;
        for (std::size_t k = 0; k < kChats; ++k) {
            expected[chats[k]] = ExpectedRead(chats[k]);
            if (endRead &&
                (desk.Window(chats[k]).textAfterLengthQuery || (staged_ && staged_->chat == k)))
                disturbed.insert(chats[k]);
        }
        const CopyOf planned = [&](std::size_t, WindowHandle h) {
            return Expected(expected, h, *this);
        };
        const std::vector<Table> before = tables;
        std::vector<Read> reads = PlanTick(tables, planned);
        std::optional<Read> added = PlanAdded(planned);

        shadow.resize(std::min(shadow.size(), form.TableCount()));
        desk.reads.clear();
        BeginQuietTick();
        form.Timer1_Timer();
        EndQuietTick();
        if (staged_) desk.Window(chats[staged_->chat]).afterLineMessage = nullptr;

        // Every table's capture against the whole read's.
        std::vector<Observed> observed;
        for (std::size_t i = 0; i < form.TableCount(); ++i) {
            if (i >= shadow.size()) shadow.push_back(FreshTable());
            observed.push_back(CheckCapture(i));
        }
        CheckSamePlayers();

        if (!disturbed.empty()) {
            // The rules once more, with what each table's look took of a
            // chat that changed while it was read.
            tables = before;
            const CopyOf taken = [&](std::size_t i,
                                     WindowHandle h) -> std::optional<std::u16string> {
                if (!disturbed.count(h) || i >= observed.size())
                    return Expected(expected, h, *this);
                const Observed& o = observed[i];
                if (o.kind == Observed::kKept) return std::nullopt;
                if (o.kind == Observed::kIdle) return u"";
                return o.window == h ? std::optional<std::u16string>(o.copy)
                                     : Expected(expected, h, *this);
            };
            reads = PlanTick(tables, taken);
            added = PlanAdded(taken);
        }

        // The chat that changed between line messages: its log takes the
        // change before or after the look, as the text that the look took.
        bool changeMade = !staged_;
        auto look = [&](WindowHandle h, bool first, const std::u16string& copy,
                        std::u16string& street, int generation) {
            ClientChat* c = ClientOf(h);
            if (c == nullptr) return;
            const bool changed = !changeMade && chats[staged_->chat] == h;
            if (changed && generation > 0) {
                c->Apply(staged_->change);
                changeMade = true;
            }
            c->Look(first, copy, street);
            if (changed && !changeMade) {
                c->Apply(staged_->change);
                changeMade = true;
            }
        };
        for (const Read& r : reads) {
            if (r.table == 0) locked = true;
            const int generation = r.table < observed.size() && disturbed.count(r.window)
                                       ? observed[r.table].generation
                                       : 0;
            look(r.window, r.firstSighting, r.copy, tables[r.table].street, generation);
        }
        if (added) {
            tables.push_back(Table{lookAt, added->window, true, {}});
            look(added->window, true, added->copy, tables.back().street, 0);
            looking = false;
        }
        if (!changeMade) clients[staged_->chat].Apply(staged_->change);
        CheckTables();
        CheckCounts();
    }

    // ------------------------------------------------ the end read's differential

    // One table's capture in a tick, as the whole read explains it.
    struct Observed {
        enum Kind { kKept, kIdle, kRead } kind = kKept;
        WindowHandle window = 0;
        std::u16string copy;  // what the whole read copied
        int generation = 0;   // of the chat's changes between line messages
    };

    TableWatch FreshTable() const {
        TableWatch t;
        t.chatSeen = SeenChat(seenKept);
        return t;
    }

    static bool SameCapture(const TableWatch& a, const TableWatch& b) {
        return a.hChat == b.hChat && a.lLastLen == b.lLastLen && a.sNewText == b.sNewText &&
               a.sStreet == b.sStreet && a.chatSeen.Front() == b.chatSeen.Front() &&
               a.chatSeen.End() == b.chatSeen.End();
    }

    // The copies that a whole read of hWnd could have made in this tick's
    // look: each text that the chat held, whole or cut at a length that it
    // answered before, as a length query and a copy of one moment or of two.
    std::vector<CheckedDesktop::Moment> WholeReads(WindowHandle hWnd) const {
        std::vector<CheckedDesktop::Moment> copies;
        auto it = desk.reads.find(hWnd);
        if (it == desk.reads.end()) return copies;
        const CheckedDesktop::ChatReads& r = it->second;
        auto add = [&](std::u16string text, int generation) {
            for (const auto& c : copies) {
                if (c.text == text) return;
            }
            copies.push_back({std::move(text), generation});
        };
        for (std::size_t j = 0; j < r.moments.size(); ++j) {
            const CheckedDesktop::Moment& m = r.moments[j];
            add(m.text, m.generation);
            for (const auto& [at, length] : r.lengths) {
                if (at <= j && length >= 0 && static_cast<std::size_t>(length) < m.text.size())
                    add(m.text.substr(0, static_cast<std::size_t>(length)), m.generation);
            }
        }
        return copies;
    }

    [[noreturn]] void CaptureDiffers(std::size_t i, const TableWatch& got, const char* what) {
        const TableWatch& ref = shadow[i];
        std::fprintf(stderr, "table %zu, end read on from %d\n", i,
                     static_cast<int>(readEndFrom()));
        auto show = [](const char* who, const TableWatch& t) {
            std::fprintf(stderr,
                         "%s: chat %llx lLastLen %d street '%s'\n  slice '%s'\n  front '%s'\n"
                         "  end '%s'\n",
                         who, static_cast<unsigned long long>(t.hChat), t.lLastLen,
                         Show(t.sStreet).c_str(), Show(t.sNewText).c_str(),
                         Show(t.chatSeen.Front()).c_str(), Show(t.chatSeen.End()).c_str());
        };
        if (desk.chatWindows.count(got.hChat)) {
            const FakeWindow& w = desk.Window(got.hChat);
            std::fprintf(stderr,
                         "its chat: %s, wrapping at %d, EM_GETLINE %s, length off by %d, line "
                         "starts off by %d\n",
                         Show(w.windowClass).c_str(), w.wrapWidth,
                         w.answersGetLine ? "answered" : "unanswered", w.lengthOffBy,
                         w.lineIndexOffBy);
        }
        show("the table", got);
        show("the whole read before the tick", ref);
        for (const auto& c : WholeReads(got.hChat)) {
            std::fprintf(stderr, "  a whole read (generation %d): '%s'\n", c.generation,
                         Show(c.text).c_str());
        }
        Broken(what, __FILE__, __LINE__);
    }
    std::int32_t readEndFrom() const { return endReadFrom_; }

    // Table i of the form against the whole read: its capture must be the
    // one that a whole read of one of the texts its chat held in this tick
    // makes from the state before; or, where the chat did not answer, the
    // state before. The whole read then takes that text.
    Observed CheckCapture(std::size_t i) {
        const TableWatch& got = form.Table(i);
        TableWatch& ref = shadow[i];
        Observed o;
        if (got.lLastLen == 0) {
            // Only a whole text without "Dealer:" leaves a table idle.
            ref.Idle();
            o.kind = Observed::kIdle;
            if (!SameCapture(ref, got))
                CaptureDiffers(i, got, "an idle table differs from the whole read's");
            return o;
        }
        for (CheckedDesktop::Moment& copy : WholeReads(got.hChat)) {
            TableWatch whole = ref;
            Players scratch;
            if (whole.Capture(got.hChat, copy.text, scratch) && SameCapture(whole, got)) {
                ref.Capture(got.hChat, copy.text, shadowPlayers);
                o.kind = Observed::kRead;
                o.window = got.hChat;
                o.copy = std::move(copy.text);
                o.generation = copy.generation;
                return o;
            }
        }
        bool unanswered = false;
        for (const auto& [h, r] : desk.reads) unanswered |= r.unanswered;
        if (!unanswered || !SameCapture(ref, got))
            CaptureDiffers(i, got,
                           "a table's capture differs from the whole read's of every text its "
                           "chat held in the tick");
        return o;
    }

    // The player table against the whole read's.
    void CheckSamePlayers() const {
        FUZZ_CHECK(form.Players.UpperBound() == shadowPlayers.UpperBound(),
                   "the player table holds other players than the whole read's");
        for (int n = 1; n <= form.Players.UpperBound(); ++n) {
            const PlayerStats& a = form.Players.Record(n);
            const PlayerStats& b = shadowPlayers.Record(n);
            FUZZ_CHECK(a.Name == b.Name && CountsOf(a) == CountsOf(b),
                       "a player's counts differ from the whole read's");
        }
    }

    // The player table against the logs.
    void CheckCounts() {
        for (int n = 1; n <= form.Players.UpperBound(); ++n) {
            const PlayerStats& p = form.Players.Record(n);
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
        if (!logs.exact || logs.longLine || seenKept < ClientChat::kLongestLine) return;
        CheckTable(form.Players, logs.counted);
        for (std::size_t i = 0; i < tables.size(); ++i) {
            FUZZ_CHECK(form.Table(i).sStreet == tables[i].street,
                       "a table's street differs from its chat's log");
        }
    }

    // ------------------------------------------------------------ notes boxes

    // A notes window as the model knows it: its controls in the order they
    // were made (children before the controls made after them), the times it
    // was given to another player, and the summary that Kibbo last wrote into
    // it quietly (box form) and into which box, forgotten when notes are typed or
    // it changes hands.
    struct NotesModel {
        std::vector<WindowHandle> controls;
        int epoch = 0;
        std::optional<std::u16string> held;
        WindowHandle heldBox = 0;  // the box it went into
    };
    // One of Kibbo's writes into a box: the summary, for whom and where.
    struct Write {
        WindowHandle window;
        int epoch;
        std::u16string text;
    };
    // A box as a tick began: what decides the checks after it.
    struct BoxAtTick {
        WindowHandle window = 0, box = 0;
        std::u16string summary;  // box form; empty: nothing may be written
        bool heldCurrent = false;
        bool clean = false;  // nothing but Kibbo touches it during the tick, and it answers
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
                            std::u16string_view text) {
        const WindowHandle h = IsEditClass(cls)
                                   ? desk.AddEdit(parent, std::u16string(text), std::u16string(cls))
                                   : desk.AddChild(parent, std::u16string(text));
        desk.Window(h).windowClass = std::u16string(cls);
        notesModel[window].controls.push_back(h);
        ownerOf[h] = window;
        tags[h].assign(text.size(), 0);
        return h;
    }

    // A new notes window's controls, and the player's own notes in its box.
    void AddNotesControls(FuzzedDataProvider& in, WindowHandle w) {
        const int kind = in.ConsumeIntegralInRange(0, 7);
        const std::u16string_view own = Pick(in, kOwnNotes);
        switch (kind) {
            case 0:  // an editor that takes keys only in its loop: no box
                AddControl(w, w, u"KibboDemoLoopEditor", own);
                break;
            case 1:
                AddControl(w, w, u"Edit", own);
                break;
            case 2:
                AddControl(w, w, u"RICHEDIT50W", own);
                break;
            case 3:  // a smaller edit control beside it
                AddControl(w, w, u"RichEdit20W", own);
                desk.Window(AddControl(w, w, u"Edit", u"")).area = 50 * 20;
                break;
            case 4: {  // a larger one that is read-only
                FakeWindow& shown = desk.Window(AddControl(w, w, u"Edit", u"shown only"));
                shown.readOnly = true;
                shown.area = 400 * 300;
                AddControl(w, w, u"Edit", own);
                break;
            }
            case 5: {  // inside a panel, and a larger one hidden
                const WindowHandle panel = AddControl(w, w, u"Static", u"");
                AddControl(panel, w, u"Edit", own);
                FakeWindow& hidden = desk.Window(AddControl(w, w, u"RICHEDIT50W", u""));
                hidden.visible = false;
                hidden.area = 800 * 600;
                break;
            }
            case 6:  // two of equal size: the first is the box
                AddControl(w, w, u"Edit", own);
                AddControl(w, w, u"RICHEDIT50W", u"");
                break;
            default: {  // none that takes text: one in a disabled panel, one read-only
                const WindowHandle panel = AddControl(w, w, u"Static", u"");
                desk.Window(panel).enabled = false;
                AddControl(panel, w, u"Edit", own);
                desk.Window(AddControl(w, w, u"Edit", u"")).readOnly = true;
                break;
            }
        }
        SyncHung(w);
    }

    // A hung window's thread answers for none of its controls either.
    void SyncHung(WindowHandle w) {
        for (WindowHandle c : notesModel[w].controls) desk.Window(c).hung = desk.Window(w).hung;
    }

    void CloseNotes(WindowHandle w) {
        desk.Close(w);
        notesModel[w].held.reset();
    }

    // The notes box of a window by the rules: of its descendants, depth
    // first in the system's order, the shown, enabled, writable edit control
    // of the largest area, the first of equal ones; 0 when it has none.
    WindowHandle ExpectedBox(WindowHandle window) {
        const std::vector<WindowHandle>& controls = notesModel[window].controls;
        WindowHandle best = 0;
        std::int64_t bestArea = 0;
        auto usable = [&](WindowHandle h) {
            for (WindowHandle up = h; up != 0; up = desk.Window(up).parent) {
                const FakeWindow& u = desk.Window(up);
                if (!u.visible || !u.enabled) return false;
            }
            return true;
        };
        std::function<void(WindowHandle)> below = [&](WindowHandle parent) {
            for (WindowHandle h : controls) {
                const FakeWindow& c = desk.Window(h);
                if (c.parent != parent || !c.open) continue;
                if (IsEditClass(c.windowClass) && !c.readOnly && c.area > bestArea && usable(h)) {
                    best = h;
                    bestArea = c.area;
                }
                below(h);
            }
        };
        if (desk.Window(window).open) below(window);
        return best;
    }

    // The first edit control of a window: the one the player writes in when
    // the window has no box.
    WindowHandle PlayersBox(WindowHandle window) {
        if (const WindowHandle box = ExpectedBox(window)) return box;
        for (WindowHandle h : notesModel[window].controls) {
            if (IsEditClass(desk.Window(h).windowClass)) return h;
        }
        return 0;
    }

    // The span of the latest of Kibbo's writes that a box still holds whole.
    std::optional<std::pair<std::size_t, std::size_t>> KibboSpan(WindowHandle box) const {
        const std::vector<int>& t = tags.at(box);
        const auto latest = std::max_element(t.begin(), t.end());
        if (latest == t.end() || *latest == 0) return std::nullopt;
        const std::size_t from = static_cast<std::size_t>(latest - t.begin());
        std::size_t to = from;
        while (to < t.size() && t[to] == *latest) ++to;
        return std::pair{from, to};
    }

    // A place in a box's text that the player picks: its end, its start,
    // inside Kibbo's summary, right after it, or anywhere; never between a CR
    // and its LF.
    std::size_t PickPlace(FuzzedDataProvider& in, WindowHandle box) const {
        const std::u16string& text = const_cast<CheckedDesktop&>(desk).Window(box).text;
        const auto span = KibboSpan(box);
        std::size_t at = text.size();
        switch (in.ConsumeIntegralInRange(0, 4)) {
            case 0:
                break;
            case 1:
                at = 0;
                break;
            case 2:
                if (span) at = span->first + (span->second - span->first) / 2;
                break;
            case 3:
                if (span) at = span->second;
                break;
            default:
                at = text.size() * in.ConsumeIntegralInRange<std::size_t>(0, 8) / 8;
                break;
        }
        if (at > 0 && at < text.size() && text[at - 1] == u'\r' && text[at] == u'\n') --at;
        return at;
    }

    // The player replaces [from, to) of a box's text with `typed` (keys or a
    // paste); the caret ends after it. A summary of Kibbo's that the edit
    // touches is the player's text from now on.
    void PlayerEdit(WindowHandle box, std::size_t from, std::size_t to, std::u16string_view typed) {
        FakeWindow& w = desk.Window(box);
        std::vector<int>& t = tags[box];
        from = std::min(from, w.text.size());
        to = std::clamp(to, from, w.text.size());
        std::vector<int> touched;
        for (std::size_t i = from; i < to; ++i) touched.push_back(t[i]);
        if (from == to && from > 0 && from < t.size() && t[from - 1] == t[from])
            touched.push_back(t[from]);
        for (int id : touched) {
            if (id != 0) std::replace(t.begin(), t.end(), id, 0);
        }
        w.text.replace(from, to - from, typed);
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(from),
                t.begin() + static_cast<std::ptrdiff_t>(to));
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(from), typed.size(), 0);
        w.selStart = w.selEnd = ControlPos(w.text, from + typed.size(), IsRichClass(w.windowClass));
    }

    // The player, the client or the system changes a notes window.
    void ChangeNotes(FuzzedDataProvider& in, WindowHandle window) {
        const int what = in.ConsumeIntegralInRange(0, 12);
        if (what <= 5) {
            ChangeBehaviour(in, desk.Window(window));
            SyncHung(window);
            return;
        }
        if (what == 12) {  // the window changes hands, or is closed and opened again
            NotesModel& m = notesModel[window];
            if (in.ConsumeBool()) {
                const NotesTitle& t = Pick(in, kNotesTitles);
                desk.Window(window).title = std::u16string(t.title);
                desk.notes[window] =
                    t.player ? std::optional<std::u16string>(*t.player) : std::nullopt;
                ++m.epoch;
                m.held.reset();
            } else if (desk.Window(window).open && desk.notes.size() < 8) {
                // The client shows what its boxes held before.
                CloseNotes(window);
                const WindowHandle again = desk.AddTopLevel(desk.Window(window).title);
                desk.notes[again] = desk.notes[window];
                noteWindows.push_back(again);
                notesModel[again];
                std::map<WindowHandle, WindowHandle> copies{{window, again}};
                for (WindowHandle c : std::vector<WindowHandle>(m.controls)) {
                    const FakeWindow old = desk.Window(c);
                    const WindowHandle copy =
                        AddControl(copies.at(old.parent), again, old.windowClass, old.text);
                    FakeWindow& n = desk.Window(copy);
                    n.visible = old.visible;
                    n.enabled = old.enabled;
                    n.readOnly = old.readOnly;
                    n.area = old.area;
                    copies[c] = copy;
                }
            }
            return;
        }
        const WindowHandle box = PlayersBox(window);
        if (box == 0) return;
        FakeWindow& w = desk.Window(box);
        switch (what) {
            case 6:  // the player types
                PlayerEdit(box, PickPlace(in, box), 0, Pick(in, kTyped));
                break;
            case 7: {  // the player deletes: Kibbo's summary, or a span
                const auto span = KibboSpan(box);
                if (span && in.ConsumeBool()) {
                    PlayerEdit(box, span->first, span->second, u"");
                } else {
                    const std::size_t a = PickPlace(in, box), b = PickPlace(in, box);
                    PlayerEdit(box, std::min(a, b), std::max(a, b), u"");
                }
                break;
            }
            case 8:  // the player pastes Kibbo's summary once more
                if (const auto span = KibboSpan(box)) {
                    const std::u16string copy =
                        w.text.substr(span->first, span->second - span->first);
                    PlayerEdit(box, PickPlace(in, box), 0, copy);
                }
                break;
            case 9: {  // the player selects
                const bool rich = IsRichClass(w.windowClass);
                w.selStart = ControlPos(w.text, PickPlace(in, box), rich);
                w.selEnd = ControlPos(w.text, PickPlace(in, box), rich);
                break;
            }
            case 10:  // the box becomes read-only, hidden or disabled, or answers its
                      // writes too late, or back
                switch (in.ConsumeIntegralInRange(0, 3)) {
                    case 0:
                        w.readOnly = !w.readOnly;
                        break;
                    case 1:
                        w.visible = !w.visible;
                        break;
                    case 2:
                        w.enabled = !w.enabled;
                        break;
                    default:
                        if (!desk.answersLate.erase(box)) desk.answersLate.insert(box);
                        break;
                }
                break;
            default: {  // in the next tick, after Kibbo's n-th message to the box, the
                        // player types or deletes there, or its program stops answering.
                // Not between Kibbo's selecting the span and writing over it:
                // a key taken just then lands on that span, and the summary
                // after the key, which no rule of Kibbo's can stop.
                constexpr int kTypedAfter[] = {1, 3, 4};  // EM_GETSEL, EM_REPLACESEL, EM_SETSEL
                const int act = in.ConsumeIntegralInRange(0, 2);
                auto left = std::make_shared<int>(act == 2 ? in.ConsumeIntegralInRange(1, 4)
                                                           : Pick(in, kTypedAfter));
                const std::size_t at = PickPlace(in, box);
                w.afterSelectionMessage = [this, box, left, act, at](FakeWindow& f) {
                    if (--*left != 0) return;
                    const std::size_t end = f.text.size();
                    std::size_t place = std::min(at, end);
                    if (place > 0 && place < end && f.text[place - 1] == u'\r' &&
                        f.text[place] == u'\n')
                        --place;
                    const std::size_t last = f.text.ends_with(u"\r\n") ? 2 : 1;
                    if (act == 0) PlayerEdit(box, place, 0, u"y");
                    if (act == 1 && end > 0) PlayerEdit(box, end - last, end, u"");
                    if (act == 2) f.hung = true;
                };
                break;
            }
        }
    }

    bool WroteFor(const std::u16string& player, std::u16string_view text) const {
        auto it = writtenFor.find(player);
        return it != writtenFor.end() && it->second.count(std::u16string(text)) > 0;
    }

    // Kibbo writes `text` over the selection of `box`.
    void BeforeReplace(WindowHandle box, std::u16string_view text) {
        FUZZ_CHECK(desk.quietTick, "a box was written into while notes are typed");
        auto owner = ownerOf.find(box);
        FUZZ_CHECK(owner != ownerOf.end(), "Kibbo wrote into a control of no notes window");
        const WindowHandle window = owner->second;
        FUZZ_CHECK(ExpectedBox(window) == box, "Kibbo wrote into a control that is not the box");
        const std::optional<std::u16string>& player = desk.notes[window];
        FUZZ_CHECK(player.has_value(), "Kibbo wrote into a window that is no player's notes");
        const std::u16string summary = BoxForm(desk.SummaryFor(*player));
        FUZZ_CHECK(!summary.empty(), "Kibbo wrote into the notes of a player without a record");
        const FakeWindow& w = desk.Window(box);
        const bool rich = IsRichClass(w.windowClass);
        const std::int32_t start = std::min(w.selStart, w.selEnd);
        const std::int32_t end = std::max(w.selStart, w.selEnd);
        Replaced r{window,
                   TextIndex(w.text, start, rich),
                   TextIndex(w.text, end, rich),
                   std::u16string(text),
                   summary,
                   start,
                   end,
                   0};
        const std::u16string_view old(w.text.data() + r.from, r.to - r.from);
        if (r.from == r.to) {
            FUZZ_CHECK(r.to == w.text.size(), "Kibbo's summary was put inside the player's text");
            const bool ended = w.text.empty() || w.text.back() == u'\r' || w.text.back() == u'\n';
            FUZZ_CHECK(text == (ended ? summary : u"\r\n" + summary),
                       "not the player's current summary on a line of its own at the end");
        } else {
            FUZZ_CHECK(text == summary, "a summary replaced by another than the current one");
            FUZZ_CHECK(WroteFor(*player, old),
                       "Kibbo replaced text that it never wrote for that player: the player's");
            FUZZ_CHECK(w.text.rfind(old) == r.from,
                       "Kibbo replaced its summary elsewhere than at the last place it stands");
        }
        FUZZ_CHECK(replaced.count(box) == 0, "a notes box was written into twice in one tick");
        r.written = ControlPos(r.text, r.text.size(), rich);
        pendingWrite = r;
    }

    void AfterReplace(WindowHandle box, bool took) {
        const std::optional<Replaced> pending = std::exchange(pendingWrite, std::nullopt);
        if (!took || !pending) return;
        const Replaced& r = *pending;
        NotesModel& m = notesModel[r.window];
        writes.push_back({r.window, m.epoch, r.summary});
        writtenFor[*desk.notes[r.window]].insert(r.summary);
        if (desk.answersLate.count(box) == 0) {
            m.held = r.summary;
            m.heldBox = box;
        }
        // The line end that Kibbo put before its summary stays as the player's.
        std::vector<int>& t = tags[box];
        const std::size_t lead = r.text.size() - r.summary.size();
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(r.from),
                t.begin() + static_cast<std::ptrdiff_t>(r.to));
        std::vector<int> added(r.text.size(), static_cast<int>(writes.size()));
        std::fill(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(lead), 0);
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(r.from), added.begin(), added.end());
        replaced[box] = r;
    }

    void BeginQuietTick() {
        desk.quietTick = quiet;
        replaced.clear();
        atTick.clear();
        if (!quiet) return;
        for (auto& [window, m] : notesModel) {
            const FakeWindow& w = desk.Window(window);
            if (!w.open) continue;
            BoxAtTick b;
            b.window = window;
            b.box = ExpectedBox(window);
            const std::optional<std::u16string>& player = desk.notes[window];
            if (player && b.box != 0) b.summary = BoxForm(desk.SummaryFor(*player));
            // Held in another box than the one chosen now, it goes into this one.
            b.heldCurrent = !b.summary.empty() && m.held == b.summary && m.heldBox == b.box;
            b.windowMessages = desk.MessagesTo(window);
            for (WindowHandle c : m.controls) {
                b.otherMessages.push_back(c == b.box ? 0 : desk.MessagesTo(c));
            }
            if (b.box != 0) {
                const FakeWindow& box = desk.Window(b.box);
                b.boxMessages = desk.MessagesTo(b.box);
                b.selStart = box.selStart;
                b.selEnd = box.selEnd;
                b.clean = !b.summary.empty() && TakenForNotes(w.title) && !w.closesAfterTitleRead &&
                          !box.hung && !box.afterSelectionMessage &&
                          desk.answersLate.count(b.box) == 0;
            }
            atTick.push_back(std::move(b));
        }
    }

    void EndQuietTick() {
        desk.quietTick = false;
        FUZZ_CHECK(!pendingWrite, "a write into a notes box was not answered either way");
        for (auto& [h, t] : tags) {
            FUZZ_CHECK(desk.Window(h).text.size() == t.size(),
                       "a box's text changed otherwise than the player and the rules change it");
            desk.Window(h).afterSelectionMessage = nullptr;
        }
        if (!quiet) {
            // Notes typed: what was written quietly where is forgotten.
            for (auto& [window, m] : notesModel) m.held.reset();
            return;
        }
        for (const BoxAtTick& b : atTick) {
            NotesModel& m = notesModel[b.window];
            FUZZ_CHECK(desk.MessagesTo(b.window) == b.windowMessages,
                       "a message went to a notes window itself while notes are filled quietly");
            for (std::size_t i = 0; i < m.controls.size() && i < b.otherMessages.size(); ++i) {
                FUZZ_CHECK(
                    m.controls[i] == b.box || desk.MessagesTo(m.controls[i]) == b.otherMessages[i],
                    "a message went to a control of a notes window that is not its box");
            }
            if (b.box == 0) continue;
            const int messages = desk.MessagesTo(b.box) - b.boxMessages;
            FUZZ_CHECK(!b.summary.empty() || messages == 0,
                       "a message went to the box of a window whose player has no record");
            FUZZ_CHECK(!b.heldCurrent || messages == 0,
                       "an unchanged summary cost a message to its notes box");
            // Never two of Kibbo's current summaries in one box, whatever
            // happened meanwhile.
            std::vector<int> ids = tags[b.box];
            ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
            const auto current = std::count_if(ids.begin(), ids.end(), [&](int id) {
                if (id == 0) return false;
                const Write& w = writes[static_cast<std::size_t>(id - 1)];
                return w.window == b.window && w.epoch == m.epoch && w.text == b.summary;
            });
            FUZZ_CHECK(current <= 1, "a notes box holds the current summary twice from Kibbo");
            const FakeWindow& box = desk.Window(b.box);
            // A box that answers its writes late but its reads in time: Kibbo
            // read it without writing, and found the summary that its late
            // write put there standing in it; it holds it from then on.
            if (!b.clean && desk.answersLate.count(b.box) != 0 && messages > 0 &&
                replaced.count(b.box) == 0 && !b.summary.empty() && !box.hung &&
                desk.Window(b.window).open && box.text.find(b.summary) != std::u16string::npos) {
                m.held = b.summary;
                m.heldBox = b.box;
            }
            if (!b.clean || box.hung || !desk.Window(b.window).open) continue;
            // Read undisturbed: the box holds the current summary (or held it
            // when Kibbo wrote it, and the player has since changed it).
            FUZZ_CHECK(b.heldCurrent || box.text.find(b.summary) != std::u16string::npos,
                       "after a tick the notes box does not hold the current summary");
            m.held = b.summary;
            m.heldBox = b.box;
            // The player's selection: where it was, moved by the change in
            // length where it lies after the span that Kibbo replaced. Which
            // end of it holds the caret no message tells another program:
            // the span it covers is what stays.
            auto moved = [&](std::int32_t pos) -> std::optional<std::int32_t> {
                auto r = replaced.find(b.box);
                if (r == replaced.end() || pos <= r->second.start) return pos;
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

    CheckedDesktop desk;
    FakeTextBox txtPair{u"AA"};
    FakeTextBox txtSuited{u"100%"};
    FakeTextBox txtUnSuited{u"100%"};
    frmKibbo form{desk, txtPair, txtSuited, txtUnSuited};
    std::size_t seenKept = kSeenKept;
    std::u16string_view lineEnd;
    // The chats are read by their end from endReadFrom_ characters on.
    bool endRead = false;
    std::int32_t endReadFrom_ = kReadEndOff;
    // The tables as the whole read leaves them, and its player table.
    std::vector<TableWatch> shadow;
    Players shadowPlayers;
    // A change that the client makes between line messages in this tick.
    struct Staged {
        std::size_t chat;
        ClientChat::Change change;
        bool hang;
    };
    std::optional<Staged> staged_;
    Logs logs;
    std::vector<ClientChat> clients;
    std::vector<Table> tables = std::vector<Table>(1);  // the first table first
    bool locked = false;                                // the first table's point is fixed
    bool looking = false;
    Point lookAt{};
    WindowHandle table = 0;
    WindowHandle bet = 0;
    std::array<WindowHandle, kChats> chats{};  // the first table's, then the further tables'
    std::vector<std::pair<Point, WindowHandle>> placed;  // what lies under each point
    std::vector<WindowHandle> noteWindows;
    // Filling notes quietly.
    bool quiet = false;
    std::map<WindowHandle, NotesModel> notesModel;
    std::map<WindowHandle, WindowHandle> ownerOf;   // each control's notes window
    std::map<WindowHandle, std::vector<int>> tags;  // each control's characters: 0 the player's,
                                                    // n from Kibbo's n-th write
    std::vector<Write> writes;
    std::map<std::u16string, std::set<std::u16string>> writtenFor;  // by player, in box form
    std::optional<Replaced> pendingWrite;
    std::map<WindowHandle, Replaced> replaced;  // this tick's writes, by box
    std::vector<BoxAtTick> atTick;
};

}  // namespace
}  // namespace kibbo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    kibbo::fuzz::Scenario scenario(in.ConsumeIntegral<std::uint8_t>());
    scenario.Run(in);
    return 0;
}
