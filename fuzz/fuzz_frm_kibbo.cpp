// frmKibbo against the fake desktop, driven by a sequence of events: ticks;
// a chat text that grows, loses lines at its front, is cut at its end, loses
// "Dealer:", changes or hangs while it is read; the pointer moving; notes windows that appear,
// close, refuse activation, keep the foreground elsewhere, close as they are looked at or hang; the
// user bringing windows to the front; typed and clicked pairs; "Watch another
// table" and "Stop watching the other tables" chosen from the menu, with the
// pointer on further tables' chats that grow, close, open again, hang, or
// move so that another table's chat lies under their point.
//
// The first input byte chooses the keyboard: keys typed into the named window
// only while it is the foreground (as the program's own platform types them),
// or raw input that lands in whatever window is in the foreground; and the
// kind of notes editor: a standard EDIT, which takes sent characters, or an
// editor that takes only keystrokes, typed one at a time with every check;
// and the chat: any text, or a client's chat that keeps only its last lines
// (from one to 24), whose every line goes into a log of the table.
//
// Checked throughout:
// - A key only ever lands in a notes window that was in the foreground when
//   it was typed, and what is typed there is that window's player's summary.
// - After every typed or clicked step the pair box and the result boxes show
//   what the ranking says for the pair.
// - Every action line that the capture takes is counted exactly once: after
//   every tick the player table equals a model that follows the capture's
//   rules (the watch point, "Dealer:", first sighting, growth by length,
//   unanswered reads, the seen text's front and end found again after the
//   client dropped lines at the front) and parses the slices plainly; with
//   several tables, each under its own street, a window under two watch
//   points read for the first of them only, and a table added only where
//   the pointer rests on a chat under no watched point.
// - In a client's chat, no player's counts ever add up to more actions than
//   the log holds for them; and while every look finds at least one line of
//   the chat as the look before saw it (fewer lines came between two looks
//   than the chat keeps, when it only drops lines as new ones come), the
//   table equals the log's counts from the first sighting on. The further
//   tables' counts, which the model takes from their slices, are added to
//   the log's for both checks.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ChatModel.h"
#include "FuzzSupport.h"
#include "app/frmKibbo.h"
#include "support/FakeDesktop.h"
#include "support/KibboHarness.h"
#include "watcher/ChatSlice.h"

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
constexpr std::size_t kTables = std::size(kTablePoints);
constexpr std::size_t kMaxChat = 1 << 12;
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

constexpr std::u16string_view kFirstWords[] = {u"Dealer:", u"Ann:", u"Dealer:  ", u""};
constexpr std::u16string_view kNames[] = {u"Ann", u"Bob", u"ann",    u"Cy",
                                          u"Dee", u"J.R", u"Dee Lee"};
constexpr std::u16string_view kActions[] = {u"folds", u"checks", u"calls", u"raises",
                                            u"posts", u"bets",   u"Folds", u"calls."};
constexpr std::u16string_view kAnnouncements[] = {u"** Dealing down cards **",
                                                  u"** Dealing Flop **", u"** Dealing River **",
                                                  u"** Dealing Turn **"};
constexpr std::u16string_view kLineEnds[] = {u"\r\n", u"\r\n", u"\r", u"\n", u""};

template <typename T, std::size_t N>
const T& Pick(FuzzedDataProvider& in, T const (&items)[N]) {
    return items[in.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

std::u16string DealerLines(FuzzedDataProvider& in) {
    std::u16string lines;
    const int count = in.ConsumeIntegralInRange(1, 6);
    for (int i = 0; i < count && in.remaining_bytes() > 0; ++i) {
        lines += Pick(in, kFirstWords);
        lines += u' ';
        if (in.ConsumeIntegralInRange(0, 4) == 0) {
            lines += Pick(in, kAnnouncements);
        } else {
            lines += Pick(in, kNames);
            lines += u' ';
            lines += Pick(in, kActions);
        }
        lines += Pick(in, kLineEnds);
    }
    return lines;
}

// The desktop, with every key the program types checked as it lands.
class CheckedDesktop : public FakeDesktop {
public:
    // The player whose summary belongs in each notes window (none: leave it alone).
    std::map<WindowHandle, std::optional<std::u16string>> notes;
    const ChatModel* model = nullptr;

    TypingResult SendKeys(WindowHandle target, std::u16string_view text) override {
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
        const Counts* player = model->Find(*it->second);
        const std::u16string expected = it->second->empty()
                                            ? SummaryOf(Counts{})
                                            : (player == nullptr ? u"" : SummaryOf(*player));
        FUZZ_CHECK(text == expected, "a notes window was sent something else than its summary");
        return delivered;
    }
};

// The capture as the model sees it.
struct CaptureModel {
    bool locked = false;
    Point watch{};
    std::int32_t seen = 0;
    std::size_t kept = kSeenKept;
    std::u16string front, end;  // at most `kept` characters of the text seen
    ChatModel chat;

    void Remember(const std::u16string& text) {
        const std::size_t n = std::min(text.size(), kept);
        front = text.substr(0, n);
        end = text.substr(text.size() - n);
    }

    // Where the seen text ends in a text that lost lines at its front: after
    // the last whole copy of the end, or after the longest piece of the end's
    // last characters that the text starts with, when that holds a line end.
    std::optional<std::size_t> Locate(const std::u16string& text) const {
        if (end.empty()) return std::nullopt;
        if (const std::size_t at = text.rfind(end); at != std::u16string::npos) {
            return at + end.size();
        }
        for (std::size_t n = std::min(end.size() - 1, text.size()); n > 0; --n) {
            if (text.compare(0, n, end, end.size() - n, n) == 0) {
                if (text.substr(0, n).find_first_of(u"\r\n") == std::u16string::npos) break;
                return n;
            }
        }
        return std::nullopt;
    }

    // One tick's read of a text with "Dealer:"; what the parser gets.
    std::optional<std::u16string> Take(std::u16string text) {
        // A text that shrank between the length query and the copy: what the
        // window copied, without the NUL and the blanks after it (a chat of
        // the fuzzer's may hold NULs of its own: the one that counts is the
        // last, with nothing but blanks after it).
        std::size_t copied = text.size();
        while (copied > 0 && text[copied - 1] == u' ') --copied;
        if (copied > 0 && text[copied - 1] == u'\0') text.resize(copied - 1);
        const auto length = static_cast<std::int32_t>(text.size());
        if (seen == 0) {
            seen = length;
            Remember(text);
            return std::nullopt;
        }
        const bool endStays = seen <= length && static_cast<std::size_t>(seen) >= end.size() &&
                              text.compare(seen - end.size(), end.size(), end) == 0;
        const std::size_t shared = std::min(text.size(), front.size());
        const bool frontStays = text.compare(0, shared, front, 0, shared) == 0;
        if (!endStays && !frontStays) {
            // Whole lines only: a copy cut short by an append ends inside a line.
            const std::size_t last = text.find_last_of(u"\r\n");
            const std::u16string whole =
                last == std::u16string::npos ? text : text.substr(0, last + 1);
            if (const std::optional<std::size_t> at = Locate(whole)) {
                seen = static_cast<std::int32_t>(whole.size());
                Remember(whole);
                if (*at == whole.size()) return std::nullopt;
                return whole.substr(*at);
            }
        }
        std::optional<std::u16string> slice;
        if (length > seen) {
            slice = text.substr(static_cast<std::size_t>(seen));
            seen = length;
        }
        if (slice || (!endStays && !frontStays)) Remember(text);
        return slice;
    }
};

// A client's chat that keeps only its last lines, and the table's log of
// every line it showed. Every line is new (it carries a serial), so that what
// Kibbo may count is plain from the log.
class ClientChat {
public:
    ClientChat(std::u16string& text, std::size_t kept) : text_(text), kept_(kept) {}

    // "Dealer: ** Dealing down cards ** #3600" and its line end.
    static constexpr std::size_t kLongestLine = 40;

    // The client appends one to six lines, dropping its oldest when full.
    void Append(FuzzedDataProvider& in) {
        constexpr std::u16string_view kPlayers[] = {u"Ann", u"Bob", u"Cy", u"Dee"};
        constexpr std::u16string_view kWords[] = {u"folds",  u"checks", u"calls",
                                                  u"raises", u"bets",   u"posts"};
        const int count = in.ConsumeIntegralInRange(1, 6);
        for (int i = 0; i < count; ++i) {
            std::u16string line = u"Dealer: ";
            if (in.ConsumeIntegralInRange(0, 5) == 0) {
                line += Pick(in, kAnnouncements);
                line += u" #";
            } else {
                const std::u16string_view name = Pick(in, kPlayers);
                const std::u16string_view word = Pick(in, kWords);
                line += std::u16string(name) + u" " + std::u16string(word) + u" ";
                if (word != u"posts") ++logTotals_[std::u16string(name)];
            }
            line += Widen(std::to_string(++serial_)) + u"\r\n";
            pending_.push_back(line);
            lines_.push_back(std::move(line));
            if (lines_.size() > kept_) PopFront();
        }
        Show();
    }
    // The client drops lines at its front with nothing new.
    void DropFront(FuzzedDataProvider& in) {
        for (int n = in.ConsumeIntegralInRange(1, 4); n > 0 && !lines_.empty(); --n) PopFront();
        Show();
    }
    // Lines dropped at the front, and maybe new ones appended, between
    // Kibbo's length query and its copy: the window answers the query with
    // the text before, and copies the text after, cut at the length asked
    // for, so a longer chat is copied cut short, mid-line at times. Only
    // while Kibbo already follows the chat (a first sighting takes what it
    // copied as seen, a line cut short included) may the chat get longer.
    void EditWhileRead(FuzzedDataProvider& in, std::optional<std::u16string>& afterLengthQuery,
                       bool followed) {
        const std::u16string before = text_;
        const bool shorter = !followed || in.ConsumeBool();
        if (in.ConsumeBool()) Append(in);
        DropFront(in);
        while (shorter && text_.size() >= before.size() && !lines_.empty()) {
            PopFront();
            Show();
        }
        afterLengthQuery = text_;
        text_ = before;
    }
    // Kibbo has read the chat, with "Dealer:" in it; `copy` is what it read.
    void Look(bool firstSighting, std::u16string_view copy) {
        if (firstSighting) {
            // The lines there count as seen; a second first sighting leaves
            // out the lines that came while the chat was empty.
            if (sighted_) exact_ = false;
            sighted_ = true;
            pending_.clear();
        } else {
            // Every line that Kibbo saw has gone: nothing is left to find
            // the place by, and the lines that went meanwhile are lost.
            if (seenLeft_ == 0) exact_ = false;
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
            while (n < pending_.size() && held(pending_[n])) taken += pending_[n++];
            logModel_.Parse(taken);
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
        }
        seenLeft_ = lines_.size() - std::min(lines_.size(), pending_.size());
    }
    // uniqueEnds: the capture keeps more of the seen text's front and end than
    // the longest line, so that each holds a whole line, which no other line
    // repeats (a shorter front, "Dealer: " and no more, is the same in every
    // text, and tells nothing).
    // others: what the further tables' slices hold, which counts beside the log.
    void Check(const Players& players, bool uniqueEnds, const ChatModel& others) const {
        for (int n = 1; n <= players.UpperBound(); ++n) {
            const PlayerStats& p = players.Record(n);
            int total = 0;
            for (int c : CountsOf(p)) total += c;
            auto it = logTotals_.find(p.Name);
            int allowed = it == logTotals_.end() ? 0 : it->second;
            if (const Counts* other = others.Find(p.Name)) {
                for (int c : *other) allowed += c;
            }
            FUZZ_CHECK(total <= allowed, "a player has more actions counted than the logs hold");
        }
        if (!exact_ || !uniqueEnds) return;
        for (int n = 1; n <= players.UpperBound(); ++n) {
            const PlayerStats& p = players.Record(n);
            const Counts* fromLog = logModel_.Find(p.Name);
            const Counts* fromOthers = others.Find(p.Name);
            FUZZ_CHECK(fromLog != nullptr || fromOthers != nullptr,
                       "a player is counted whom no log holds");
            Counts expected{};
            for (std::size_t c = 0; c < expected.size(); ++c) {
                expected[c] = (fromLog ? (*fromLog)[c] : 0) + (fromOthers ? (*fromOthers)[c] : 0);
            }
            FUZZ_CHECK(CountsOf(p) == expected, "a player's counts differ from the logs'");
        }
        logModel_.ForEachName([&](const std::u16string& name) {
            FUZZ_CHECK(players.Find(name) >= 1, "a player of the log is not counted");
            return true;
        });
    }

private:
    void PopFront() {
        lines_.pop_front();
        if (seenLeft_ > 0) --seenLeft_;
    }
    void Show() {
        text_.clear();
        for (const std::u16string& l : lines_) text_ += l;
    }

    std::u16string& text_;
    std::size_t kept_;
    std::deque<std::u16string> lines_;
    std::size_t serial_ = 0;
    std::size_t seenLeft_ = 0;  // lines of the chat as Kibbo last saw it, still in it
    bool sighted_ = false;
    bool exact_ = true;
    std::vector<std::u16string> pending_;      // the lines shown that Kibbo has not read yet
    ChatModel logModel_;                       // the log from the first sighting to the last look
    std::map<std::u16string, int> logTotals_;  // counted actions of each player, whole log
};

bool SamePoint(Point a, Point b) { return a.x == b.x && a.y == b.y; }

class Scenario {
public:
    Scenario(bool rawKeys, bool keystrokeEditor, std::size_t clientLines) {
        desk.keysFollowForeground = rawKeys;
        if (keystrokeEditor) desk.focus.windowClass = u"KibboDemoLoopEditor";
        desk.model = &model.chat;
        desk.files[desk.programFolder + u"\\169.txt"] = test::RankingFileText(ranking);
        table = desk.AddTopLevel(u"Table 1 - No Limit Hold'em");
        chat = desk.AddChild(table, u"");
        bet = desk.AddChild(table, u"");
        Place(kChatPoint, chat);
        Place(kChatElsewhere, chat);
        Place(kBetPoint, bet);
        for (std::size_t k = 0; k < kTables; ++k) {
            const WindowHandle other = desk.AddTopLevel(u"Table " + Widen(std::to_string(k + 2)));
            tableChats[k] = desk.AddChild(other, u"Dealer: Welcome\r\n");
            Place(kTablePoints[k], tableChats[k]);
        }
        if (clientLines > 0) client.emplace(desk.Window(chat).text, clientLines);
        txtPair.onChange = [this] { form.txtPair_Change(); };
        txtPair.onGotFocus = [this] { form.txtPair_GotFocus(); };
        form.Form_Load();
        FUZZ_CHECK(!form.IsUnloaded(), "the ranking did not load");
        form.Form_Activate();
    }

    void Run(FuzzedDataProvider& in) {
        // In one input of two the capture keeps 4 to 131 characters of the
        // seen text's front and end instead of 1,024: chats of a few lines
        // then repeat the end, or keep less of the seen text than the end.
        if (const std::uint8_t kept = in.ConsumeIntegral<std::uint8_t>(); kept >= 128) {
            model.kept = kept - 124u;
            form.SetSeenKeptForTesting(model.kept);
        }
        FakeWindow& chatWindow = desk.Window(chat);
        if (client) {
            client->Append(in);
        } else if (in.ConsumeBool()) {
            chatWindow.text = u"Dealer: Welcome to table 1\r\n";
        }
        desk.pointer = kChatPoint;
        for (int events = 0; events < kMaxEvents && in.remaining_bytes() > 0; ++events) {
            switch (in.ConsumeIntegralInRange(0, 19)) {
                case 0:
                case 1:
                case 2:
                    Tick();
                    break;
                case 3:
                    if (client) {
                        client->Append(in);
                    } else {
                        Grow(chatWindow.text, DealerLines(in));
                    }
                    break;
                case 4:
                    if (client) {
                        client->Append(in);
                    } else {
                        Grow(chatWindow.text, Widen(in.ConsumeRandomLengthString(48)));
                    }
                    break;
                case 5:
                    if (client) {
                        client->DropFront(in);
                    } else if (in.ConsumeBool()) {  // the chat's end is cut
                        chatWindow.text.resize(
                            in.ConsumeIntegralInRange<std::size_t>(0, chatWindow.text.size()));
                    } else {  // the client drops whole lines at its front
                        for (int n = in.ConsumeIntegralInRange(1, 8); n > 0; --n) {
                            const std::size_t lf = chatWindow.text.find(u'\n');
                            chatWindow.text.erase(0, lf == std::u16string::npos ? lf : lf + 1);
                        }
                    }
                    break;
                case 6:
                    if (client) {
                        client->Append(in);
                        break;
                    }  // the marker goes (another table's text, a cleared chat) or comes back
                    if (chatWindow.text.find(u"Dealer:") != std::u16string::npos) {
                        for (std::size_t at;
                             (at = chatWindow.text.find(u"Dealer:")) != std::u16string::npos;) {
                            chatWindow.text[at] = u'd';
                        }
                    } else {
                        Grow(chatWindow.text, u"Dealer: Game #2 starts\r\n");
                    }
                    break;
                case 7:  // the chat changes or stops answering while it is read
                    if (client && in.ConsumeBool()) {
                        client->EditWhileRead(in, chatWindow.textAfterLengthQuery,
                                              model.seen != 0 && WindowAt(model.watch) == chat);
                        Tick();
                        // No table read the chat in that tick: the edit was
                        // made all the same, and no later read sees the old text.
                        if (chatWindow.textAfterLengthQuery) {
                            chatWindow.text = *chatWindow.textAfterLengthQuery;
                            chatWindow.textAfterLengthQuery.reset();
                        }
                        break;
                    }
                    switch (in.ConsumeIntegralInRange(client ? 2 : 0, 3)) {
                        case 0: {
                            std::u16string after = chatWindow.text;
                            Grow(after, DealerLines(in));
                            chatWindow.textAfterLengthQuery = after;
                            break;
                        }
                        case 1:
                            chatWindow.textAfterLengthQuery = chatWindow.text.substr(
                                0,
                                in.ConsumeIntegralInRange<std::size_t>(0, chatWindow.text.size()));
                            break;
                        case 2:
                            chatWindow.hangsAfterLengthQuery = true;
                            break;
                        default:
                            chatWindow.hung = !chatWindow.hung;
                            break;
                    }
                    break;
                case 16:
                    ChooseTablesItem(in);
                    break;
                case 17:
                    Grow(desk.Window(PickTableChat(in)).text, DealerLines(in));
                    break;
                case 18: {  // a further table closes or opens again, or hangs
                    FakeWindow& w = desk.Window(PickTableChat(in));
                    if (in.ConsumeBool()) {
                        w.open = !w.open;
                    } else {
                        w.hung = !w.hung;
                    }
                    break;
                }
                case 19: {  // a table moves: another window lies under its point
                    // The client's chat stays under its own points, so that
                    // its log follows one chat.
                    const WindowHandle windows[] = {
                        tableChats[0], tableChats[1], tableChats[2], client ? bet : chat, bet, 0};
                    Place(Pick(in, kTablePoints), Pick(in, windows));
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
                        ChangeBehaviour(in, desk.Window(h));
                    }
                    break;
                case 10:
                    if (!noteWindows.empty()) desk.Close(PickNotes(in));
                    break;
                case 11:
                    if (!noteWindows.empty()) ChangeBehaviour(in, desk.Window(PickNotes(in)));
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
                default:
                    form.Command2_Click(in.ConsumeIntegralInRange<std::int16_t>(-1, 13));
                    CheckPair();
                    break;
            }
        }
        Tick();
    }

private:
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

    std::u16string Percentile(const std::u16string& a, const std::u16string& b) const {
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
    // The window at a point, as WindowFromPoint finds it.
    WindowHandle WindowAt(Point pt) {
        for (const auto& [at, h] : placed) {
            if (SamePoint(at, pt)) return h != 0 && desk.Window(h).open ? h : 0;
        }
        return 0;
    }
    WindowHandle PickTableChat(FuzzedDataProvider& in) {
        return tableChats[in.ConsumeIntegralInRange<std::size_t>(0, kTables - 1)];
    }

    // The menu opened and one of the tables' items chosen (or none).
    void ChooseTablesItem(FuzzedDataProvider& in) {
        constexpr std::size_t kRankingItems = 11;  // 169.txt, the separator, 1 to 9 opponents
        constexpr std::size_t kWatchAnother = kRankingItems + 2;
        constexpr std::size_t kStopOthers = kRankingItems + 3;
        const std::size_t choice =
            in.ConsumeIntegralInRange<std::size_t>(kRankingItems, kStopOthers + 1);
        desk.menuChoices.push_back(choice);
        form.Form_ContextMenu(Point{1, 1});
        const std::vector<MenuItem>& items = desk.menus.back().items;
        FUZZ_CHECK(items.size() == kStopOthers + 1 && items[kRankingItems].separator &&
                       items[kWatchAnother].text == u"Watch another table",
                   "setup failed: the menu's tables items are not where expected");
        const std::size_t watched = model.locked ? 1 + others.size() : 0;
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
            others.clear();
            looking = false;
        }
        CheckTables();
    }

    void CheckTables() const {
        FUZZ_CHECK(form.TableCount() == 1 + others.size(), "the tables differ from the model's");
        FUZZ_CHECK(form.bLooking == looking, "the looking differs from the model's");
        for (std::size_t i = 0; i < others.size(); ++i) {
            FUZZ_CHECK(SamePoint(form.Table(i + 1).ptWatch, others[i].capture.watch),
                       "a table's watch point differs from the model's");
            FUZZ_CHECK(form.Table(i + 1).sStreet == others[i].street,
                       "a table's street differs from the model's");
        }
    }

    static void Grow(std::u16string& text, const std::u16string& more) {
        if (text.size() + more.size() <= kMaxChat) text += more;
    }

    WindowHandle PickNotes(FuzzedDataProvider& in) {
        return noteWindows[in.ConsumeIntegralInRange<std::size_t>(0, noteWindows.size() - 1)];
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

    // What the program reads at the watch point, worked out before the tick
    // (the read itself may change the chat): nullopt when the window does not
    // answer.
    std::optional<std::u16string> ExpectedRead(WindowHandle hWnd) {
        if (hWnd == 0) return u"";
        const FakeWindow& w = desk.Window(hWnd);
        if (w.hung) return std::nullopt;
        const std::size_t length = w.text.size();
        if (w.hangsAfterLengthQuery) return std::nullopt;
        // The buffer holds what the window copies, then a NUL and blanks up to
        // the length it reported first.
        std::u16string read =
            (w.textAfterLengthQuery ? *w.textAfterLengthQuery : w.text).substr(0, length);
        if (read.size() < length) {
            read.push_back(u'\0');
            read.resize(length, u' ');
        }
        return read;
    }

    // A slice that a table took from the window hWnd: counted under the
    // table's street, and beside the client's log when it is not its chat.
    void Count(WindowHandle hWnd, const std::u16string& slice, std::size_t table) {
        if (client && hWnd != chat) {
            std::u16string street = table == 0 ? model.chat.Street() : others[table - 1].street;
            othersModel.ParseAtTable(slice, street);
        }
        if (table == 0) {
            model.chat.Parse(slice);
        } else {
            model.chat.ParseAtTable(slice, others[table - 1].street);
        }
    }

    void Tick() {
        if (!model.locked && desk.pointerReadable) model.watch = desk.pointer;
        if (looking && desk.pointerReadable) lookAt = desk.pointer;
        // What each table reads, worked out before the tick (a read may change
        // the chat); a window under an earlier table's point is not read again.
        const std::size_t count = 1 + others.size();
        std::vector<WindowHandle> under;
        std::vector<std::optional<std::u16string>> reads;
        std::vector<bool> again;
        for (std::size_t i = 0; i < count; ++i) {
            const WindowHandle h = WindowAt(i == 0 ? model.watch : others[i - 1].capture.watch);
            again.push_back(h != 0 && std::find(under.begin(), under.end(), h) != under.end());
            under.push_back(h);
            reads.push_back(again.back() ? std::nullopt : ExpectedRead(h));
        }
        WindowHandle lookWindow = 0;
        std::optional<std::u16string> lookRead;
        if (looking) {
            lookWindow = WindowAt(lookAt);
            if (lookWindow != 0 &&
                std::find(under.begin(), under.end(), lookWindow) == under.end()) {
                lookRead = ExpectedRead(lookWindow);
            }
        }

        form.Timer1_Timer();

        for (std::size_t i = 0; i < count; ++i) {
            CaptureModel& capture = i == 0 ? model : others[i - 1].capture;
            if (again[i]) {
                capture.seen = 0;
                continue;
            }
            if (!reads[i]) continue;
            if (reads[i]->find(u"Dealer:") == std::u16string::npos) {
                capture.seen = 0;
                continue;
            }
            if (i == 0) model.locked = true;
            if (client && under[i] == chat) client->Look(capture.seen == 0, *reads[i]);
            if (const std::optional<std::u16string> slice = capture.Take(*reads[i])) {
                Count(under[i], *slice, i);
            }
        }
        if (lookRead && lookRead->find(u"Dealer:") != std::u16string::npos) {
            Table added;
            added.capture.kept = model.kept;
            added.capture.watch = lookAt;
            added.capture.Take(*lookRead);  // a first sighting: nothing is new
            if (client && lookWindow == chat) client->Look(true, *lookRead);
            others.push_back(std::move(added));
            looking = false;
        }

        FUZZ_CHECK(form.Table(0).sStreet == model.chat.Street(),
                   "the street differs from the model's");
        CheckTables();
        CheckTable(form.Players, model.chat);
        if (client)
            client->Check(form.Players, model.kept >= ClientChat::kLongestLine, othersModel);
    }

    const std::vector<std::u16string> ranking = test::RankedHands();
    CheckedDesktop desk;
    FakeTextBox txtPair{u"AA"};
    FakeTextBox txtSuited{u"100%"};
    FakeTextBox txtUnSuited{u"100%"};
    frmKibbo form{desk, txtPair, txtSuited, txtUnSuited};
    CaptureModel model;  // the first table
    // The further tables, in the order they were added.
    struct Table {
        CaptureModel capture;
        std::u16string street;
    };
    std::vector<Table> others;
    bool looking = false;
    Point lookAt{};
    ChatModel othersModel;  // what tables took from chats other than the client's
    std::optional<ClientChat> client;
    WindowHandle table = 0;
    WindowHandle chat = 0;
    WindowHandle bet = 0;
    std::array<WindowHandle, kTables> tableChats{};
    std::vector<std::pair<Point, WindowHandle>> placed;  // what lies under each point
    std::vector<WindowHandle> noteWindows;
};

}  // namespace
}  // namespace kibbo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::uint8_t keyboard = in.ConsumeIntegral<std::uint8_t>();
    // A client's chat in one input of two, keeping 1 to 24 lines.
    const std::size_t clientLines = (keyboard & 4) != 0 ? 1 + (keyboard >> 3) % 24 : 0;
    kibbo::fuzz::Scenario scenario((keyboard & 1) != 0, (keyboard & 2) != 0, clientLines);
    scenario.Run(in);
    return 0;
}
