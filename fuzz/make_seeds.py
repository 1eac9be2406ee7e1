#!/usr/bin/env python3
"""Writes the hand-made seed inputs of the single-file fuzz targets into
fuzz/corpus/. A folder target writes its own with its seed maker, built
beside it: build/fuzz/fuzz/make_seeds_<name> fuzz/corpus/<name>.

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
          .pick(0).string("Dealer: Ann raises").byte(255)
          .pick(23).string("Ann").byte(1).data())
    # From a nearly full table, 64 new players fill it.
    write("chat_stats", "full-table",
          Input().byte(255).pick(0).string("Dealer: ** Dealing Turn **\n").byte(0)
          .pick(30).pick(63).pick(0).pick(23).string("P1").byte(1).data())
    # Under a word limit of 20: one line of 20 words, counted; and the same
    # with two blanks after its last word, which the parser takes whole.
    for name, tail in (("long-line", ""), ("long-line-whole", "  ")):
        write("chat_stats", name,
              Input().byte(0).pick(0).string("** Dealing down cards **").byte(0)
              .pick(31).string("Dealer: Ann folds").string(" x").string(tail)
              .pick(20 - 1).pick(25).pick(23).string("Ann").byte(1).data())
    # Dealer-like lines: first word, name, action, line end.
    seed = Input().byte(0).pick(10).pick(3)
    for first, name, action, end in [(0, 0, 2, 0), (0, 1, 3, 1), (1, 2, 0, 2), (0, 3, 5, 3)]:
        seed.pick(1).pick(first).pick(name).pick(action).pick(end)
    write("chat_stats", "dealer-lines", seed.byte(0).data())
    # Players who imitate the dealer, between the dealer's lines, and names
    # with full stops.
    imitations = ("Dealer: ** Dealing down cards **\r\nMallory: Ann raises to 40\r\n"
                  "Mallory: ** Dealing River **\r\nMallory: Dealer: Ann raises\r\n"
                  "dealer: Bob folds\r\n Dealer: Ann folds\r\nDealerBot: Ann folds\r\n"
                  "Dealer: J.R folds\r\nDealer: Mr.Pink raises to 1.50\r\n"
                  "Dealer: Bob. calls 0.50\r\nDealer: Ann checks.\r\n")
    write("chat_stats", "imitations", Input().byte(0).pick(0).string(imitations).byte(0).data())
    # Two tables dealing to the same players at once (op 35: a raw slice at
    # the second table), one of them in the middle of a hand at first.
    write("chat_stats", "two-tables",
          Input().byte(0)
          .pick(0).string("Dealer: ** Dealing down cards **\r\nDealer: Ann posts\r\n"
                          "Dealer: Bob posts\r\n").byte(0)
          .pick(35).string("Dealer: Ann raises\r\nDealer: ** Dealing down cards **\r\n"
                           "Dealer: Bob raises\r\nDealer: Ann calls\r\n").byte(0)
          .pick(0).string("Dealer: Ann calls\r\nDealer: ** Dealing Flop **\r\n"
                          "Dealer: Bob bets\r\n").byte(0)
          .pick(35).string("Dealer: Cy posts\r\nDealer: ** Dealing down cards **\r\n").byte(0)
          .pick(0).string("Dealer: ** Dealing down cards **\r\nDealer: Cy calls\r\n").byte(0)
          .data())
    # From hand totals near their limit: a hand of raises 33 times over.
    write("chat_stats", "hands-limit",
          Input().byte(224)
          .pick(0).string("Dealer: ** Dealing down cards **\r\nDealer: Ann raises\r\n"
                          "Dealer: Bob calls\r\n").byte(255)
          .pick(23).string("Ann").byte(1).data())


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


if __name__ == "__main__":
    split_string()
    chat_stats()
    hand_ranking()
