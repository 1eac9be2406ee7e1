#!/usr/bin/env bash
# Builds Kibbo for Windows and starts it beside the demo table under Wine.
#
# With a display (DISPLAY set): shows both programs and waits until both are
# closed; rest the mouse pointer on the table's chat to start the watcher.
# Without one: starts a private Xvfb with a small window manager (openbox), so
# windows have title bars as on a player's desktop, lets the table play for a
# while with a notes window open and the pointer on the chat, types a pair
# into Kibbo, prints what Kibbo typed into the notes window and saves three
# screenshots: the whole screen, Kibbo's window at twice its size, and Kibbo
# with its menu of rankings open, at twice its size. Then it ends Wine, the
# window manager and Xvfb.
#
# The display, the window manager and the Wine prefix are made as for the
# end-to-end tests (tests/e2e/desktop.sh). The build's and the programs' own
# output goes to build/run/run.log; the terminal shows what started and where
# the pictures are.
#   KIBBO_RUN_SECONDS   how long the table plays headless (default 15)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/run
log=$out/run.log
mkdir -p "$out"
: >"$log"

source tools/deps.sh
KIBBO_DEPS_LOG=$log kibbo_install_deps "${KIBBO_WINDOWS_PACKAGES[@]}"

echo "Building kibbo.exe and the demo table (the build's output: $log)"
if ! { cmake --preset windows && cmake --build --preset windows -j "$(nproc)"; } >>"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "The build failed; its whole output is in $log" >&2
    exit 1
fi
dist=$root/build/windows/dist
e2e=$root/build/windows/e2e

state=$out # desktop.sh keeps the display's number, its logs and the prefix here
source tests/e2e/desktop.sh
export WINEDEBUG=-all
export WINEPREFIX=$out/wineprefix # a prefix of its own, kept for the next run
# Wine's messages, and what the programs print on standard error.
wine_log() { wine_messages 2>>"$log"; }
make_prefix() {
    [ -d "$WINEPREFIX" ] && return 0
    echo "Creating the Wine prefix $WINEPREFIX (once; some 20 s)"
    new_prefix
}

if [ -n "${DISPLAY:-}" ]; then
    make_prefix
    echo "Starting the demo table and Kibbo on $DISPLAY; rest the pointer on the table's chat."
    echo "Close both windows to end."
    "${fixed_addresses[@]}" wine "$e2e/demotable.exe" --notes Ann --pace 700 2> >(wine_log) &
    table=$!
    (cd "$dist" && "${fixed_addresses[@]}" wine kibbo.exe 2> >(wine_log)) &
    kibbo=$!
    wait "$table" "$kibbo"
    exit 0
fi

# Headless: a private X server with a window manager, ended on the way out.
trap stop_desktop EXIT
start_xvfb 1280x800x24
start_wm openbox
xsetroot -solid '#3b6e8f' # a plain background
make_prefix

seconds=${KIBBO_RUN_SECONDS:-15}
echo "The demo table plays for $seconds s on a private display $DISPLAY (openbox) with \"Notes for Ann\" open."
if ! (cd "$e2e" && "${fixed_addresses[@]}" wine kibbo_e2e.exe demo "$seconds" 2> >(wine_log)); then
    echo "The demo did not run to its end; Wine's messages are in $log" >&2
    exit 1
fi

# A pair typed as a player does, through the X server.
kibbo_win=$(xdotool search --name '^Preflop$' | head -1)
if [ -n "$kibbo_win" ]; then
    xdotool windowactivate --sync "$kibbo_win" 2>/dev/null || true
    xdotool type --delay 60 aq
    sleep 1.5
fi
echo "Pictures in $out/:"
import -window root "$out/kibbo-screen.png"
echo "  kibbo-screen.png      the whole screen"
if [ -n "$kibbo_win" ]; then
    import -window "$kibbo_win" -frame "$out/kibbo-window.png"
    convert "$out/kibbo-window.png" -filter point -resize 200% "$out/kibbo-window-2x.png"
    echo "  kibbo-window-2x.png   Kibbo's window at twice its size, AQ typed"

    # The menu (the rankings, then the items for several tables), opened by
    # a right-click right of the A button. The picture is the bottom-left
    # corner of the screen, where Kibbo and its menu stand, at twice its size.
    eval "$(xdotool getwindowgeometry --shell "$kibbo_win")"
    xdotool mousemove --sync $((X + 139)) $((Y + 50)) click 3
    sleep 1
    screen_h=$(xdotool getdisplaygeometry | cut -d' ' -f2)
    import -window root -crop "300x270+0+$((screen_h - 270))" +repage "$out/kibbo-menu.png"
    convert "$out/kibbo-menu.png" -filter point -resize 200% "$out/kibbo-menu-2x.png"
    xdotool key Escape
    echo "  kibbo-menu-2x.png     Kibbo's menu of rankings at twice its size"
else
    echo "Kibbo's window was not found: no pictures of it" >&2
fi
