#!/usr/bin/env bash
# Checks on a real X server that the pattern window fits a scaled desktop:
# the program started with QT_SCALE_FACTOR=2 on a 1920 x 1080 screen (960 x
# 540 units, shorter than the windowed minimum of 600), with 1.5 on a
# 1366 x 768 screen (910.67 x 512 units) and with 1.75 on the same screen
# (780.57 x 438.86 units: not whole), under openbox, metacity and no window
# manager, started windowed and with full screen stored in the settings.
# Everything is driven with real key presses (xdotool) and measured from X
# (xwininfo), never from the program.
#
# Rows, one line per screen, window manager and start:
#   - "start": the client rectangle once the program has opened (the whole
#     screen when full screen was stored; windowed, no larger than the screen);
#   - "f": after "f" (into full screen from a windowed start, out of it from
#     a full-screen start), the same;
#   - "f again": after a second "f", the same;
#   - started windowed, at 1.5 "about": the about window ("?") with its whole
#     frame on the screen; at 2 "screen to 1280x720": the screen changed
#     through RandR (scripts/xscreensize.py), the windowed pattern window's
#     whole frame on the new screen within 3 s;
# in full screen the window must be exactly the screen's rectangle, and the
# screen's corner pixels the pattern's (the white field, "w"); windowed, its
# whole frame (the title bar too) must lie on the screen.
# Screenshots go to screenshots/scale/.
#
# Usage: scripts/scale_check.sh [display-number] [openbox|metacity|none ...]
# (SCALE_SCREENS="1920x1080@2 ..." and SCALE_STARTS="windowed full" narrow it)
# Prints one line per row, "!" marking a failure; exits 1 when a row fails,
# 0 when all pass, and 0 with a message when no X server can be started here.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/screenshots_common.sh
source scripts/xcheck_common.sh

NUM=${1:-190}
shift || true
MANAGERS=("$@")
((${#MANAGERS[@]})) || MANAGERS=(openbox metacity none)
OUT=screenshots/scale
CHECK="scale check"
FAILED=0

xcheck_require
xcheck_setup

# measure FULL SHOT: the pattern window's client rectangle once it has
# stayed the same for 0.5 s, and the screen's top-left and bottom-right
# pixels in the screenshot SHOT. With FULL "full" the window must be the
# screen's rectangle and both pixels the white field's; without a window
# manager, where the screen is not a whole number of units wide or high
# (1366 / 1.5), the program can only ask for whole units, and the window may
# run one pixel past the screen's edge there. Windowed, the window must be
# no larger than the screen.
measure() {
  local full=$1 shot=$2 r x y w h text first last units
  r=$(steady 40 5 rect "$WIN")
  read -r x y w h <<<"$(tr ',x' '  ' <<<"$r")"
  import -window root "$shot"
  first=$(pixel 0 0 "$shot")
  last=$(pixel "$((SW - 1))" "$((SH - 1))" "$shot")
  text=" $r, corners $first $last"
  if [ "$full" = full ]; then
    units=$(awk -v s="$SCALE" -v w="$SW" -v h="$SH" 'BEGIN { print (w / s == int(w / s) && h / s == int(h / s)) ? "whole" : "part" }')
    if [ "$r" != "0,0 ${SW}x$SH" ]; then
      if [ "$MANAGER" = none ] && [ "$units" = part ] && [ "$x" = 0 ] && [ "$y" = 0 ] \
        && [ "$w" -ge "$SW" ] && [ "$w" -le "$((SW + 1))" ] && [ "$h" -ge "$SH" ] && [ "$h" -le "$((SH + 1))" ]; then
        text+=" (covers the screen, at most a pixel past its edge)"
      else
        text+=" not the screen ${SW}x$SH!"
      fi
    fi
    [ "$first" = "255,255,255" ] && [ "$last" = "255,255,255" ] || text+=" not the pattern in the corners!"
  else
    # Windowed, the whole frame (its title bar too) lies on the screen.
    text+=", frame:$(on_area "$WIN" 0 0 "$SW" "$SH" "the screen")"
  fi
  echo "$text"
}

# run START: the program started windowed or with full screen stored, then
# "f" twice.
run() {
  local start=$1 home="$HOMEDIR/$MANAGER-$SW-$1" name="$OUT/$MANAGER-$SW-$1" now
  fresh_home "$home"
  [ "$start" = windowed ] || store_full_screen "$home"
  LABEL="${SW}x$SH at $SCALE | $MANAGER | $start"
  start_app "$name.log" HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_SCALE_FACTOR="$SCALE" \
    || { row start " the program did not start!"; return; }
  sleep 1
  xdotool mousemove "$((SW / 2))" "$((SH / 2))"
  # The white field ("w"): the screen's corners show whether the pattern
  # reaches them.
  key w
  now=$start
  row start "$(measure "$now" "$name-1-start.png")"
  key f
  if [ "$now" = full ]; then now=windowed; else now=full; fi
  row f "$(measure "$now" "$name-2-f.png")"
  key f
  if [ "$now" = full ]; then now=windowed; else now=full; fi
  row "f again" "$(measure "$now" "$name-3-f-again.png")"
  [ "$start" = windowed ] && extra_rows "$name"
  stop_app
}

# extra_rows NAME: after a windowed start, at 1.5 the about window ("?")
# with its frame on the screen; at 2 the screen changed to 1280 x 720 with
# the windowed pattern window's frame on it.
extra_rows() {
  local about note=""
  case $SCALE in
    1.5)
      key question
      about=$(wait_window "^Tessivar$")
      if [ -z "$about" ]; then
        row about " no about window!"
      else
        row about "$(on_area "$about" 0 0 "$SW" "$SH" "the screen")"
        import -window root "$1-4-about.png"
        xdotool key w
      fi
      ;;
    2)
      python3 scripts/xscreensize.py ":$NUM" 1280 720 || note=" (the screen's size could not be changed)!"
      row "screen to 1280x720" "$(on_area "$WIN" 0 0 1280 720 "the screen")$note"
      import -window root "$1-4-1280x720.png"
      python3 scripts/xscreensize.py ":$NUM" "$SW" "$SH" || true
      ;;
  esac
}

for screen in ${SCALE_SCREENS:-1920x1080@2 1366x768@1.5 1366x768@1.75}; do
  size=${screen%@*}
  SCALE=${screen#*@}
  SW=${size%x*}
  SH=${size#*x}
  each_manager ${SCALE_STARTS:-windowed full}
done
if [ "$FAILED" = 0 ]; then echo "scale: all rows pass"; else echo "scale: FAILED"; fi
exit "$FAILED"
