"""The release check, run on the zip that make dist wrote and on broken copies
of it: a broken release must fail, naming the file that is wrong.

    check_dist_test.py SOURCE_DIR ZIP
"""

import pathlib
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile

SOURCE = pathlib.Path(sys.argv[1]).resolve()
ZIP = pathlib.Path(sys.argv[2]).resolve()
VERSION = re.fullmatch(r"kibbo-(.+)-win64\.zip", ZIP.name).group(1)
FOLDER = f"kibbo-{VERSION}"
CHECK = SOURCE / "tools" / "dist" / "check.py"


def run_check(zip_path, sums=None):
    cmd = [sys.executable, str(CHECK), str(zip_path), "--source", str(SOURCE), "--version", VERSION]
    if sums:
        cmd += ["--sums", str(sums)]
    return subprocess.run(cmd, capture_output=True, text=True)


def entries():
    with zipfile.ZipFile(ZIP) as z:
        return [(i, z.read(i)) for i in z.infolist()]


class ReleaseCheck(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)

    def variant(self, change):
        """A copy of the zip whose entries pass through change(name, data),
        which returns new bytes, or None to leave the entry out."""
        path = pathlib.Path(self.tmp.name) / ZIP.name
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
            for info, data in entries():
                data = change(info.filename, data)
                if data is not None:
                    z.writestr(info, data)
        return path

    def test_the_release_is_sound(self):
        r = run_check(ZIP, ZIP.parent / "SHA256SUMS")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("sound", r.stdout)
        with zipfile.ZipFile(ZIP) as z:
            names = z.namelist()
            self.assertEqual(names[:5], [f"{FOLDER}/", f"{FOLDER}/kibbo.exe", f"{FOLDER}/169.txt",
                                         f"{FOLDER}/README.txt", f"{FOLDER}/LICENSE.txt"])
            ranking = z.read(f"{FOLDER}/169.txt")
        self.assertEqual(ranking, (SOURCE / "169.txt").read_bytes())
        self.assertEqual(ranking.count(b"\r\n"), 169)

    def test_broken_releases_name_the_wrong_file(self):
        def pe_stamp(data):
            pe = struct.unpack_from("<I", data, 0x3C)[0]
            return data[:pe + 8] + b"\x01\x02\x03\x04" + data[pe + 12:]

        cases = [
            ("169.txt missing", lambda n, d: None if n.endswith("/169.txt") else d,
             f"{FOLDER}/169.txt: missing from the zip"),
            ("169.txt truncated", lambda n, d: d[:400] if n.endswith("/169.txt") else d,
             f"{FOLDER}/169.txt: truncated, 400 of the"),
            ("169.txt with LF line ends",
             lambda n, d: d.replace(b"\r\n", b"\n") if n.endswith("/169.txt") else d,
             f"{FOLDER}/169.txt: differs from the repository's 169.txt"),
            ("README.txt with LF line ends",
             lambda n, d: d.replace(b"\r\n", b"\n") if n.endswith("/README.txt") else d,
             f"{FOLDER}/README.txt: line 1: a line end that is not CR LF"),
            ("README.txt with a long line",
             lambda n, d: d.replace(b"\r\n", b" " + b"x" * 80 + b"\r\n", 1)
             if n.endswith("/README.txt") else d,
             f"{FOLDER}/README.txt: line 1: "),
            ("kibbo.exe with a link time stamp",
             lambda n, d: pe_stamp(d) if n.endswith(".exe") else d,
             f"{FOLDER}/kibbo.exe: the PE header holds a link time stamp"),
            ("LICENSE.txt missing", lambda n, d: None if n.endswith("/LICENSE.txt") else d,
             f"{FOLDER}/LICENSE.txt: missing from the zip"),
        ]
        for what, change, message in cases:
            with self.subTest(what):
                r = run_check(self.variant(change))
                self.assertEqual(r.returncode, 1, r.stdout)
                self.assertIn("broken release: " + message, r.stderr)

    def test_a_checksum_that_does_not_match_fails(self):
        sums = pathlib.Path(self.tmp.name) / "SHA256SUMS"
        sums.write_text("0" * 64 + f"  {ZIP.name}\n")
        r = run_check(ZIP, sums)
        self.assertEqual(r.returncode, 1)
        self.assertIn("SHA256SUMS: does not hold the zip's SHA-256", r.stderr)

    def test_the_changelog_names_this_version_first(self):
        changelog = (SOURCE / "CHANGELOG.md").read_text("utf-8")
        first = re.search(r"^## \[([^\]]+)\]", changelog, re.M)
        self.assertIsNotNone(first, "CHANGELOG.md has no version section")
        self.assertEqual(first.group(1), VERSION)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
