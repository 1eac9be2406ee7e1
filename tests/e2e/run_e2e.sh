#!/usr/bin/env bash
# End-to-end tests: the real kibbo.exe beside the demo table, under Wine on a
# private Xvfb display, with a Wine prefix of their own.
#
#   run_e2e.sh setup   STATE [--bare]   build the windows configuration, start
#                              Xvfb and the window manager (E2E_WM: openbox
#                              (default), xfwm4, metacity or none; none with
#                              --bare), create a fresh Wine prefix
#   run_e2e.sh run     STATE SCENARIO... [DRIVER OPTION...]   run scenarios of
#                              the driver
#   run_e2e.sh cleanup STATE   stop Wine, the window manager and Xvfb, remove
#                              the prefix
#
# STATE is a folder that holds the display number, the prefix and the logs.
# The display, the window manager and the prefix are made by desktop.sh,
# which make run (tools/run.sh) uses too.
set -euo pipefail

src=$(cd "$(dirname "$0")/../.." && pwd)
win=$src/build/windows
cmd=${1:?usage: run_e2e.sh setup|run|cleanup STATE [SCENARIO...]}
state=${2:?state folder missing}
shift 2
mkdir -p "$state"
state=$(cd "$state" && pwd)

source "$src/tests/e2e/desktop.sh"

use_env() {
    [ -f "$state/display" ] || { echo "not set up: run '$0 setup $state' first" >&2; exit 1; }
    # Wine's error messages stay on (its fixme notes do not): a program that
    # Wine could not start, or that crashed, leaves its reason in the log.
    export DISPLAY=":$(cat "$state/display")" WINEPREFIX=$state/wineprefix WINEDEBUG=fixme-all
}

case $cmd in
setup)
    wm=$(desktop_wm)
    [ "${1:-}" = --bare ] && wm=none
    for tool in cmake x86_64-w64-mingw32-g++ wine wineboot wineserver setarch Xvfb xdotool xclip; do need "$tool"; done
    [ "$wm" = none ] || need "$wm"
    "$0" cleanup "$state" >/dev/null 2>&1 || true  # leftovers of an interrupted run
    (cd "$src" && cmake --preset windows >/dev/null && cmake --build --preset windows -j "$(nproc)")
    for f in dist/kibbo.exe dist/169.txt e2e/demotable.exe e2e/kibbo_e2e.exe; do
        [ -f "$win/$f" ] || { echo "the windows build did not produce $win/$f" >&2; exit 1; }
    done
    start_xvfb
    use_env
    [ "$wm" = none ] || start_wm "$wm"
    started=$SECONDS
    new_prefix
    echo "Xvfb on $DISPLAY ($([ "$wm" = none ] && echo "no window manager" || echo "$wm")), Wine prefix $WINEPREFIX ready in $((SECONDS - started)) s"
    ;;
run)
    use_env
    cd "$win/e2e"
    status=0
    # The driver ends every program of a scenario before the next one starts,
    # and leaves a screenshot of a failure in the state folder.
    timeout "${KIBBO_E2E_TIMEOUT:-300}" "${fixed_addresses[@]}" wine kibbo_e2e.exe --screenshots "$state" "$@" \
        2> >(wine_messages) ||
        status=$?
    if [ "$status" -ne 0 ]; then
        # A driver that timed out left its programs open: end them.
        wineserver -k 2>/dev/null || true
    fi
    timeout 30 wineserver -w || true  # every program of the scenario has ended
    exit "$status"
    ;;
cleanup)
    [ -f "$state/display" ] && use_env
    stop_desktop
    rm -rf "$state/wineprefix"
    ;;
*)
    echo "unknown command $cmd" >&2
    exit 2
    ;;
esac
