"""The menu pictures' check finds what it is for: in a scratch folder, a menu
picture stamped with the items the program builds now passes, and each
stale or broken one below fails with the problem that names it.

Usage: menu_pictures_test.py MENU_ITEMS_TOOL
"""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import menu_pictures  # noqa: E402

TOOL = None


def tiny_png():
    """A PNG of one grey pixel, as a stand-in for a screenshot."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body)))
    header = struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)
    return (menu_pictures.SIGNATURE + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(b"\0\x80\x80\x80")) + chunk(b"IEND", b""))


def items(*arguments):
    run = subprocess.run([TOOL, *arguments], capture_output=True, text=True)
    if run.returncode != 0:
        raise AssertionError(f"setup failed: the tool fails for {arguments}: {run.stderr}")
    return run.stdout


def edited(text, old, new):
    if old not in text:
        raise AssertionError(f"setup failed: the items hold no {old!r}")
    return text.replace(old, new, 1)


class MenuPicturesTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="menu-pictures-")
        self.folder = self.scratch.name
        self.one = items("--tables", "1")
        self.two = items("--tables", "2")
        if self.one == self.two:
            raise AssertionError("setup failed: one table and two give the same menu")

    def tearDown(self):
        self.scratch.cleanup()

    def picture(self, name, arguments=None, shown=None):
        """A picture in the scratch folder; stamped as stamp does it when
        arguments are given, with `shown` as the items recorded."""
        data = tiny_png()
        if arguments is not None:
            data = menu_pictures.with_stamp(data, menu_pictures.stamp_text(arguments, shown))
        with open(os.path.join(self.folder, name), "wb") as f:
            f.write(data)
        return os.path.join(self.folder, name)

    def problems(self):
        return menu_pictures.check(self.folder, TOOL)

    def assertOneProblem(self, starts):
        found = self.problems()
        self.assertEqual(len(found), 1, found)
        self.assertTrue(found[0].startswith(starts), found)

    def test_fresh_pictures_pass_and_a_picture_that_is_no_menu_needs_no_stamp(self):
        self.picture("kibbo-menu-2x.png", ["--tables", "1"], self.one)
        self.picture("kibbo-menu-tables-2x.png", ["--tables", "2"], self.two)
        self.picture("kibbo-screen.png")
        self.assertEqual(self.problems(), [])

    def test_stale_pictures_fail_naming_the_item(self):
        last = [line for line in self.one.splitlines() if line != "-"][-1]
        text = last.split("\t")[0]
        older = text.replace("&", "") + " again"
        cases = [
            ("an item's text of an older program", edited(self.one, text, older),
             f"is {older!r} in the picture, {last!r} now"),
            ("a check mark that the program no longer sets",
             edited(self.one, "169.txt\tchecked", "169.txt"), "item 1 is '169.txt'"),
            ("an item fewer", self.one.rsplit("\n", 2)[0] + "\n", "is nothing in the picture"),
            ("another state's items: those of two tables stamped as one", self.two,
             "is 'Watching 2 tables\\tgreyed'"),
        ]
        for what, shown, detail in cases:
            with self.subTest(what):
                self.picture("kibbo-menu-2x.png", ["--tables", "1"], shown)
                found = self.problems()
                self.assertEqual(len(found), 1, found)
                self.assertTrue(found[0].startswith("kibbo-menu-2x.png: shows another menu than "
                                                    "the program builds (--tables 1): item "),
                                found)
                self.assertIn(detail, found[0])

    def test_a_menu_picture_without_its_stamp_fails(self):
        self.picture("kibbo-menu-2x.png")
        self.assertOneProblem("kibbo-menu-2x.png: a menu picture without its kibbo-menu chunk")

    def test_a_state_that_the_program_cannot_make_fails(self):
        self.picture("kibbo-menu-2x.png", ["--tables", "1", "--", "--no-such-option"], self.one)
        self.assertOneProblem("kibbo-menu-2x.png: the program cannot show the state it was "
                              "taken in (--tables 1 -- --no-such-option)")

    def test_a_picture_changed_after_its_stamp_fails(self):
        path = self.picture("kibbo-menu-2x.png", ["--tables", "1"], self.one)
        with open(path, "rb") as f:
            data = bytearray(f.read())
        at = data.index(menu_pictures.KEYWORD.encode())
        data[at + 40] ^= 1  # a letter of the items, inside the chunk
        with open(path, "wb") as f:
            f.write(bytes(data))
        self.assertOneProblem("kibbo-menu-2x.png: the chunk iTXt fails its CRC")

    def test_stamping_again_replaces_the_stamp(self):
        path = self.picture("kibbo-menu-2x.png", ["--tables", "2"], self.one)
        self.assertEqual(len(self.problems()), 1, "setup failed: the wrong stamp passes")
        code = menu_pictures.main(["menu_pictures.py", "stamp", path, "--tool", TOOL,
                                   "--", "--tables", "2"])
        self.assertEqual(code, 0)
        with open(path, "rb") as f:
            stamps = [t for k, t in menu_pictures.text_chunks(f.read())
                      if k == menu_pictures.KEYWORD]
        self.assertEqual(stamps, ["arguments: --tables 2\n" + self.two])
        self.assertEqual(self.problems(), [])

    def test_a_folder_without_menu_pictures_cannot_be_checked(self):
        self.picture("kibbo-screen.png")
        with self.assertRaises(menu_pictures.SetupError):
            self.problems()


if __name__ == "__main__":
    TOOL = os.path.abspath(sys.argv.pop(1))
    unittest.main()
