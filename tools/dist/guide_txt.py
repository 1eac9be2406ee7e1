"""Turns the player's guide at the top of README.md into README.txt for the
release zip: plain text, at most 80 columns, CR LF line ends.

The guide is the part of README.md between the markers
<!-- player-guide:begin --> and <!-- player-guide:end -->. Only the Markdown
that the guide uses is understood: headings, paragraphs, numbered and bulleted
lists, fenced code, pictures (left out) and one table (written as one block
per row, since table columns do not fit in 80).
"""

import re
import textwrap

BEGIN = "<!-- player-guide:begin -->"
END = "<!-- player-guide:end -->"
WIDTH = 78  # leaves room below the 80 columns of the rule


class GuideError(Exception):
    pass


def extract(markdown):
    try:
        start = markdown.index(BEGIN) + len(BEGIN)
        end = markdown.index(END, start)
    except ValueError:
        raise GuideError(f"README.md has no player's guide between {BEGIN} and {END}")
    return markdown[start:end]


def inline(text):
    """Plain text of one line of Markdown: links, emphasis and code marks go."""
    text = re.sub(r"!\[[^\]]*\]\([^)]*\)", "", text)
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)
    text = re.sub(r"\*\*([^*]+)\*\*", r"\1", text)
    text = re.sub(r"(?<![\w*])\*([^*]+)\*(?![\w*])", r"\1", text)
    text = re.sub(r"`([^`]*)`", r"\1", text)
    return text.strip()


def wrap(text, indent="", hanging=None):
    hanging = indent if hanging is None else hanging
    return textwrap.wrap(text, WIDTH, initial_indent=indent, subsequent_indent=hanging,
                         break_long_words=False, break_on_hyphens=False) or [indent.rstrip()]


def table_rows(lines):
    rows = []
    for line in lines:
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if all(re.fullmatch(r":?-+:?", c) for c in cells):
            continue
        rows.append(cells)
    return rows


def convert(markdown, version):
    out = []
    lines = extract(markdown).splitlines()
    title = f"Kibbo {version}"
    out += [title, "=" * len(title), ""]
    i = 0
    paragraph = []

    def flush():
        # The paragraph's Markdown is read whole: emphasis may span its lines.
        if paragraph:
            out.extend(wrap(inline(" ".join(paragraph))))
            out.append("")
            paragraph.clear()

    while i < len(lines):
        line = lines[i]
        stripped = line.strip()
        if not stripped or stripped.startswith("!["):
            flush()
            i += 1
        elif stripped.startswith("```"):
            flush()
            if out and out[-1]:
                out.append("")
            indent = len(line) - len(line.lstrip())
            i += 1
            while i < len(lines) and not lines[i].strip().startswith("```"):
                out.append("    " + lines[i][indent:].rstrip())
                i += 1
            out.append("")
            i += 1
        elif stripped.startswith("#"):
            flush()
            level = len(stripped) - len(stripped.lstrip("#"))
            heading = inline(stripped.lstrip("#"))
            out += [heading, ("=" if level <= 2 else "-") * len(heading), ""]
            i += 1
        elif stripped.startswith("|"):
            flush()
            block = []
            while i < len(lines) and lines[i].strip().startswith("|"):
                block.append(lines[i])
                i += 1
            rows = table_rows(block)
            header, body = rows[0], rows[1:]
            for row in body:
                out.extend(wrap(f"{inline(header[0])}: {inline(row[0])}", "* ", "  "))
                for name, cell in zip(header[1:], row[1:]):
                    out.extend(wrap(f"{inline(name)}: {inline(cell)}", "    ", "      "))
                out.append("")
        elif re.match(r"(\d+\.|-) ", stripped):
            flush()
            marker = stripped.split(" ", 1)[0]
            item = [stripped[len(marker):].strip()]
            i += 1
            # The item goes on while lines are indented and not a new block.
            while i < len(lines) and lines[i].startswith("   ") and lines[i].strip() \
                    and not lines[i].strip().startswith("```"):
                item.append(lines[i].strip())
                i += 1
            lead = f"{marker} "
            out.extend(wrap(inline(" ".join(item)), lead, " " * len(lead)))
            if i < len(lines) and not lines[i].strip():
                # A blank line ends the item unless indented content follows.
                j = i + 1
                if j < len(lines) and lines[j].startswith("   ") and lines[j].strip():
                    i = j
                    continue
                out.append("")
        else:
            paragraph.append(stripped)
            i += 1
    flush()
    while out and not out[-1]:
        out.pop()
    text = "\n".join(line.rstrip() for line in out) + "\n"
    return text.replace("<version>", version)


def check(text):
    """Problems of a README.txt, as (line number, message) pairs."""
    problems = []
    raw = text.split("\r\n")
    for n, line in enumerate(raw[:-1] if raw and raw[-1] == "" else raw, 1):
        if "\n" in line or "\r" in line:
            problems.append((n, "a line end that is not CR LF"))
        if len(line) > 80:
            problems.append((n, f"{len(line)} columns, more than 80"))
    return problems
