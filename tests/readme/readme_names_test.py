"""The README check finds what it is for: each break below, made in a scratch
copy of the files it reads (README.md, docs/ with DEVELOPING.md and the
pictures, the Makefile, the option parsers), gives the problem that names the
broken name, and the unbroken copy gives none.

Usage: readme_names_test.py REPOSITORY
"""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import readme_names  # noqa: E402

ROOT = None
SOURCES = ["README.md", "Makefile"]
# Copied whole: the developers' guide and the pictures that the guides show.
COPIED_FOLDERS = ["docs"]
OPTION_FOLDERS = ["app", "platform/win32", "tools/demotable"]


def replace(path, old, new):
    def edit(root):
        full = os.path.join(root, path)
        with open(full, encoding="utf-8") as f:
            text = f.read()
        if old not in text:
            raise AssertionError(f"setup failed: {path} no longer holds {old!r}")
        with open(full, "w", encoding="utf-8") as f:
            f.write(text.replace(old, new, 1))
    return edit


def replace_all(path, old, new):
    def edit(root):
        full = os.path.join(root, path)
        with open(full, encoding="utf-8") as f:
            text = f.read()
        if old not in text:
            raise AssertionError(f"setup failed: {path} no longer holds {old!r}")
        with open(full, "w", encoding="utf-8") as f:
            f.write(text.replace(old, new))
    return edit


def add_file(path):
    def edit(root):
        os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
        open(os.path.join(root, path), "w").close()
    return edit


def drop_line(path, start):
    def edit(root):
        full = os.path.join(root, path)
        with open(full, encoding="utf-8") as f:
            lines = f.read().splitlines(keepends=True)
        kept = [line for line in lines if not line.startswith(start)]
        if len(kept) != len(lines) - 1:
            raise AssertionError(f"setup failed: {path} has no single line starting {start!r}")
        with open(full, "w", encoding="utf-8") as f:
            f.writelines(kept)
    return edit


DEV = "docs/DEVELOPING.md"

# (what breaks, the edit of the scratch copy, the problems it must give)
BREAKS = [
    ("a demo table option renamed in its parser",
     replace("tools/demotable/Options.cpp", 'L"--key-delay"', 'L"--key-pause"'),
     [f"{DEV} does not name the demo table option --key-pause",
      f"{DEV} names the demo table option --key-delay, not found in"]),
    ("a new demo table option",
     replace("tools/demotable/Options.cpp", '} else if (a == L"--wait")',
             '} else if (a == L"--chat-font" && value(v)) {\n'
             '            o.hands = 1;\n        } else if (a == L"--wait")'),
     [f"{DEV} does not name the demo table option --chat-font"]),
    ("a demo table option that the parser does not have",
     replace(DEV, "| `--wait` |", "| `--chat-font N` | keeps N lines |\n| `--wait` |"),
     [f"{DEV} names the demo table option --chat-font, not found in"]),
    ("a kibbo.exe option renamed in its parser",
     replace("app/StartOptions.cpp", 'u"--ranking"', 'u"--ranking-file"'),
     ["README.md does not name the kibbo.exe option --ranking-file",
      "README.md names the kibbo.exe option --ranking, not found in"]),
    ("a kibbo.exe option that README.md no longer names, named in the developers' guide",
     replace_all("README.md", "--quiet-notes", "--silent-notes"),
     ["README.md does not name the kibbo.exe option --quiet-notes",
      "README.md names the kibbo.exe option --silent-notes, not found in"]),
    ("a new make target", replace("Makefile", "test:\n", "lint:\n\ttrue\ntest:\n"),
     [f"{DEV} does not name the make target make lint"]),
    ("a make target left out of the commands table", drop_line(DEV, "| format every"),
     [f"{DEV} does not name the make target make format"]),
    ("a make target that the Makefile does not have",
     replace(DEV, "`make soak` (CTest", "`make sweep` (CTest"),
     [f"{DEV} names the make target make sweep, not found in"]),
    ("a make target in README.md that the Makefile does not have",
     replace("README.md", "make test   #", "make tests  #"),
     ["README.md names the make target make tests, not found in",
      "README.md does not give the command make test after the player's guide"]),
    ("a new top-level folder with code", add_file("gui/Window.cpp"),
     [f"{DEV} does not name the top-level folder with code gui"]),
    ("a folder left out of the folder table", drop_line(DEV, "| `typing/` |"),
     [f"{DEV} does not name the top-level folder with code typing"]),
    ("a folder that is not there",
     replace(DEV, "| `cmake/` |", "| `widgets/` | the widgets |\n| `cmake/` |"),
     [f"{DEV} names the top-level folder with code widgets, not found in"]),
    ("a new folder without code", add_file("data/hands.txt"), []),
    ("a picture of the developers' guide linked from the top folder",
     replace(DEV, "](chart169.svg)", "](docs/chart169.svg)"),
     [f"{DEV} links docs/chart169.svg, not a file of the repository "
      "(looked for docs/docs/chart169.svg)"]),
    ("a picture of the player's guide that is not there",
     replace("README.md", "](docs/kibbo-demo.png)", "](docs/kibbo-table.png)"),
     ["README.md links docs/kibbo-table.png, not a file of the repository"]),
    ("README.md's link to the developers' guide from inside docs/",
     replace("README.md", "](docs/DEVELOPING.md)", "](DEVELOPING.md)"),
     ["README.md links DEVELOPING.md, not a file of the repository",
      f"README.md does not link {DEV} after the player's guide"]),
    ("README.md without the command that runs the program",
     drop_line("README.md", "make run    #"),
     ["README.md does not give the command make run after the player's guide"]),
    ("a web address is no file", replace(DEV, "](chart169.svg)", "](https://example.org/x.svg)"),
     []),
    ("a short kibbo.exe option new in its parser",
     replace("app/StartOptions.cpp", "namespace kibbo {",
             'namespace kibbo {\nconstexpr char16_t kVersion[] = u"-v";'),
     ["README.md does not name the kibbo.exe option -v"]),
    ("a short option that only a comment of the parser quotes",
     replace("app/StartOptions.cpp", "namespace kibbo {",
             'namespace kibbo {\n// Not "-v": that is for "--opponents".'),
     []),
    ("a short option that the guide names and the parser does not have",
     replace("README.md", "`-h`", "`-x`"),
     ["README.md does not name the kibbo.exe option -h",
      "README.md names the kibbo.exe option -x, not found in"]),
    ("a short option of another program in a command is none of kibbo.exe's",
     replace("README.md", "WINEPREFIX=~/.wine wine kibbo.exe\n",
             "WINEPREFIX=~/.wine wine kibbo.exe\nls -l\n"),
     []),
    ("a heading that skips a level", replace("README.md", "### Hand strength", "#### Hand strength"),
     ["README.md: the heading \"#### Hand strength\""]),
    ("a section of the player's guide at the level of its top heading",
     replace("README.md", "### Several tables", "## Several tables"),
     ["README.md: the player's guide has the heading \"## Several tables\""]),
    ("a second heading of level 1", replace(DEV, "## Fuzzing", "# Fuzzing"),
     [f"{DEV} has a second heading of level 1: \"# Fuzzing\""]),
    ("a line of a code block that starts with # is no heading",
     replace(DEV, "## Fuzzing", "```sh\n# the fuzz targets\n```\n\n## Fuzzing"),
     []),
]


class ReadmeNamesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.code_folders = readme_names.code_folders(ROOT)
        cls.other_folders = [name for name in os.listdir(ROOT)
                             if os.path.isdir(os.path.join(ROOT, name))
                             and not name.startswith(".") and name != "build"]

    def scratch_copy(self, scratch):
        """The files the check reads, and the folders as they are: a code file
        in each folder with code, and every other folder empty."""
        sources = SOURCES + [f"{folder}/{name}" for folder in OPTION_FOLDERS
                             for name in os.listdir(os.path.join(ROOT, folder))
                             if name.endswith((".cpp", ".h"))]
        for path in sources:
            os.makedirs(os.path.dirname(os.path.join(scratch, path)), exist_ok=True)
            shutil.copyfile(os.path.join(ROOT, path), os.path.join(scratch, path))
        for folder in COPIED_FOLDERS:
            shutil.copytree(os.path.join(ROOT, folder), os.path.join(scratch, folder))
        for folder in self.code_folders:
            add_file(f"{folder}/placeholder.h")(scratch)
        for folder in self.other_folders:
            os.makedirs(os.path.join(scratch, folder), exist_ok=True)

    def test_each_break_gives_the_problem_that_names_it(self):
        with tempfile.TemporaryDirectory(prefix="readme-names-") as scratch:
            self.scratch_copy(scratch)
            self.assertEqual(readme_names.problems(scratch), [],
                             "setup failed: the unbroken scratch copy has problems")
        for what, edit, expected in BREAKS:
            with self.subTest(what), tempfile.TemporaryDirectory(prefix="readme-names-") as scratch:
                self.scratch_copy(scratch)
                edit(scratch)
                found = readme_names.problems(scratch)
                self.assertEqual(len(found), len(expected), found)
                for start in expected:
                    self.assertTrue(any(p.startswith(start) for p in found),
                                    f"no problem starting {start!r} in {found}")


if __name__ == "__main__":
    ROOT = os.path.abspath(sys.argv.pop(1))
    unittest.main()
