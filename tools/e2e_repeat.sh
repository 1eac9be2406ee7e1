#!/usr/bin/env bash
# Runs the end-to-end tests (CTest label e2e) E2E_REPEAT times (default 10)
# and prints one line per run and a table of failures per test, to hunt the
# failures that come only now and then.
#
#   E2E_REPEAT=N    how many runs
#   E2E_WM=NAME     the window manager of the scenarios that run under one:
#                   openbox (default), xfwm4, metacity, or none (the bare_
#                   scenarios always run without one)
#   E2E_LOAD=1      every core kept busy at 80 % by stress-ng meanwhile
#   E2E_ONLY=REGEX  only the e2e tests whose names match (ctest -R), with the
#                   setups and cleanups of their displays
#
# Each run's whole output is kept in build/e2e-repeat/run-N.log, with the
# screenshots of failed scenarios in the state folders it names.
set -euo pipefail
cd "$(dirname "$0")/.."

repeat=${E2E_REPEAT:-10}
wm=${E2E_WM:-openbox}
load=${E2E_LOAD:-0}
only=()
[ -n "${E2E_ONLY:-}" ] && only=(-R "$E2E_ONLY")

source tools/deps.sh
extra=()
case $wm in
openbox | none) ;;
xfwm4) extra+=(xfwm4 dbus-daemon) ;;
metacity) extra+=(metacity) ;;
*)
  echo "E2E_WM must be openbox, xfwm4, metacity or none, not $wm" >&2
  exit 2
  ;;
esac
[ "$load" = 1 ] && extra+=(stress-ng)
kibbo_install_deps "${KIBBO_WINDOWS_PACKAGES[@]}" "${extra[@]}"

cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)" >/dev/null

out=build/e2e-repeat
mkdir -p "$out"
stress=""
if [ "$load" = 1 ]; then
  setsid stress-ng --cpu "$(nproc)" --cpu-load 80 --quiet >/dev/null 2>&1 </dev/null &
  stress=$!
fi
trap '[ -n "$stress" ] && kill -- -"$stress" 2>/dev/null; true' EXIT

echo "e2e-repeat: $repeat runs${E2E_ONLY:+ of the tests matching $E2E_ONLY}, window manager $wm, load $([ "$load" = 1 ] && echo "80 % on $(nproc) cores" || echo none)"
declare -A failures=()
declare -A seen=()
for run in $(seq 1 "$repeat"); do
  log=$out/run-$run.log
  start=$SECONDS
  E2E_WM=$wm ctest --preset native -L e2e "${only[@]}" -j "$(($(nproc) < 3 ? 3 : $(nproc)))" --output-on-failure >"$log" 2>&1 || true
  names=$(grep -oE 'Test +#[0-9]+: [A-Za-z0-9_.-]+ \.+ *(\*\*\*)?[A-Za-z]+' "$log" |
    sed -E 's/Test +#[0-9]+: ([^ ]+) \.+ *(\*\*\*)?([A-Za-z]+)/\1 \3/' || true)
  if [ -z "$names" ]; then
    echo "run $run/$repeat: ctest ran no test; the end of $log:"
    tail -n 20 "$log"
    failures[ctest]=$((${failures[ctest]:-0} + 1))
    seen[ctest]=1
    continue
  fi
  passed=0 failed=()
  while read -r name result; do
    [ -n "$name" ] || continue
    seen[$name]=1
    if [ "$result" = Passed ]; then
      passed=$((passed + 1))
    else
      failed+=("$name")
      failures[$name]=$((${failures[$name]:-0} + 1))
    fi
  done <<<"$names"
  line="run $run/$repeat: $passed passed, ${#failed[@]} failed in $((SECONDS - start)) s"
  if ((${#failed[@]})); then
    # A check's line may follow Wine's messages on the same line of the log,
    # and a failed run may hold no failed check at all (a scenario that timed out).
    first=$(grep -m1 -oE '  FAIL +.*' "$log" | sed -E 's/^  FAIL +//' | cut -c1-160 || true)
    line+=" (${failed[*]}; first failed check: ${first:-none in the log})"
  fi
  echo "$line"
done

echo
echo "| test | failures in $repeat runs ($wm$([ "$load" = 1 ] && echo ", load")) |"
echo "|---|---:|"
total=0
for name in $(printf '%s\n' "${!seen[@]}" | sort); do
  echo "| $name | ${failures[$name]:-0} |"
  total=$((total + ${failures[$name]:-0}))
done
echo
echo "$total failures in all; logs in $out/"
[ "$total" -eq 0 ]
