#!/usr/bin/env bash
# Builds Kibbo for Windows and starts it beside the demo table under Wine.
#
# With a display (DISPLAY set): shows both programs and waits until both are
# closed; rest the mouse pointer on the table's chat to start the watcher.
# Without one: starts a private Xvfb of 1280 x 800 with a small window
# manager (openbox), so windows have title bars as on a player's desktop,
# lets the table play for a while with a notes window open and the pointer on
# the chat, types a pair into Kibbo, prints what Kibbo put into the notes
# window, and saves the pictures of the player's guide: Kibbo's window at
# twice its size, its right-click menu at twice its size while it watches one
# table, then, with a second table opened and added through "Watch another
# table", the menu while it watches two, the whole screen, and the players
# window opened from the menu with both tables' players in it. Each menu
# picture is cropped to the menu's own window (its X window's rectangle and a
# small margin) and stamped with the state it was taken in and the menu's
# items as the program builds them (tests/readme/menu_pictures.py, which
# make test checks against the program). Then it ends Wine, the window
# manager and Xvfb.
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
# The menu items tool is native: it builds the menu as the program does, for
# the stamps of the menu pictures.
if ! { cmake --preset windows && cmake --build --preset windows -j "$(nproc)" &&
    cmake --preset native && cmake --build --preset native -j "$(nproc)" --target kibbo_menu_items; } >>"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "The build failed; its whole output is in $log" >&2
    exit 1
fi
dist=$root/build/windows/dist
e2e=$root/build/windows/e2e
menu_items=$root/build/native/tests/readme/kibbo_menu_items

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
rm -f "$out"/*.png # the pictures of an earlier run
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

# The menu pictures show Kibbo beside 169.txt and the nine rankings, as the
# stamps say (tests/readme/menu_items.cpp).
for n in 1 2 3 4 5 6 7 8 9; do
    [ -f "$dist/rankings/169-vs$n.txt" ] || {
        echo "$dist/rankings/169-vs$n.txt is missing: no menu pictures" >&2
        exit 1
    }
done

# A picture: the rectangle left,top,width,height of the screen at twice its size.
picture_2x() { # FILE LEFT TOP WIDTH HEIGHT
    import -window root -crop "$4x$5+$2+$3" +repage "$out/shot.png"
    convert "$out/shot.png" -filter point -resize 200% -define png:exclude-chunks=date,time "$1"
    rm -f "$out/shot.png"
}
# The geometry of an X window, as shell variables X, Y, WIDTH and HEIGHT.
x_geometry() {
    local info
    info=$(xwininfo -id "$1") || return 1
    X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    WIDTH=$(sed -n 's/.*Width: *//p' <<<"$info")
    HEIGHT=$(sed -n 's/.*Height: *//p' <<<"$info")
}
# Kibbo's open pop-up menu: the X window that Wine maps for it, Kibbo's own
# and not managed by the window manager (override-redirect).
menu_window() {
    local w
    for w in $(xdotool search --onlyvisible --classname '^kibbo\.exe$' 2>/dev/null); do
        if xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes'; then
            echo "$w"
            return 0
        fi
    done
    return 1
}
# Opens Kibbo's menu with a right-click right of the A button, where no
# control stands, and waits for it; the menu's X window on standard output.
open_menu() {
    eval "$(xdotool getwindowgeometry --shell "$kibbo_win")"
    xdotool mousemove --sync $((X + 139)) $((Y + 50)) click 3
    poll 5 menu_window >/dev/null || return 1
    sleep 0.5 # drawn
    menu_window
}
# The open menu at twice its size with a margin of 4 pixels, as far as the
# screen goes, stamped with the state (the menu items tool's arguments).
menu_picture() { # FILE TOOL-ARGUMENT...
    local file=$1 menu margin=4 screen_w screen_h left top right bottom
    shift
    menu=$(open_menu) || {
        echo "Kibbo's menu did not open: no $file" >&2
        return 1
    }
    x_geometry "$menu"
    read -r screen_w screen_h < <(xdotool getdisplaygeometry)
    left=$((X > margin ? X - margin : 0)) top=$((Y > margin ? Y - margin : 0))
    right=$((X + WIDTH + margin)) bottom=$((Y + HEIGHT + margin))
    ((right <= screen_w)) || right=$screen_w
    ((bottom <= screen_h)) || bottom=$screen_h
    picture_2x "$out/$file" "$left" "$top" $((right - left)) $((bottom - top))
    xdotool key Escape
    python3 tests/readme/menu_pictures.py stamp "$out/$file" --tool "$menu_items" -- "$@"
}
# The chat reads in a demo table's log so far.
reads_in() { grep -c '^read' "$1" 2>/dev/null || true; }

# The player's own notes on Ann, typed above Kibbo's summary as a player
# does (into the box's first line), and the window a few ticks later: the
# notes stay, and the summary below them is kept up to date.
notes_win=$(xdotool search --onlyvisible --name '^Notes for Ann$' | head -1)
if [ -z "$notes_win" ]; then
    echo "The notes window was not found: no pictures" >&2
    exit 1
fi
x_geometry "$notes_win"
xdotool windowactivate --sync "$notes_win" 2>/dev/null || true
xdotool mousemove --sync $((X + 60)) $((Y + 12)) click 1
xdotool key ctrl+Home
xdotool type --delay 40 $'Ann: raises light on the button\nshows down weak aces\n'
sleep 2.5
import -window "$notes_win" -frame "$out/shot.png"
convert "$out/shot.png" -filter point -resize 200% -define png:exclude-chunks=date,time \
    "$out/kibbo-notes-quiet.png"
rm -f "$out/shot.png"

# A pair typed as a player does, through the X server.
kibbo_win=$(xdotool search --name '^Preflop$' | head -1)
if [ -z "$kibbo_win" ]; then
    echo "Kibbo's window was not found: no pictures" >&2
    exit 1
fi
xdotool windowactivate --sync "$kibbo_win" 2>/dev/null || true
xdotool type --delay 60 aq
sleep 1.5
echo "Pictures in $out/:"
# With the frame that the window manager draws around it.
import -window "$kibbo_win" -frame "$out/shot.png"
convert "$out/shot.png" -filter point -resize 200% -define png:exclude-chunks=date,time \
    "$out/kibbo-window-2x.png"
rm -f "$out/shot.png"
echo "  kibbo-notes-quiet.png      the notes window: the player's own notes, Kibbo's summary below"
echo "  kibbo-window-2x.png        Kibbo's window at twice its size, AQ typed"

menu_picture kibbo-menu-2x.png --tables 1
echo "  kibbo-menu-2x.png          its menu while it watches one table, at twice its size"

# A second table, added as a player adds one: "Watch another table" (W in
# the menu), then the pointer on its chat. Its log counts Kibbo's reads of
# its chat: Kibbo watches it when they go on with the pointer elsewhere.
# Table 2 writes its log to FILE with "-2" before the extension.
rm -f "$out/table-2.log"
"${fixed_addresses[@]}" wine "$e2e/demotable.exe" --table-number 2 --seed 8 --pace 150 \
    --log "Z:${out//\//\\}\\table.log" 2> >(wine_log) &
second_log=$out/table-2.log
table2_win() { xdotool search --onlyvisible --name '^Demo table 2 ' 2>/dev/null | head -1; }
table2_open() { [ -n "$(table2_win)" ]; }
table2_read() { (($(reads_in "$second_log") > 0)); }
if ! poll 20 table2_open; then
    echo "The second demo table did not open: no picture of the menu with two tables" >&2
    exit 1
fi
x_geometry "$(table2_win)"
chat_x=$((X + 295)) chat_y=$((Y + 170)) # the middle of its chat, below its menu bar
menu=$(open_menu) || {
    echo "Kibbo's menu did not open to watch another table" >&2
    exit 1
}
xdotool key w
xdotool mousemove --sync "$chat_x" "$chat_y"
poll 10 table2_read || {
    echo "Kibbo does not read the second table's chat" >&2
    exit 1
}
xdotool mousemove --sync 1000 760 # the desktop
before=$(reads_in "$second_log")
sleep 3
if (($(reads_in "$second_log") < before + 2)); then
    echo "Kibbo does not watch the second table (its chat read $before times, then $(reads_in "$second_log"))" >&2
    exit 1
fi
menu_picture kibbo-menu-tables-2x.png --tables 2
echo "  kibbo-menu-tables-2x.png   its menu while it watches two tables, at twice its size"

import -window root -define png:exclude-chunks=date,time "$out/kibbo-demo.png"
echo "  kibbo-demo.png             the whole screen: Kibbo, two tables and a notes window"

# The players window, opened as a player opens it (P in the menu), once a
# tick has shown the players of both tables in it.
players_title='^Kibbo – players at a glance$'
players_win() { xdotool search --onlyvisible --name "$players_title" 2>/dev/null | head -1; }
players_open() { [ -n "$(players_win)" ]; }
open_menu >/dev/null || {
    echo "Kibbo's menu did not open for its players window" >&2
    exit 1
}
xdotool key p
if ! poll 10 players_open; then
    echo "The players window did not open: no picture of it" >&2
    exit 1
fi
sleep 2.5
import -window "$(players_win)" -frame "$out/shot.png"
convert "$out/shot.png" -define png:exclude-chunks=date,time "$out/kibbo-players.png"
rm -f "$out/shot.png"
echo "  kibbo-players.png          the players window: the players of both tables, the last to act first"
echo "The guide's pictures are these: cp $out/kibbo-{demo,notes-quiet,window-2x,menu-2x,menu-tables-2x,players}.png docs/"
