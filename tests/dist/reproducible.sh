#!/usr/bin/env bash
# The same sources built a second time, in another folder (its path with a
# blank) and at another time, must give the kibbo.exe and the zip that make
# dist wrote in the checkout itself, byte for byte.
#   reproducible.sh SOURCE_DIR
set -euo pipefail
src=$(cd "${1:?source folder}" && pwd)
scratch=$(mktemp -d /tmp/kibbo-repro.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# One time for both builds: the commit's, as make dist takes it.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct)}

copy_tree() {  # the files git knows of, as they are in the work tree
    mkdir -p "$2"
    (cd "$1" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 -I{} sh -c 'test -e "$1" && printf "%s\0" "$1"' _ {} |
        tar --null -T - -cf -) | tar -xf - -C "$2"
}

build="$scratch/elsewhere/second build"
copy_tree "$src" "$build"
echo "=== make dist in $build ($(date -u +%T))"
bash "$build/tools/dist.sh" >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log"; exit 1; }

version=$(cat "$src/build/windows/kibbo-version.txt")
zip=build/dist/kibbo-$version-win64.zip
exe=build/windows/dist/kibbo.exe
for f in "$src/$zip" "$src/$exe"; do
    [ -f "$f" ] || { echo "setup failed: make dist wrote no $f in the checkout"; exit 1; }
done
status=0
compare() {
    if cmp -s "$1" "$2"; then
        echo "identical: $(basename "$1") ($(stat -c %s "$1") bytes, sha256 $(sha256sum <"$1" | cut -c1-64))"
    else
        echo "DIFFERENT: $1 and $2"
        cmp -l "$1" "$2" | head -5
        status=1
    fi
}
compare "$src/$exe" "$build/$exe"
compare "$src/$zip" "$build/$zip"
for f in "$src/$exe" "$build/$exe"; do
    if grep -c -a -F -e "$scratch" -e "$src" "$f" >/dev/null; then
        echo "DIFFERENT: $f holds a build folder's path"
        status=1
    fi
done
exit $status
