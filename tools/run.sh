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
# with its menu of rankings open, at twice its size.
#   KIBBO_RUN_SECONDS   how long the table plays headless (default 15)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

source tools/deps.sh
kibbo_install_deps "${KIBBO_WINDOWS_PACKAGES[@]}"

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
dist=$root/build/windows/dist
e2e=$root/build/windows/e2e
out=$root/build/run
mkdir -p "$out"

export WINEDEBUG=-all
# Address randomisation off: Debian's Wine may otherwise fail to start a
# program now and then ("failed to map the shared user data").
fixed_addresses=(setarch "$(uname -m)" --addr-no-randomize)
export WINEPREFIX=$out/wineprefix  # a prefix of its own
# No Mono or Gecko: their installers would ask on a fresh prefix.
new_prefix() { WINEDLLOVERRIDES="mscoree,mshtml=" "${fixed_addresses[@]}" wineboot -i >"$out/wineboot.log" 2>&1; }
quiet_wine() { grep -v -e wine32 -e multiarch -e 'dpkg --add' -e 'apt-get install wine32' >&2 || true; }

if [ -n "${DISPLAY:-}" ]; then
    [ -d "$WINEPREFIX" ] || { echo "creating the Wine prefix $WINEPREFIX"; new_prefix; }
    echo "Starting the demo table and Kibbo; rest the pointer on the table's chat."
    echo "Close both windows to end."
    "${fixed_addresses[@]}" wine "$e2e/demotable.exe" --notes Ann --pace 700 2> >(quiet_wine) &
    table=$!
    (cd "$dist" && "${fixed_addresses[@]}" wine kibbo.exe 2> >(quiet_wine)) &
    kibbo=$!
    wait "$table" "$kibbo"
    exit 0
fi

# Headless: a private X server on a free display number.
xvfb_pid=""
wm_pid=""
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for n in $(seq 71 120); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.2; done
    if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
        export DISPLAY=:$n
        break
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
[ -n "${DISPLAY:-}" ] || { echo "no free display number for Xvfb" >&2; exit 1; }

# A desktop: a plain background and a window manager that draws title bars.
openbox --sm-disable >"$out/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xsetroot -solid '#3b6e8f'

if [ ! -d "$WINEPREFIX" ]; then
    echo "creating the Wine prefix $WINEPREFIX (once)"
    new_prefix
    wineserver -w
fi

seconds=${KIBBO_RUN_SECONDS:-15}
echo "The demo table plays for $seconds s on a private display $DISPLAY with \"Notes for Ann\" open."
(cd "$e2e" && "${fixed_addresses[@]}" wine kibbo_e2e.exe demo "$seconds" 2> >(quiet_wine))

# A pair typed as a player does, through the X server.
kibbo_win=$(xdotool search --name '^Preflop$' | head -1)
if [ -n "$kibbo_win" ]; then
    xdotool windowactivate --sync "$kibbo_win" 2>/dev/null || true
    xdotool type --delay 60 aq
    sleep 1.5
fi
shot=$out/kibbo-screen.png
import -window root "$shot"
echo "Screenshot: $shot"
if [ -n "$kibbo_win" ]; then
    import -window "$kibbo_win" -frame "$out/kibbo-window.png"
    convert "$out/kibbo-window.png" -filter point -resize 200% "$out/kibbo-window-2x.png"
    echo "Kibbo's window at 2x: $out/kibbo-window-2x.png"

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
    echo "Kibbo's menu of rankings at 2x: $out/kibbo-menu-2x.png"
fi
