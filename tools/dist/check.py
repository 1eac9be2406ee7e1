"""Checks a release zip the way a player depends on it.

    check.py ZIP --source . --version 1.0.0 [--sums SHA256SUMS]

Prints one line per problem, naming the file that is wrong, and exits 1 when
there is any; prints the zip's size and SHA-256 and exits 0 when it is sound.
"""

import argparse
import hashlib
import pathlib
import struct
import sys
import zipfile

import guide_txt

MAX_EXE_BYTES = 1024 * 1024


def same_bytes(problems, name, got, want, what):
    if got == want:
        return
    if len(got) < len(want) and want.startswith(got):
        problems.append(f"{name}: truncated, {len(got)} of the {len(want)} bytes of {what}")
    else:
        problems.append(f"{name}: differs from {what} ({len(got)} bytes, {len(want)} expected)")


def exe_problems(name, data, version):
    problems = []
    if data[:2] != b"MZ" or len(data) < 0x40:
        return [f"{name}: not a Windows program"]
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        return [f"{name}: not a Windows program"]
    machine, = struct.unpack_from("<H", data, pe + 4)
    stamp, = struct.unpack_from("<I", data, pe + 8)
    if machine != 0x8664:
        problems.append(f"{name}: built for machine {machine:#x}, not x86-64")
    if stamp != 0:
        problems.append(f"{name}: the PE header holds a link time stamp ({stamp})")
    if len(data) >= MAX_EXE_BYTES:
        problems.append(f"{name}: {len(data)} bytes, not under 1 MB")
    for key in ("FileVersion", "ProductVersion"):
        # Key, NUL, padding to a 4-byte boundary (0 or 2 bytes), value, NUL.
        k, v = (key + "\0").encode("utf-16-le"), (version + ".0\0").encode("utf-16-le")
        if k + v not in data and k + b"\0\0" + v not in data:
            problems.append(f"{name}: no {key} {version}.0 in its version resource")
    return problems


def check(zip_path, source, version, sums):
    problems = []
    folder = f"kibbo-{version}"
    if zip_path.name != f"kibbo-{version}-win64.zip":
        problems.append(f"{zip_path.name}: the zip should be named kibbo-{version}-win64.zip")
    try:
        z = zipfile.ZipFile(zip_path)
    except (OSError, zipfile.BadZipFile) as e:
        return [f"{zip_path.name}: not a readable zip ({e})"]
    with z:
        names = z.namelist()
        bad = z.testzip()
        if bad:
            problems.append(f"{bad}: its CRC does not match (damaged entry)")
        files = {n: z.read(n) for n in names if not n.endswith("/")}
        for n in names:
            if not n.startswith(folder + "/"):
                problems.append(f"{n}: outside the one folder {folder}/")

    want = {f"{folder}/kibbo.exe", f"{folder}/169.txt", f"{folder}/README.txt",
            f"{folder}/LICENSE.txt"}
    rankings = sorted((source / "rankings").glob("*.txt")) if (source / "rankings").is_dir() else []
    want |= {f"{folder}/rankings/{p.name}" for p in rankings}
    for n in sorted(want - files.keys()):
        problems.append(f"{n}: missing from the zip")
    for n in sorted(files.keys() - want):
        problems.append(f"{n}: not part of a release")

    def have(n):
        return n in files

    ranking = f"{folder}/169.txt"
    if have(ranking):
        same_bytes(problems, ranking, files[ranking], (source / "169.txt").read_bytes(),
                   "the repository's 169.txt")
    for p in rankings:
        n = f"{folder}/rankings/{p.name}"
        if have(n):
            same_bytes(problems, n, files[n], p.read_bytes(), f"the repository's rankings/{p.name}")
    exe = f"{folder}/kibbo.exe"
    if have(exe):
        problems += exe_problems(exe, files[exe], version)
    readme = f"{folder}/README.txt"
    if have(readme):
        try:
            text = files[readme].decode("utf-8")
            problems += [f"{readme}: line {n}: {m}" for n, m in guide_txt.check(text)]
            if f"Kibbo {version}" not in text:
                problems.append(f"{readme}: does not name the version {version}")
        except UnicodeDecodeError:
            problems.append(f"{readme}: not UTF-8 text")
    lic = f"{folder}/LICENSE.txt"
    if have(lic):
        want_lic = (source / "LICENSE").read_text("utf-8").replace("\n", "\r\n").encode("utf-8")
        same_bytes(problems, lic, files[lic], want_lic, "LICENSE with CR LF line ends")

    if sums is not None:
        digest = hashlib.sha256(zip_path.read_bytes()).hexdigest()
        line = f"{digest}  {zip_path.name}\n"
        if not sums.exists() or sums.read_text() != line:
            problems.append(f"{sums.name}: does not hold the zip's SHA-256 as sha256sum -c reads it")
    return problems


def main(argv):
    ap = argparse.ArgumentParser(description="Checks a release zip.")
    ap.add_argument("zip", type=pathlib.Path)
    ap.add_argument("--source", required=True, type=pathlib.Path)
    ap.add_argument("--version", required=True)
    ap.add_argument("--sums", type=pathlib.Path)
    args = ap.parse_args(argv)
    problems = check(args.zip, args.source, args.version, args.sums)
    for p in problems:
        print(f"broken release: {p}", file=sys.stderr)
    if problems:
        return 1
    data = args.zip.read_bytes()
    print(f"{args.zip.name}: {len(data)} bytes, sha256 {hashlib.sha256(data).hexdigest()}, sound")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
