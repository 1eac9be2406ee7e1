#!/usr/bin/env bash
# Builds the libFuzzer targets (preset fuzz) and runs each for FUZZ_SECONDS
# seconds (default 300), one after another: every target the build makes, as
# listed in build/fuzz/fuzz-targets.txt (the top CMakeLists.txt writes it), so
# a new target runs without being named here. FUZZ_TARGETS picks some of them
# (names without the fuzz_ prefix); FUZZ_ARGS adds libFuzzer options (for
# example "-len_control=0 -max_len=2048" for long inputs at once). Each target
# starts from its committed seed corpus fuzz/corpus/<target>/ and the corpus it
# grew on earlier runs in build/fuzz/corpus/<target>/, and writes only to the
# latter. An input that crashes a target, or breaks one of its checks, is
# saved under build/fuzz/crashes/<target>/ and the run fails with its path.
#
# Every target stays within 256 MB of resident memory: libFuzzer stops a run
# that needs more (-rss_limit_mb), or that takes more than 64 MB in one
# allocation (-malloc_limit_mb), and reports it as a failure. AddressSanitizer
# keeps freed memory in quarantine to find late uses; 32 MB of it is plenty
# for inputs of a few kilobytes, where its default of 256 MB alone would pass
# the bound.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/deps.sh
kibbo_install_deps "${KIBBO_FUZZ_PACKAGES[@]}"

seconds=${FUZZ_SECONDS:-300}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

# The built targets, in the build's order: names and executables.
built=()
declare -A exes=()
while IFS=$'\t' read -r name exe; do
  [ -n "$name" ] || continue
  built+=("$name")
  exes[$name]=$exe
done <build/fuzz/fuzz-targets.txt
targets=${FUZZ_TARGETS:-${built[*]}}
for target in $targets; do
  [ -n "${exes[$target]:-}" ] || {
    echo "no fuzz target $target; the build has: ${built[*]}" >&2
    exit 2
  }
done

# The longest input of each target: enough for its structure (a ranking file
# of 169 entries, some 800 bytes, with room around it; a few hundred events at
# the table), small enough that every input runs quickly. A target not named
# here gets 4096 bytes and libFuzzer's default options.
max_len() {
  case $1 in
    split_string) echo 2048 ;;
    hand_ranking) echo 1536 ;;
    *) echo 4096 ;;
  esac
}

# libFuzzer's own options for a target. frm_kibbo finds some 17,000
# features in 20 s, and the entropic schedule's bookkeeping of their
# frequencies took half of its time (perf: UpdateFeatureFrequency 50 %):
# without it the target runs about 1,470 inputs a second instead of 995,
# with the same coverage in the same time (4,213 edges against 4,247).
target_args() {
  case $1 in
    frm_kibbo) echo "-entropic=0" ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=32}
failed=()
for target in $targets; do
  exe=${exes[$target]}
  corpus=build/fuzz/corpus/$target
  crashes=build/fuzz/crashes/$target
  log=build/fuzz/logs/$target.log
  mkdir -p "$corpus" "$crashes" "$(dirname "$log")"
  echo "=== fuzz_$target: $seconds s (log $log) ==="
  # shellcheck disable=SC2086
  if "$exe" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
      -max_len="$(max_len "$target")" -rss_limit_mb=256 -malloc_limit_mb=64 \
      $(target_args "$target") ${FUZZ_ARGS:-} \
      -artifact_prefix="$crashes/" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true
  else
    tail -n 40 "$log"
    # What went wrong, which the stack trace may have pushed out of that tail.
    grep -m 2 -E "invariant broken|ERROR: " "$log" || true
    crash=$(grep -oE "Test unit written to \S+" "$log" | tail -n 1 | cut -d' ' -f5 || true)
    echo "FAILED: fuzz_$target; the input is in ${crash:-$crashes/ (no file written, see $log)}"
    failed+=("$target")
  fi
done
if ((${#failed[@]})); then
  echo "fuzz targets that failed: ${failed[*]}"
  exit 1
fi
