"""Writes the release zip and its SHA256SUMS.

    package.py --version 1.0.0 --exe build/windows/dist/kibbo.exe \
               --source . --out build/dist --epoch 1700000000

The zip holds one folder kibbo-<version>/ with kibbo.exe, 169.txt (the
repository's bytes), README.txt (the player's guide from README.md),
LICENSE.txt and, when the repository has them, the rankings/ files. It is
reproducible: entries in a fixed order, every entry dated from --epoch (the
commit's time, SOURCE_DATE_EPOCH) and with fixed permissions, so the same
inputs give the same bytes.
"""

import argparse
import hashlib
import pathlib
import sys
import time
import zipfile

import guide_txt


def crlf(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n")


def entries(version, exe, source):
    """(name in the zip, bytes) in the order they are written."""
    folder = f"kibbo-{version}"
    readme = crlf(guide_txt.convert((source / "README.md").read_text("utf-8"), version))
    files = [
        (f"{folder}/kibbo.exe", exe.read_bytes()),
        (f"{folder}/169.txt", (source / "169.txt").read_bytes()),
        (f"{folder}/README.txt", readme.encode("utf-8")),
        (f"{folder}/LICENSE.txt", crlf((source / "LICENSE").read_text("utf-8")).encode("utf-8")),
    ]
    rankings = source / "rankings"
    if rankings.is_dir():
        for path in sorted(rankings.glob("*.txt")):
            files.append((f"{folder}/rankings/{path.name}", path.read_bytes()))
    return files


def write_zip(path, files, epoch):
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # zip times start in 1980

    def info(name, mode):
        zi = zipfile.ZipInfo(name, date_time=stamp)
        zi.create_system = 3  # Unix, so that the permissions below are what unzip sets
        zi.external_attr = mode << 16
        return zi

    written = set()
    with zipfile.ZipFile(path, "w") as z:
        for name, data in files:
            # Each folder gets its own entry, just before its first file.
            parts = name.split("/")[:-1]
            for depth in range(1, len(parts) + 1):
                d = "/".join(parts[:depth]) + "/"
                if d not in written:
                    z.writestr(info(d, 0o40755), b"")
                    written.add(d)
            mode = 0o100755 if name.endswith(".exe") else 0o100644
            z.writestr(info(name, mode), data, compress_type=zipfile.ZIP_DEFLATED,
                       compresslevel=9)


def main(argv):
    ap = argparse.ArgumentParser(description="Writes the release zip and SHA256SUMS.")
    ap.add_argument("--version", required=True)
    ap.add_argument("--exe", required=True, type=pathlib.Path)
    ap.add_argument("--source", required=True, type=pathlib.Path)
    ap.add_argument("--out", required=True, type=pathlib.Path)
    ap.add_argument("--epoch", required=True, type=int)
    args = ap.parse_args(argv)

    try:
        files = entries(args.version, args.exe, args.source)
    except (OSError, guide_txt.GuideError) as e:
        print(f"package.py: {e}", file=sys.stderr)
        return 1
    args.out.mkdir(parents=True, exist_ok=True)
    name = f"kibbo-{args.version}-win64.zip"
    zip_path = args.out / name
    write_zip(zip_path, files, args.epoch)
    digest = hashlib.sha256(zip_path.read_bytes()).hexdigest()
    (args.out / "SHA256SUMS").write_text(f"{digest}  {name}\n")
    print(f"{zip_path} ({zip_path.stat().st_size} bytes)\nsha256 {digest}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
