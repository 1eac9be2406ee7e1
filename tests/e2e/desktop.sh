# The private desktop that the end-to-end tests (tests/e2e/run_e2e.sh) and
# make run (tools/run.sh) start Wine programs on: an Xvfb display, a window
# manager and a Wine prefix. Sourced; the caller sets $state, the folder that
# holds the display number, the process ids, the prefix and the logs.
#
# E2E_WM picks the window manager: openbox (the default), xfwm4, metacity, or
# none.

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

# Wine commands run with address randomisation off, for them and for every
# process they start. Debian's Wine has no preloader to hold Wine's fixed
# addresses free, and its loader is not position independent: it sits at
# 0x7d000000, and the kernel starts its heap anywhere in the 1 GB above it.
# Now and then a process start finds its heap on the page that Wine needs at
# 0x7ffe0000, and dies with "failed to map the shared user data: c0000018": a
# program never starts, or the e2e driver's own session breaks. Without
# randomisation the heap starts right after the loader, far below that page.
fixed_addresses=(setarch "$(uname -m)" --addr-no-randomize)

# Wine's standard error without its advice to install 32-bit Wine.
wine_messages() { grep -v -e wine32 -e multiarch -e 'dpkg --add' -e 'apt-get install wine32' >&2 || true; }

# The window manager's name: E2E_WM, openbox when not set.
desktop_wm() { echo "${E2E_WM:-openbox}"; }

# Whether the X server that holds display $1 is ours, process $2. setsid
# runs Xvfb in its own process: a background job of a script leads no
# process group, so setsid does not fork.
xvfb_ours() { [ "$(tr -d ' \n' <"/tmp/.X$1-lock" 2>/dev/null)" = "$2" ]; }

# Starts Xvfb on the first free display number from 91 on, with a screen of
# $1 (default 1280x1024x24). Another run (of this worktree or another) may
# take the same number at the same moment: the display is ours only when the
# lock file names our server; otherwise the next number is tried.
start_xvfb() {
    local screen=${1:-1280x1024x24} n
    for n in $(seq 91 140); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        setsid Xvfb ":$n" -screen 0 "$screen" -nolisten tcp >"$state/xvfb.log" 2>&1 </dev/null &
        local pid=$!
        if poll 10 test -e "/tmp/.X11-unix/X$n" && kill -0 "$pid" 2>/dev/null && xvfb_ours "$n" "$pid"; then
            echo "$pid" >"$state/xvfb.pid"
            echo "$n" >"$state/display"
            export DISPLAY=:$n
            return 0
        fi
        kill "$pid" 2>/dev/null || true # lost the race for this number: take the next
    done
    echo "no free X display number for Xvfb" >&2
    return 1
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

# A fresh Wine prefix in $WINEPREFIX, ready when this returns. No Mono or
# Gecko: their installers would ask on a fresh prefix.
new_prefix() {
    WINEDLLOVERRIDES="mscoree,mshtml=" "${fixed_addresses[@]}" wineboot -i >"$state/wineboot.log" 2>&1
    wineserver -w
}

# Ends what start_xvfb and start_wm started, and every Wine program of the
# prefix $WINEPREFIX (when set).
stop_desktop() {
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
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
    rm -f "$state/display"
}
