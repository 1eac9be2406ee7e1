#!/usr/bin/env bash
# End-to-end tests: the real kibbo.exe beside the demo table, under Wine on a
# private Xvfb display, with a Wine prefix of their own.
#
#   run_e2e.sh setup   STATE [--bare]   build the windows configuration, start
#                              Xvfb and the window manager (KIBBO_E2E_WM:
#                              openbox (default), xfwm4, metacity or none; none
#                              with --bare), create a fresh Wine prefix
#   run_e2e.sh run     STATE SCENARIO... [DRIVER OPTION...]   run scenarios of
#                              the driver
#   run_e2e.sh cleanup STATE   stop Wine, the window manager and Xvfb, remove
#                              the prefix
#
# STATE is a folder that holds the display number, the prefix and the logs.
set -euo pipefail

src=$(cd "$(dirname "$0")/../.." && pwd)
win=$src/build/windows
cmd=${1:?usage: run_e2e.sh setup|run|cleanup STATE [SCENARIO...]}
state=${2:?state folder missing}
shift 2
mkdir -p "$state"
state=$(cd "$state" && pwd)

need() {
    command -v "$1" >/dev/null || {
        echo "missing $1: install it with 'source tools/deps.sh && kibbo_install_deps' (or make test)" >&2
        exit 1
    }
}

# Waits up to $1 seconds for the command that follows to succeed.
poll() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}

# A window manager decides about focus and stacking as on a desktop; it runs
# before any Wine program starts. Ready once it has announced its desktops.
start_wm() {
    local wm=$1
    case $wm in
    openbox) setsid openbox --sm-disable >"$state/wm.log" 2>&1 </dev/null & ;;
    # xfwm4 reads its settings over D-Bus and does not start without a session bus.
    xfwm4) setsid dbus-run-session -- xfwm4 --compositor=off --sm-client-disable >"$state/wm.log" 2>&1 </dev/null & ;;
    metacity) setsid metacity --sm-disable >"$state/wm.log" 2>&1 </dev/null & ;;
    *)
        echo "unknown window manager $wm (openbox, xfwm4, metacity or none)" >&2
        return 1
        ;;
    esac
    local pid=$!
    if poll 20 xdotool get_num_desktops >/dev/null 2>&1 && kill -0 "$pid" 2>/dev/null; then
        echo "$pid" >"$state/wm.pid"
        return 0
    fi
    echo "the window manager $wm did not start (see $state/wm.log)" >&2
    kill "$pid" 2>/dev/null || true
    return 1
}

start_xvfb() {
    local n
    for n in $(seq 91 140); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$state/xvfb.log" 2>&1 </dev/null &
        local pid=$!
        if poll 10 test -e "/tmp/.X11-unix/X$n" && kill -0 "$pid" 2>/dev/null; then
            echo "$pid" >"$state/xvfb.pid"
            echo "$n" >"$state/display"
            return 0
        fi
        kill "$pid" 2>/dev/null || true  # lost the race for this number: take the next
    done
    echo "no free X display number for Xvfb" >&2
    return 1
}

use_env() {
    [ -f "$state/display" ] || { echo "not set up: run '$0 setup $state' first" >&2; exit 1; }
    # Wine's error messages stay on (its fixme notes do not): a program that
    # Wine could not start, or that crashed, leaves its reason in the log.
    export DISPLAY=":$(cat "$state/display")" WINEPREFIX=$state/wineprefix WINEDEBUG=fixme-all
}

# Wine commands run with address randomisation off, for them and for every
# process they start. Debian's Wine has no preloader to hold Wine's fixed
# addresses free, and its loader is not position independent: it sits at
# 0x7d000000, and the kernel starts its heap anywhere in the 1 GB above it.
# Now and then a process start finds its heap on the page that Wine needs at
# 0x7ffe0000, and dies with "failed to map the shared user data: c0000018": a
# program of the scenario never starts, or the driver's own session breaks.
# Without randomisation the heap starts right after the loader, far below
# that page.
fixed_addresses=(setarch "$(uname -m)" --addr-no-randomize)

case $cmd in
setup)
    wm=${KIBBO_E2E_WM:-openbox}
    [ "${1:-}" = --bare ] && wm=none
    for tool in cmake x86_64-w64-mingw32-g++ wine wineboot wineserver setarch Xvfb xdotool; do need "$tool"; done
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
    # No Mono or Gecko: their installers would ask on a fresh prefix.
    WINEDLLOVERRIDES="mscoree,mshtml=" "${fixed_addresses[@]}" wineboot -i >"$state/wineboot.log" 2>&1
    wineserver -w
    echo "Xvfb on $DISPLAY ($([ "$wm" = none ] && echo "no window manager" || echo "$wm")), Wine prefix $WINEPREFIX ready in $((SECONDS - started)) s"
    ;;
run)
    use_env
    cd "$win/e2e"
    status=0
    # The driver ends every program of a scenario before the next one starts,
    # and leaves a screenshot of a failure in the state folder.
    timeout "${KIBBO_E2E_TIMEOUT:-300}" "${fixed_addresses[@]}" wine kibbo_e2e.exe --screenshots "$state" "$@" \
        2> >(grep -v -e wine32 -e multiarch -e 'dpkg --add' -e 'apt-get install wine32' >&2) ||
        status=$?
    if [ "$status" -ne 0 ]; then
        # A driver that timed out left its programs open: end them.
        wineserver -k 2>/dev/null || true
    fi
    timeout 30 wineserver -w || true  # every program of the scenario has ended
    exit "$status"
    ;;
cleanup)
    if [ -f "$state/display" ]; then
        use_env
        wineserver -k 2>/dev/null || true
    fi
    if [ -f "$state/wm.pid" ]; then
        # The window manager leads a process group of its own (setsid), with
        # its session bus where it has one.
        kill -- -"$(cat "$state/wm.pid")" 2>/dev/null || kill "$(cat "$state/wm.pid")" 2>/dev/null || true
        rm -f "$state/wm.pid"
    fi
    if [ -f "$state/xvfb.pid" ]; then
        kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
        rm -f "$state/xvfb.pid"
    fi
    rm -rf "$state/wineprefix" "$state/display"
    ;;
*)
    echo "unknown command $cmd" >&2
    exit 2
    ;;
esac
