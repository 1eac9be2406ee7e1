// frmKibbo against the fake desktop, driven by a sequence of events: ticks;
// a chat text that grows, shrinks, loses "Dealer:", changes or hangs while it
// is read; the pointer moving; notes windows that appear, close, refuse
// activation, keep the foreground elsewhere, close as they are looked at or
// hang; the user bringing windows to the front; typed and clicked pairs.
//
// The first input byte chooses the keyboard: keys typed into the named window
// only while it is the foreground (as the program's own platform types them),
// or raw input that lands in whatever window is in the foreground; and the
// kind of notes editor: a standard EDIT, which takes sent characters, or an
// editor that takes only keystrokes, typed one at a time with every check.
//
// Checked throughout:
// - A key only ever lands in a notes window that was in the foreground when
//   it was typed, and what is typed there is that window's player's summary.
// - After every typed or clicked step the pair box and the result boxes show
//   what the ranking says for the pair.
// - Every action line that the capture takes is counted exactly once: after
//   every tick the player table equals a model that follows the capture's
//   rules (the watch point, "Dealer:", first sighting, growth by length,
//   unanswered reads) and parses the slices plainly.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ChatModel.h"
#include "FuzzSupport.h"
#include "app/frmKibbo.h"
#include "support/FakeDesktop.h"
#include "support/KibboHarness.h"

namespace kibbo::fuzz {
namespace {

using test::Activation;
using test::FakeDesktop;
using test::FakeTextBox;
using test::FakeWindow;

constexpr Point kChatPoint{40, 300};
constexpr Point kBetPoint{40, 400};
constexpr Point kNowhere{900, 900};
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

    bool SendKeys(WindowHandle target, std::u16string_view text) override {
        const WindowHandle front = foreground;
        const bool frontOpen = front != 0 && Window(front).open;
        const std::size_t before = keystrokes.size();
        const bool delivered = FakeDesktop::SendKeys(target, text);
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
    ChatModel chat;
};

bool SamePoint(Point a, Point b) { return a.x == b.x && a.y == b.y; }

class Scenario {
public:
    Scenario(bool rawKeys, bool keystrokeEditor) {
        desk.keysFollowForeground = rawKeys;
        if (keystrokeEditor) desk.focusClass = u"KibboDemoLoopEditor";
        desk.model = &model.chat;
        desk.files[desk.programFolder + u"\\169.txt"] = test::RankingFileText(ranking);
        table = desk.AddTopLevel(u"Table 1 - No Limit Hold'em");
        chat = desk.AddChild(table, u"");
        bet = desk.AddChild(table, u"");
        desk.PlaceAt(kChatPoint, chat);
        desk.PlaceAt(kBetPoint, bet);
        txtPair.onChange = [this] { form.txtPair_Change(); };
        txtPair.onGotFocus = [this] { form.txtPair_GotFocus(); };
        form.Form_Load();
        FUZZ_CHECK(!form.IsUnloaded(), "the ranking did not load");
        form.Form_Activate();
    }

    void Run(FuzzedDataProvider& in) {
        FakeWindow& chatWindow = desk.Window(chat);
        if (in.ConsumeBool()) chatWindow.text = u"Dealer: Welcome to table 1\r\n";
        desk.pointer = kChatPoint;
        for (int events = 0; events < kMaxEvents && in.remaining_bytes() > 0; ++events) {
            switch (in.ConsumeIntegralInRange(0, 15)) {
                case 0:
                case 1:
                case 2:
                    Tick();
                    break;
                case 3:
                    Grow(chatWindow.text, DealerLines(in));
                    break;
                case 4:
                    Grow(chatWindow.text, Widen(in.ConsumeRandomLengthString(48)));
                    break;
                case 5:  // the client trims its chat
                    chatWindow.text.resize(
                        in.ConsumeIntegralInRange<std::size_t>(0, chatWindow.text.size()));
                    break;
                case 6:  // the marker goes (another table's text, a cleared chat) or comes back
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
                    switch (in.ConsumeIntegralInRange(0, 3)) {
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
                case 8: {
                    const Point points[] = {kChatPoint, kBetPoint, kNowhere};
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
    std::optional<std::u16string> ExpectedRead() {
        if (!model.locked && desk.pointerReadable) model.watch = desk.pointer;
        if (!SamePoint(model.watch, kChatPoint) && !SamePoint(model.watch, kBetPoint)) return u"";
        const FakeWindow& w = desk.Window(SamePoint(model.watch, kChatPoint) ? chat : bet);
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

    void Tick() {
        const std::optional<std::u16string> read = ExpectedRead();
        form.Timer1_Timer();
        if (read) {
            if (read->find(u"Dealer:") == std::u16string::npos) {
                model.seen = 0;
            } else {
                model.locked = true;
                const auto length = static_cast<std::int32_t>(read->size());
                if (model.seen == 0) model.seen = length;
                if (length > model.seen) {
                    model.chat.Parse(
                        std::u16string_view(*read).substr(static_cast<std::size_t>(model.seen)));
                    model.seen = length;
                }
            }
        }
        FUZZ_CHECK(form.sStreet == model.chat.Street(), "the street differs from the model's");
        CheckTable(form.Players, model.chat);
    }

    const std::vector<std::u16string> ranking = test::RankedHands();
    CheckedDesktop desk;
    FakeTextBox txtPair{u"AA"};
    FakeTextBox txtSuited{u"100%"};
    FakeTextBox txtUnSuited{u"100%"};
    frmKibbo form{desk, txtPair, txtSuited, txtUnSuited};
    CaptureModel model;
    WindowHandle table = 0;
    WindowHandle chat = 0;
    WindowHandle bet = 0;
    std::vector<WindowHandle> noteWindows;
};

}  // namespace
}  // namespace kibbo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::uint8_t keyboard = in.ConsumeIntegral<std::uint8_t>();
    kibbo::fuzz::Scenario scenario((keyboard & 1) != 0, (keyboard & 2) != 0);
    scenario.Run(in);
    return 0;
}
