"""Checks that README.md names exactly what the repository has: the make
targets, the options of kibbo.exe and of the demo table, and the top-level
folders that hold code.

What exists is read from the sources themselves (the Makefile's rules, the
option strings that the option parsers compare against, the folders of the
repository's files), never from a list kept here, so that a new target,
option or folder fails this check until README.md names it. Where README.md
must name them:

  make targets         the commands table (header "| what | command |");
                       every `make X` anywhere in README.md must be a target
  kibbo.exe options    the player's guide (between the player-guide markers)
  demo table options   the table headed "| demo table option | ... |"
  top-level folders    the table headed "| folder | what it holds |"

Usage: readme_names.py [REPOSITORY]   (default: the checkout holding this file)
Prints one line per problem, naming the missing or unknown name; exit code 1
when there is one.
"""

import os
import re
import subprocess
import sys

# The files a folder must hold to count as a folder with code.
CODE_SUFFIXES = (".cpp", ".h", ".py", ".sh", ".cmake")
GUIDE_BEGIN = "<!-- player-guide:begin -->"
GUIDE_END = "<!-- player-guide:end -->"


class SetupError(Exception):
    """The check cannot read what it needs; not a finding about README.md."""


def read(root, path):
    try:
        with open(os.path.join(root, path), encoding="utf-8") as f:
            return f.read()
    except OSError as e:
        raise SetupError(f"cannot read {path}: {e}")


# ------------------------------------------------------------ what exists

def make_targets(root):
    text = read(root, "Makefile")
    targets = set()
    for line in text.splitlines():
        m = re.match(r"([A-Za-z0-9_][A-Za-z0-9_.-]*)\s*:(?!=)", line)
        if m:
            targets.add(m.group(1))
    return targets


def string_options(root, folders):
    """Every string literal that is a whole option, "--name", in the C++ files
    of the folders (the parser, and whatever other file may compare one)."""
    options = set()
    for folder in folders:
        for name in sorted(os.listdir(os.path.join(root, folder))):
            if name.endswith((".cpp", ".h")):
                text = read(root, f"{folder}/{name}")
                options |= set(re.findall(r'"(--[A-Za-z0-9][A-Za-z0-9-]*)"', text))
    return options


def repository_files(root):
    """The repository's files: tracked ones and new ones that are not ignored;
    every file below root (but hidden folders and build/) outside a git checkout."""
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others",
                              "--exclude-standard"], capture_output=True, check=True).stdout
        inside = subprocess.run(["git", "-C", root, "rev-parse", "--show-prefix"],
                                capture_output=True, check=True).stdout.strip()
        if not inside:  # root is the top of the checkout
            return [p for p in out.decode("utf-8").split("\0") if p]
    except (OSError, subprocess.CalledProcessError):
        pass
    files = []
    for folder, dirs, names in os.walk(root):
        if folder == root:
            dirs[:] = [d for d in dirs if d != "build"]
        dirs[:] = [d for d in dirs if not d.startswith(".")]
        rel = os.path.relpath(folder, root)
        files += [name if rel == "." else f"{rel}/{name}".replace(os.sep, "/") for name in names]
    return files


def code_folders(root):
    folders = set()
    for path in repository_files(root):
        top, sep, _ = path.partition("/")
        if sep and not top.startswith(".") and path.endswith(CODE_SUFFIXES):
            folders.add(top)
    return folders


# ------------------------------------------------------ what README.md names

def code_spans(markdown):
    """The text of the inline code spans and fenced code blocks."""
    pieces = re.findall(r"^\s*```[^\n]*\n(.*?)^\s*```", markdown, re.S | re.M)
    rest = re.sub(r"^\s*```[^\n]*\n.*?^\s*```", "", markdown, flags=re.S | re.M)
    pieces += re.findall(r"`([^`\n]+)`", rest)
    return pieces


def named_make_targets(markdown):
    """The X of every command `make X` in code: at the start of a line or of
    the code, or after && or ;. (A comment's "make the prefix" is no command.)"""
    command = r"(?:^|&&|;)[ \t]*make[ \t]+([A-Za-z0-9_][A-Za-z0-9_.-]*)"
    return {m for piece in code_spans(markdown) for m in re.findall(command, piece, re.M)}


def named_options(markdown):
    return set(re.findall(r"(?<![\w-])(--[A-Za-z0-9][A-Za-z0-9-]*)", markdown))


def table(markdown, header):
    """The rows (lists of cells) of the table whose first header cell is header."""
    lines = markdown.splitlines()
    for i, line in enumerate(lines):
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if line.lstrip().startswith("|") and cells[0].lower() == header:
            rows = []
            for row in lines[i + 2:]:
                if not row.lstrip().startswith("|"):
                    break
                rows.append([c.strip() for c in row.strip().strip("|").split("|")])
            return rows
    raise SetupError(f"README.md has no table whose first column is headed \"{header}\"")


def player_guide(markdown):
    try:
        start = markdown.index(GUIDE_BEGIN)
        return markdown[start:markdown.index(GUIDE_END, start)]
    except ValueError:
        raise SetupError(f"README.md has no player's guide between {GUIDE_BEGIN} and {GUIDE_END}")


def first_column_folders(rows):
    names = set()
    for row in rows:
        m = re.fullmatch(r"`([^`/]+)/`", row[0])
        if not m:
            raise SetupError(f"the folder table has a row that names no top-level folder: {row[0]}")
        names.add(m.group(1))
    return names


# ----------------------------------------------------------------- the check

class Kind:
    """One row of the check: a kind of name, what of it exists and where, and
    what README.md names, at the place it must and anywhere."""

    def __init__(self, kind, source, exists, place, named_there, named_anywhere, real=None):
        self.kind, self.source, self.exists = kind, source, exists
        self.place, self.named_there, self.named_anywhere = place, named_there, named_anywhere
        # Whether a name that README.md uses is real; by default, that it exists.
        self.real = real or (lambda name: name in exists)


def kinds(root, markdown):
    commands = " ".join(" ".join(row) for row in table(markdown, "what"))
    guide = player_guide(markdown)
    demo = named_options(" ".join(row[0] for row in table(markdown, "demo table option")))
    folders = first_column_folders(table(markdown, "folder"))
    return [
        Kind("make target", "the Makefile", {f"make {t}" for t in make_targets(root)},
             "its commands table", {f"make {t}" for t in named_make_targets(commands)},
             {f"make {t}" for t in named_make_targets(markdown)}),
        Kind("kibbo.exe option", "the strings of app/ and platform/win32/ (app/StartOptions.cpp)",
             string_options(root, ["app", "platform/win32"]), "the player's guide",
             named_options(guide), named_options(guide)),
        Kind("demo table option", "the strings of tools/demotable/ (Options.cpp)",
             string_options(root, ["tools/demotable"]),
             'the table "demo table option"', demo, demo),
        # A folder without code (rankings/, docs/) may be named too.
        Kind("top-level folder with code",
             "the repository's folders (code: .cpp, .h, .py, .sh, .cmake)",
             code_folders(root), 'the table "folder"', folders, folders,
             real=lambda name: os.path.isdir(os.path.join(root, name))),
    ]


def problems(root):
    markdown = read(root, "README.md")
    found = []
    for k in kinds(root, markdown):
        if not k.exists:
            raise SetupError(f"no {k.kind} found in {k.source}: the check no longer reads it")
        for name in sorted(k.exists - k.named_there):
            found.append(f"README.md does not name the {k.kind} {name} in {k.place} "
                         f"(found in {k.source})")
        for name in sorted(n for n in k.named_anywhere if not k.real(n)):
            found.append(f"README.md names the {k.kind} {name}, not found in {k.source}")
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    root = os.path.abspath(root)
    try:
        found = problems(root)
    except SetupError as e:
        print(f"setup: {e}")
        return 2
    for line in found:
        print(line)
    if not found:
        print("README.md names every make target, option and top-level folder with code, "
              "and nothing else of them")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
