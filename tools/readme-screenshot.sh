#!/usr/bin/env bash
# Takes docs/screenshot.png: the picker on a private Xvfb with the eyedropper on and
# the pointer on the right edge of the eyedropper button, its window and the magnifier
# beside the pointer cut out of a screenshot of the root. Run after ./build.sh test
# (it needs the built binaries).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
shoot() {
    "$BUILD_DIR/app/tpicker" & pid=$!
    win=$(xdotool search --sync --onlyvisible --pid "$pid" --name '^Tavrin Picker$' | head -n 1)
    xdotool windowfocus --sync "$win"
    xdotool key --delay 30 Tab Tab Tab Tab type --delay 30 200
    xdotool key Tab type --delay 30 100
    xdotool key Tab type --delay 30 30
    xsetroot -solid '#5A7FA6'
    eval "$(xdotool getwindowgeometry --shell "$win")"
    # The eyedropper button lies at (232, 13), 81 x 73, in the client area below the
    # menu; its frame's right column is at 312. The magnifier (68 pixels square at
    # scale 1) lies 24 pixels below and to the right of the pointer.
    local menu=$((HEIGHT - 298)) px py
    xdotool mousemove $((X + 260)) $((Y + menu + 50)) click 1
    px=$((X + 312)) py=$((Y + menu + 50))
    xdotool mousemove "$px" "$py"
    sleep 0.5
    local right=$((px + 24 + 68)) bottom=$((py + 24 + 68))
    [ "$right" -gt $((X + WIDTH)) ] || right=$((X + WIDTH))
    [ "$bottom" -gt $((Y + HEIGHT)) ] || bottom=$((Y + HEIGHT))
    "$BUILD_DIR/tests/e2e/xshot" docs/screenshot.png "$X" "$Y" $((right - X)) $((bottom - Y))
    kill "$pid"
}
export -f shoot
export BUILD_DIR
tests/support/run-on-xvfb.sh 800x600x24 bash -c shoot
echo "wrote docs/screenshot.png"
