// frmKibbo against the fake desktop, driven by a sequence of events: ticks;
// four tables' chats, each a client's chat that keeps only its last lines
// (from one to 24) and logs every line it shows, that grow, lose lines at
// their front, are cleared, change or hang while they are read, close and
// open again, or slide under another table's point; the pointer moving;
// notes windows that appear, close, refuse activation, keep the foreground
// elsewhere, close as they are looked at or hang; the user bringing windows
// to the front; typed and clicked pairs; "Watch another table" and "Stop
// watching the other tables" chosen from the menu.
//
// The first input byte chooses the keyboard: keys typed into the named window
// only while it is the foreground (as the program's own platform types them),
// or raw input that lands in whatever window is in the foreground; the kind
// of notes editor: a standard EDIT, which takes sent characters, or an editor
// that takes only keystrokes, typed one at a time with every check; and the
// chats' line end (CR LF, LF or CR).
//
// Checked throughout:
// - A key only ever lands in a notes window that was in the foreground when
//   it was typed, and what is typed there is that window's player's summary.
// - After every typed or clicked step the pair box and the result boxes show
//   what the ranking says for the pair.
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
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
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
        const int number = it->second->empty() ? 0 : players->Find(*it->second);
        const std::u16string expected =
            number < 0 ? u"" : SummaryOf(CountsOf(players->Record(number)));
        FUZZ_CHECK(text == expected, "a notes window was sent something else than its summary");
        return delivered;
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

    ClientChat(Logs& logs, FakeWindow& window, std::size_t kept, std::u16string_view lineEnd)
        : logs_(logs), window_(window), kept_(kept), lineEnd_(lineEnd) {}

    // The client appends one to six lines, dropping its oldest when full:
    // the dealer's actions and announcements, and what players say.
    void Append(FuzzedDataProvider& in) {
        // Words as clients write them: an action that a full stop ends, a
        // word in upper case that is no action.
        constexpr std::u16string_view kPlayers[] = {u"Ann", u"Bob", u"Cy", u"Dee"};
        constexpr std::u16string_view kWords[] = {u"folds", u"checks", u"calls",  u"raises",
                                                  u"bets",  u"posts",  u"calls.", u"Folds"};
        const int count = in.ConsumeIntegralInRange(1, 6);
        for (int i = 0; i < count; ++i) {
            std::u16string line;
            switch (in.ConsumeIntegralInRange(0, 7)) {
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
            pending_.push_back(line);
            lines_.push_back(std::move(line));
            if (lines_.size() > kept_) PopFront();
        }
        Show();
    }
    // The client drops one to four lines at its front with nothing new, or
    // clears its chat.
    void DropFront(FuzzedDataProvider& in) {
        int n = in.ConsumeIntegralInRange(0, 4);
        if (n == 0) n = static_cast<int>(lines_.size());
        for (; n > 0 && !lines_.empty(); --n) PopFront();
        Show();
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
        desk.players = &form.Players;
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
            seenKept = kept - 124u;
            form.SetSeenKeptForTesting(seenKept);
        }
        // How many lines each chat keeps, 1 to 24, and what it holds at first.
        for (std::size_t k = 0; k < kChats; ++k) {
            const std::size_t kept = in.ConsumeIntegralInRange<std::size_t>(1, 24);
            clients.emplace_back(logs, desk.Window(chats[k]), kept, lineEnd);
        }
        for (ClientChat& c : clients) c.Append(in);
        desk.pointer = kChatPoint;
        for (int events = 0; events < kMaxEvents && in.remaining_bytes() > 0; ++events) {
            switch (in.ConsumeIntegralInRange(0, 18)) {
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
        const std::size_t choice =
            in.ConsumeIntegralInRange<std::size_t>(kRankingItems, kStopOthers + 1);
        desk.menuChoices.push_back(choice);
        form.Form_ContextMenu(Point{1, 1});
        const std::vector<MenuItem>& items = desk.menus.back().items;
        FUZZ_CHECK(items.size() == kStopOthers + 1 && items[kRankingItems].separator &&
                       items[kWatchAnother].text == u"Watch another table",
                   "setup failed: the menu's tables items are not where expected");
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
        const std::size_t length = w.text.size();
        return (w.textAfterLengthQuery ? *w.textAfterLengthQuery : w.text).substr(0, length);
    }

    // Whether a table reads the window hWnd in this tick, having found it before.
    bool Followed(WindowHandle hWnd) {
        std::vector<Table> after = tables;
        if (!locked && desk.pointerReadable) after[0].watch = desk.pointer;
        for (const Read& r : PlanTick(after)) {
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
    std::vector<Read> PlanTick(std::vector<Table>& next) {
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
            const std::optional<std::u16string> copy = ExpectedRead(h);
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

    void Tick() {
        if (!locked && desk.pointerReadable) tables[0].watch = desk.pointer;
        if (looking && desk.pointerReadable) lookAt = desk.pointer;
        const std::vector<Read> reads = PlanTick(tables);
        // The look for one more table: a chat under the pointer that no table reads.
        std::optional<Read> added;
        if (looking && tables.size() < kMaxTables) {
            const WindowHandle h = WindowAt(lookAt);
            const bool read = std::any_of(tables.begin(), tables.end(),
                                          [&](const Table& t) { return t.window == h; });
            if (h != 0 && !read) {
                if (std::optional<std::u16string> copy = ExpectedRead(h);
                    copy && copy->find(u"Dealer:") != std::u16string::npos) {
                    added = Read{tables.size(), h, true, std::move(*copy)};
                }
            }
        }

        form.Timer1_Timer();

        for (const Read& r : reads) {
            if (r.table == 0) locked = true;
            if (ClientChat* c = ClientOf(r.window)) {
                c->Look(r.firstSighting, r.copy, tables[r.table].street);
            }
        }
        if (added) {
            tables.push_back(Table{lookAt, added->window, true, {}});
            if (ClientChat* c = ClientOf(added->window))
                c->Look(true, added->copy, tables.back().street);
            looking = false;
        }
        CheckTables();
        CheckCounts();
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
        if (!logs.exact || seenKept < ClientChat::kLongestLine) return;
        CheckTable(form.Players, logs.counted);
        for (std::size_t i = 0; i < tables.size(); ++i) {
            FUZZ_CHECK(form.Table(i).sStreet == tables[i].street,
                       "a table's street differs from its chat's log");
        }
    }

    CheckedDesktop desk;
    FakeTextBox txtPair{u"AA"};
    FakeTextBox txtSuited{u"100%"};
    FakeTextBox txtUnSuited{u"100%"};
    frmKibbo form{desk, txtPair, txtSuited, txtUnSuited};
    std::size_t seenKept = kSeenKept;
    std::u16string_view lineEnd;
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
};

}  // namespace
}  // namespace kibbo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    kibbo::fuzz::Scenario scenario(in.ConsumeIntegral<std::uint8_t>());
    scenario.Run(in);
    return 0;
}
