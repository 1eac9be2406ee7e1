"""Checks that README.md (the player's guide, and a short section for
developers) and docs/DEVELOPING.md (the developers' guide) name exactly what
the repository has: the make targets, the options of kibbo.exe and of the
demo table, and the top-level folders that hold code.

What exists is read from the sources themselves (the Makefile's rules, the
option strings that the option parsers compare against, the folders of the
repository's files), never from a list kept here, so that a new target,
option or folder fails this check until the guides name it. Where they must
name them:

  make targets         docs/DEVELOPING.md's commands table (header
                       "| what | command |"); every `make X` anywhere in
                       either file must be a target
  kibbo.exe options    README.md's player's guide (between the player-guide
                       markers)
  demo table options   docs/DEVELOPING.md's table headed
                       "| demo table option | ... |"
  top-level folders    docs/DEVELOPING.md's table headed
                       "| folder | what it holds |"

An option is a string the parser compares an argument with: "--name", or a
short one, "-x" or "/x" (such as -h and /?). A guide names a long option
anywhere in its text, a short one as a code span of its own (`-h`), since
"-x" also stands in commands that are no option of kibbo.exe.

Besides, every link and picture of either file that is no web address must
lead to a file of the repository, from the folder of the file that holds it;
README.md, after its player's guide, must give the two commands of a fresh
machine, `make run` and `make test`, and link docs/DEVELOPING.md; and the
headings of each file form one hierarchy: one heading of level 1, first, and
no level skipped on the way down, and README.md's player's guide stands under
one heading of its own, the guide's first, that all its other headings are
below.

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
README = "README.md"
DEVELOPING = "docs/DEVELOPING.md"
# What README.md's section for developers must give.
FRESH_MACHINE = ("make run", "make test")


class SetupError(Exception):
    """The check cannot read what it needs; not a finding about the guides."""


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


LONG_OPTION = r"--[A-Za-z0-9][A-Za-z0-9-]*"
SHORT_OPTION = r"-[A-Za-z0-9?]|/[A-Za-z0-9?]+"


def without_comments(code):
    """C++ code with its comments blanked out, its string and character
    literals kept (a comment that quotes "-k" is no option)."""
    out, i, n = [], 0, len(code)
    while i < n:
        c = code[i]
        if c in "\"'":
            j = i + 1
            while j < n and code[j] != c and code[j] != "\n":
                j += 2 if code[j] == "\\" else 1
            out.append(code[i:j + 1])
            i = j + 1
        elif code.startswith("//", i):
            i = code.find("\n", i)
            i = n if i < 0 else i
        elif code.startswith("/*", i):
            end = code.find("*/", i + 2)
            i = n if end < 0 else end + 2
            out.append(" ")
        else:
            out.append(c)
            i += 1
    return "".join(out)


def string_options(root, folders):
    """Every string literal that is a whole option, "--name", "-x" or "/x", in
    the C++ code of the folders (the parser, and whatever other file may
    compare one); comments left out."""
    options = set()
    for folder in folders:
        for name in sorted(os.listdir(os.path.join(root, folder))):
            if name.endswith((".cpp", ".h")):
                text = without_comments(read(root, f"{folder}/{name}"))
                options |= set(re.findall(rf'"({LONG_OPTION}|{SHORT_OPTION})"', text))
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


# ------------------------------------------------------ what the guides name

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
    """The long options anywhere in the text, and the short ones that stand
    as a code span of their own."""
    named = set(re.findall(rf"(?<![\w-])({LONG_OPTION})", markdown))
    return named | {piece for piece in code_spans(markdown)
                    if re.fullmatch(SHORT_OPTION, piece)}


def table(markdown, header, path):
    """The rows (lists of cells) of the table whose first header cell is header,
    in the file path holds."""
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
    raise SetupError(f"{path} has no table whose first column is headed \"{header}\"")


def guide_bounds(markdown):
    try:
        start = markdown.index(GUIDE_BEGIN)
        return start, markdown.index(GUIDE_END, start) + len(GUIDE_END)
    except ValueError:
        raise SetupError(f"{README} has no player's guide between {GUIDE_BEGIN} and {GUIDE_END}")


def player_guide(markdown):
    start, end = guide_bounds(markdown)
    return markdown[start:end]


def after_guide(markdown):
    return markdown[guide_bounds(markdown)[1]:]


def local_links(markdown):
    """The targets of the links and pictures, [text](target) and
    ![text](target), that are no web address, mail address or anchor of the
    page itself; without their #anchor."""
    targets = []
    for target in re.findall(r"\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)", markdown):
        if re.match(r"[A-Za-z][A-Za-z0-9+.-]*:", target) or target.startswith("#"):
            continue
        targets.append(target.split("#", 1)[0])
    return targets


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
    """One row of the check: a kind of name, what of it exists and where; the
    file and the place in it where each of them must be named, and what that
    place names; and per file what the file names anywhere."""

    def __init__(self, kind, source, exists, file, place, named_there, named_anywhere,
                 real=None):
        self.kind, self.source, self.exists = kind, source, exists
        self.file, self.place, self.named_there = file, place, named_there
        self.named_anywhere = named_anywhere  # {file: names}
        # Whether a name that a guide uses is real; by default, that it exists.
        self.real = real or (lambda name: name in exists)


def kinds(root, readme, developing):
    commands = " ".join(" ".join(row) for row in table(developing, "what", DEVELOPING))
    guide = player_guide(readme)
    demo = named_options(" ".join(row[0] for row in
                                  table(developing, "demo table option", DEVELOPING)))
    folders = first_column_folders(table(developing, "folder", DEVELOPING))
    return [
        Kind("make target", "the Makefile", {f"make {t}" for t in make_targets(root)},
             DEVELOPING, "its commands table",
             {f"make {t}" for t in named_make_targets(commands)},
             {path: {f"make {t}" for t in named_make_targets(text)}
              for path, text in ((README, readme), (DEVELOPING, developing))}),
        Kind("kibbo.exe option", "the strings of app/ and platform/win32/ (app/StartOptions.cpp)",
             string_options(root, ["app", "platform/win32"]), README, "the player's guide",
             named_options(guide), {README: named_options(guide)}),
        Kind("demo table option", "the strings of tools/demotable/ (Options.cpp)",
             string_options(root, ["tools/demotable"]),
             DEVELOPING, 'the table "demo table option"', demo, {DEVELOPING: demo}),
        # A folder without code (rankings/, docs/) may be named too.
        Kind("top-level folder with code",
             "the repository's folders (code: .cpp, .h, .py, .sh, .cmake)",
             code_folders(root), DEVELOPING, 'the table "folder"', folders,
             {DEVELOPING: folders},
             real=lambda name: os.path.isdir(os.path.join(root, name))),
    ]


def link_problems(path, markdown, files):
    found = []
    folder = os.path.dirname(path)
    for target in local_links(markdown):
        resolved = os.path.normpath(os.path.join(folder, target)).replace(os.sep, "/")
        if resolved not in files:
            found.append(f"{path} links {target}, not a file of the repository "
                         f"(looked for {resolved})")
    return found


def headings(markdown):
    """The ATX headings outside fenced code, as (line number, level, text)."""
    found, fenced = [], False
    for number, line in enumerate(markdown.splitlines(), 1):
        if re.match(r"\s*```", line):
            fenced = not fenced
            continue
        m = None if fenced else re.match(r"(#{1,6})\s+(.*?)\s*#*\s*$", line)
        if m:
            found.append((number, len(m.group(1)), m.group(2)))
    return found


def heading_problems(path, markdown, guide_lines=None):
    """One hierarchy: a single heading of level 1, first; each heading at most
    one level below the one before it. guide_lines, (first, last) line of the
    player's guide: its first heading is its top, and all others are below it."""
    found = []
    marks = headings(markdown)
    if not marks:
        return [f"{path} has no heading"]
    shown = lambda h: f"\"{'#' * h[1]} {h[2]}\" (line {h[0]})"  # noqa: E731
    if marks[0][1] != 1:
        found.append(f"{path} starts with the heading {shown(marks[0])}, not with one of level 1")
    for h in marks[1:]:
        if h[1] == 1:
            found.append(f"{path} has a second heading of level 1: {shown(h)}")
    for before, h in zip(marks, marks[1:]):
        if h[1] > before[1] + 1:
            found.append(f"{path}: the heading {shown(h)} skips a level below {shown(before)}")
    if guide_lines:
        inside = [h for h in marks if guide_lines[0] <= h[0] <= guide_lines[1]]
        if not inside:
            found.append(f"{path}: the player's guide has no heading")
        else:
            top = inside[0]
            for h in inside[1:]:
                if h[1] <= top[1]:
                    found.append(f"{path}: the player's guide has the heading {shown(h)} beside "
                                 f"its top heading {shown(top)}, not below it")
    return found


def fresh_machine_problems(readme):
    """README.md's section for developers: the two commands and the way on."""
    found = []
    section = after_guide(readme)
    named = {f"make {t}" for t in named_make_targets(section)}
    for command in FRESH_MACHINE:
        if command not in named:
            found.append(f"{README} does not give the command {command} after the player's guide")
    if DEVELOPING not in local_links(section):
        found.append(f"{README} does not link {DEVELOPING} after the player's guide")
    return found


def problems(root):
    readme, developing = read(root, README), read(root, DEVELOPING)
    found = []
    for k in kinds(root, readme, developing):
        if not k.exists:
            raise SetupError(f"no {k.kind} found in {k.source}: the check no longer reads it")
        for name in sorted(k.exists - k.named_there):
            found.append(f"{k.file} does not name the {k.kind} {name} in {k.place} "
                         f"(found in {k.source})")
        for path, named in k.named_anywhere.items():
            for name in sorted(n for n in named if not k.real(n)):
                found.append(f"{path} names the {k.kind} {name}, not found in {k.source}")
    files = set(repository_files(root))
    for path, text in ((README, readme), (DEVELOPING, developing)):
        found += link_problems(path, text, files)
    found += fresh_machine_problems(readme)
    start, end = guide_bounds(readme)
    guide_lines = (readme.count("\n", 0, start) + 1, readme.count("\n", 0, end) + 1)
    found += heading_problems(README, readme, guide_lines)
    found += heading_problems(DEVELOPING, developing)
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
        print(f"{README} and {DEVELOPING} name every make target, option and top-level "
              "folder with code, and nothing else of them; their links lead to files; "
              f"{README} gives {' and '.join(FRESH_MACHINE)} and links {DEVELOPING}; "
              "the headings of each form one hierarchy, the player's guide under one")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
