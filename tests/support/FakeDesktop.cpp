#include "support/FakeDesktop.h"

#include <algorithm>
#include <cstring>

#include "platform/EditControls.h"
#include "text/Error.h"
#include "typing/KeystrokeTyping.h"
#include "typing/TypingWay.h"

namespace kibbo::test {

// ---------------------------------------------------------------- FakeTextBox

void FakeTextBox::Replace(std::u16string text, std::size_t caret) {
    // Setting equal text raises no change event and leaves caret and selection as they were.
    if (text == text_) return;
    text_ = std::move(text);
    // Clamped so that the caret cannot lie beyond the end of the new text.
    selStart_ = std::min(caret, text_.size());
    selLength_ = 0;
    ++changeEvents_;
    // Text, caret and count are already updated here, because the handler may read them or set the
    // text again.
    if (onChange) onChange();  // nested: runs to its end before the setter goes on
}

// The caret goes to the start, so typing "s" after setting "72" gives "s72" unless the handler
// changes it.
void FakeTextBox::SetText(const std::u16string& text) { Replace(text, 0); }

void FakeTextBox::SelectAll() {
    selStart_ = 0;
    selLength_ = text_.size();
}

void FakeTextBox::SetFocus() {
    // The handler runs on gaining focus, not on repeated calls. The flag is set first, so a nested
    // SetFocus returns at once.
    if (focused_) return;
    focused_ = true;
    if (onGotFocus) onGotFocus();
}

void FakeTextBox::Type(char16_t c) {
    std::u16string text = text_;
    // Replaces the selection, or inserts when its length is 0: with "72" and the caret at 2,
    // typing "s" gives "72s" and caret 3.
    text.replace(selStart_, selLength_, 1, c);
    Replace(std::move(text), selStart_ + 1);
}

void FakeTextBox::Erase() {
    std::u16string text = text_;
    // Works like Backspace: a selection goes as a whole, otherwise the character before the caret.
    // With the caret at 0 and nothing selected, no event is raised.
    if (selLength_ > 0) {
        text.erase(selStart_, selLength_);
        Replace(std::move(text), selStart_);
    } else if (selStart_ > 0) {
        text.erase(selStart_ - 1, 1);
        Replace(std::move(text), selStart_ - 1);
    }
}

void FakeTextBox::Type(std::u16string_view text) {
    // One character at a time, so the change handler runs between them and may alter what the next
    // one meets.
    for (char16_t c : text) Type(c);
}

// ---------------------------------------------------------------- FakeDesktop: scene

WindowHandle FakeDesktop::Add(FakeWindow w) {
    const WindowHandle h = nextHandle_;
    nextHandle_ += 0x10;
    windows_.emplace(h, std::move(w));
    return h;
}

WindowHandle FakeDesktop::AddTopLevel(std::u16string title, std::u16string text) {
    FakeWindow w;
    w.title = std::move(title);
    w.text = std::move(text);
    return Add(std::move(w));
}

WindowHandle FakeDesktop::AddChild(WindowHandle parent, std::u16string text) {
    FakeWindow w;
    w.parent = parent;
    w.text = std::move(text);
    return Add(std::move(w));
}

WindowHandle FakeDesktop::AddEdit(WindowHandle parent, std::u16string text,
                                  std::u16string windowClass) {
    FakeWindow w;
    w.parent = parent;
    w.windowClass = std::move(windowClass);
    w.text = std::move(text);
    w.selStart = w.selEnd =
        ControlPosition(w.text, w.text.size(), ClassifyEdit(w.windowClass).kind);
    return Add(std::move(w));
}

void FakeDesktop::PlayerTypes(WindowHandle edit, std::u16string_view text) {
    FakeWindow& w = windows_.at(edit);
    std::u16string typed;
    for (char16_t c : text) {
        if (c == u'\n') {
            typed += u"\r\n";
        } else {
            typed.push_back(c);
        }
    }
    ReplaceSelection(w, ClassifyEdit(w.windowClass).kind == EditKind::RichEdit, typed);
}

FakeWindow* FakeDesktop::Find(WindowHandle hWnd) {
    auto it = windows_.find(hWnd);
    // A closed window stays in the map but is reported like an unknown handle.
    if (it == windows_.end() || !it->second.open) return nullptr;
    return &it->second;
}

std::u16string FakeDesktop::TypedInto(WindowHandle hWnd) const {
    std::u16string typed;
    for (const Keystroke& k : keystrokes) {
        if (k.receiver == hWnd) typed.push_back(k.ch);
    }
    return typed;
}

// ---------------------------------------------------------------- the program's own window

WindowHandle FakeDesktop::Handle() { return ownWindow; }

void FakeDesktop::MakeTopmost() {
    calls.push_back("MakeTopmost");
    ++topmostCount;
}

std::int32_t FakeDesktop::ScreenHeightTwips() {
    calls.push_back("ScreenHeightTwips");
    return screenHeightTwips;
}

std::int32_t FakeDesktop::WindowOuterHeightTwips() {
    calls.push_back("WindowOuterHeightTwips");
    return outerHeightTwips;
}

void FakeDesktop::MoveWindow(std::int32_t leftTwips, std::int32_t topTwips) {
    calls.push_back("MoveWindow");
    moves.push_back({leftTwips, topTwips});
}

void FakeDesktop::MessageBox(const std::u16string& text) {
    calls.push_back("MessageBox");
    messageBoxes.push_back(text);
    if (whileModal) whileModal();
}

void FakeDesktop::SetNotice(const std::u16string& text) {
    calls.push_back("SetNotice");
    notice = text;
}

std::u16string FakeDesktop::ProgramFolder() {
    calls.push_back("ProgramFolder");
    return programFolder;
}

const std::u16string* FakeDesktop::FindFile(const std::u16string& path) const {
    // Folds ASCII letters and slashes, so "c:/kibbo/a.txt" finds "C:\Kibbo\A.txt". Accented
    // letters are left alone and must match exactly.
    auto folded = [](std::u16string p) {
        for (char16_t& c : p) {
            if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
            if (c == u'/') c = u'\\';
        }
        return p;
    };
    const std::u16string wanted = folded(path);
    for (const auto& [name, contents] : files)
        if (folded(name) == wanted) return &contents;
    return nullptr;
}

std::u16string FakeDesktop::ReadTextFile(const std::u16string& path) {
    calls.push_back("ReadTextFile");
    const std::u16string* contents = FindFile(path);
    if (contents == nullptr) throw Error(kErrFileNotFound, u"File not found: " + path);
    return *contents;
}

bool FakeDesktop::FileExists(const std::u16string& path) {
    calls.push_back("FileExists");
    return FindFile(path) != nullptr;
}

std::vector<std::u16string> FakeDesktop::CommandLineArguments() {
    calls.push_back("CommandLineArguments");
    return arguments;
}

std::u16string FakeDesktop::FullPath(const std::u16string& path) {
    calls.push_back("FullPath");
    // Absolute: a drive ("C:\...") or a share ("\\server\..."); else under the current folder.
    const bool absolute =
        (path.size() >= 3 && path[1] == u':' && (path[2] == u'\\' || path[2] == u'/')) ||
        path.starts_with(u"\\\\");
    // With C:\Users\Ann as the current folder, "x.txt" becomes C:\Users\Ann\x.txt. Letter case and
    // dot segments stay as given.
    std::u16string full = absolute ? path : currentFolder + u"\\" + path;
    for (char16_t& c : full)
        if (c == u'/') c = u'\\';
    return full;
}

void FakeDesktop::EndProgram(int code) {
    calls.push_back("EndProgram");
    exitCode = code;
    // Unlike a real exit this returns, so the caller's next statements still run and their desktop
    // calls appear in the log.
    unloaded = true;
}

std::optional<std::size_t> FakeDesktop::ShowMenu(const std::vector<MenuItem>& items,
                                                 std::optional<Point> at) {
    calls.push_back("ShowMenu");
    menus.push_back({items, at});
    if (whileModal) whileModal();
    if (menuChoices.empty()) return std::nullopt;
    const std::optional<std::size_t> choice = menuChoices.front();
    menuChoices.erase(menuChoices.begin());
    return choice;
}

// ---------------------------------------------------------------- other programs' windows

std::optional<Point> FakeDesktop::CursorPos() {
    calls.push_back("CursorPos");
    if (!pointerReadable) return std::nullopt;
    return pointer;
}

WindowHandle FakeDesktop::WindowFromPoint(Point pt) {
    calls.push_back("WindowFromPoint");
    auto it = atPoint_.find(Key(pt));
    // A window that has closed since it was placed at this point counts as no window.
    if (it == atPoint_.end() || Find(it->second) == nullptr) return 0;
    return it->second;
}

bool FakeDesktop::WindowExists(WindowHandle hWnd) {
    calls.push_back("WindowExists");
    return Find(hWnd) != nullptr;
}

std::optional<std::int32_t> FakeDesktop::WindowTextLength(WindowHandle hWnd) {
    calls.push_back("WindowTextLength");
    ++messagesTo[hWnd];
    FakeWindow* w = Find(hWnd);
    if (w == nullptr) return 0;
    if (w->hung) return std::nullopt;
    const auto length = static_cast<std::int32_t>(w->text.size()) + w->lengthOffBy;
    if (w->textAfterLengthQuery) {
        w->text = *w->textAfterLengthQuery;
        w->textAfterLengthQuery.reset();
    }
    if (w->hangsAfterLengthQuery) w->hung = true;
    return length;
}

std::optional<std::u16string> FakeDesktop::WindowText(WindowHandle hWnd, std::int32_t maxChars) {
    calls.push_back("WindowText");
    ++messagesTo[hWnd];
    FakeWindow* w = Find(hWnd);
    if (w == nullptr || maxChars < 0) return std::u16string();
    if (w->hung) return std::nullopt;
    return w->text.substr(0, static_cast<std::size_t>(maxChars));
}

std::optional<std::u16string> FakeDesktop::WindowClassName(WindowHandle hWnd) {
    calls.push_back("WindowClassName");
    FakeWindow* w = Find(hWnd);
    if (w == nullptr) return std::nullopt;
    return w->windowClass;
}

void FakeDesktop::EnumTopLevelWindows(const std::function<bool(WindowHandle)>& visit) {
    calls.push_back("EnumTopLevelWindows");
    // Handles are collected first because a visit may close or add windows while the map would be
    // iterated. A window closed by an earlier visit is still visited.
    std::vector<WindowHandle> topLevel;
    for (const auto& [h, w] : windows_) {
        if (w.parent == 0 && w.open) topLevel.push_back(h);
    }
    for (WindowHandle h : topLevel) {
        enumerated.push_back(h);
        if (!visit(h)) return;
    }
}

std::optional<std::u16string> FakeDesktop::WindowTitle(WindowHandle hWnd, std::int32_t maxChars) {
    calls.push_back("WindowTitle");
    titleCharsAsked.push_back(maxChars);
    FakeWindow* w = Find(hWnd);
    if (w == nullptr) return std::nullopt;
    std::u16string title = w->title.substr(0, static_cast<std::size_t>(std::max(maxChars, 0)));
    if (w->closesAfterTitleRead) w->open = false;
    return title;
}

bool FakeDesktop::ActivateWindow(WindowHandle hWnd) {
    calls.push_back("ActivateWindow");
    activations.push_back(hWnd);
    if (hWnd == ownWindow && ownWindow != 0) {
        foreground = hWnd;
        return true;
    }
    FakeWindow* w = Find(hWnd);
    if (w == nullptr || w->parent != 0) return false;
    // A window whose thread does not answer cannot complete an activation.
    if (w->hung) return false;
    switch (w->activation) {
        case Activation::Comes:
            if (foreground == ownWindow && ownWindow != 0 && ownDeactivated) ownDeactivated();
            foreground = hWnd;
            return true;
        case Activation::Refuses:
            return false;
        case Activation::ForegroundStays:
            return true;
    }
    return false;
}

WindowHandle FakeDesktop::ForegroundWindow() {
    calls.push_back("ForegroundWindow");
    if (foreground == ownWindow) return foreground;
    return Find(foreground) != nullptr ? foreground : 0;
}

TypingResult FakeDesktop::SendKeys(WindowHandle target, std::u16string_view text) {
    calls.push_back("SendKeys");
    const TypingResult typed = DeliverKeys(target, text);
    if (typed == TypingResult::Typed && afterSendKeys) afterSendKeys(target);
    return typed;
}

TypingResult FakeDesktop::DeliverKeys(WindowHandle target, std::u16string_view text) {
    // Where the keys land: the target, or with raw input whatever is in front.
    const WindowHandle receiver = keysFollowForeground ? foreground : target;
    const FakeWindow* w = Find(receiver);
    if (w == nullptr || (!keysFollowForeground && target != foreground))
        return TypingResult::Failed;
    const FakeFocus& f = w->focus ? *w->focus : focus;
    if (f.none) return TypingResult::Refused;
    switch (TypingWayFor({f.windowClass, f.dialogCode, f.empty})) {
        case TypingWay::None:
            return TypingResult::Refused;
        case TypingWay::NoAnswer:
            return TypingResult::Failed;
        case TypingWay::Keystrokes:
            return SendKeystrokes(target, text) ? TypingResult::Typed : TypingResult::Failed;
        case TypingWay::SentCharacters:
            break;
    }
    for (char16_t c : text) keystrokes.push_back({receiver, c});
    return TypingResult::Typed;
}

// Posted characters: the program's checks between keys, through the same loop.
bool FakeDesktop::SendKeystrokes(WindowHandle target, std::u16string_view text) {
    if (target != foreground || Find(target) == nullptr) return false;

    // Answers the questions of the real typing loop from the desktop's fields, so a test can
    // interrupt the typing between two keys.
    class Keys final : public KeystrokeTarget {
    public:
        Keys(FakeDesktop& d, WindowHandle t) : d_(d), target_(t) {}
        bool WaitIdle() override { return true; }
        bool PastDeadline() override {
            // A negative limit means no deadline; a limit of 2 lets two keys be taken before the
            // deadline counts as past.
            return d_.keystrokesBeforeDeadline >= 0 &&
                   taken_ >= static_cast<std::size_t>(d_.keystrokesBeforeDeadline);
        }
        bool InFront() override { return d_.foreground == target_ && d_.Find(target_); }
        bool FocusUnchanged() override { return !d_.focusMoved; }
        bool ModifierHeld() override { return d_.modifierHeld; }
        bool Press(char16_t key) override {
            // The key is just held here; WaitTaken records it, so a foreground change in between
            // alters who receives it.
            key_ = key;
            return true;
        }
        bool WaitTaken() override {
            if (d_.keystrokesNotTaken) return false;
            // Taken by whatever window is in front now.
            if (d_.Find(d_.foreground) != nullptr) d_.keystrokes.push_back({d_.foreground, key_});
            ++taken_;
            // The hook gets the number of keys taken so far, starting at 1, and can move the focus
            // or foreground before the loop's next check.
            if (d_.afterKeystroke) d_.afterKeystroke(taken_);
            return true;
        }

    private:
        FakeDesktop& d_;
        WindowHandle target_;
        char16_t key_ = 0;
        std::size_t taken_ = 0;
    } keys(*this, target);
    // A stop for another reason returns false, but keys taken until then remain recorded.
    return TypeKeystrokes(text, keys).stop == KeystrokeStop::Done;
}

// ---------------------------------------------------------------- writing without the keyboard

void FakeDesktop::EnumChildWindows(WindowHandle parent,
                                   const std::function<bool(WindowHandle)>& visit) {
    calls.push_back("EnumChildWindows");
    // Depth first, in creation order: a child's children before its next sibling.
    std::function<bool(WindowHandle)> below = [&](WindowHandle p) {
        std::vector<WindowHandle> children;
        for (const auto& [h, w] : windows_) {
            if (w.parent == p && w.open) children.push_back(h);
        }
        for (WindowHandle h : children) {
            if (!visit(h) || !below(h)) return false;
        }
        return true;
    };
    if (Find(parent) != nullptr) below(parent);
}

std::optional<ControlFacts> FakeDesktop::ControlFactsOf(WindowHandle hWnd) {
    calls.push_back("ControlFactsOf");
    FakeWindow* w = Find(hWnd);
    if (w == nullptr) return std::nullopt;
    ControlFacts facts;
    facts.visible = true;
    facts.enabled = true;
    for (const FakeWindow* up = w; up != nullptr; up = up->parent ? Find(up->parent) : nullptr) {
        facts.visible = facts.visible && up->visible;
        facts.enabled = facts.enabled && up->enabled;
    }
    facts.readOnly = w->readOnly;
    facts.area = w->area;
    return facts;
}

FakeWindow* FakeDesktop::SelectionAnswering(WindowHandle hWnd, bool* rich) {
    FakeWindow* w = Find(hWnd);
    if (w == nullptr || w->hung) return nullptr;
    const EditKind kind = ClassifyEdit(w->windowClass).kind;
    if (kind == EditKind::None) return nullptr;
    *rich = kind == EditKind::RichEdit;
    return w;
}

void FakeDesktop::ReplaceSelection(FakeWindow& w, bool rich, std::u16string_view text) {
    const EditKind kind = rich ? EditKind::RichEdit : EditKind::Edit;
    const std::int32_t length = ControlPosition(w.text, w.text.size(), kind);
    const std::int32_t from = std::clamp(std::min(w.selStart, w.selEnd), 0, length);
    const std::int32_t to = std::clamp(std::max(w.selStart, w.selEnd), 0, length);
    std::u16string inserted(text);
    if (rich) {
        // A RichEdit keeps every line end as one CR, which its text gives as CR LF.
        std::u16string ends;
        for (std::size_t i = 0; i < inserted.size(); ++i) {
            if (inserted[i] == u'\r' || inserted[i] == u'\n') {
                ends += u"\r\n";
                if (inserted[i] == u'\r' && i + 1 < inserted.size() && inserted[i + 1] == u'\n')
                    ++i;
            } else {
                ends.push_back(inserted[i]);
            }
        }
        inserted = std::move(ends);
    }
    const std::size_t a = TextPosition(w.text, from, kind);
    const std::size_t b = TextPosition(w.text, to, kind);
    w.text.replace(a, b - a, inserted);
    w.selStart = w.selEnd = from + ControlPosition(inserted, inserted.size(), kind);
}

std::optional<EditSelection> FakeDesktop::EditGetSelection(WindowHandle hWnd) {
    calls.push_back("EditGetSelection");
    ++messagesTo[hWnd];
    bool rich = false;
    FakeWindow* w = SelectionAnswering(hWnd, &rich);
    if (w == nullptr) return std::nullopt;
    const EditSelection selection{std::min(w->selStart, w->selEnd),
                                  std::max(w->selStart, w->selEnd)};
    if (w->afterSelectionMessage) w->afterSelectionMessage(*w);
    return selection;
}

bool FakeDesktop::EditSetSelection(WindowHandle hWnd, EditSelection selection) {
    calls.push_back("EditSetSelection");
    ++messagesTo[hWnd];
    bool rich = false;
    FakeWindow* w = SelectionAnswering(hWnd, &rich);
    if (w == nullptr) return false;
    const std::int32_t length =
        ControlPosition(w->text, w->text.size(), rich ? EditKind::RichEdit : EditKind::Edit);
    w->selStart = std::clamp(selection.start, 0, length);
    w->selEnd = selection.end < 0 ? length : std::clamp(selection.end, 0, length);
    if (w->afterSelectionMessage) w->afterSelectionMessage(*w);
    return true;
}

bool FakeDesktop::EditReplaceSelection(WindowHandle hWnd, std::u16string_view text) {
    calls.push_back("EditReplaceSelection");
    ++messagesTo[hWnd];
    bool rich = false;
    FakeWindow* w = SelectionAnswering(hWnd, &rich);
    if (w == nullptr) return false;
    ReplaceSelection(*w, rich, text);
    ++replacements;
    if (w->afterSelectionMessage) w->afterSelectionMessage(*w);
    return !w->writesAnswerLate;
}

}  // namespace kibbo::test
