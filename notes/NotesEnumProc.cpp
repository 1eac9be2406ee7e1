#include "notes/NotesEnumProc.h"

#include <exception>

#include "text/Error.h"
#include "text/SplitString.h"
#include "text/TokenList.h"

namespace kibbo {
namespace {

constexpr char16_t kMarker[] = u"Notes for";
constexpr char16_t kDelimiters[] = u" ,";

void FillNotesWindow(WindowHandle hWnd, NotesTyping& typing, const StatStringSource& getStatString,
                     const std::u16string& title) {
    TokenList colTokens;
    SplitString(colTokens, title, kDelimiters, SplitByCharacter);
    if (colTokens.Count() != 3) return;

    std::u16string name = colTokens.Item(3);  // the player's name and the NUL
    const std::u16string summary = getStatString(name);

    // The window activated is the one just enumerated, named by its handle,
    // never looked up again by its title.
    if (!typing.ActivateWindow(hWnd)) {
        throw Error(kErrInvalidCall, u"Invalid procedure call or argument", u"NotesEnumProc");
    }
    // Keys go only to the window we just verified is in the foreground. If
    // anything else holds the foreground (the poker client's chat box or bet
    // field, say), that is an activation failure and not one key is sent.
    if (typing.ForegroundWindow() != hWnd) {
        throw Error(kErrInvalidCall, u"Invalid procedure call or argument", u"NotesEnumProc");
    }
    if (summary.empty()) return;
    // A window whose focus control takes no text gets nothing, and the
    // windows after it are filled all the same: that window stays as it is
    // and comes first again at the next tick, since it was just raised, and
    // ending the tick there would leave every window behind it unfilled.
    if (typing.SendKeys(hWnd, summary) == TypingResult::Failed) {
        throw Error(kErrInvalidCall, u"Invalid procedure call or argument", u"NotesEnumProc");
    }
}

}  // namespace

// The title as a fixed 260-character string: the title text, a NUL, then blanks.
// Nothing is cut at the NUL; it stays attached to the last word of the title.
std::u16string NotesTitleString(OtherWindows& others, WindowHandle hWnd) {
    std::u16string title = others.WindowTitle(hWnd, kNotesTitleChars - 1).value_or(u"");
    if (title.size() > kNotesTitleChars - 1) title.resize(kNotesTitleChars - 1);
    title.push_back(u'\0');
    title.resize(kNotesTitleChars, u' ');
    return title;
}

std::optional<std::u16string> NotesNameWord(const std::u16string& title) {
    if (title.find(kMarker) == std::u16string::npos) return std::nullopt;
    TokenList colTokens;
    SplitString(colTokens, title, kDelimiters, SplitByCharacter);
    if (colTokens.Count() != 3) return std::nullopt;
    return colTokens.Item(3);
}

std::int32_t NotesEnumProc(WindowHandle hWnd, OtherWindows& others, NotesTyping& typing,
                           const StatStringSource& getStatString) {
    try {
        const std::u16string title = NotesTitleString(others, hWnd);
        if (title.find(kMarker) == std::u16string::npos) return 1;
        FillNotesWindow(hWnd, typing, getStatString, title);
        return 1;
    } catch (const std::exception&) {
        // Any failure ends this tick's enumeration; the next tick starts afresh.
        return 0;
    }
}

}  // namespace kibbo
