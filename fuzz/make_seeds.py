#!/usr/bin/env python3
"""Writes the hand-made seed inputs of the fuzz targets into fuzz/corpus/.

The targets read their input with libFuzzer's FuzzedDataProvider, which takes
strings from the front of the input and numbers from its end (last byte
first); Input below lays out both halves in that order. Regression inputs
that a campaign found are kept beside these seeds under their own names.
"""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent / "corpus"


class Input:
    def __init__(self):
        self.front = bytearray()
        self.back = []  # bytes in the order they are taken from the end

    def string(self, text, max_length=None):
        data = text.encode("latin-1") if isinstance(text, str) else bytes(text)
        self.front += data.replace(b"\\", b"\\\\")
        if max_length is None or len(data) < max_length:
            self.front += b"\\x"  # a backslash before any other byte ends it
        return self

    def rest(self, data):
        self.front += data
        return self

    def byte(self, value):
        self.back.append(value & 0xFF)
        return self

    def pick(self, index):  # an integral in a range of at most 256 values, from 0
        return self.byte(index)

    def int16(self, value):
        raw = value + 32768
        return self.byte(raw >> 8).byte(raw & 0xFF)

    def data(self):
        return bytes(self.front) + bytes(reversed(self.back))


def write(target, name, data):
    folder = ROOT / target
    folder.mkdir(parents=True, exist_ok=True)
    prefix = "" if name.startswith("regress-") else "seed-"
    (folder / f"{prefix}{name}").write_bytes(data)


def split_string():
    # options, limit code (below 128: 32767; else 1 + code % 64), prefill,
    # wide, repeat code; then delimiters and text.
    cases = {
        "drop": (1, ",", "a,b,,c"),
        "item": (5, ",", "a,b,,c"),
        "trails": (9, ",", "a,b,,c"),
        "leads17": (17, ",", "a,b,,c"),
        "leads49": (49, ",", "a,"),
        "bystring": (2, "--", "a--b----c"),
        "bystring-item": (6, "--", "a--b----c"),
        "bystring-trails": (10, "--", "--a"),
        "bystring-leads": (18, "--", "a--b----c"),
        "invalid-kind": (0, ",", "a,b"),
        "invalid-treatment": (13, ",", "a,b"),
        "lines": (1, "\r\n", "one\r\ntwo\r\n"),
        "title": (1, " ,", "Notes  for,Ann\0" + " " * 40),
    }
    for name, (options, delimiters, text) in cases.items():
        write("split_string", name,
              Input().int16(options).byte(0).pick(0).byte(0).byte(0)
              .string(delimiters).string(text).data())
    # A list that a first call filled, and a second text that starts with a delimiter.
    write("split_string", "second-call",
          Input().int16(1).byte(0).pick(1).byte(0).byte(0)
          .string("x,y").string(",").string(",").string(",a,b").data())
    # Past the highest piece number (8 here, "a,b,c,d," twice): the counter
    # runs out and the fallback keeps the text whole.
    write("split_string", "many-pieces",
          Input().int16(1).byte(128 + 7).pick(0).byte(0).byte(240 + 1)
          .string(",").string("a,b,c,d,").data())
    # Exactly as many pieces as numbers (4), then two delimiters: the second
    # one runs the counter out.
    write("split_string", "limit-two-trailing",
          Input().int16(1).byte(128 + 3).pick(0).byte(0).byte(0)
          .string(",").string("a,b,c,d,,").data())


def chat_stats():
    # The start table (below 224 empty, below 240 counters near the limit,
    # from 240 nearly full), then ops (0-9 raw slice, 10-22 dealer lines, 23-29
    # summary, 30 burst, 31 long line under a lowered word limit), each with
    # its data.
    hand = ("Dealer: ** Dealing down cards **\r\nDealer: Ann posts small blind 1\r\n"
            "Dealer: Bob folds\r\nDealer: Cy raises to 4.50\r\nDealer: ** Dealing Flop **\r\n"
            "Dealer: Cy bets 6.\r\nDealer: Bob checks.\r\nAnn: Bob calls it\r\n"
            "Dealer: Dee Lee checks\r\nDealer: J.R folds\r\nDealer: Ann Folds\r\nDealer: Bob\r\n")
    write("chat_stats", "hand", Input().byte(0).pick(0).string(hand).byte(0).data())
    # From counters near the limit: preflop, then one raise 33 times; the
    # counter stops at 32767.
    write("chat_stats", "counter-limit",
          Input().byte(224).pick(0).string("Dealer: ** Dealing down cards **\r\n").byte(0)
          .pick(0).string("D Ann raises").byte(255)
          .pick(23).string("Ann").byte(1).data())
    # From a nearly full table, 64 new players fill it.
    write("chat_stats", "full-table",
          Input().byte(255).pick(0).string("** Dealing Turn **\n").byte(0)
          .pick(30).pick(63).pick(0).pick(23).string("P1").byte(1).data())
    # Under a word limit of 20: one line of 20 words, counted; and the same
    # with two breaks after its last word, which the parser takes whole.
    for name, tail in (("long-line", ""), ("long-line-whole", " .")):
        write("chat_stats", name,
              Input().byte(0).pick(0).string("** Dealing down cards **").byte(0)
              .pick(31).string("Dealer: Ann folds").string(" x").string(tail)
              .pick(20 - 1).pick(25).pick(23).string("Ann").byte(1).data())
    # Dealer-like lines: first word, name, action, line end.
    seed = Input().byte(0).pick(10).pick(3)
    for first, name, action, end in [(0, 0, 2, 0), (0, 1, 3, 1), (1, 2, 0, 2), (0, 3, 5, 3)]:
        seed.pick(1).pick(first).pick(name).pick(action).pick(end)
    write("chat_stats", "dealer-lines", seed.byte(0).data())


def hand_ranking():
    # file there? (0xFF: no), rank (index into 23456789TJQKA); pair texts, file.
    ranking = (pathlib.Path(__file__).resolve().parent.parent / "169.txt").read_bytes()
    write("hand_ranking", "shipped", Input().byte(0).byte(11).string("AK").string("72").string("TT")
          .rest(ranking).data())
    entries = ranking.replace(b"\r\n", b",").replace(b"\n", b",").split(b",")
    entries = [e for e in entries if e]
    write("hand_ranking", "cr-lines", Input().byte(0).byte(0).string("").string("").string("")
          .rest(b"\r".join(entries)).data())
    write("hand_ranking", "lf-only", Input().byte(0).byte(12).string("").string("").string("")
          .rest(b"\n".join(entries)).data())
    write("hand_ranking", "short", Input().byte(0).byte(12).string("AA").string("").string("")
          .rest(b"AA,KK,,QQ\r\nAKs, AK\r\n").data())
    write("hand_ranking", "missing", Input().byte(0xFF).byte(0).data())


class KibboInput(Input):
    """An input of the frm_kibbo target, with the chats' lines as the target
    writes them, so that a seed can be laid out where a line's end falls."""

    ANNOUNCEMENTS = ["** Dealing down cards **", "** Dealing Flop **", "** Dealing River **",
                     "** Dealing Turn **"]
    PLAYERS = ["Ann", "Bob", "Cy", "Dee"]
    WORDS = ["folds", "checks", "calls", "raises", "bets", "posts", "calls.", "Folds"]
    TICK, APPEND, DROP, EDIT_WHILE_READ, HANG, POINTER, NOTES, CHANGE, TABLES, PLACE = \
        0, 3, 5, 6, 7, 8, 9, 11, 15, 17
    # Events only where the chats are read by their end: a change between
    # two line messages of the next look (the target's
    # ChangeBetweenLineMessages: trimmed, cleared, refilled, replaced,
    # appended, hung) and a control that answers otherwise.
    LINE_CHANGE, CONTROL = 19, 20
    TRIM, CLEAR, REFILL, REPLACE, GROW, HANG_BETWEEN = range(6)
    NO_GETLINE, LENGTH_OFF, LINE_INDEX_OFF, WRAP = range(4)
    QUIET = 0x80  # an option: Kibbo starts with --quiet-notes
    # A notes window's controls (the target's AddNotesControls) and the
    # player's own notes in its box (kOwnNotes).
    LOOP_EDITOR, EDIT, RICHEDIT, RICHEDIT_AND_SMALL_EDIT, READ_ONLY_AND_EDIT, NESTED_AND_HIDDEN, \
        TWO_EQUAL, NO_BOX = range(8)
    # What changes a notes window (the target's ChangeNotes), and the places
    # the player picks in a box (PickPlace).
    TYPE, DELETE, PASTE, SELECT, FACTS, BETWEEN_MESSAGES, HANDS = range(6, 13)
    AT_END, AT_START, INSIDE_SUMMARY, AFTER_SUMMARY = range(4)

    # seen_kept: what the capture keeps of the seen text's front and end, 4
    # to 131 characters; None for its default 1,024. end_read: None, or the
    # chats read by their end from kReadEndFroms[end_read - 1] characters on,
    # each chat's control (kChatClasses, kWrapWidths) an index pair in
    # controls.
    def __init__(self, options, kept_lines, seen_kept=None, end_read=None, controls=None):
        super().__init__()
        self.serial = 0
        if end_read is not None:
            options |= end_read << 4
        self.end = ["\r\n", "\n", "\r"][(options >> 2) % 3]
        self.chats = [[] for _ in kept_lines]
        self.kept = kept_lines
        self.byte(options).byte(0 if seen_kept is None else seen_kept + 124)
        for kept in kept_lines:
            self.pick(kept - 1)
        if end_read is not None:
            for cls, wrap in controls:
                self.byte(cls | wrap << 2)

    # The options byte for a line end (0 CR LF, 1 LF, 2 CR) with the chats
    # read by their end (end_read) and other option bits.
    @staticmethod
    def options_for(line_end, end_read, bits=0):
        for b in range(4):
            options = bits | b << 2 | end_read << 4
            if (options >> 2) % 3 == line_end:
                return bits | b << 2
        raise ValueError("no such options")

    def line_change(self, chat, after, what, *picks):
        self.pick(self.LINE_CHANGE).pick(chat).pick(after - 1).pick(what)
        for p in picks:
            self.pick(p)
        return self

    def control(self, chat, what, *picks):
        self.pick(self.CONTROL).pick(chat).pick(what)
        for p in picks:
            self.pick(p)
        return self

    # lines: ("deal", announcement), ("act", player, word), ("say", player, player, word)
    def append(self, chat, lines, event=True):
        if event:
            self.pick(self.APPEND).pick(chat)
        self.lines(chat, lines)
        return self

    # The lines themselves, as the target's NewLines takes them.
    def lines(self, chat, lines):
        self.pick(len(lines) - 1)
        for line in lines:
            self.serial += 1
            if line[0] == "deal":
                self.pick(0).pick(line[1])
                text = "Dealer: " + self.ANNOUNCEMENTS[line[1]]
            elif line[0] == "say":
                self.pick(1).pick(line[1]).pick(line[2]).pick(line[3])
                text = f"{self.PLAYERS[line[1]]}: {self.PLAYERS[line[2]]} {self.WORDS[line[3]]}"
            else:
                self.pick(2).pick(line[1]).pick(line[2])
                text = f"Dealer: {self.PLAYERS[line[1]]} {self.WORDS[line[2]]}"
            self.chats[chat].append(f"{text} #{self.serial}{self.end}")
            del self.chats[chat][:-self.kept[chat]]
        return self

    def tick(self):
        return self.pick(self.TICK).pick(0)

    # A notes window: its title (kNotesTitles), how it answers an activation
    # (ChangeBehaviour; 4: it comes), its controls and the player's notes.
    def notes(self, title, behaviour=4, kind=1, own=0):
        return self.pick(self.NOTES).pick(title).pick(behaviour).pick(kind).pick(own)

    # A change of notes window `window` of `count` open ones (no byte picks
    # the one of one), then the change's own picks.
    def change(self, window, count, what, *picks):
        self.pick(self.CHANGE)
        if count > 1:
            self.pick(window)
        self.pick(what)
        for p in picks:
            self.pick(p)
        return self

    # The menu's item: 0 to 3 the tables' items, 4 "Fill notes quietly".
    def menu(self, item):
        return self.pick(self.TABLES).pick(item)

    def drop(self, chat, n):
        return self.pick(self.DROP).pick(chat).pick(n)

    def text(self, chat):
        return "".join(self.chats[chat])

    # Lines appended and dropped between the length query and the copy of a
    # chat that a table follows, then the tick that reads it: the copy is the
    # text after, cut at the length before. Returns that copy.
    def edit_while_read(self, chat, lines, drop):
        before = len(self.text(chat))
        self.pick(self.EDIT_WHILE_READ).pick(chat).pick(0).pick(1)  # not made shorter; lines come
        self.append(chat, lines, event=False)
        self.pick(drop)
        del self.chats[chat][:drop]
        return self.text(chat)[:before]


def frm_kibbo():
    # The first table's chat under the pointer: found, then read as the
    # client writes to it, with notes windows and pairs typed between.
    seed = KibboInput(0, [8, 3, 3, 3])
    for chat in range(4):
        seed.append(chat, [("act", chat, 0)], event=False)
    seed.tick().notes(0, 5).notes(7, 5)
    seed.append(0, [("deal", 0), ("act", 0, 3)]).tick()
    seed.append(0, [("act", 1, 2), ("say", 2, 0, 0)]).tick().tick()
    seed.drop(0, 1).tick().append(0, [("act", 2, 1)]).tick()
    seed.pick(13).pick(0).pick(13).pick(2).pick(18).pick(13).pick(18).pick(12).tick()
    write("frm_kibbo", "table-and-notes", seed.data())
    # Raw keys, with notes windows that refuse activation, hang and close.
    seed = KibboInput(1 + 4, [2, 2, 2, 2])
    for chat in range(4):
        seed.append(chat, [("deal", 0)], event=False)
    seed.tick().notes(0, 0).pick(12).pick(0).tick()
    seed.notes(1, 3).tick().append(0, [("act", 0, 2)]).tick()
    seed.pick(KibboInput.POINTER).pick(1).pick(1).tick().pick(10).pick(0).tick()
    write("frm_kibbo", "raw-keys-refusals", seed.data())
    # Three tables: "Watch another table" with the pointer on the second and
    # then the third table's chat; one chat slides under another's point, one
    # closes; "Stop watching the other tables".
    seed = KibboInput(8, [6, 6, 6, 6])
    for chat in range(4):
        seed.append(chat, [("deal", chat % 4)], event=False)
    seed.tick().pick(KibboInput.TABLES).pick(2).pick(KibboInput.POINTER).pick(4).pick(1).tick()
    seed.pick(KibboInput.TABLES).pick(2).pick(KibboInput.POINTER).pick(5).pick(1).tick()
    seed.append(1, [("act", 1, 2), ("deal", 1)]).append(2, [("act", 3, 4)]).tick()
    seed.pick(KibboInput.PLACE).pick(0).pick(2).tick().append(2, [("act", 0, 0)]).tick()
    seed.pick(16).pick(1).tick().append(0, [("act", 2, 3)]).tick()
    seed.pick(KibboInput.TABLES).pick(3).tick()
    write("frm_kibbo", "several-tables", seed.data())
    # Notes filled quietly from the start, into an EDIT and a RichEdit that
    # hold the player's notes: the player types inside Kibbo's summary,
    # pastes it once more and deletes it.
    K = KibboInput
    seed = K(K.QUIET, [8, 1, 1, 1])
    for chat in range(4):
        seed.append(chat, [("deal", 0)], event=False)
    seed.tick().notes(0, 4, K.EDIT, 1).notes(1, 4, K.RICHEDIT, 4)
    seed.append(0, [("act", 0, 2), ("act", 1, 3)]).tick()
    seed.change(0, 2, K.TYPE, K.INSIDE_SUMMARY, 0).tick()
    seed.change(1, 2, K.PASTE, K.AFTER_SUMMARY).append(0, [("act", 1, 1)]).tick()
    seed.change(0, 2, K.DELETE, 1).tick()
    write("frm_kibbo", "quiet-player-edits", seed.data())
    # A box in a panel beside a hidden larger one, and a loop editor: the
    # player types between Kibbo's messages; the menu switches to typing and
    # back; the window is given to Ann.
    seed = K(K.QUIET, [8, 1, 1, 1])
    for chat in range(4):
        seed.append(chat, [("deal", 0)], event=False)
    seed.tick().notes(5, 4, K.NESTED_AND_HIDDEN, 2).notes(6, 4, K.LOOP_EDITOR, 2)
    seed.append(0, [("act", 3, 2), ("act", 0, 2)]).tick()
    seed.change(0, 2, K.BETWEEN_MESSAGES, 0, 0, K.AT_END).append(0, [("act", 3, 0)]).tick()
    seed.menu(4).tick().menu(4).tick()
    seed.change(0, 2, K.HANDS, 1, 0).tick()
    write("frm_kibbo", "quiet-switch-and-hands", seed.data())
    # A box whose program answers Kibbo's writes only after Kibbo has given
    # up waiting: the summary that may have landed is the one that the next
    # tick finds.
    seed = K(K.QUIET, [8, 1, 1, 1])
    for chat in range(4):
        seed.append(chat, [("act", chat, 0)], event=False)
    seed.tick().notes(0, 4, K.RICHEDIT, 2).change(0, 1, K.FACTS, 3)
    seed.append(0, [("act", 0, 2)]).tick().tick()
    seed.append(0, [("act", 0, 3)]).tick().tick()
    write("frm_kibbo", "quiet-late-answers", seed.data())
    # Ann's counts grow a digit while the player's caret stands after the
    # summary, in text the player wrote below it: the caret moves with it.
    seed = K(K.QUIET, [24, 1, 1, 1])
    for chat in range(4):
        seed.append(chat, [("act", chat, 0)], event=False)
    seed.tick().notes(0, 4, K.EDIT, 1)
    seed.append(0, [("act", 0, 0)] * 6).tick().append(0, [("act", 0, 0)] * 3).tick()
    seed.change(0, 1, K.TYPE, K.AT_END, 0).tick()
    seed.append(0, [("act", 0, 0)]).tick().tick()
    write("frm_kibbo", "quiet-caret-after-summary", seed.data())

    # Regressions, written again for the target's events as they are now.
    # A chat edited during a read that no table made in that tick (the
    # pointer rests on the bet box): the edit is made all the same, and the
    # table that finds the chat later counts what comes after it.
    seed = KibboInput(0, [4, 1, 1, 1])
    seed.append(0, [("act", 0, 2), ("act", 1, 2), ("act", 2, 2)], event=False)
    for chat in range(1, 4):
        seed.append(chat, [("act", chat, 2)], event=False)
    seed.pick(KibboInput.POINTER).pick(1).pick(1)
    # Unread, the chat may only get shorter: one line more, two fewer.
    seed.pick(KibboInput.EDIT_WHILE_READ).pick(0).pick(1)
    seed.append(0, [("deal", 0)], event=False).pick(2)
    seed.pick(KibboInput.POINTER).pick(0).pick(1).tick()
    seed.append(0, [("deal", 0), ("act", 0, 3), ("act", 1, 0)]).tick()
    write("frm_kibbo", "regress-edit-while-no-table-reads", seed.data())
    # A followed chat that dropped a line and appended longer ones during the
    # read: the copy is cut inside a line, which the next look takes whole;
    # and the same with the cut between a line's CR and its LF.
    for name, want in (("inside-a-line", None), ("between-cr-and-lf", "\r")):
        for combo in ((p, w, q) for p in range(4) for w in range(6) for q in range(4)):
            seed = KibboInput(0, [6, 1, 1, 1])
            for chat in range(4):
                seed.append(chat, [("act", chat, 0)], event=False)
            seed.tick().append(0, [("deal", 0), ("act", 0, 2), ("act", 1, 3)]).tick()
            copy = seed.edit_while_read(0, [("act", combo[0], combo[1]), ("deal", combo[2])], 1)
            whole = copy.endswith("\r\n")
            if (want is None and not whole and not copy.endswith("\r")) or \
                    (want is not None and copy.endswith(want)):
                break
        seed.tick()
        write("frm_kibbo", f"regress-copy-cut-{name}", seed.data())
    # The capture keeps 5 characters of the seen text's front, "Bob: ", which
    # every line of Bob's starts with: it does not see that the front moved,
    # and the length rule hands over the beginning of a line that a copy cut,
    # "Dealer: Bob posts #8", a look before the line is whole.
    seed = KibboInput(0, [5, 1, 1, 1], seen_kept=5)
    seed.append(0, [("say", 1, 1, 1), ("say", 1, 1, 1), ("deal", 0)], event=False)
    for chat in range(1, 4):
        seed.append(chat, [("act", chat, 0)], event=False)
    seed.tick().append(0, [("deal", 1)])
    copy = seed.edit_while_read(0, [("act", 1, 5)], 1)
    assert copy.endswith("Dealer: Bob posts #8")
    seed.tick()
    write("frm_kibbo", "regress-cut-line-taken-early-by-short-ends", seed.data())

    # The chats read by their end from their first character on. EDITs that
    # do not wrap: lines appended, dropped, changed during the read, the chat
    # trimmed between two line messages, the client hung between two.
    seed = K(K.options_for(0, 1), [6, 2, 2, 2], end_read=1, controls=[(0, 0)] * 4)
    for chat in range(4):
        seed.append(chat, [("deal", 0), ("act", chat, 2)], event=False)
    seed.tick().append(0, [("act", 1, 3)]).tick().append(0, [("act", 2, 0)] * 2).tick()
    seed.drop(0, 1).tick()
    seed.line_change(0, 3, K.TRIM, 0)
    seed.append(0, [("act", 3, 4)]).line_change(0, 2, K.HANG_BETWEEN).pick(K.HANG).pick(0).pick(0)
    seed.tick().append(0, [("deal", 1), ("act", 0, 1)]).tick()
    write("frm_kibbo", "end-read-edit", seed.data())
    # RichEdits whose lines wrap at 13: the chat cleared and filled again
    # between line messages, and a control that does not answer EM_GETLINE.
    seed = K(K.options_for(0, 1), [8, 1, 1, 1], end_read=1, controls=[(1, 3), (3, 0), (1, 0), (0, 2)])
    for chat in range(4):
        seed.append(chat, [("deal", 0)], event=False)
    seed.tick().append(0, [("act", 0, 2), ("act", 1, 3)]).tick()
    seed.pick(K.LINE_CHANGE).pick(0).pick(1).pick(K.REFILL)
    seed.lines(0, [("deal", 0), ("act", 2, 2)])
    seed.append(0, [("act", 3, 0)]).tick()
    seed.control(0, K.NO_GETLINE).append(0, [("act", 1, 1)]).tick()
    seed.control(0, K.NO_GETLINE).append(0, [("act", 2, 4)]).tick()
    write("frm_kibbo", "end-read-richedit-wrapped", seed.data())
    # LF line ends: to an EDIT and a RichEdit a chat of one line, with no
    # line end of theirs; lines wrapped at 7 on screen, and a control whose
    # line starts are off, read from 40 characters on.
    seed = K(K.options_for(1, 4), [5, 1, 1, 1], end_read=4, controls=[(0, 2), (1, 2), (0, 0), (1, 0)])
    for chat in range(4):
        seed.append(chat, [("deal", 0), ("act", chat, 0)], event=False)
    seed.tick().append(0, [("act", 1, 2)]).tick().control(0, K.LINE_INDEX_OFF, 0)
    seed.append(0, [("act", 2, 3)]).tick().control(0, K.WRAP, 0).append(0, [("act", 0, 3)]).tick()
    write("frm_kibbo", "end-read-one-line", seed.data())


if __name__ == "__main__":
    split_string()
    chat_stats()
    hand_ranking()
    frm_kibbo()
