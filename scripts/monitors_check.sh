#!/usr/bin/env bash
# Checks on a real X server that a window of ours stays where the user put
# it and on the screen, with two monitors and when the screen changes size,
# under openbox, metacity and no window manager. Everything is driven with
# real key presses and mouse drags (xdotool) and measured from X (xwininfo,
# xprop _NET_FRAME_EXTENTS), never from the program.
#
# Rows, each one line per window manager:
#   - "two monitors": one 3200 x 1080 Xvfb screen made two monitors with
#     `xrandr --setmonitor` (1920 at the left, the main one; 1280 at its
#     right). The projector control window, shown by the Controller item
#     (which also takes the pattern window into full screen on the left
#     monitor), is moved by the user to 2300,300 on the right monitor: by a
#     drag of its title bar where a window manager runs; with none (there is
#     no title bar), by `xdotool windowmove`, a request to the X server from
#     another program, as a window-moving tool would make it. After Up and
#     after Down in its zone map (its low and high out-of-the-way places) its
#     frame lies wholly on the right monitor;
#   - "sideways drag": on one 1920 x 1080 monitor the control window moved
#     straight to the right, partly off the screen (client 1701 wide of the
#     left edge), the same way; after "f" twice to the pattern window it
#     stands where it was put;
#   - "shrunk, low place": the control window at its low place (Up), the
#     screen changed from 1920 x 1080 to 1280 x 720 through RandR
#     (scripts/xscreensize.py): its frame lies wholly on the new screen
#     within 3 s;
#   - "shrunk, about shown": the screen grown back, the about window shown
#     ("?" to the pattern window) beside the folded control window, then the
#     screen shrunk again: both frames lie wholly on it within 3 s;
#   - "Save Image, ..." and "Save Zone, ...": on two monitors, the measuring
#     tool's Save As dialog ("p", then "s") and the control window's Save
#     Zones dialog, each moved by the user onto the right monitor, which is
#     then removed ("monitor removed"), and the screen then shrunk to 1280 x
#     720 ("shrunk"): the dialog's frame lies wholly on the screen each time;
#   - "minimised, monitor removed, restored" (with a window manager): the
#     windowed pattern window, 1000 x 700, moved onto the right monitor and
#     minimised; the monitor removed; restored, its frame lies wholly on the
#     screen.
# Every row on two monitors first makes sure there are two: the X server
# lists two after `xrandr --setmonitor`, and the program took the screen for
# those two (the toolkit's screen messages in its log); otherwise the row
# fails saying so, as a server without that support would pass it unchecked.
# Screenshots go to screenshots/monitors/.
#
# Usage: scripts/monitors_check.sh [display-number] [openbox|metacity|none ...]
# (MONITORS_ROWS="dialogs ..." narrows it to some rows)
# Prints one line per row, "!" marking a failure; exits 1 when a row fails,
# 0 when all pass, and 0 with a message when no X server can be started here.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/screenshots_common.sh
source scripts/xcheck_common.sh

NUM=${1:-160}
shift || true
MANAGERS=("$@")
((${#MANAGERS[@]})) || MANAGERS=(openbox metacity none)
OUT=screenshots/monitors
CHECK="monitors check"
FAILED=0
# The toolkit's messages about the screens it finds, in each start's log:
# they tell whether the program took the screen for two monitors.
SCREEN_LOG="qt.qpa.screen.debug=true"

xcheck_require xprop xrandr
xcheck_setup

# ---- driving the program -----------------------------------------------------

# user_move WINDOW X Y: the user moves the window so that its client area's
# top-left lands at X,Y: a drag of its title bar with the mouse, in small
# steps, where a window manager runs; with none, `xdotool windowmove`.
user_move() {
  local w=$1 tx=$2 ty=$3 x y width h l r t b gx gy i
  # As a user would: once the window is framed and has stopped moving (the
  # program gives a window its place again once its frame is known).
  if [ "$MANAGER" != none ]; then
    for _ in $(seq 30); do [ "$(extents "$w")" != "0 0 0 0" ] && break; sleep 0.1; done
  fi
  steady 30 4 rect "$w" >/dev/null
  read -r x y width h <<<"$(rect_fields "$w")"
  if [ "$MANAGER" = none ]; then
    xdotool windowmove "$w" "$tx" "$ty"
  else
    read -r l r t b <<<"$(extents "$w")"
    gx=$((x + 120))
    gy=$((y - t / 2))
    xdotool mousemove "$gx" "$gy"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.3
    for i in $(seq 1 12); do
      xdotool mousemove "$((gx + (tx - x) * i / 12))" "$((gy + (ty - y) * i / 12))"
      sleep 0.1
    done
    sleep 0.2
    xdotool mouseup 1
  fi
  sleep 0.6
}

# start WIDTH HEIGHT NAME: the program started, the control window shown by
# the Controller item; CTL := the control window. Returns 1 (with a failed
# row) when either window does not come.
start() {
  local home="$HOMEDIR/$MANAGER-$3"
  fresh_home "$home"
  start_app "$OUT/$MANAGER-$3.log" HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_LOGGING_RULES="$SCREEN_LOG" \
    || { row "$3" " the program did not start!"; return 1; }
  sleep 1
  xdotool mousemove "$(($1 / 2))" "$(($2 / 2))"
  controller_by_keys
  CTL=$(wait_window "^JVC")
  [ -n "$CTL" ] || { row "$3" " no control window!"; stop_app; return 1; }
  sleep 0.5
}

# ---- the rows ----------------------------------------------------------------

two_monitors() {
  local text
  two_monitor_screen "two monitors" || return 0
  start_manager || return 0
  start 1920 1080 two-monitors || return 0
  program_sees_two "two monitors" "$OUT/$MANAGER-two-monitors.log" || { stop_app; return 0; }
  user_move "$CTL" 2300 300
  text=" moved:$(on_area "$CTL" 1920 0 1280 1080 "the right monitor")"
  import -window root "$OUT/$MANAGER-two-monitors-1-moved.png"
  zone_key "$CTL" Up
  text+=", Up:$(on_area "$CTL" 1920 0 1280 1080 "the right monitor")"
  import -window root "$OUT/$MANAGER-two-monitors-2-up.png"
  zone_key "$CTL" Down
  text+=", Down:$(on_area "$CTL" 1920 0 1280 1080 "the right monitor")"
  import -window root "$OUT/$MANAGER-two-monitors-3-down.png"
  row "two monitors" "$text"
  stop_app
}

sideways_drag() {
  local x y w h before after
  xcheck_screen 1920 1080
  start_manager || return 0
  start 1920 1080 sideways || return 0
  read -r x y w h <<<"$(rect_fields "$CTL")"
  user_move "$CTL" 1701 "$y"
  before=$(steady 30 4 rect "$CTL")
  import -window root "$OUT/$MANAGER-sideways-1-dragged.png"
  key f
  sleep 1
  key f
  sleep 1
  after=$(steady 30 4 rect "$CTL")
  import -window root "$OUT/$MANAGER-sideways-2-after-f.png"
  if [ "${before%% *}" != "1701,$y" ]; then
    row "sideways drag" " dragged to ${before%% *}, not 1701,$y!"
  elif [ "${after%% *}" = "${before%% *}" ]; then
    row "sideways drag" " dragged to ${before%% *}, after f f: ${after%% *}"
  else
    row "sideways drag" " dragged to ${before%% *}, after f f: ${after%% *}: moved!"
  fi
  stop_app
}

shrinking_screen() {
  local text about note=""
  xcheck_screen 1920 1080
  start_manager || return 0
  start 1920 1080 shrunk || return 0
  zone_key "$CTL" Up
  sleep 0.5
  python3 scripts/xscreensize.py ":$NUM" 1280 720 || note=" (the screen's size could not be changed)!"
  text="$(on_area "$CTL" 0 0 1280 720 "the screen")$note"
  import -window root "$OUT/$MANAGER-shrunk-1-low.png"
  row "shrunk, low place" "$text"

  python3 scripts/xscreensize.py ":$NUM" 1920 1080 || true
  sleep 1
  key question
  about=$(wait_window "^Tessivar$")
  if [ -z "$about" ]; then
    row "shrunk, about shown" " no about window!"
  else
    sleep 0.5
    python3 scripts/xscreensize.py ":$NUM" 1280 720 || note=" (the screen's size could not be changed)!"
    text="$note about:$(on_area "$about" 0 0 1280 720 "the screen")"
    text+=", control window:$(on_area "$CTL" 0 0 1280 720 "the screen")"
    import -window root "$OUT/$MANAGER-shrunk-2-about.png"
    row "shrunk, about shown" "$text"
  fi
  stop_app
}

# two_monitor_screen ROW: one 3200 x 1080 screen made two monitors, 1920 at
# the left (the main one) and 1280 at its right; fails with a failed ROW
# when the X server does not list two monitors then (two_monitors_listed).
two_monitor_screen() {
  xcheck_screen 3200 1080
  make_two_monitors "$1"
}

# make_two_monitors ROW: the screen (3200 x 1080) made two monitors again;
# fails as two_monitor_screen does.
make_two_monitors() {
  xrandr --setmonitor L 1920/508x1080/286+0+0 screen >/dev/null 2>&1 || true
  xrandr --setmonitor R 1280/339x1080/286+1920+0 none >/dev/null 2>&1 || true
  two_monitors_listed "$1"
}

# two_monitors_listed ROW: succeeds when the X server lists two monitors;
# otherwise a failed ROW saying so: a server without monitors of its own
# (RandR 1.5) would run the rows on one monitor and pass them unchecked.
two_monitors_listed() {
  local n
  n=$(xrandr --listactivemonitors 2>/dev/null | sed -n 's/^Monitors: *//p')
  [ "$n" = 2 ] && return 0
  row "$1" " the X server lists ${n:-no} monitor(s) after xrandr --setmonitor, not 2: this row cannot run here!"
  return 1
}

# program_sees_two ROW LOG: succeeds when the program, by its log (the
# toolkit's screen messages, on at every start), took the screen for the
# two monitors L and R; otherwise a failed ROW saying what it saw.
program_sees_two() {
  local seen
  seen=$(sed -n 's/.*adding QXcbScreen([^,]*, name="\([^"]*\)".*/\1/p' "$2" | sort -u | paste -sd, -)
  [ "$seen" = "L,R" ] && return 0
  row "$1" " the program saw the monitors \"${seen:-none}\", not L and R: this row cannot run here!"
  return 1
}

# monitor_removed: the right monitor taken away, the screen 1920 x 1080
# (one monitor, the screen itself).
monitor_removed() {
  xrandr --delmonitor R >/dev/null 2>&1 || true
  xrandr --delmonitor L >/dev/null 2>&1 || true
  python3 scripts/xscreensize.py ":$NUM" 1920 1080 || echo " (the screen's size could not be changed)!"
}

# dialog_rows NAME DIALOG: the dialog (just opened) moved by the user onto
# the right monitor, that monitor removed: its frame wholly on the screen;
# then the screen shrunk to 1280 x 720: the same. Escape closes it.
dialog_rows() {
  local d=$2 note
  user_move "$d" 2100 300
  note=$(monitor_removed)
  row "$1, monitor removed" "$(on_area "$d" 0 0 1920 1080 "the screen")$note"
  python3 scripts/xscreensize.py ":$NUM" 1280 720 || note=" (the screen's size could not be changed)!"
  row "$1, shrunk" "$(on_area "$d" 0 0 1280 720 "the screen")$note"
  import -window root "$OUT/$MANAGER-dialog-$1.png"
  xdotool key Escape
  for _ in $(seq 30); do xdotool search --onlyvisible --name "^$1" >/dev/null 2>&1 || break; sleep 0.1; done
}

# dialogs: the Save As dialog of the measuring tool ("p", then "s") and the
# control window's Save Zones dialog, each while its monitor goes and the
# screen shrinks.
dialogs() {
  local d x y
  two_monitor_screen "Save Image" || return 0
  start_manager || return 0
  start 1920 1080 dialogs || return 0
  program_sees_two "Save Image" "$OUT/$MANAGER-dialogs.log" || { stop_app; return 0; }
  key p
  sleep 0.3
  key s
  d=$(wait_window "^Save Image")
  if [ -z "$d" ]; then row "Save Image" " no dialog!"; else dialog_rows "Save Image" "$d"; fi
  # Two monitors again for the zone-file dialog.
  python3 scripts/xscreensize.py ":$NUM" 3200 1080 || true
  make_two_monitors "Save Zone" || { stop_app; return 0; }
  # The control window unfolded, holding the keys.
  focus "$CTL"
  sleep 0.3
  steady 30 4 rect "$CTL" >/dev/null
  read -r x y _ _ <<<"$(rect_fields "$CTL")"
  # The Save Zones... button, at (6, 246) in the window, 150 wide.
  xdotool mousemove "$((x + 80))" "$((y + 256))" click 1
  d=$(wait_window "^Save Zone")
  if [ -z "$d" ]; then row "Save Zone" " no dialog!"; else dialog_rows "Save Zone" "$d"; fi
  stop_app
}

# minimised_restored: the windowed pattern window, 1000 x 700, moved by the
# user onto the right monitor and minimised; the right monitor removed; the
# window restored: its frame wholly on the screen. (Only where a window
# manager minimises windows.)
minimised_restored() {
  local home="$HOMEDIR/$MANAGER-minimised" note
  [ "$MANAGER" = none ] && return 0
  two_monitor_screen "minimised" || return 0
  start_manager || return 0
  fresh_home "$home"
  start_app "$OUT/$MANAGER-minimised.log" HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_LOGGING_RULES="$SCREEN_LOG" \
    || { row "minimised" " the program did not start!"; return 0; }
  program_sees_two "minimised" "$OUT/$MANAGER-minimised.log" || { stop_app; return 0; }
  steady 30 4 rect "$WIN" >/dev/null
  xdotool windowsize "$WIN" 1000 700
  steady 30 4 rect "$WIN" >/dev/null
  user_move "$WIN" 2000 100
  xdotool windowminimize "$WIN"
  for _ in $(seq 30); do xwininfo -id "$WIN" | grep -q "IsViewable" || break; sleep 0.1; done
  note=$(monitor_removed)
  sleep 1
  xdotool windowactivate "$WIN" 2>/dev/null || xdotool windowmap "$WIN"
  row "minimised, monitor removed, restored" "$(on_area "$WIN" 0 0 1920 1080 "the screen")$note"
  import -window root "$OUT/$MANAGER-minimised-restored.png"
  stop_app
}

# start_manager: the window manager MANAGER on the screen (none for none).
start_manager() {
  [ "$MANAGER" = none ] && return 0
  WM_PROGRAM=$MANAGER start_wm "$OUT/$MANAGER.log" HOME="$HOMEDIR" && return 0
  FAILED=1
  return 1
}

for MANAGER in "${MANAGERS[@]}"; do
  LABEL=$MANAGER
  for check in ${MONITORS_ROWS:-two_monitors sideways_drag shrinking_screen dialogs minimised_restored}; do
    "$check"
  done
  stop_wm
done
if [ "$FAILED" = 0 ]; then echo "monitors: all rows pass"; else echo "monitors: FAILED"; fi
exit "$FAILED"
