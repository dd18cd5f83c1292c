#!/usr/bin/env bash
# Checks on a real X server that "/" hands the measuring tool the pixels the
# canvas shows, and that the tool shows them one pixel per device pixel: on
# a 1920 x 1080 screen with QT_SCALE_FACTOR 1.5, started windowed, and with
# 1.75, started with full screen stored (neither the canvas's width nor its
# height in units times the scale is a whole number of pixels there), under
# openbox, metacity and no window manager. Everything is driven with real
# key presses (xdotool) and measured from screenshots of X, never from the
# program.
#
# Rows, one line per scale, window manager and pattern (dot focus "d", the
# quick brown fox "q"): a screenshot of the pattern window's client area
# once the pattern has settled, then "/" and space (the tool's figures
# hidden) and a second screenshot once the tool's view has settled; the two
# must be equal pixel for pixel ("differing pixels 0"). The menu bar is the
# same in both, so what differs lies on the canvas.
# On small screens, started windowed: 1366 x 768 at 1.5 (a client of about
# 1200 x 740 pixels, whose canvas is a whole number of pixels from a place
# inside a device pixel) and 1280 x 720 at 1.75 (a canvas that ends half way
# through the client's last row), the same rows for the Sharpness ("s") and
# Resolution ("r") charts, and a row "last row": the client's last row after
# Sharpness must be the same when the white field ("w") came before it as
# when the black field did ("w", Down, Down): a row the chart leaves
# unpainted keeps the field's.
# Screenshots go to screenshots/measure/.
#
# Usage: scripts/measure_check.sh [display-number] [openbox|metacity|none ...]
# (MEASURE_SCALES="1.5@windowed 1.75@full 1.5@windowed@1366x768
# 1.75@windowed@1280x720" narrows or widens it: scale, start and the
# screen, 1920x1080 unless given)
# Prints one line per row, "!" marking a failure; exits 1 when a row fails,
# 0 when all pass, and 0 with a message when no X server can be started here.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/screenshots_common.sh
source scripts/xcheck_common.sh

NUM=${1:-210}
shift || true
MANAGERS=("$@")
((${#MANAGERS[@]})) || MANAGERS=(openbox metacity none)
OUT=screenshots/measure
CHECK="measure check"
FAILED=0
SW=1920
SH=1080

xcheck_require import convert compare
xcheck_setup

# client_shot FILE: the pattern window's client area as it stands, in FILE.
client_shot() {
  local x y w h
  read -r x y w h <<<"$(rect_fields "$WIN")"
  import -window root -crop "${w}x$h+$x+$y" +repage "$1"
}

# settled_shot FILE: client_shot once two shots 0.2 s apart are the same
# (5 s at most).
settled_shot() {
  local last="$1.last.png"
  client_shot "$last"
  for _ in $(seq 25); do
    sleep 0.2
    client_shot "$1"
    [ "$(compare -metric AE "$1" "$last" null: 2>&1 || true)" = 0 ] && break
    cp "$1" "$last"
  done
  rm -f "$last"
}

# run START: the program started at SCALE, windowed or with full screen
# stored; a row per pattern.
run() {
  local start=$1 home="$HOMEDIR/$MANAGER-$1" name key pattern r diff
  fresh_home "$home"
  [ "$start" = windowed ] || store_full_screen "$home"
  start_app "$OUT/$MANAGER-$SCALE-$start.log" HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_SCALE_FACTOR="$SCALE" \
    || { LABEL="$SCALE | $MANAGER | $start"; row start " the program did not start!"; return; }
  # The pointer rests on the canvas, away from the full-screen menu bar.
  xdotool mousemove "$((SW / 2))" "$((SH / 2))"
  local patterns=("d:dot focus" "q:quick brown fox")
  [ "$SW" = 1920 ] || patterns=("s:Sharpness" "r:Resolution")
  for pattern in "${patterns[@]}"; do
    key=${pattern%%:*}
    name="$OUT/$MANAGER-$SCALE-$start-$key"
    LABEL="$SCALE | $MANAGER | $start | ${pattern#*:}"
    key "$key"
    settled_shot "$name-1-shown.png"
    key slash space
    settled_shot "$name-2-tool.png"
    r=$(rect "$WIN")
    diff=$(compare -metric AE "$name-1-shown.png" "$name-2-tool.png" null: 2>&1 || true)
    if [ "$diff" = 0 ]; then
      row "/" " client $r, differing pixels 0"
    else
      row "/" " client $r, differing pixels $diff!"
    fi
  done
  [ "$SW" = 1920 ] || last_row "$OUT/$MANAGER-$SCALE-$start"
  stop_app
}

# last_row NAME: the client's last row after Sharpness, once after the
# white field and once after the black field; the two must be equal.
last_row() {
  local field x y w h rows=() diff
  LABEL="$SCALE | $MANAGER | windowed | Sharpness"
  for field in "w:white" "w Down Down:black"; do
    # shellcheck disable=SC2086
    key ${field%%:*}
    settled_shot "$1-field-${field#*:}.png"
    key s
    settled_shot "$1-s-after-${field#*:}.png"
    read -r x y w h <<<"$(rect_fields "$WIN")"
    convert "$1-s-after-${field#*:}.png" -crop "${w}x1+0+$((h - 1))" +repage "$1-s-last-row-${field#*:}.png"
    rows+=("$1-s-last-row-${field#*:}.png")
  done
  diff=$(compare -metric AE "${rows[0]}" "${rows[1]}" null: 2>&1 || true)
  if [ "$diff" = 0 ]; then
    row "last row" " client $(rect "$WIN"), row $((h - 1)) after white and after black: differing pixels 0"
  else
    row "last row" " client $(rect "$WIN"), row $((h - 1)) after white and after black: differing pixels $diff!"
  fi
}

for setting in ${MEASURE_SCALES:-1.5@windowed 1.75@full 1.5@windowed@1366x768 1.75@windowed@1280x720}; do
  IFS=@ read -r SCALE start screen <<<"$setting"
  screen=${screen:-1920x1080}
  SW=${screen%x*}
  SH=${screen#*x}
  each_manager "$start"
done
if [ "$FAILED" = 0 ]; then echo "measure: all rows pass"; else echo "measure: FAILED"; fi
exit "$FAILED"
