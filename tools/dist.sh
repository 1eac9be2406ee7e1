#!/usr/bin/env bash
# make dist: the release zip for players and its checksum.
#   build/dist/kibbo-<version>-win64.zip   kibbo-<version>/ with kibbo.exe,
#                                          169.txt, README.txt, LICENSE.txt
#                                          (and rankings/ when present)
#   build/dist/SHA256SUMS                  for sha256sum -c
# The zip is reproducible: its entries are dated from the commit
# (SOURCE_DATE_EPOCH, taken from git when not set) and kibbo.exe carries no
# time stamp or build path, so the same commit gives the same bytes anywhere.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

source tools/deps.sh
kibbo_install_deps g++-mingw-w64-x86-64 python3

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) || {
        echo "dist: not a git checkout; set SOURCE_DATE_EPOCH to the commit's time" >&2
        exit 1
    }
fi
export SOURCE_DATE_EPOCH

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target kibbo kibbo_dist
version=$(cat build/windows/kibbo-version.txt)
out=$root/build/dist
rm -rf "$out"
python3 tools/dist/package.py --version "$version" --exe build/windows/dist/kibbo.exe \
    --source "$root" --out "$out" --epoch "$SOURCE_DATE_EPOCH"
python3 tools/dist/check.py "$out/kibbo-$version-win64.zip" --source "$root" \
    --version "$version" --sums "$out/SHA256SUMS"
(cd "$out" && sha256sum -c SHA256SUMS)
