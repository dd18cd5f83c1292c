#!/usr/bin/env bash
# Screenshots of the projector control window as a calibrator meets it: under
# the openbox window manager, beside the full-screen pattern, driven with real
# clicks and keys (xdotool). scripts/screenshots.sh sources this file and calls
# projectorWindowShots on its display after its own shots; run on its own it
# starts Xvfb itself:  scripts/screenshots_projector.sh [display-number]
# Pictures: screenshots/p*.png.

# projectorWindowShots OUT-FOLDER: needs DISPLAY set, build/src/tessivar built
# and scripts/screenshots_common.sh sourced; no window manager running.
projectorWindowShots() {
  local out=$1 n=0 cwin=""
  rm -f "$out"/p[0-9][0-9]-*.png

  pshot() {
    sleep 0.7
    n=$((n + 1))
    import -window root "$out/p$(printf '%02d' "$n")-$1.png"
  }
  # pkeys NAME KEY...: the keys go to the projector window, one by one.
  pkeys() {
    local name=$1
    shift
    focus "$cwin"
    xdotool key --delay 150 "$@"
    pshot "$name"
  }
  # origin WINDOW: WX and WY := the screen position of the window's content
  # (xwininfo: xdotool's geometry counts the frame twice under openbox).
  origin() {
    WX=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
    WY=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
  }
  # pclick NAME X Y: a click at window coordinates of the projector window's content.
  pclick() {
    local name=$1 x=$2 y=$3
    origin "$cwin"
    xdotool mousemove $((WX + x)) $((WY + y)) click 1
    pshot "$name"
  }

  # startWithController: starts the program and opens the projector window
  # from Controller > JVC Projector Control, with the mouse (the bar's fourth menu).
  startWithController() {
    start_app "$out/app-projector.log" || return 1
    sleep 0.5
    origin "$WIN"
    xdotool mousemove $((WX + 172)) $((WY + 10)) click 1
    sleep 0.5
    xdotool key Down Return
    cwin=$(wait_window "JVC Projector Control")
    [ -n "$cwin" ] || { echo "the projector window did not appear" >&2; return 1; }
  }
  local WX WY
  : >"$out/app-projector.log"

  # Without a window manager there is no title bar: the window folds to one
  # line that carries the folded title, and a click on it unfolds it.
  startWithController || { stop_app; return 1; }
  xdotool mousemove 900 600 click 1
  pshot no-wm-folded-to-a-title-line
  origin "$cwin"
  xdotool mousemove $((WX + 100)) $((WY + 8)) click 1
  pshot no-wm-unfolded-by-a-click
  stop_app

  # Under openbox.
  start_wm "$out/openbox.log"
  startWithController || { stop_app; stop_wm; return 1; }
  xdotool mousemove 1900 1070
  pshot select-beside-full-screen-hatch
  pkeys select-moved-up-left-window-out-of-way u u
  pkeys select-shift-m-wraps-window-back-up shift+m
  pkeys shift-full-stop-is-no-key shift+period
  pclick band-2-1067 424 311
  # The address typed into its field: nothing here may reach a real projector.
  origin "$cwin"
  xdotool mousemove $((WX + 890)) $((WY + 32)) click 1
  xdotool key ctrl+a && xdotool type --delay 60 "127.0.0.1"
  pshot address-typed-keys-stay-in-the-field
  pclick surface-click-gives-keys-back 440 150
  pkeys adjust-with-values space v
  pkeys adjust-nudged-log-refuses-unvouched Up Up Right
  pkeys marks-return-then-shift-return Return shift+Return
  pclick vouch-as-safe 218 315
  pkeys whole-panel-nudged w Up
  pkeys blue-panel-select slash w k
  pclick band-3-1664 1049 311
  pclick band-1-442 424 311
  # A click on the pattern folds the window to its title bar.
  xdotool mousemove 900 600 click 1
  pshot folded
  # A click on the folded title bar unfolds it.
  origin "$cwin"
  xdotool mousemove $((WX + 150)) $((WY - 10)) click 1
  pshot unfolded-by-title-click
  pkeys escape-keeps-the-window-open Escape

  stop_app
  stop_wm
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  set -euo pipefail
  cd "$(dirname "$0")/.."
  source scripts/screenshots_common.sh
  screenshots_setup 94 "${1:-}"
  projectorWindowShots "$OUT"
  echo "projector window screenshots in $OUT/"
fi
