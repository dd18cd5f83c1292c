# Shared steps of the X checks (sourced after scripts/screenshots_common.sh
# by scripts/fullscreen_check.sh, scripts/places_check.sh,
# scripts/keys_check.sh, scripts/monitors_check.sh and scripts/scale_check.sh):
# the set-up, the screen, and the measuring and driving helpers they all use.
# Everything is read from X (xwininfo, xprop,
# xdotool, screenshots), never from the program.
# Globals besides those of screenshots_common.sh: CHECK (the check's name in
# its messages, e.g. "keys check"), OUT (its screenshots and logs), HOMEDIR
# (a temporary folder for the homes of the program and the window manager),
# ROOT (the root window), MANAGER (the window manager, "none" for none) and
# SW x SH (the screen's size); each_manager and row also use MANAGERS (the
# window managers to try), LABEL (the row's start), FAILED and a function
# "run START" of the check.

# ---- setting up ----------------------------------------------------------------

# xcheck_require [TOOL ...]: ends the check with "CHECK skipped: ..." and
# exit code 0 when Xvfb, xdotool, xwininfo or one of the given tools is not
# installed.
xcheck_require() {
  local tool missing=()
  for tool in Xvfb xdotool xwininfo "$@"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  if ((${#missing[@]})); then
    echo "$CHECK skipped: not installed: ${missing[*]}"
    exit 0
  fi
}

# xcheck_setup [EXTENSION ...]: builds the application, empties OUT of the
# last run's screenshots and logs (and of the files with the given
# extensions), sets XDG_RUNTIME_DIR and DISPLAY (:NUM) and HOMEDIR := a fresh
# temporary folder; on exit, xcheck_stop.
xcheck_setup() {
  local e
  # One build at a time, when several checks start together.
  mkdir -p build
  (
    flock 9
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build --target tessivar >/dev/null
  ) 9>build/.xcheck-build.lock
  mkdir -p "$OUT"
  for e in png log "$@"; do rm -f "$OUT"/*."$e"; done
  export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  export DISPLAY=":$NUM"
  HOMEDIR=$(mktemp -d)
  trap xcheck_stop EXIT
}

# xcheck_stop: stops everything started and removes HOMEDIR.
xcheck_stop() {
  stop_all
  rm -rf "$HOMEDIR"
}

# xcheck_screen W H [XVFB-OPTION ...]: a fresh W x H screen (start_screen)
# and ROOT := its root window; ends the check with "CHECK skipped: ..." and
# exit code 0 when no X server starts here.
xcheck_screen() {
  start_screen "$@"
  if ! xdpyinfo >/dev/null 2>&1; then
    echo "$CHECK skipped: Xvfb could not start on display :$NUM"
    exit 0
  fi
  ROOT=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
}

# fresh_home DIR [FOLDER ...]: DIR emptied, with .config and the given
# folders in it, a home for one start of the program.
fresh_home() {
  local dir=$1
  shift
  rm -rf "$dir"
  mkdir -p "$dir/.config"
  local f
  for f in "$@"; do mkdir -p "$dir/$f"; done
}

# store_full_screen DIR: a settings file in DIR/.config that stores full
# screen.
store_full_screen() {
  cat >"$1/.config/Tessivar Settings.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<root>
  <header>
    <preference_version type="string" base="256" varnt="0" formt="2">2024.10.13.01</preference_version>
  </header>
  <settings>
    <fullscreenMode type="boolean">true</fullscreenMode>
  </settings>
</root>
XML
}

# each_manager STARTS...: for each window manager of MANAGERS a fresh SW x
# SH screen with that manager (MANAGER := it, "none" for none), and "run
# START" for each start; a manager that does not start counts as a failure
# (FAILED := 1).
each_manager() {
  local start
  for MANAGER in "${MANAGERS[@]}"; do
    xcheck_screen "$SW" "$SH"
    if [ "$MANAGER" != none ]; then
      WM_PROGRAM=$MANAGER start_wm "$OUT/$MANAGER.log" HOME="$HOMEDIR" || { FAILED=1; continue; }
    fi
    for start in "$@"; do
      run "$start"
    done
    stop_wm
  done
}

# row NAME TEXT: prints one row after LABEL, a TEXT with "!" counting as a
# failure (FAILED := 1).
row() {
  echo "$LABEL | $1 |$2"
  [[ $2 != *'!'* ]] || FAILED=1
}

# ---- measuring -----------------------------------------------------------------

# rect WINDOW: the window's absolute rectangle as "x,y wxh".
rect() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /^ *Width:/{w=$2} /^ *Height:/{h=$2} END{printf "%s,%s %sx%s\n", x, y, w, h}'
}

# rect_fields WINDOW: the same rectangle as "x y w h".
rect_fields() {
  rect "$1" | tr ',x' '  '
}

# extents WINDOW: the frame a window manager drew, "left right top bottom"
# (_NET_FRAME_EXTENTS; 0 0 0 0 where nothing frames the window).
extents() {
  local e
  e=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  [ -n "$e" ] && echo "${e//,/ }" || echo "0 0 0 0"
}

# outer WINDOW: the window's outermost ancestor below the root, as 0x...
# (its frame when a window manager frames it, the window itself otherwise).
# A window manager may drop the frame in full screen, so it is looked up
# each time.
outer() {
  local w=$1 parent
  for _ in 1 2 3 4 5 6; do
    parent=$(xwininfo -tree -id "$w" 2>/dev/null | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    { [ -z "$parent" ] || [ "$((parent))" = "$((ROOT))" ]; } && break
    w=$parent
  done
  printf '0x%x\n' "$((w))"
}

# steady TRIES SAME READER WINDOW [EXPECTED | !FROM]: runs "READER WINDOW"
# every 0.1 s (TRIES times at most) until its reading (the part before " |",
# when there is one) is EXPECTED (any reading when not given; any but FROM
# with "!FROM") and has stayed the same for SAME readings in a row; prints
# the last reading.
steady() {
  local tries=$1 same_for=$2 reader=$3 w=$4 want=${5:-} now last="" same=0 ok
  for _ in $(seq "$tries"); do
    now=$("$reader" "$w")
    ok=1
    case $want in
      "") ;;
      "!"*) [ "${now%% |*}" != "${want#!}" ] || ok=0 ;;
      *) [ "${now%% |*}" = "$want" ] || ok=0 ;;
    esac
    if [ "$now" = "$last" ] && [ "$ok" = 1 ]; then
      same=$((same + 1))
      [ "$same" -ge "$same_for" ] && break
    else
      same=0
    fi
    last=$now
    sleep 0.1
  done
  echo "$now"
}

# on_area WINDOW AX AY AW AH: " client x,y wxh frame l,r,t,b" once the frame
# has lain wholly inside the AW x AH rectangle at AX,AY for 0.4 s (3 s at
# most), with "!" and the edges it runs over when it never does.
on_area() {
  local w=$1 ax=$2 ay=$3 aw=$4 ah=$5 x y width h l r t b over same=0
  for _ in $(seq 30); do
    read -r x y width h <<<"$(rect_fields "$w")"
    read -r l r t b <<<"$(extents "$w")"
    over=""
    [ "$((x - l))" -ge "$ax" ] || over+=" left"
    [ "$((y - t))" -ge "$ay" ] || over+=" top"
    [ "$((x + width + r))" -le "$((ax + aw))" ] || over+=" right"
    [ "$((y + h + b))" -le "$((ay + ah))" ] || over+=" bottom"
    if [ -z "$over" ]; then
      same=$((same + 1))
      [ "$same" -ge 4 ] && break
    else
      same=0
    fi
    sleep 0.1
  done
  printf ' %s,%s %sx%s (frame %s,%s,%s,%s)' "$x" "$y" "$width" "$h" "$l" "$r" "$t" "$b"
  [ -z "$over" ] || printf ' off %s at the%s!' "$6" "$over"
}

# pixel X Y FILE: the pixel's colour as "r,g,b".
pixel() {
  convert "$3" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}

# top_rows FILE ROWS: the brightest value (0 to 1) in the screen's top ROWS
# rows.
top_rows() {
  convert "$1" -crop "${SW}x$2+0+0" -format "%[fx:maxima]" info:
}

# active: the window that holds the keys: the window manager's active window,
# or the X input focus where no window manager runs.
active() {
  if [ "$MANAGER" = none ]; then xdotool getwindowfocus; else xdotool getactivewindow; fi 2>/dev/null || true
}

# name WINDOW: the window's title.
name() { xdotool getwindowname "$1" 2>/dev/null || true; }

# shown NAME: the first visible window whose name matches NAME, at once.
shown() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true; }

# menu_window [popup]: the open menu's window, or nothing: a visible window
# of the program that is neither the pattern window nor the projector
# control window; with "popup", a visible override-redirect window of the
# program other than the pattern window (menus are, its other windows are
# not; all of them may be named "Tessivar").
menu_window() {
  local w
  for w in $(xdotool search --onlyvisible --class tessivar 2>/dev/null || true); do
    [ "$w" = "$WIN" ] && continue
    if [ "${1:-}" = popup ]; then
      [[ $(xwininfo -id "$w" 2>/dev/null) == *"Override Redirect State: yes"* ]] || continue
    else
      xdotool getwindowname "$w" 2>/dev/null | grep -q "^JVC" && continue
    fi
    echo "$w"
    return
  done
}

# ---- driving the program -------------------------------------------------------

# key KEY...: keys to the pattern window.
key() {
  focus "$WIN"
  xdotool key --delay 100 "$@"
}

# zone_key WINDOW KEY: a key typed to the projector control window (the
# zone map's select mode).
zone_key() {
  focus "$1"
  sleep 0.2
  xdotool key "$2"
  sleep 0.4
}

# controller_by_keys [here]: Alt+F, Right to the Controller menu (File,
# Edit, Pattern, Controller), Return: shows the projector control window, or
# hides it when shown. Typed to the pattern window; with "here", to
# whichever window holds the keys, and quicker (150 ms between the keys
# instead of 200, 0.3 s after them instead of 0.5).
controller_by_keys() {
  if [ "${1:-}" = here ]; then
    xdotool key alt+f
    sleep 0.3
    xdotool key --delay 150 Right Right Right Return
    sleep 0.3
  else
    key alt+f
    sleep 0.3
    xdotool key --delay 200 Right Right Right Return
    sleep 0.5
  fi
}
