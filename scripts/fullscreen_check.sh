#!/usr/bin/env bash
# Checks on a real X server that full screen always covers the whole screen,
# whatever the way in: under openbox, metacity and no window manager, for
# each starting state, the pattern window's client rectangle (xwininfo) after
# each of four successive full-screen switches. Full screen must be exactly
# the screen's rectangle with no frame around the window; windowed must be
# the window's last windowed rectangle (after a start with full screen
# stored: the opening size centred on the screen). In full screen a pixel
# probe reads the screen's top-left and bottom-right pixels, which must carry
# the grey window pattern's black ground (the X screen's root is white).
#
# Starting states: a fresh start; a start with full screen stored; after Save
# As cancelled; after the projector control window was shown and folded; the
# Controller item as the way in; after the screen's size changed (through
# RandR, scripts/xscreensize.py).
#
# The row "menus" reaches the menus in full screen after a start with full
# screen stored, with real keys and pointer moves (see menus() below); its
# screenshots are screenshots/fullscreen/MANAGER-menus-*.png. The rows
# "windows" and "windows-small" (a 1280 x 720 screen) check where the keys
# and the projector control window go (see windows() below); their
# screenshots are screenshots/fullscreen/MANAGER-windows-*.png.
#
# Usage: scripts/fullscreen_check.sh [display-number] [openbox|metacity|none ...]
# (FULLSCREEN_ROWS="fresh stored ..." runs only those starting states)
# Prints one table line per state; exits 1 when a line fails, 0 when all
# pass, and 0 with a message when no X server can be started here.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/screenshots_common.sh
source scripts/xcheck_common.sh

NUM=${1:-94}
shift || true
MANAGERS=("$@")
((${#MANAGERS[@]})) || MANAGERS=(openbox metacity none)
SW=1920
SH=1080
OUT=screenshots/fullscreen
CHECK="full-screen check"
FAILED=0

xcheck_require
xcheck_setup

# ---- measuring -----------------------------------------------------------------

# state WINDOW: "client | frame" as measured now.
state() {
  echo "$(rect "$1") | $(rect "$(outer "$1")")"
}

# settle WINDOW [EXPECTED]: waits (4 s at most) until the client rectangle
# is EXPECTED (any, when not given) and has stayed so for 0.4 s; prints the
# last "client | frame".
settle() { steady 40 4 state "$@"; }

# stable WINDOW: the client rectangle once it has stopped changing.
stable() {
  local now
  now=$(settle "$1")
  echo "${now%% |*}"
}

# probe NAME [W H]: the two corner pixels of the screen (SW x SH unless
# given) against the grey window's black ground (a shown projector control
# window is moved away first).
probe() {
  local shot="$OUT/$1.png" result="" px py value w=${2:-$SW} h=${3:-$SH}
  control_out_of_the_way
  import -window root "$shot"
  for corner in "0 0" "$((w - 1)) $((h - 1))"; do
    read -r px py <<<"$corner"
    value=$(pixel "$px" "$py" "$shot")
    if [ "$value" = "0,0,0" ]; then
      result+=" ($px,$py)=ground"
    else
      result+=" ($px,$py)=$value!"
    fi
  done
  echo "$result"
}

# ---- driving the program ----------------------------------------------------

# controller_item: the Controller menu's item, chosen with the mouse in the
# windowed pattern window's menu bar, then Down and Return.
controller_item() {
  local r x y
  # The projector control window, folded at the screen's top-left, may lie
  # over the menu bar.
  control_out_of_the_way
  focus "$WIN"
  r=$(rect "$WIN")
  x=${r%%,*}; r=${r#*,}; y=${r%% *}
  xdotool mousemove "$((x + MENU_X))" "$((y + 10))" click 1
  sleep 0.4
  xdotool key Down Return
  xdotool mousemove "$((SW / 2))" "$((SH / 2))"
}

# control_out_of_the_way: the projector control window, when it is shown,
# moved to the middle of the screen, away from the menu bar and the corners.
control_out_of_the_way() {
  local ctl
  ctl=$(shown "^JVC")
  [ -z "$ctl" ] || { xdotool windowmove "$ctl" "$((SW / 2))" "$((SH / 2))" 2>/dev/null || true; sleep 0.3; }
}

# back_to_pattern_window: after the Controller item, whose control window
# takes the keys: a click on the pattern (away from the control window)
# makes the pattern window active again, then the grey window ("`").
back_to_pattern_window() {
  control_out_of_the_way
  xdotool mousemove "$((SW / 4))" "$((SH * 3 / 4))" click 1
  sleep 0.3
  key grave
  xdotool mousemove "$((SW / 2 - 10))" "$((SH / 2 - 10))"
}

# save_as_cancelled: the measuring tool ("p"), its save key "s", the save
# dialog cancelled with Escape, then the grey window again ("`").
save_as_cancelled() {
  key p
  sleep 0.3
  key s
  local dialog
  dialog=$(wait_window "Save Image")
  [ -n "$dialog" ] || echo "  (no save dialog appeared)"
  sleep 0.3
  xdotool key Escape
  for _ in $(seq 30); do
    xdotool search --onlyvisible --name "Save Image" >/dev/null 2>&1 || break
    sleep 0.1
  done
  key grave
}

# menus: the menus in full screen, after a start with full screen stored.
# Alt+F opens the File menu, Escape closes it; Alt+F, Right to the Controller
# menu and Return shows the control window (the same way hides it again);
# File > Save Preferences reached with Alt+F stores full screen; the pointer
# at the top edge shows the menu bar, back in the middle the top rows are the
# pattern's again. The window stays full screen throughout.
menus() {
  local manager=$1 home=$2 fs=$3 now shot settings="$2/.config/Tessivar Settings.xml" ctl value
  MENUS_LINE=""
  # After each step: still full screen, exactly.
  full() {
    now=$(settle "$WIN" "$fs")
    [ "${now%% |*}" = "$fs" ] || { MENUS_LINE+=" (${now%% |*})!"; }
  }
  key alt+f
  sleep 0.5
  shot="$OUT/$manager-menus-1-alt-f.png"
  import -window root "$shot"
  MENUS_LINE+=" alt+f:"
  [ -n "$(menu_window)" ] && MENUS_LINE+=" menu" || MENUS_LINE+=" no menu!"
  full
  xdotool key Escape
  sleep 0.5
  MENUS_LINE+=" escape:"
  [ -z "$(menu_window)" ] && MENUS_LINE+=" closed" || MENUS_LINE+=" open!"
  full
  shot="$OUT/$manager-menus-2-escape.png"
  import -window root "$shot"
  [ "$(top_rows "$shot" 40)" = 0 ] || MENUS_LINE+=" top rows not the pattern's!"
  # File, Edit, Pattern, Controller: three steps to the right.
  key alt+f
  sleep 0.3
  xdotool key --delay 200 Right Right Right
  sleep 0.3
  import -window root "$OUT/$manager-menus-3-controller-menu.png"
  xdotool key Return
  ctl=$(wait_window "^JVC")
  MENUS_LINE+=" controller:"
  [ -n "$ctl" ] && MENUS_LINE+=" control window" || MENUS_LINE+=" no control window!"
  full
  import -window root "$OUT/$manager-menus-4-control-window.png"
  # The same way from the pattern window puts the control window away.
  key alt+f
  sleep 0.3
  xdotool key --delay 200 Right Right Right Return
  sleep 0.5
  ctl=$(shown "^JVC")
  [ -z "$ctl" ] && MENUS_LINE+=" hidden again" || MENUS_LINE+=" still shown!"
  full
  # The item chose the hatch; the grey window again, black at the top.
  key grave
  # File > Save Preferences (the first enabled entry is Quit, the next Save
  # Preferences) over a settings file that says windowed.
  sed -i 's/>true</>false</' "$settings"
  key alt+f
  sleep 0.3
  xdotool key --delay 200 Down Return
  sleep 0.5
  value=$(sed -n 's/.*<fullscreenMode[^>]*>\([a-z]*\)<.*/\1/p' "$settings")
  MENUS_LINE+=" save prefs: fullscreenMode $value"
  [ "$value" = true ] || MENUS_LINE+="!"
  full
  # The pointer at the top edge: the bar within a second.
  xdotool mousemove "$((SW / 2))" 0
  sleep 1
  shot="$OUT/$manager-menus-5-top-edge.png"
  import -window root "$shot"
  value=$(pixel "$((SW - 20))" 8 "$shot")
  [ "$value" != "0,0,0" ] && MENUS_LINE+=" top edge: bar" || MENUS_LINE+=" top edge: no bar!"
  full
  # The Controller menu opened and its item chosen with the pointer: the
  # menu closes below the bar and takes the bar with it.
  xdotool mousemove "$MENU_X" 8
  sleep 0.3
  xdotool click 1
  sleep 0.4
  xdotool mousemove "$((MENU_X + 40))" 30
  sleep 0.3
  xdotool click 1
  ctl=$(wait_window "^JVC")
  sleep 0.3
  control_out_of_the_way
  shot="$OUT/$manager-menus-6-controller-by-pointer.png"
  import -window root "$shot"
  MENUS_LINE+=" by pointer:"
  [ -n "$ctl" ] && MENUS_LINE+=" control window" || MENUS_LINE+=" no control window!"
  value=$(pixel "$((SW - 20))" 8 "$shot")
  [ "$value" = "0,0,0" ] && MENUS_LINE+=" bar gone" || MENUS_LINE+=" bar still shown!"
  full
  key alt+f
  sleep 0.3
  xdotool key --delay 200 Right Right Right Return
  key grave
  xdotool mousemove "$((SW / 2))" "$((SH / 2))"
  sleep 0.5
  shot="$OUT/$manager-menus-7-middle.png"
  import -window root "$shot"
  [ "$(top_rows "$shot" 40)" = 0 ] && MENUS_LINE+=" middle: pattern" || MENUS_LINE+=" middle: top rows not the pattern's!"
  full
  MENUS_LINE+="$(probe "$manager-menus-8")"
}

# visible_frame WINDOW: the window with the frame a window manager drew
# around it (_NET_FRAME_EXTENTS), as an ImageMagick crop "WxH+X+Y".
visible_frame() {
  local x y w h left right top bottom
  read -r x y w h <<<"$(rect_fields "$1")"
  read -r left right top bottom <<<"$(extents "$1")"
  echo "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))"
}

# windows SMALL: the keys and the control window's place, after a start with
# full screen stored, with real keys and clicks; the keys are typed to
# whatever window holds them (never given to a window first) where the
# window manager's choice is what is checked. With SMALL set (a 1280 x 720
# screen) only the place and the menu bar above the control window.
windows() {
  local small=$1 fs=$2 ctl about shown again title ref shot value i folded
  WINDOWS_LINE=""
  mkdir -p "$OUT/ref"
  if [ -z "$small" ]; then
    # Alt tapped, then "g": within a second the top rows are the Luma Step
    # Chart's, as "g" alone shows them, with no bar over them.
    xdotool mousemove "$((SW / 2))" "$((SH / 2))"
    key grave g
    sleep 0.8
    ref="$OUT/ref/$MANAGER-luma-step-chart.png"
    import -window root "$ref"
    key grave
    sleep 0.5
    xdotool key alt
    sleep 0.4
    shot="$OUT/$MANAGER-windows-1-alt.png"
    import -window root "$shot"
    # (The grey window's top rows are black.)
    [ "$(top_rows "$shot" 40)" != 0 ] && WINDOWS_LINE+=" alt: bar" || WINDOWS_LINE+=" alt: no bar!"
    xdotool key g
    sleep 0.8
    shot="$OUT/$MANAGER-windows-2-alt-g.png"
    import -window root "$shot"
    convert "$shot" -crop "${SW}x24+0+0" +repage "$OUT/ref/top-rows.png"
    convert "$ref" -crop "${SW}x24+0+0" +repage "$OUT/ref/top-rows-ref.png"
    value=$(compare -metric AE "$OUT/ref/top-rows.png" "$OUT/ref/top-rows-ref.png" null: 2>&1 || true)
    [ "$value" = 0 ] && WINDOWS_LINE+=", g: the chart's top rows" || WINDOWS_LINE+=", g: $value pixels of the top rows differ!"
  fi
  controller_by_keys
  ctl=$(wait_window "^JVC")
  [ -n "$ctl" ] || { WINDOWS_LINE+=" no control window!"; return; }
  shown=$(settle "$ctl")
  shown=${shown%% |*}
  WINDOWS_LINE+="; control window: $shown"
  if [ -z "$small" ]; then
    # Folded by a click on the pattern; "?" there, then "c" typed into the
    # about window: the pattern window holds the keys again.
    xdotool mousemove "$((SW * 3 / 4))" "$((SH * 3 / 4))" click 1
    sleep 0.5
    [ "$(active)" = "$WIN" ] && WINDOWS_LINE+=", folded" || WINDOWS_LINE+=", not folded!"
    # What the folded control window shows, its frame as drawn included
    # (not a manager's invisible borders), to be seen again.
    folded=$(visible_frame "$ctl")
    import -window root "$OUT/ref/folded.png"
    convert "$OUT/ref/folded.png" -crop "$folded" +repage "$OUT/ref/folded-before.png"
    xdotool key question
    about=$(wait_window "^Tessivar$")
    [ -n "$about" ] && WINDOWS_LINE+="; ?: about" || WINDOWS_LINE+="; ?: no about window!"
    xdotool key c
    sleep 1
    [ -z "$(xdotool search --onlyvisible --name '^Tessivar$' 2>/dev/null || true)" ] || WINDOWS_LINE+=" still shown!"
    if [ "$(active)" = "$WIN" ]; then WINDOWS_LINE+=", c: pattern window active"; else WINDOWS_LINE+=", c: $(name "$(active)") active!"; fi
    # The folded control window still in front of the pattern.
    import -window root "$OUT/ref/folded.png"
    convert "$OUT/ref/folded.png" -crop "$folded" +repage "$OUT/ref/folded-after.png"
    value=$(compare -metric AE "$OUT/ref/folded-before.png" "$OUT/ref/folded-after.png" null: 2>&1 || true)
    # (A frame's rounded corners let a few pixels of the pattern through.)
    if [[ $value =~ ^[0-9]+$ ]] && [ "$value" -lt 100 ]; then
      WINDOWS_LINE+=" with the control window in front"
    else
      WINDOWS_LINE+=" (the control window hidden: $value pixels differ)!"
    fi
    title=$(name "$WIN")
    [[ $title == "Color Bars"* ]] || WINDOWS_LINE+=" ($title)!"
    xdotool key g
    sleep 0.5
    title=$(name "$WIN")
    [[ $title == "Luma Step Chart"* ]] && WINDOWS_LINE+=", g: Luma Step Chart" || WINDOWS_LINE+=", g: $title!"
    xdotool key Escape
    value=$(settle "$WIN" "$WINDOWED")
    [ "${value%% |*}" = "$WINDOWED" ] && WINDOWS_LINE+=", Escape: windowed" || WINDOWS_LINE+=", Escape: ${value%% |*}!"
    key f
    settle "$WIN" "$fs" >/dev/null
  fi

  # Hidden and shown again twice: the same client rectangle every time.
  for i in 1 2; do
    xdotool mousemove "$((SW * 3 / 4))" "$((SH * 3 / 4))" click 1
    sleep 0.3
    controller_by_keys
    [ -z "$(xdotool search --onlyvisible --name '^JVC' 2>/dev/null || true)" ] || WINDOWS_LINE+=" (not hidden)!"
    controller_by_keys
    ctl=$(wait_window "^JVC")
    again=$(settle "$ctl")
    again=${again%% |*}
    [ "$again" = "$shown" ] && WINDOWS_LINE+=", again: same" || WINDOWS_LINE+=", again: $again!"
  done
  import -window root "$OUT/$MANAGER-windows-3-control-again${small:+-small}.png"

  # The pointer resting at the top edge above the Controller title, then a
  # click there: the Controller menu opens below its title.
  xdotool mousemove "$MENU_X" 0
  sleep 0.1
  xdotool mousemove "$((MENU_X + 1))" 0
  sleep 1
  xdotool click 1
  sleep 0.6
  shot="$OUT/$MANAGER-windows-4-top-edge-click${small:+-small}.png"
  import -window root "$shot"
  value=$(menu_window)
  if [ -n "$value" ]; then
    value=$(rect "$value")
    WINDOWS_LINE+="; top edge click: menu at ${value%% *}"
    [ "${value%%,*}" -ge "$((MENU_X - 60))" ] && [ "${value%%,*}" -le "$MENU_X" ] || WINDOWS_LINE+=" (not the Controller menu)!"
  else
    WINDOWS_LINE+="; top edge click: no menu!"
  fi
  xdotool key Escape
  sleep 0.3
}

# The position of the Controller menu's title in the menu bar, from the left
# edge of the window (File, Edit, Pattern, Controller).
MENU_X=${MENU_X:-175}

# ---- one run ------------------------------------------------------------------

# run MANAGER ROW: starts the program as the row says, brings it to its
# starting state, then switches full screen four times as the row says and
# prints what it measured after each switch.
run() {
  local manager=$1 row=$2 home="$HOMEDIR/$1-$2" start windowed fs want now line way i
  fresh_home "$home"
  if [ "$row" = stored ] || [ "$row" = menus ] || [[ $row == windows* ]]; then
    store_full_screen "$home"
  fi
  [ "$row" != windows-small ] || python3 scripts/xscreensize.py ":$NUM" 1280 720 || line+=" (the screen's size could not be changed)!"
  start_app "$OUT/$manager-$row.log" HOME="$home" XDG_CONFIG_HOME="$home/.config" || { FAILED=1; return; }
  xdotool mousemove "$((SW / 2))" "$((SH / 2))"
  fs="0,0 ${SW}x${SH}"
  line="$manager | $row |"
  local ways=(f f f f) startsFull=1
  case $row in
    fresh)
      windowed=$(stable "$WIN")
      startsFull=0
      ;;
    windows|windows-small)
      [ "$row" = windows ] || fs="0,0 1280x720"
      now=$(settle "$WIN" "$fs")
      line+=" start: ${now%% |*}"
      [ "${now%% |*}" = "$fs" ] || line+="!"
      MANAGER=$manager WINDOWED="60,40 1800x1000" windows "${row#windows}" "$fs"
      line+="$WINDOWS_LINE"
      [[ $line != *'!'* ]] || FAILED=1
      echo "$line"
      stop_app
      [ "$row" = windows ] || python3 scripts/xscreensize.py ":$NUM" "$SW" "$SH" || true
      return
      ;;
    menus)
      now=$(settle "$WIN" "$fs")
      line+=" start: ${now%% |*}"
      [ "${now%% |*}" = "$fs" ] || line+="!"
      menus "$manager" "$home" "$fs"
      line+="$MENUS_LINE"
      [[ $line != *'!'* ]] || FAILED=1
      echo "$line"
      stop_app
      return
      ;;
    stored)
      windowed="$(((SW - (SW - 120)) / 2)),$(((SH - (SH - 80)) / 2)) $((SW - 120))x$((SH - 80))"
      now=$(settle "$WIN" "$fs")
      line+=" start: ${now%% |*}"
      [ "${now%% |*}" = "$fs" ] && [ "${now##*| }" = "$fs" ] || { line+="!"; FAILED=1; }
      ;;
    save-as-cancelled)
      windowed=$(stable "$WIN")
      key f
      settle "$WIN" "$fs" >/dev/null
      save_as_cancelled
      ;;
    control-folded)
      windowed=$(stable "$WIN")
      controller_item
      settle "$WIN" "$fs" >/dev/null
      # The pattern window active again: the control window folds.
      back_to_pattern_window
      sleep 0.3
      ;;
    screen-changed)
      # Full screen, then the screen shrinks to 1280 x 720: full screen
      # follows it; out of it the window takes that screen's opening size;
      # the screen grows back before the second switch.
      key f
      settle "$WIN" "$fs" >/dev/null
      python3 scripts/xscreensize.py ":$NUM" 1280 720 || line+=" (the screen's size could not be changed)!"
      now=$(settle "$WIN" "0,0 1280x720")
      line+=" shrunk: ${now%% |*}"
      if [ "$now" = "0,0 1280x720 | 0,0 1280x720" ]; then
        line+="$(probe "$manager-$row-0" 1280 720)"
      else
        line+="!"
      fi
      windowed="60,40 1160x640"
      ways=(f grown-f f f)
      ;;
    controller)
      windowed=$(stable "$WIN")
      # In by the Controller item, out by "f"; the item put away the
      # control window in between, so that it switches full screen again.
      ways=(controller f controller-twice f)
      startsFull=0
      ;;
  esac
  for i in 0 1 2 3; do
    way=${ways[$i]}
    case $way in
      f) key f ;;
      grown-f)
        python3 scripts/xscreensize.py ":$NUM" "$SW" "$SH" || line+=" (the screen's size could not be changed)!"
        sleep 0.5
        key f
        ;;
      controller) controller_item; back_to_pattern_window ;;
      controller-twice) controller_item; sleep 0.5; controller_item; back_to_pattern_window ;;
    esac
    # Full screen after an odd number of switches from windowed, and the
    # other way round from full screen.
    if [ $(((i + startsFull) % 2)) = 0 ]; then
      want=$fs
    else
      want=$windowed
    fi
    now=$(settle "$WIN" "$want")
    line+=" $((i + 1)) $way: ${now%% |*}"
    if [ "${now%% |*}" != "$want" ]; then
      line+="!"
      FAILED=1
    elif [ "$want" = "$fs" ]; then
      if [ "${now##*| }" != "$fs" ]; then
        line+=" framed!"
        FAILED=1
      fi
      line+="$(probe "$manager-$row-$((i + 1))")"
    fi
  done
  [[ $line != *'!'* ]] || FAILED=1
  echo "$line (windowed $windowed)"
  stop_app
}

for manager in "${MANAGERS[@]}"; do
  xcheck_screen "$SW" "$SH" -wr
  if [ "$manager" != none ]; then
    WM_PROGRAM=$manager start_wm "$OUT/$manager.log" HOME="$HOMEDIR" || { FAILED=1; continue; }
  fi
  for row in ${FULLSCREEN_ROWS:-fresh stored save-as-cancelled control-folded controller screen-changed menus windows windows-small}; do
    run "$manager" "$row"
  done
  stop_wm
done
if [ "$FAILED" = 0 ]; then echo "full screen: all states pass"; else echo "full screen: FAILED"; fi
exit "$FAILED"
