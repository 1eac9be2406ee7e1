// Reading only the end of a long chat. A client that keeps its whole chat
// makes its control hold millions of characters by the end of an evening,
// and a whole copy of it, every second, stalls the client's own thread for
// longer and longer (20 million characters: about 140 ms inside the control,
// 900 ms for the reader, under Wine). An EDIT or a RichEdit also answers its
// line messages to other programs: the line count, where a line starts, and
// one line's text. With them, a look reads the chat's first characters and
// its last lines only, from a line that the look before marked, and the
// capture decides from these what the whole text would have given it. Where
// it cannot (a chat whose front changed, that got shorter, whose lines do
// not add up to its length, or that changed while it was read), the whole
// text is read as before.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace kibbo {

// A chat at least this long, in an EDIT or a RichEdit, can be read by its
// end: up to about 300,000 characters a whole copy costs both sides less
// (under Wine each line message is a round trip of some 0.3 ms for the
// reader, and 20 of them cost more than a copy of 300,000 characters).
inline constexpr std::int32_t kReadEndFrom = 300'000;
// Every chat is read whole, at every length: under Wine 8.0 the client's
// window thread died in every session of a minute with the end read at a
// dealing chat of 1,000,000 or 20,000,000 characters, inside an exchange of
// EM_GETLINE ("wine client error: partial write"), and where it lived the
// end read of an EDIT still cost its control 0.29 of a whole read's time:
// Wine's EDIT and RichEdit walk their lines from the first for every line
// message. KIBBO_TAIL_READ_FROM (platform/win32) turns the end read on, for
// measuring.
inline constexpr std::int32_t kReadEndOff = INT32_MAX;

// How many characters of the seen text's end each look at the end reads
// again and checks against what it saw: the line that holds its last one.
// Under Wine every line message makes the control walk its lines from the
// first (at 20 million characters an EM_GETLINE costs the client's thread
// about 3 ms), so each line read again costs as much as a new one; reading
// the whole remembered end again (some 40 lines) costs the client more than
// a whole copy. The characters of the seen end before that line are taken
// as they were seen, while the chat keeps its front and that line.
inline constexpr std::int32_t kEndRecheck = 1;

// The kind of control a chat is, by its class name (case does not matter).
enum class ChatControl {
    Other,     // answers the text messages only: read whole
    Edit,      // positions and text agree; a line comes without its line end
    RichEdit,  // a line end is one position (CR) but CR LF in the text; a line comes with its CR
};
ChatControl ChatControlOf(std::u16string_view windowClass);

// Where the next look at the end starts reading: a line that starts at or
// before the first character that it must see again.
struct ChatMark {
    WindowHandle hWnd = 0;       // the chat it was taken at; 0: none
    std::int32_t line = -1;      // the control's line
    std::int32_t lineStart = 0;  // its first character, in the control's positions
    std::int32_t textStart = 0;  // the same character, in the text's positions
    std::int32_t lineCount = 0;  // the control's line count then
};

// What a look at a chat's end read: its first characters and its text from
// a line start on, as the whole text holds them.
struct ChatEnd {
    std::u16string front;        // text[0, front.size())
    std::int32_t textStart = 0;  // where `lines` starts in the text
    std::u16string lines;        // text[textStart, length)
    ChatMark next;               // for the next look
};

// Reads the end of the chat hWnd of this kind, whose length was just given
// as `length`: its first `frontChars` characters (fewer in a shorter text)
// and its lines from one that starts at or before text position `from` to
// its end, the line ends as the whole text has them. The next mark is a line
// at or before `nextFrom`. nullopt when anything does not add up, or does not
// answer: the control's lines against its length, the mark against the
// control, the length or the line count before and after.
std::optional<ChatEnd> ReadChatEnd(Platform& platform, WindowHandle hWnd, ChatControl control,
                                   std::int32_t length, std::int32_t from, std::int32_t nextFrom,
                                   std::size_t frontChars, const ChatMark& mark);

// A mark for the next look at the end of a RichEdit chat whose whole text
// was just read: the line that holds text position `nextFrom`. A RichEdit's
// positions count a line end as one, so they are worked out from the text.
// None (line -1) when the control does not answer, or for an EDIT, whose next
// look finds its line by its position.
ChatMark MarkInText(Platform& platform, WindowHandle hWnd, ChatControl control,
                    std::u16string_view text, std::int32_t nextFrom);

}  // namespace kibbo
