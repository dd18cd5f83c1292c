#!/usr/bin/env bash
# Checks on a real X server that the windows the program places stay on the
# screen and clear of the pattern window's menu titles, at 1280 x 720 and
# 1920 x 1080, under openbox, metacity and no window manager, started
# windowed and with full screen stored in the settings. Everything is driven
# with real key presses and clicks (xdotool) and measured from X (xwininfo,
# xprop _NET_FRAME_EXTENTS), never from the program.
#
# Rows, each one line per screen size, window manager and start:
#   - the projector control window at its opening place (shown with Alt+F,
#     Right to the Controller menu, Return, which also takes the pattern
#     window into full screen; after a windowed start "f" then leaves full
#     screen, and the opening place is measured again over the windowed
#     pattern window), at its low out-of-the-way place (Up in the zone map)
#     and at its high one (Down), and at the low place again after it was
#     hidden and shown with the same keys: the client rectangle with the
#     frame extents around it lies wholly on the screen;
#   - windowed: with the control window at its opening place, a click on the
#     pattern window's Controller title opens the Controller menu (twice:
#     the control window unfolded, then folded);
#   - on the 720-row screen: the about window ("?" typed to the pattern
#     window) lies wholly on the screen, and a click on its OK button closes it.
# Screenshots go to screenshots/places/.
#
# Usage: scripts/places_check.sh [display-number] [openbox|metacity|none ...]
# (PLACES_SIZES="1280x720 ..." and PLACES_STARTS="windowed full" narrow it)
# Prints one line per row, "!" marking a failure; exits 1 when a row fails,
# 0 when all pass, and 0 with a message when no X server can be started here.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/screenshots_common.sh
source scripts/xcheck_common.sh

NUM=${1:-150}
shift || true
MANAGERS=("$@")
((${#MANAGERS[@]})) || MANAGERS=(openbox metacity none)
OUT=screenshots/places
CHECK="places check"
FAILED=0
# The Controller title's place in the menu bar, from the window's left edge
# (File, Edit, Pattern, Controller), and the OK button's centre from the
# about window's bottom-left corner.
MENU_X=175
OK_X=82
OK_FROM_BOTTOM=31

xcheck_require xprop
xcheck_setup

# ---- measuring ---------------------------------------------------------------

# on_screen WINDOW: " client x,y wxh frame l,r,t,b", with "!" and the edges
# it runs over when the frame does not lie wholly on the SW x SH screen.
on_screen() {
  local x y w h l r t b over=""
  # The client rectangle once it has stayed the same for 0.4 s (3 s at most).
  read -r x y w h <<<"$(steady 30 4 rect_fields "$1")"
  read -r l r t b <<<"$(extents "$1")"
  [ "$((x - l))" -ge 0 ] || over+=" left"
  [ "$((y - t))" -ge 0 ] || over+=" top"
  [ "$((x + w + r))" -le "$SW" ] || over+=" right"
  [ "$((y + h + b))" -le "$SH" ] || over+=" bottom"
  printf ' %s,%s %sx%s (frame %s,%s,%s,%s)' "$x" "$y" "$w" "$h" "$l" "$r" "$t" "$b"
  [ -z "$over" ] || printf ' off the screen at the%s!' "$over"
}

# ---- one start -------------------------------------------------------------

# run START: the program started windowed or with full screen stored, then
# the rows.
run() {
  local start=$1 home="$HOMEDIR/$MANAGER-$SW-$1" ctl text r x y w h about i
  fresh_home "$home"
  if [ "$start" = full ]; then
    store_full_screen "$home"
  fi
  LABEL="${SW}x$SH | $MANAGER | $start"
  start_app "$OUT/$MANAGER-$SW-$start.log" HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    || { row start " the program did not start!"; return; }
  sleep 1
  xdotool mousemove "$((SW / 2))" "$((SH / 2))"
  controller_by_keys
  ctl=$(wait_window "^JVC")
  [ -n "$ctl" ] || { row opening " no control window!"; stop_app; return; }
  row "opening, full screen" "$(on_screen "$ctl")"
  import -window root "$OUT/$MANAGER-$SW-$start-1-opening.png"

  if [ "$start" = windowed ]; then
    # The Controller item took the pattern window into full screen: "f"
    # leaves it, and the control window stays at its opening place over the
    # windowed pattern window.
    key f
    sleep 1
    xdotool mousemove "$((SW / 2))" "$((SH / 2))"
    row "opening, windowed" "$(on_screen "$ctl")"
    # The Controller title, clicked with the control window there: unfolded
    # (it holds the keys), then folded (the first click went to the pattern
    # window).
    focus "$ctl"
    sleep 0.4
    text=""
    for i in 1 2; do
      read -r x y w h <<<"$(rect_fields "$WIN")"
      xdotool mousemove "$((x + MENU_X))" "$((y + 10))" click 1
      sleep 0.6
      [ "$i" = 2 ] || import -window root "$OUT/$MANAGER-$SW-$start-2-controller-title.png"
      r=$(menu_window)
      if [ -n "$r" ]; then
        read -r r _ <<<"$(rect_fields "$r")"
        if [ "$r" -ge "$((x + MENU_X - 60))" ] && [ "$r" -le "$((x + MENU_X))" ]; then
          text+=" click $i: Controller menu"
        else
          text+=" click $i: another menu at $r!"
        fi
      else
        text+=" click $i: no menu!"
      fi
      xdotool key Escape
      sleep 0.4
    done
    row "controller title" "$text"
  fi

  # The zone cursor starts at row 5: Up takes it to row 4 (low place), Down
  # back to row 5 (high place); windowed after a windowed start.
  zone_key "$ctl" Up
  row "out of the way, low" "$(on_screen "$ctl")"
  import -window root "$OUT/$MANAGER-$SW-$start-3-low.png"
  zone_key "$ctl" Down
  row "out of the way, high" "$(on_screen "$ctl")"
  zone_key "$ctl" Up
  controller_by_keys
  [ -z "$(shown "^JVC")" ] || row "hidden and shown" " not hidden!"
  controller_by_keys
  ctl=$(wait_window "^JVC")
  if [ -n "$ctl" ]; then
    sleep 0.5
    row "hidden and shown" "$(on_screen "$ctl")"
    import -window root "$OUT/$MANAGER-$SW-$start-4-again.png"
  else
    row "hidden and shown" " no control window!"
  fi

  if [ "$SH" -le 720 ]; then
    # Put the control window away, then "?" to the pattern window.
    controller_by_keys
    key question
    about=$(wait_window "^Tessivar$")
    if [ -z "$about" ]; then
      row about " no about window!"
    else
      text=$(on_screen "$about")
      import -window root "$OUT/$MANAGER-$SW-$start-5-about.png"
      read -r x y w h <<<"$(rect_fields "$about")"
      xdotool mousemove "$((x + OK_X))" "$((y + h - OK_FROM_BOTTOM))" click 1
      sleep 0.8
      if [ -z "$(xdotool search --onlyvisible --name '^Tessivar$' 2>/dev/null || true)" ]; then
        text+=", OK: closed"
      else
        text+=", OK: still shown!"
        xdotool key Escape
      fi
      row about "$text"
    fi
  fi
  stop_app
}

for size in ${PLACES_SIZES:-1280x720 1920x1080}; do
  SW=${size%x*}
  SH=${size#*x}
  each_manager ${PLACES_STARTS:-windowed full}
done
if [ "$FAILED" = 0 ]; then echo "places: all rows pass"; else echo "places: FAILED"; fi
exit "$FAILED"
