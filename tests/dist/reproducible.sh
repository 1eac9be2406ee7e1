#!/usr/bin/env bash
# The same sources built twice, in two different folders and at two different
# times, must give a byte-identical kibbo.exe and zip; and both must equal the
# zip that make dist wrote in the checkout itself.
#   reproducible.sh SOURCE_DIR
set -euo pipefail
src=$(cd "${1:?source folder}" && pwd)
scratch=$(mktemp -d /tmp/kibbo-repro.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# One time for all three builds: the commit's, as make dist takes it.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct)}

copy_tree() {  # the files git knows of, as they are in the work tree
    mkdir -p "$2"
    (cd "$1" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 -I{} sh -c 'test -e "$1" && printf "%s\0" "$1"' _ {} |
        tar --null -T - -cf -) | tar -xf - -C "$2"
}

builds=("$scratch/first build" "$scratch/elsewhere/second")
for dir in "${builds[@]}"; do
    copy_tree "$src" "$dir"
    echo "=== make dist in $dir ($(date -u +%T))"
    bash "$dir/tools/dist.sh" >"$scratch/$(basename "$dir").log" 2>&1 ||
        { cat "$scratch/$(basename "$dir").log"; exit 1; }
    sleep 2  # the second build starts at another time of day
done

version=$(cat "$src/build/windows/kibbo-version.txt")
zip=build/dist/kibbo-$version-win64.zip
exe=build/windows/dist/kibbo.exe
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
compare "${builds[0]}/$exe" "${builds[1]}/$exe"
compare "${builds[0]}/$zip" "${builds[1]}/$zip"
if [ -f "$src/$zip" ]; then compare "$src/$zip" "${builds[0]}/$zip"; fi
if grep -c -a -F -e "$scratch" -e "$src" "${builds[0]}/$exe" >/dev/null; then
    echo "DIFFERENT: kibbo.exe holds a build folder's path"
    status=1
fi
exit $status
