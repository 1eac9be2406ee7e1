"""The pictures of Kibbo's right-click menu in docs/ against the menu the
program builds now.

make run (tools/run.sh) takes each menu picture from the running program and
stamps it with a PNG text chunk, keyword "kibbo-menu": a first line
"arguments: ..." with the state the picture was taken in, as the arguments
of the menu items tool (tests/readme/menu_items.cpp: the tables Kibbo
watched, kibbo.exe's start options), and then the menu's items as that tool
printed them at the time. The check runs the tool again with the same
arguments and compares: a picture made before the menu's texts, check marks
or greyed items changed fails, and so does a menu picture (kibbo-menu*.png)
without the stamp, since nothing then says what it shows.

    menu_pictures.py stamp PICTURE --tool TOOL [--items FILE] -- ARGUMENT...
        stamps PICTURE in place with the state ARGUMENT... and the items the
        tool prints for it (or those in FILE)
    menu_pictures.py check --tool TOOL FOLDER
        checks every PNG in FOLDER; one line per problem, exit code 1 when
        there is one, 2 when the check itself cannot run
"""

import argparse
import os
import shlex
import struct
import subprocess
import sys
import zlib

KEYWORD = "kibbo-menu"
MENU_PICTURE_PREFIX = "kibbo-menu"
SIGNATURE = b"\x89PNG\r\n\x1a\n"


class SetupError(Exception):
    """The check cannot run (no tool, a tool that fails); not a finding."""


class PictureError(Exception):
    """A picture that is no readable PNG."""


# --------------------------------------------------------------- PNG chunks

def chunks(data):
    """The chunks of a PNG, as (type, body) pairs; PictureError for a file
    that is not a PNG or whose chunks are cut or fail their CRC."""
    if not data.startswith(SIGNATURE):
        raise PictureError("not a PNG")
    found, at = [], len(SIGNATURE)
    while at < len(data):
        if at + 8 > len(data):
            raise PictureError("cut inside a chunk's header")
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        crc = data[at + 8 + length:at + 12 + length]
        if len(body) != length or len(crc) != 4:
            raise PictureError(f"the chunk {kind!r} is cut")
        if struct.unpack(">I", crc)[0] != zlib.crc32(kind + body):
            raise PictureError(f"the chunk {kind.decode('latin-1')} fails its CRC")
        found.append((kind.decode("latin-1"), body))
        at += 12 + length
        if kind == b"IEND":
            break
    if not found or found[-1][0] != "IEND":
        raise PictureError("no IEND chunk")
    return found


def text_chunks(data):
    """The texts of the tEXt, zTXt and iTXt chunks, as (keyword, text) pairs."""
    texts = []
    for kind, body in chunks(data):
        if kind not in ("tEXt", "zTXt", "iTXt"):
            continue
        keyword, _, rest = body.partition(b"\0")
        keyword = keyword.decode("latin-1")
        try:
            if kind == "tEXt":
                text = rest.decode("latin-1")
            elif kind == "zTXt":
                text = zlib.decompress(rest[1:]).decode("latin-1")
            else:
                compressed, rest = rest[0], rest[2:]
                _, _, rest = rest.partition(b"\0")  # language tag
                _, _, rest = rest.partition(b"\0")  # translated keyword
                text = (zlib.decompress(rest) if compressed else rest).decode("utf-8")
        except (zlib.error, UnicodeDecodeError, IndexError) as e:
            raise PictureError(f"the text chunk {keyword} cannot be read: {e}")
        texts.append((keyword, text))
    return texts


def chunk(kind, body):
    kind = kind.encode("latin-1")
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def with_stamp(data, text):
    """The PNG with its "kibbo-menu" chunks replaced by one holding text (an
    uncompressed iTXt, UTF-8), placed before IEND."""
    out = [SIGNATURE]
    for kind, body in chunks(data):
        if kind in ("tEXt", "zTXt", "iTXt") and body.split(b"\0", 1)[0] == KEYWORD.encode():
            continue
        if kind == "IEND":
            out.append(chunk("iTXt", KEYWORD.encode() + b"\0\0\0\0\0" + text.encode("utf-8")))
        out.append(chunk(kind, body))
    return b"".join(out)


# ------------------------------------------------------------- the stamps

def stamp_text(arguments, items):
    return "arguments: " + shlex.join(arguments) + "\n" + items


def parse_stamp(text):
    """(arguments, item lines) of a stamp; PictureError when it has no state."""
    first, _, items = text.partition("\n")
    if not first.startswith("arguments:"):
        raise PictureError(f"its {KEYWORD} chunk starts with no \"arguments:\" line")
    try:
        arguments = shlex.split(first[len("arguments:"):])
    except ValueError as e:
        raise PictureError(f"its {KEYWORD} chunk's arguments cannot be read: {e}")
    return arguments, items.splitlines()


def tool_items(tool, arguments):
    """The lines the tool prints for a state; None with the tool's complaint
    when it cannot make that state."""
    try:
        run = subprocess.run([tool] + arguments, capture_output=True, text=True, timeout=60)
    except (OSError, subprocess.TimeoutExpired) as e:
        raise SetupError(f"the menu items tool {tool} does not run: {e}")
    if run.returncode != 0:
        return None, (run.stderr.strip() or f"exit code {run.returncode}")
    return run.stdout.splitlines(), None


def picture_problems(path, tool):
    name = os.path.basename(path)
    try:
        with open(path, "rb") as f:
            texts = text_chunks(f.read())
    except OSError as e:
        raise SetupError(f"cannot read {path}: {e}")
    except PictureError as e:
        return [f"{name}: {e}"]
    stamps = [text for keyword, text in texts if keyword == KEYWORD]
    if not stamps:
        if name.startswith(MENU_PICTURE_PREFIX):
            return [f"{name}: a menu picture without its {KEYWORD} chunk: nothing says which "
                    "program and state it shows; make it with make run"]
        return []
    if len(stamps) > 1:
        return [f"{name}: {len(stamps)} {KEYWORD} chunks, one expected"]
    try:
        arguments, shown = parse_stamp(stamps[0])
    except PictureError as e:
        return [f"{name}: {e}"]
    state = shlex.join(arguments) or "no arguments"
    now, complaint = tool_items(tool, arguments)
    if now is None:
        return [f"{name}: the program cannot show the state it was taken in ({state}): "
                f"{complaint}"]
    if shown == now:
        return []
    for i in range(max(len(shown), len(now))):
        was = shown[i] if i < len(shown) else None
        is_ = now[i] if i < len(now) else None
        if was != is_:
            break
    show = lambda line: "nothing" if line is None else repr(line)  # noqa: E731
    return [f"{name}: shows another menu than the program builds ({state}): item {i + 1} is "
            f"{show(was)} in the picture, {show(is_)} now; make the pictures again with make run"]


def check(folder, tool):
    if not os.path.isfile(tool):
        raise SetupError(f"no menu items tool at {tool}")
    try:
        names = sorted(n for n in os.listdir(folder) if n.lower().endswith(".png"))
    except OSError as e:
        raise SetupError(f"cannot list {folder}: {e}")
    found, menus = [], 0
    for name in names:
        found += picture_problems(os.path.join(folder, name), tool)
        menus += name.startswith(MENU_PICTURE_PREFIX)
    if menus == 0:
        raise SetupError(f"no menu picture ({MENU_PICTURE_PREFIX}*.png) in {folder}")
    return found


def main(argv):
    # The state's arguments follow the first "--" as they are (they may hold
    # a "--" of their own, which argparse would take).
    state = []
    if "--" in argv:
        at = argv.index("--")
        argv, state = argv[:at], argv[at + 1:]
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    s = sub.add_parser("stamp")
    s.add_argument("picture")
    s.add_argument("--tool", required=True)
    s.add_argument("--items", help="the items, as the tool printed them (default: run it)")
    c = sub.add_parser("check")
    c.add_argument("--tool", required=True)
    c.add_argument("folder")
    args = parser.parse_args(argv[1:])
    args.arguments = state
    try:
        if args.command == "stamp":
            if args.items is not None:
                with open(args.items, encoding="utf-8") as f:
                    items = f.read()
            else:
                lines, complaint = tool_items(args.tool, args.arguments)
                if lines is None:
                    raise SetupError(f"the tool cannot make that state: {complaint}")
                items = "".join(line + "\n" for line in lines)
            with open(args.picture, "rb") as f:
                data = f.read()
            try:
                stamped = with_stamp(data, stamp_text(args.arguments, items))
            except PictureError as e:
                raise SetupError(f"{args.picture}: {e}")
            with open(args.picture, "wb") as f:
                f.write(stamped)
            return 0
        found = check(args.folder, args.tool)
    except SetupError as e:
        print(f"setup: {e}")
        return 2
    for line in found:
        print(line)
    if not found:
        print(f"every menu picture in {args.folder} shows the items the program builds "
              "for the state it was taken in")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
