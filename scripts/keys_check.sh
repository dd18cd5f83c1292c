#!/usr/bin/env bash
# Checks on a real X server, with real key and mouse events, that keys only
# reach a window the user can see, and that the program leaves the user's own
# window commands alone. Under openbox, metacity and no window manager, on a
# 1920 x 1080 screen; every start of the program gets a fresh HOME.
#
# Rows (KEYS_ROWS chooses some of them):
#   minimise         windowed, the control window shown and folded (then
#                    unfolded): the pattern window minimised stays Iconic for
#                    2 s; activated again it comes back with its control
#                    window and takes the keys (a typed "g" changes the
#                    pattern). Skipped without a window manager: nobody
#                    handles the request to iconify.
#   controller-item  started windowed, rounds of the Controller item by keys
#                    showing and hiding the control window (most from
#                    windowed, the last ones from full screen). Each time it
#                    holds the keys it must be in front of the pattern: above
#                    it in the X stacking order, and its rectangle in a root
#                    screenshot is not the pattern's.
#   menu-open        full screen (stored) and windowed: F10, Alt+F, or a
#                    tapped Alt and Down open a menu; a "g" typed then leaves
#                    the pattern as it was (title, and the screen away from
#                    the menu); once the menu is closed "g" works again.
#   about-burst      full screen (stored), the control window shown and
#                    folded: rounds of "?", "c", Escape typed 20 ms apart;
#                    each round must leave full screen, and neither the X
#                    focus nor the active window may be the control window in
#                    between (sampled every millisecond).
#   no-wm            no window manager only: the X focus right after a start
#                    with full screen stored (the pointer over the pattern,
#                    nothing clicked); a tapped Alt then shows the menu bar
#                    and Alt+F opens the File menu. Then in the measuring
#                    tool's save dialog, the name of an existing file, Return,
#                    No to the replace question: the X focus is the dialog's,
#                    and a new name typed next (the pointer away from the
#                    dialog) reaches the dialog's name field, which shows as
#                    the file written. The same in the control window's Save
#                    Zones dialog; once that dialog is gone, the control
#                    window holds the X focus and is unfolded.
#   other-program    no window manager only: another program's window (xev)
#                    under the pointer, the X focus PointerRoot: started
#                    windowed, the program leaves the keys there ("two"
#                    reaches xev, the pattern stays). The pointer then moved
#                    over the pattern window: "g" switches the pattern and
#                    Alt+F opens the File menu, the X focus never on the
#                    pattern window; the pointer back on xev after Escape,
#                    "w" reaches xev and the pattern stays.
#   control-tab      the control window at its narrow width: after 1, 3 and
#                    7 Tabs "g" still switches the pattern; at full width,
#                    from each field reached by Tab, "g", Escape and "g"
#                    again leave the pattern (the field keeps the keys; in
#                    the name field "k" and Up too, which would nudge a
#                    zone); Tabs past the last field, then "g" switches it.
#   control-list     the control window at full width, its projectors list
#                    from the keyboard: in a row's name cell Tab, Tab, "k"
#                    and Up, then Down (a new row), its cells typed, and
#                    Shift+Tab from its last cell, "k", Up and "`": nothing
#                    outside the list changes on the screen (zone map, log,
#                    fields, pattern, titles), no projector is chosen and
#                    no settings are written.
#   alt-windowed     windowed: a tapped Alt changes what the screen shows (a
#                    menu title marked); after Escape, Right steps the
#                    pattern.
#   alt-drag         openbox only: the control window moved by Alt and a
#                    drag (the window manager's move), and Alt and a click
#                    on it: no menu opens.
#   control-menus    from the control window, in full screen and windowed,
#                    Alt+F and F10 (and in full screen a tapped Alt) open a
#                    menu; after Escape the control window holds the keys.
#   less-greater     ">" and "<" after Right step as the arrows do.
#   alt-meta         windowed and full screen: Alt with Super (Meta) in
#                    either order, let go in either order, marks no title
#                    and opens no menu; a tapped Alt then marks File.
#   escape-mark      windowed and full screen: after F10 or Alt+F, Escape
#                    leaves no title marked; a tapped Alt marks File, Right
#                    moves the mark, Escape ends it (no switch of full
#                    screen) and "g" switches the pattern.
#
# Usage: scripts/keys_check.sh [display-number] [openbox|metacity|none ...]
# (KEYS_ROWS="minimise about-burst" runs only those rows; CONTROLLER_ROUNDS
# and ABOUT_ROUNDS set the number of rounds under every manager: by default
# 14 and 25 under metacity, 6 and 10 under the others.)
# Prints one line per manager and row, "!" after each measurement that fails;
# exits 1 when a line fails, 0 when all pass, and 0 with a message when no X
# server can be started here. Screenshots go to screenshots/keys/.
set -Eeuo pipefail
# A command that fails where nothing expects it ends the check: say which.
trap 'echo "keys check: line $LINENO: \"$BASH_COMMAND\" failed" >&2' ERR
cd "$(dirname "$0")/.."
source scripts/screenshots_common.sh
source scripts/xcheck_common.sh

NUM=${1:-140}
shift || true
MANAGERS=("$@")
((${#MANAGERS[@]})) || MANAGERS=(openbox metacity none)
SW=1920
SH=1080
FS="0,0 ${SW}x${SH}"
OUT=screenshots/keys
CHECK="keys check"
FAILED=0
# Rounds per row: more under metacity, where the faults they look for come
# and go with timing (the control window ended up behind the pattern in
# about 3 of 10 shows from windowed); fewer elsewhere, to keep the run short.
CONTROLLER_ROUNDS_METACITY=${CONTROLLER_ROUNDS:-14}
CONTROLLER_ROUNDS_OTHER=${CONTROLLER_ROUNDS:-6}
ABOUT_ROUNDS_METACITY=${ABOUT_ROUNDS:-25}
ABOUT_ROUNDS_OTHER=${ABOUT_ROUNDS:-10}

xcheck_require xprop import compare python3
xcheck_setup txt
SPY=""
trap 'stop_spy; xcheck_stop' EXIT

# ---- measuring -----------------------------------------------------------------

# viewable WINDOW: succeeds when the window is mapped and all its ancestors too.
viewable() {
  [[ $(xwininfo -id "$1" 2>/dev/null) == *"Map State: IsViewable"* ]]
}

# above A B: "above" when A's top-level window (its frame) lies above B's in
# the X server's own stacking order (xwininfo lists the root's children from
# the top down), "below" otherwise. The window manager's
# _NET_CLIENT_LIST_STACKING is not used: metacity's list may say the
# opposite of what the server shows.
above() {
  local a b
  a=$(outer "$1")
  b=$(outer "$2")
  # (awk reads the whole list: a reader that stops early could end xwininfo
  # with SIGPIPE, which pipefail turns into a failure.)
  xwininfo -root -children 2>/dev/null | awk -v a="$a" -v b="$b" '
    !seen && $1 == a { seen = "above" } !seen && $1 == b { seen = "below" }
    END { print seen ? seen : "unlisted" }'
}

# settle WINDOW [EXPECTED]: waits (4 s at most) until the client rectangle
# is EXPECTED (any, when not given) and has stayed so for 0.3 s; prints it.
settle() { steady 40 3 rect "$@"; }

# leaves WINDOW FROM: waits (2 s at most) until the client rectangle is no
# longer FROM and has stayed so for 0.3 s; prints it.
leaves() { steady 20 3 rect "$1" "!$2"; }

# differ A B: how many pixels of two images of one size differ by more than
# a little (a change of a line's colour in a pattern is not enough to make
# a whole window look different).
differ() {
  compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 || true
}

# xfocus: the X input focus: a window id, 0 for none or 1 for PointerRoot
# (read by the focus spy, as xdotool reads no focus there).
xfocus() { xdotool getwindowfocus 2>/dev/null || python3 "$HOMEDIR/focusspy.py" once 2>/dev/null || true; }

# who WINDOW: a short name for the window: pattern, control, about, root,
# none, or its title.
who() {
  local w=${1:-}
  if [ -z "$w" ] || [ "$((w))" = 0 ]; then echo none; return; fi
  if [ "$((w))" = 1 ]; then echo PointerRoot; return; fi
  if [ "$((w))" = "$((WIN))" ]; then echo pattern; return; fi
  if [ -n "${CTL:-}" ] && [ "$((w))" = "$((CTL))" ]; then echo control; return; fi
  if [ -n "${DIALOG:-}" ] && [ "$((w))" = "$((DIALOG))" ]; then echo dialog; return; fi
  if [ -n "${QUESTION:-}" ] && [ "$((w))" = "$((QUESTION))" ]; then echo question; return; fi
  if [ "$((w))" = "$((ROOT))" ]; then echo root; return; fi
  local n
  n=$(name "$w")
  case $n in
    Tessivar) echo about ;;
    "") printf '0x%x\n' "$((w))" ;;
    *) echo "\"$n\"" ;;
  esac
}

# wm_state WINDOW: Normal, Iconic, Withdrawn or nothing (ICCCM WM_STATE).
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }

# gone NAME: waits (3 s at most) until no window whose name matches NAME is
# visible; fails when one still is.
gone() {
  for _ in $(seq 30); do
    [ -n "$(shown "$1")" ] || return 0
    sleep 0.1
  done
  return 1
}

# The focus spy: a small program that reads the X input focus and the
# window manager's _NET_ACTIVE_WINDOW every millisecond and writes a line
# "MS FOCUS ACTIVE" (MS: milliseconds since 1970) each time either changes.
# A focus that lasts a few milliseconds is seen; the sampling alone cannot
# tell what is lost between two readings.
cat >"$HOMEDIR/focusspy.py" <<'PY'
import ctypes, sys, time
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                 ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
x.XFree.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
if not d:
    sys.exit(1)
root = x.XDefaultRootWindow(d)
atom = x.XInternAtom(d, b"_NET_ACTIVE_WINDOW", 0)
def active():
    t = ctypes.c_ulong(); f = ctypes.c_int(); n = ctypes.c_ulong(); a = ctypes.c_ulong(); p = ctypes.c_void_p()
    if x.XGetWindowProperty(d, root, atom, 0, 1, 0, 0, ctypes.byref(t), ctypes.byref(f), ctypes.byref(n),
                            ctypes.byref(a), ctypes.byref(p)) != 0 or not p.value:
        return 0
    v = ctypes.cast(p, ctypes.POINTER(ctypes.c_ulong))[0] if n.value else 0
    x.XFree(p)
    return v
w = ctypes.c_ulong(); r = ctypes.c_int()
if sys.argv[1] == "pointerroot":
    # The keys follow the pointer, as on a fresh server.
    x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XSetInputFocus(d, 1, 1, 0)
    x.XSync(d, 0)
    sys.exit(0)
if sys.argv[1] == "once":
    x.XGetInputFocus(d, ctypes.byref(w), ctypes.byref(r))
    print(w.value)
    sys.exit(0)
end = time.time() + float(sys.argv[1])
last = None
while time.time() < end:
    x.XGetInputFocus(d, ctypes.byref(w), ctypes.byref(r))
    now = (w.value, active())
    if now != last:
        print("%d 0x%x 0x%x" % (int(1000 * time.time()), now[0], now[1]), flush=True)
        last = now
    time.sleep(0.001)
PY

# start_spy FILE SECONDS: the focus spy, writing to FILE; returns once it
# has made its first reading.
start_spy() {
  stop_spy
  rm -f "$1"
  python3 "$HOMEDIR/focusspy.py" "$2" >"$1" 2>/dev/null &
  SPY=$!
  for _ in $(seq 100); do [ -s "$1" ] && break; sleep 0.02; done
}
stop_spy() {
  stop_pid "$SPY"
  SPY=""
}
now_ms() { date +%s%3N; }

# holders FILE FROM TO: who held the X focus and who was the active window
# from FROM to TO (milliseconds), each as a chain of short names, the
# holder at FROM first: "focus pattern>about>control>pattern active ...".
holders() {
  local file=$1 from=$2 to=$3 f a focus="" act="" lf="" la="" nf na
  while read -r f a; do
    nf=$(short "$f")
    na=$(short "$a")
    [ "$nf" = "$lf" ] || { focus+="${focus:+>}$nf"; lf=$nf; }
    [ "$na" = "$la" ] || { act+="${act:+>}$na"; la=$na; }
  done < <(awk -v from="$from" -v to="$to" '
    $1 <= from { last = $2 " " $3; next }
    $1 <= to { if (last != "") { print last; last = "" } print $2 " " $3 }
    END { if (last != "") print last }' "$file")
  echo "focus $focus; active $act"
}

# short WINDOW: who WINDOW, remembered (a window may be gone by the time the
# spy's lines are read; its title is looked up once, while it still exists).
declare -A SHORT=()
short() {
  [ -n "${SHORT[$1]:-}" ] || SHORT[$1]=$(who "$1")
  echo "${SHORT[$1]}"
}

# ---- driving the program ----------------------------------------------------

# launch ROW-HOME STORED-FULL [nofocus]: starts the program with a fresh
# HOME (full screen stored in its settings file when STORED-FULL is 1); WIN
# := its pattern window. With "nofocus" the program is left to take the
# keys itself (start_app gives them to it).
launch() {
  local home="$HOMEDIR/$1" log="$OUT/$MANAGER-$1.log"
  fresh_home "$home" Desktop Documents
  if [ "$2" = 1 ]; then
    store_full_screen "$home"
  fi
  HOME_NOW=$home
  CTL=""
  SHORT=()
  if [ "${3:-}" = nofocus ]; then
    unshare -n env HOME="$home" XDG_CONFIG_HOME="$home/.config" build/src/tessivar >>"$log" 2>&1 &
    APP=$!
    WIN=$(wait_window "^Window")
    [ -n "$WIN" ] || { echo "the pattern window did not appear (log: $log)" >&2; stop_app; return 1; }
  else
    start_app "$log" HOME="$home" XDG_CONFIG_HOME="$home/.config" || return 1
  fi
}

# click_pattern: a click on the pattern at the bottom right, away from the
# control window (at the top left), in full screen and windowed alike.
click_pattern() {
  xdotool mousemove "$((SW * 3 / 4))" "$((SH * 3 / 4))" click 1
  sleep 0.4
}

# pattern_keys: the pattern window holds the keys (a click on it otherwise).
pattern_keys() {
  [ "$(active)" = "$WIN" ] && return 0
  click_pattern
  [ "$(active)" = "$WIN" ]
}

# title_starts PREFIX: waits (1.5 s at most) until the pattern window's title
# starts with PREFIX; fails when it does not.
title_starts() {
  for _ in $(seq 15); do
    [[ $(name "$WIN") == "$1"* ]] && return 0
    sleep 0.1
  done
  return 1
}

# ---- rows -----------------------------------------------------------------------

# minimise: windowed, the control window shown (the Controller item, which
# also goes full screen), folded by a click on the pattern, windowed again
# by "f"; then the pattern window minimised, and activated again. Then the
# same with the control window unfolded (a click on it).
row_minimise() {
  local windowed now folded i
  if [ "$MANAGER" = none ]; then
    LINE+=" skipped: no window manager handles the request to iconify"
    return
  fi
  launch minimise 0 || { LINE+=" no start!"; return; }
  windowed=$(settle "$WIN")
  controller_by_keys here
  CTL=$(wait_window "^JVC")
  [ -n "$CTL" ] || { LINE+=" no control window!"; return; }
  settle "$WIN" "$FS" >/dev/null
  click_pattern
  pattern_keys || LINE+=" (the pattern window does not hold the keys after a click on it)!"
  xdotool key f
  now=$(settle "$WIN" "$windowed")
  [ "$now" = "$windowed" ] || LINE+=" (f: $now, not windowed)!"
  folded=$(rect "$CTL")
  LINE+=" folded control window $folded;"
  import -window root "$OUT/$MANAGER-minimise-1-windowed.png"
  minimise_once folded
  # The folded strip clicked: the control window unfolds and takes the keys.
  local x y
  x=${folded%%,*}; y=${folded#*,}; y=${y%% *}
  xdotool mousemove "$((x + 100))" "$((y + 1))" click 1
  sleep 0.6
  now=$(rect "$CTL")
  LINE+="; unfolded $now, keys at $(who "$(active)")"
  minimise_once unfolded
}

# minimise_once WHAT: minimises the pattern window, reads its WM_STATE every
# 0.1 s for 2 s (each change also recorded by xprop -spy), then activates it
# again: Normal and mapped again, with the control window, and a typed "g"
# changes the pattern.
minimise_once() {
  local what=$1 spy="$OUT/$MANAGER-minimise-$1-wm-state.txt" iconic=0 s states ctlstate chain pid i
  timeout 4 xprop -spy -id "$WIN" WM_STATE >"$spy" 2>/dev/null &
  pid=$!
  sleep 0.3
  ctlstate=""
  xdotool windowminimize "$WIN"
  for i in $(seq 20); do
    sleep 0.1
    s=$(wm_state "$WIN")
    [ "$s" = Iconic ] && iconic=$((iconic + 1))
    [ "$i" = 10 ] && ctlstate=$(wm_state "$CTL")
  done
  import -window root "$OUT/$MANAGER-minimise-2-$what-minimised.png"
  stop_pid "$pid"
  chain=$(sed -n 's/.*window state: //p' "$spy" | uniq | paste -sd '>' -)
  LINE+=" $what: Iconic $iconic/20 ($chain; control window $ctlstate)"
  [ "$iconic" = 20 ] || LINE+="!"
  # Activated again.
  xdotool windowactivate "$WIN" 2>/dev/null || true
  for _ in $(seq 30); do
    [ "$(wm_state "$WIN")" = Normal ] && viewable "$WIN" && [ "$(active)" = "$WIN" ] && break
    sleep 0.1
  done
  sleep 0.3
  s=$(wm_state "$WIN")
  viewable "$WIN" || s+=" unmapped"
  LINE+=", activated: $s"
  [ "$s" = Normal ] || LINE+="!"
  LINE+=", keys at $(who "$(active)")"
  [ "$(active)" = "$WIN" ] || LINE+="!"
  viewable "$CTL" && LINE+=", control window shown" || LINE+=", control window not shown!"
  xdotool key grave
  sleep 0.3
  xdotool key g
  if title_starts "Luma Step Chart"; then LINE+=", g: Luma Step Chart"; else LINE+=", g: $(name "$WIN")!"; fi
  xdotool key grave
  import -window root "$OUT/$MANAGER-minimise-3-$what-activated.png"
}

# controller-item: started windowed; each round shows the control window
# with the Controller item by keys (from windowed, which also goes full
# screen, or in the last two rounds from full screen), checks it, folds it
# by a click on the pattern and hides it with the item again.
row_controller_item() {
  local windowed i from shot crop ref r mid ref_mid diff area keys x y w h held=0 front=0 shows=0 bad=0 detail=""
  launch controller-item 0 || { LINE+=" no start!"; return; }
  windowed=$(settle "$WIN")
  for i in $(seq "$CONTROLLER_ROUNDS"); do
    from=windowed
    [ "$i" -gt "$((CONTROLLER_ROUNDS - 2))" ] && [ "$CONTROLLER_ROUNDS" -gt 2 ] && from=full
    if [ "$from" = full ] && [ "$(rect "$WIN")" != "$FS" ]; then
      xdotool key f
      settle "$WIN" "$FS" >/dev/null
    fi
    controller_by_keys here
    CTL=$(wait_window "^JVC")
    [ -n "$CTL" ] || { detail+=" $i: no control window!"; bad=1; continue; }
    shows=$((shows + 1))
    settle "$WIN" "$FS" >/dev/null
    sleep 0.3
    # What the user sees where the control window is: its client rectangle
    # cut from a screenshot of the root.
    crop=$(rect "$CTL")
    x=${crop%%,*}; y=${crop#*,}; y=${y%% *}; w=${crop#* }; h=${w#*x}; w=${w%x*}
    shot="$OUT/$MANAGER-controller-item-$i-shown.png"
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$shot"
    keys="$(who "$(active)")/$(who "$(xfocus)")"
    r=$(above "$CTL" "$WIN")
    # Folded by a click on the pattern, hidden by the item: the pattern alone
    # at the same place, to compare with.
    click_pattern
    controller_by_keys here
    gone "^JVC" || { detail+=" $i: not hidden!"; bad=1; }
    sleep 0.3
    ref="$OUT/$MANAGER-controller-item-$i-hidden.png"
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$ref"
    diff=$(differ "$shot" "$ref")
    area=$((w * h))
    mid=$(pixel "$((w / 2))" "$((h / 2))" "$shot")
    ref_mid=$(pixel "$((w / 2))" "$((h / 2))" "$ref")
    # In front, nearly every pixel of its rectangle is the control window's.
    local seen=front
    [[ $diff =~ ^[0-9]+$ ]] && [ "$((diff * 2))" -gt "$area" ] || seen=pattern
    if [ "$keys" = control/control ]; then
      held=$((held + 1))
      if [ "$r" = above ] && [ "$seen" = front ]; then
        front=$((front + 1))
      else
        detail+=" $i($from): keys $keys, stacked $r, pixels $seen ($diff of $area differ, middle $mid, pattern $ref_mid)!"
        bad=1
      fi
    else
      detail+=" $i($from): keys $keys, stacked $r, pixels $seen"
    fi
    # Windowed again for the next show from windowed.
    if [ "$i" -lt "$((CONTROLLER_ROUNDS - 2))" ]; then
      pattern_keys || true
      xdotool key f
      settle "$WIN" "$windowed" >/dev/null
    fi
  done
  LINE+=" shown $shows/$CONTROLLER_ROUNDS, held the keys $held, in front of the pattern while holding them $front/$held"
  [ "$front" = "$held" ] && [ "$bad" = 0 ] || LINE+="!"
  LINE+="$detail"
}

# menu-open: in full screen (stored) and windowed, three ways into a menu,
# each followed by "g".
row_menu_open() {
  local mode
  for mode in full windowed; do
    launch "menu-open-$mode" "$([ $mode = full ] && echo 1 || echo 0)" || { LINE+=" no start!"; return; }
    xdotool mousemove "$((SW / 2))" "$((SH / 2))"
    local want
    if [ "$mode" = full ]; then want=$(settle "$WIN" "$FS"); else want=$(settle "$WIN"); fi
    LINE+=" $mode ($want):"
    menu_then_g "$mode" f10 F10
    menu_then_g "$mode" alt+f alt+f
    menu_then_g "$mode" alt-down alt Down
    now=$(rect "$WIN")
    [ "$now" = "$want" ] || LINE+=" (ended $now)!"
    stop_app
    LINE+=";"
  done
}

# menu_then_g MODE WAY KEY...: the grey window ("`"), then KEY... (a menu
# must open), then "g": title and screen away from the menu unchanged. Then
# Escape when the menu is still open, and "g" must show the Luma Step Chart.
menu_then_g() {
  local mode=$1 way=$2 before after menu d b="$OUT/$MANAGER-menu-open-$1-$2"
  shift 2
  pattern_keys || true
  xdotool key grave
  sleep 0.5
  before=$(name "$WIN")
  import -window root "$b-1-before.png"
  xdotool key --delay 200 "$@"
  sleep 0.5
  menu=$(menu_window popup)
  if [ -z "$menu" ]; then
    # Every way opens a menu, F10 windowed too (the window's own bar).
    LINE+=" $way: no menu!"
    xdotool key grave
    return
  fi
  xdotool key g
  sleep 0.6
  after=$(name "$WIN")
  import -window root "$b-2-menu-g.png"
  # The screen's bottom right quarter, far from the menus at the top left.
  convert "$b-1-before.png" -crop "$((SW / 2))x$((SH / 2))+$((SW / 2))+$((SH / 2))" +repage "$OUT/q-a.png"
  convert "$b-2-menu-g.png" -crop "$((SW / 2))x$((SH / 2))+$((SW / 2))+$((SH / 2))" +repage "$OUT/q-b.png"
  d=$(differ "$OUT/q-a.png" "$OUT/q-b.png")
  rm -f "$OUT/q-a.png" "$OUT/q-b.png"
  LINE+=" $way: menu, g:"
  if [ "$after" = "$before" ] && [ "$d" = 0 ]; then
    LINE+=" unchanged"
  else
    LINE+=" \"$after\", $d pixels changed!"
  fi
  if [ -n "$(menu_window popup)" ]; then
    xdotool key Escape
    sleep 0.5
    [ -z "$(menu_window popup)" ] || LINE+=" (still open after Escape)!"
  else
    LINE+=" (g closed the menu)"
  fi
  xdotool key grave
  sleep 0.3
  xdotool key g
  if title_starts "Luma Step Chart"; then LINE+=", then g: Luma Step Chart"; else LINE+=", then g: $(name "$WIN")!"; fi
  import -window root "$b-3-closed-g.png"
  xdotool key grave
  sleep 0.3
}

# about-burst: full screen (stored), the control window shown by the item
# and folded by a click on the pattern; then rounds of "?", "c", Escape
# typed 20 ms apart, the focus spy running throughout.
row_about_burst() {
  local i t0 t1 now lost=0 held=0 aboutleft=0 skipped=0 chain detail="" spy="$OUT/$MANAGER-about-burst-focus.txt"
  launch about-burst 1 || { LINE+=" no start!"; return; }
  settle "$WIN" "$FS" >/dev/null
  controller_by_keys here
  CTL=$(wait_window "^JVC")
  [ -n "$CTL" ] || { LINE+=" no control window!"; return; }
  sleep 0.3
  click_pattern
  import -window root "$OUT/$MANAGER-about-burst-1-folded.png"
  start_spy "$spy" $((ABOUT_ROUNDS * 8 + 20))
  for i in $(seq "$ABOUT_ROUNDS"); do
    # The pattern window full screen and holding the keys.
    pattern_keys || true
    if [ "$(rect "$WIN")" != "$FS" ]; then
      xdotool key f
      now=$(settle "$WIN" "$FS")
    fi
    if [ "$(rect "$WIN")" != "$FS" ] || [ "$(active)" != "$WIN" ]; then
      skipped=$((skipped + 1))
      detail+=" $i: not ready ($(rect "$WIN"), keys at $(who "$(active)"))!"
      continue
    fi
    t0=$(now_ms)
    xdotool key --delay 20 question c Escape
    now=$(leaves "$WIN" "$FS")
    t1=$(now_ms)
    chain=$(holders "$spy" "$t0" "$t1")
    if [ "$now" = "$FS" ]; then
      lost=$((lost + 1))
      detail+=" $i: full screen kept, keys at $(who "$(active)") ($chain)!"
      [ "$lost" = 1 ] && import -window root "$OUT/$MANAGER-about-burst-2-escape-lost.png"
    elif [[ $chain == *control* ]]; then
      held=$((held + 1))
      detail+=" $i: ($chain)!"
    fi
    # A "c" typed before the about window held the keys went straight to
    # the pattern window (a window the user sees), and the about window,
    # which then got no key, stays: closed here, counted but no fault.
    gone "^Tessivar$" || { aboutleft=$((aboutleft + 1)); xdotool key Escape; }
  done
  stop_spy
  LINE+=" $ABOUT_ROUNDS rounds: full screen kept (Escape lost) $lost"
  [ "$lost" = 0 ] || LINE+="!"
  LINE+=", control window held the keys (full screen left) $held"
  [ "$held" = 0 ] || LINE+="!"
  [ "$aboutleft" = 0 ] || LINE+=", about window left shown (the c came first) $aboutleft"
  [ "$skipped" = 0 ] || LINE+=", not ready $skipped!"
  LINE+="$detail"
}

# no-wm: (a) the keys right after a start with full screen stored; (b) the
# save dialog after No to the replace question.
row_no_wm() {
  local shot f now desk question
  DIALOG=""
  QUESTION=""
  if [ "$MANAGER" != none ]; then
    LINE+=" skipped: only without a window manager"
    return
  fi
  # (a) The pointer over the pattern, nothing clicked, no focus given.
  xdotool mousemove "$((SW / 2))" "$((SH / 2))"
  launch no-wm 1 nofocus || { LINE+=" no start!"; return; }
  f=$(xfocus)
  LINE+=" X focus at start: $(who "$f")"
  settle "$WIN" "$FS" >/dev/null
  f=$(xfocus)
  LINE+=" ($(who "$f") once full screen)"
  [ "$f" = "$WIN" ] || LINE+="!"
  xdotool key alt
  sleep 0.5
  shot="$OUT/$MANAGER-no-wm-1-alt.png"
  import -window root "$shot"
  if [ "$(top_rows "$shot" 24)" != 0 ]; then LINE+=", alt: bar"; else LINE+=", alt: no bar!"; fi
  # Alt again puts the bar away; Alt+F opens the File menu.
  xdotool key alt
  sleep 0.5
  alt_f_menu "$OUT/$MANAGER-no-wm-2-alt-f.png" "alt+f"
  settle "$WIN" "$FS" >/dev/null
  # (b) The measuring tool's save dialog, in the Desktop folder.
  desk="$HOME_NOW/Desktop"
  : >"$desk/already.jpg"
  click_pattern
  xdotool key p
  sleep 0.4
  xdotool key s
  LINE+="; Save Image with Measurement:"
  save_after_no "Save Image" "$desk/already.jpg" "$desk" typed-after-no typed-after-no.jpg b || return 0
  # (c) The control window's Save Zones, in the Documents folder; after its
  # dialog the control window holds the keys, unfolded.
  local docs="$HOME_NOW/Documents" shown x y after
  : >"$docs/already.txt"
  click_pattern
  controller_by_keys here
  CTL=$(wait_window "^JVC")
  [ -n "$CTL" ] || { LINE+="; no control window!"; return; }
  sleep 0.5
  shown=$(rect "$CTL")
  x=${shown%%,*}; y=${shown#*,}; y=${y%% *}
  # The Save Zones... button, at (6, 246) in the window, 150 wide.
  xdotool mousemove "$((x + 80))" "$((y + 256))" click 1
  LINE+="; Save Zones ($shown):"
  save_after_no "Save Zone" "$docs/already.txt" "$docs" zones-after-no zones-after-no c || return 0
  xdotool mousemove "$((SW - 40))" "$((SH - 40))"
  sleep 0.6
  f=$(xfocus)
  after=$(rect "$CTL")
  LINE+=", then X focus $(who "$f")"
  [ "$f" = "$CTL" ] || LINE+="!"
  LINE+=", control window $after"
  [ "$after" = "$shown" ] || LINE+=" (not as shown: folded)!"
}

# alt_f_menu SHOT LABEL: Alt+F must open a menu (a screenshot to SHOT);
# Escape closes it again.
alt_f_menu() {
  xdotool key alt+f
  sleep 0.5
  import -window root "$1"
  if [ -n "$(menu_window popup)" ]; then
    LINE+=", $2: menu"
    xdotool key Escape
    sleep 0.4
  else
    LINE+=", $2: no menu!"
  fi
}

# save_after_no TITLE EXISTING FOLDER NEW WRITTEN STEP: in the save dialog
# named TITLE (just asked for), the path of the EXISTING file and Return;
# No (Escape) to the replace question with the pointer away from the
# dialog; then NEW typed as the name and Return: FOLDER/WRITTEN must be
# written. Fails when the dialog did not open or the question did not come.
save_after_no() {
  local title=$1 existing=$2 folder=$3 new=$4 written=$5 step=$6 f
  DIALOG=$(wait_window "^$title")
  if [ -z "$DIALOG" ]; then
    LINE+=" no dialog!"
    return 1
  fi
  sleep 0.5
  LINE+=" dialog: X focus $(who "$(xfocus)")"
  # A full path leaves no doubt about the folder.
  xdotool key ctrl+a
  xdotool type --delay 30 "$existing"
  sleep 0.3
  xdotool key Return
  sleep 0.8
  QUESTION=$(xdotool search --onlyvisible --name "^$title" 2>/dev/null | grep -v "^$DIALOG$" | head -1 || true)
  if [ -z "$QUESTION" ]; then
    LINE+=", no replace question!"
    import -window root "$OUT/$MANAGER-no-wm-$step-no-question.png"
    xdotool windowfocus "$DIALOG" 2>/dev/null || true
    xdotool key Escape
    return 1
  fi
  import -window root "$OUT/$MANAGER-no-wm-$step-1-question.png"
  LINE+=", question: X focus $(who "$(xfocus)")"
  # The pointer over the pattern, away from the dialog: keys must not need it.
  xdotool mousemove "$((SW - 40))" "$((SH - 40))"
  sleep 0.2
  # Escape is the question's No.
  xdotool key Escape
  sleep 0.6
  if [ -n "$(xdotool search --onlyvisible --name "^$title" 2>/dev/null | grep -v "^$DIALOG$" || true)" ]; then
    LINE+=", the question still shown after Escape!"
    return 1
  fi
  f=$(xfocus)
  LINE+=", No: X focus $(who "$f")"
  [ "$f" = "$DIALOG" ] || LINE+="!"
  xdotool key ctrl+a
  xdotool type --delay 30 "$new"
  sleep 0.3
  xdotool key Return
  for _ in $(seq 20); do [ -e "$folder/$written" ] && break; sleep 0.1; done
  if [ -e "$folder/$written" ]; then
    LINE+=", a new name typed: written"
  else
    LINE+=", a new name typed: not written!"
    import -window root "$OUT/$MANAGER-no-wm-$step-2-not-written.png"
    # Away with the dialog: its window given the focus directly.
    xdotool windowfocus "$DIALOG" 2>/dev/null || true
    xdotool key Escape
  fi
  gone "^$title" || LINE+=" (the dialog stays)!"
}

# ctl_hatch: the control window's "h", typed to whichever window holds the
# keys: the hatch; fails when the pattern did not become it.
ctl_hatch() {
  xdotool key h
  title_starts "Hatch"
}

# ctl_g PREFIX [still TABS [KEYS...]]: with the hatch shown, "g" typed to
# whichever window holds the keys: the pattern must become the Shape Grid.
# Adds " PREFIX: g ok" or what it saw instead. With "still" the keys are in
# a field: "g", then Escape and KEYS... and "g" again must leave the hatch
# (the field keeps them all), and TABS Tabs lead past the last field before
# the last "g".
ctl_g() {
  local prefix=$1
  if [ "${2:-}" = still ]; then
    local tabs=$3 k
    shift 3
    for k in g Escape "$@" g; do
      xdotool key "$k"
      sleep 0.15
    done
    sleep 0.2
    [[ $(name "$WIN") == "Hatch"* ]] || { LINE+=" $prefix: g, Escape $* g switched the pattern while a field held the keys!"; return; }
    xdotool key --delay 60 $(printf 'Tab %.0s' $(seq "$tabs"))
    sleep 0.2
  fi
  xdotool key g
  if title_starts "Shape Grid"; then LINE+=" $prefix: g ok"; else LINE+=" $prefix: g gave \"$(name "$WIN")\"!"; fi
}

# launch_control ROW-HOME: a windowed start (launch), then the control
# window shown by the Controller item by keys (the pattern window goes full
# screen); CTL := the control window. Fails, with the reason in LINE, when
# either does not come.
launch_control() {
  launch "$1" 0 || { LINE+=" no start!"; return 1; }
  settle "$WIN" >/dev/null
  controller_by_keys here
  CTL=$(wait_window "^JVC")
  [ -n "$CTL" ] || { LINE+=" no control window!"; return 1; }
  settle "$WIN" "$FS" >/dev/null
}

# control-tab: the control window shown by the Controller item (at its
# narrow width: no field in sight), then 1, 3 and 7 Tabs, each followed by
# "g", which must still switch the pattern. Then at full width (both
# triangles clicked open), for each of the six fields: Tabs up to it, "g"
# (typed into the field: the pattern stays), Escape (the field keeps the
# keys; in the name field "k" and Up as well), "g" (the pattern stays),
# then Tabs past the last field and "g" (the Shape Grid).
row_control_tab() {
  local n shown x y i
  launch_control control-tab || return 0
  sleep 0.3
  shown=$(rect "$CTL")
  LINE+=" narrow ($shown):"
  for n in 1 3 7; do
    ctl_hatch || LINE+=" h gave \"$(name "$WIN")\"!"
    xdotool key --delay 60 $(printf 'Tab %.0s' $(seq "$n"))
    ctl_g "$n Tab"
  done
  [ "$(active)" = "$CTL" ] || LINE+=" (keys at $(who "$(active)"))!"
  import -window root "$OUT/$MANAGER-control-tab-1-narrow.png"
  # The two triangles: at (411, 297) and (1036, 297), 27 x 29.
  x=${shown%%,*}; y=${shown#*,}; y=${y%% *}
  xdotool mousemove "$((x + 424))" "$((y + 311))" click 1
  sleep 0.4
  xdotool mousemove "$((x + 1049))" "$((y + 311))" click 1
  sleep 0.4
  # The pointer back over the pattern, away from every window's edge.
  xdotool mousemove "$((SW * 3 / 4))" "$((SH * 3 / 4))"
  shown=$(rect "$CTL")
  LINE+="; full width ($shown):"
  [[ $shown == *" 1664x"* ]] || LINE+=" (not 1664 wide)!"
  for i in 1 2 3 4 5 6; do
    ctl_hatch || LINE+=" h gave \"$(name "$WIN")\"!"
    xdotool key --delay 60 $(printf 'Tab %.0s' $(seq "$i"))
    if [ "$i" = 6 ]; then ctl_g "field $i" still 1 k Up; else ctl_g "field $i" still "$((7 - i))"; fi
  done
  import -window root "$OUT/$MANAGER-control-tab-2-full-width.png"
  [ "$(active)" = "$CTL" ] || LINE+=" (keys at $(who "$(active)"))!"
}

# control-menus: the control window holding the keys, in full screen and
# windowed: Alt+F and F10 (and in full screen a tapped Alt) must open a
# menu; Escape closes it, the control window still holds the keys and "g"
# switches the pattern.
row_control_menus() {
  local mode way folded x y
  launch_control control-menus || return 0
  xdotool mousemove "$((SW * 3 / 4))" "$((SH * 3 / 4))"
  sleep 0.3
  for mode in full windowed; do
    if [ "$mode" = windowed ]; then
      click_pattern
      xdotool key f
      settle "$WIN" "!$FS" >/dev/null
      sleep 0.3
      # The folded control window clicked: it unfolds and takes the keys.
      folded=$(rect "$CTL")
      x=${folded%%,*}; y=${folded#*,}; y=${y%% *}
      xdotool mousemove "$((x + 100))" "$((y + 1))" click 1
      sleep 0.6
      xdotool mousemove "$((SW * 3 / 4))" "$((SH * 3 / 4))"
    fi
    LINE+=" $mode:"
    for way in alt+f F10 alt; do
      [ "$mode" = windowed ] && [ "$way" = alt ] && continue
      [ "$(active)" = "$CTL" ] || { LINE+=" $way: keys at $(who "$(active)")!"; continue; }
      xdotool key "$way"
      sleep 0.5
      if [ -n "$(menu_window popup)" ]; then
        LINE+=" $way: menu,"
        import -window root "$OUT/$MANAGER-control-menus-$mode-$way.png"
        xdotool key Escape
        sleep 0.4
        [ -z "$(menu_window popup)" ] || { LINE+=" still open after Escape!"; xdotool key Escape; sleep 0.3; }
      else
        LINE+=" $way: no menu!"
      fi
      ctl_hatch && ctl_g "then" || LINE+=" then h gave \"$(name "$WIN")\"!"
    done
  done
}

# less-greater: windowed, the grey window, Right (the next pattern), then
# ">" (the one after) and "<" (back to the one Right gave).
row_less_greater() {
  local right after
  launch less-greater 0 || { LINE+=" no start!"; return; }
  settle "$WIN" >/dev/null
  pattern_keys || true
  xdotool key grave
  title_starts "Window Gray" || true
  local gray
  gray=$(name "$WIN")
  xdotool key Right
  # Each key's pattern waited for (5 s at most), not a fixed pause: on a
  # busy machine a title read 0.4 s after the key was still the one before.
  for _ in $(seq 50); do [ "$(name "$WIN")" != "$gray" ] && break; sleep 0.1; done
  right=$(name "$WIN")
  LINE+=" Right: \"$right\""
  xdotool key greater
  if title_starts "Luma Step Chart"; then LINE+=", >: Luma Step Chart"; else LINE+=", >: \"$(name "$WIN")\"!"; fi
  xdotool key less
  for _ in $(seq 50); do [ "$(name "$WIN")" = "$right" ] && break; sleep 0.1; done
  after=$(name "$WIN")
  LINE+=", <: \"$after\""
  [ "$after" = "$right" ] && [ "$right" != "$gray" ] || LINE+="!"
}

# other-program: no window manager only. Another program's window (xev)
# in the bottom right corner, clear of the windowed pattern window, with the
# pointer on it and the X focus PointerRoot (a fresh server's); the program
# started windowed must leave the keys there: "two" typed then reaches xev
# and leaves the pattern as it was.
row_other_program() {
  local xevlog="$OUT/$MANAGER-other-program-xev.txt" before f pid
  if [ "$MANAGER" != none ]; then
    LINE+=" skipped: only without a window manager"
    return
  fi
  # The bottom right corner: the windowed pattern window (1800 x 1000) lies
  # at the top left or in the middle.
  xev -geometry 50x30+1865+1045 -event keyboard >"$xevlog" 2>&1 &
  pid=$!
  sleep 0.5
  # (A program of an earlier row that ended left the focus on the root.)
  python3 "$HOMEDIR/focusspy.py" pointerroot || true
  xdotool mousemove 1890 1060
  LINE+=" X focus before: $(who "$(xfocus)")"
  launch other-program 0 nofocus || { LINE+=" no start!"; stop_pid "$pid"; return; }
  settle "$WIN" >/dev/null
  sleep 0.5
  before=$(name "$WIN")
  f=$(xfocus)
  LINE+=", after the start: $(who "$f")"
  [ "$f" != "$WIN" ] || LINE+="!"
  xdotool type --delay 80 two
  sleep 0.5
  import -window root "$OUT/$MANAGER-other-program.png"
  if grep -q "(keysym 0x74, t)" "$xevlog" && grep -q "(keysym 0x77, w)" "$xevlog" && grep -q "(keysym 0x6f, o)" "$xevlog"; then
    LINE+=", \"two\" reached xev"
  else
    LINE+=", \"two\" did not reach xev!"
  fi
  if [ "$(name "$WIN")" = "$before" ]; then LINE+=", the pattern stayed"; else LINE+=", the pattern became \"$(name "$WIN")\"!"; fi
  # The pointer over the pattern window: X sends the keys there now, and
  # they act as after a click on it, without taking the X focus.
  xdotool mousemove "$((SW / 3))" "$((SH / 3))"
  sleep 0.3
  xdotool key g
  if title_starts "Luma Step Chart"; then LINE+=", pointer over the pattern: g ok"; else LINE+=", pointer over the pattern: g gave \"$(name "$WIN")\"!"; fi
  f=$(xfocus)
  LINE+=" (X focus $(who "$f"))"
  [ "$f" != "$WIN" ] || LINE+="!"
  alt_f_menu "$OUT/$MANAGER-other-program-alt-f.png" "alt+f"
  f=$(xfocus)
  LINE+=", Escape: X focus $(who "$f")"
  [ "$f" != "$WIN" ] || LINE+="!"
  # The pointer back on xev: the keys are xev's again.
  xdotool mousemove 1890 1060
  sleep 0.5
  before=$(name "$WIN")
  : >"$xevlog"
  xdotool key w
  sleep 0.5
  f=$(xfocus)
  if grep -aq "(keysym 0x77, w)" "$xevlog"; then LINE+="; pointer back on xev: \"w\" reached xev"; else LINE+="; pointer back on xev: \"w\" did not reach xev!"; fi
  if [ "$(name "$WIN")" = "$before" ]; then LINE+=", the pattern stayed"; else LINE+=", the pattern became \"$(name "$WIN")\"!"; fi
  LINE+=" (X focus $(who "$f"))"
  stop_pid "$pid"
}

# alt-windowed: windowed, the grey window; a tapped Alt must change what the
# screen shows (the menu bar's first title marked, the keys in the bar);
# Escape gives the keys back, and Right then steps the pattern.
row_alt_windowed() {
  local b="$OUT/$MANAGER-alt-windowed" d before
  launch alt-windowed 0 || { LINE+=" no start!"; return; }
  settle "$WIN" >/dev/null
  xdotool mousemove "$((SW * 3 / 4))" "$((SH * 3 / 4))"
  pattern_keys || true
  xdotool key grave
  sleep 0.5
  before=$(name "$WIN")
  import -window root "$b-1-before.png"
  xdotool key alt
  sleep 0.5
  import -window root "$b-2-alt.png"
  d=$(differ "$b-1-before.png" "$b-2-alt.png")
  LINE+=" alt: $d pixels changed"
  [[ $d =~ ^[0-9]+$ ]] && [ "$d" -gt 0 ] || LINE+="!"
  xdotool key Escape
  sleep 0.3
  xdotool key Right
  sleep 0.5
  if [ "$(name "$WIN")" != "$before" ]; then LINE+=", Escape, Right: \"$(name "$WIN")\""; else LINE+=", Escape, Right: the pattern stayed!"; fi
  [ -z "$(menu_window popup)" ] || { LINE+=" (a menu is open)!"; xdotool key Escape; }
}

# bar_strip FILE: the pattern window's top 24 rows, 420 wide (the menu
# bar's titles, windowed its own bar, in full screen the bar shown over the
# pattern), cut from a screenshot of the root.
bar_strip() {
  local r x y
  r=$(rect "$WIN")
  x=${r%%,*}; y=${r#*,}; y=${y%% *}
  import -window root -crop "420x24+$x+$y" +repage "$1"
}

# alt-meta: windowed and in full screen (stored), the grey window: Alt with
# Meta (the Super key) in either order, each let go in either order, must
# mark no title and open no menu (the bar's strip as before); a tapped Alt
# then marks File (the strip changes).
row_alt_meta() {
  local mode b want d i
  local -a ways=("keydown alt sleep 0.1 key super sleep 0.1 keyup alt"
                 "keydown alt sleep 0.1 keydown super sleep 0.1 keyup alt sleep 0.1 keyup super"
                 "keydown super sleep 0.1 key alt sleep 0.1 keyup super"
                 "keydown super sleep 0.1 keydown alt sleep 0.1 keyup super sleep 0.1 keyup alt")
  local -a names=("alt, super tapped" "alt+super, alt let go first" "super, alt tapped" "super+alt, super let go first")
  for mode in windowed full; do
    launch "alt-meta-$mode" "$([ $mode = full ] && echo 1 || echo 0)" || { LINE+=" no start!"; return; }
    xdotool mousemove "$((SW * 3 / 4))" "$((SH * 3 / 4))"
    if [ "$mode" = full ]; then want=$(settle "$WIN" "$FS"); else want=$(settle "$WIN"); fi
    pattern_keys || true
    xdotool key grave
    sleep 0.5
    b="$OUT/$MANAGER-alt-meta-$mode"
    bar_strip "$b-0-before.png"
    LINE+=" $mode:"
    for i in 0 1 2 3; do
      # shellcheck disable=SC2086
      xdotool ${ways[$i]}
      sleep 0.5
      bar_strip "$b-$((i + 1)).png"
      d=$(differ "$b-0-before.png" "$b-$((i + 1)).png")
      if [ -n "$(menu_window popup)" ]; then
        LINE+=" ${names[$i]}: a menu opened!"
        xdotool key Escape Escape
      elif [ "$d" != 0 ]; then
        LINE+=" ${names[$i]}: marked ($d pixels)!"
        xdotool key Escape
      else
        LINE+=" ${names[$i]}: nothing,"
      fi
      sleep 0.3
    done
    xdotool key alt
    sleep 0.5
    bar_strip "$b-5-alt.png"
    d=$(differ "$b-0-before.png" "$b-5-alt.png")
    if [[ $d =~ ^[0-9]+$ ]] && [ "$d" -gt 0 ]; then LINE+=" alt tapped: marked"; else LINE+=" alt tapped: nothing!"; fi
    xdotool key Escape
    sleep 0.4
    [ "$(rect "$WIN")" = "$want" ] || LINE+=" (ended $(rect "$WIN"))!"
    [[ $(name "$WIN") == "Window Gray"* ]] || LINE+=" (the pattern became \"$(name "$WIN")\")!"
    stop_app
    LINE+=";"
  done
}

# escape-mark: windowed and in full screen (stored), the grey window: F10
# and Alt+F open the File menu and Escape closes it: no title stays marked
# (the bar's strip as before). A tapped Alt marks File, Right moves the mark
# (the bar holds the keys), Escape ends it (the strip as before, full screen
# or windowed as before), and "g" then switches the pattern.
row_escape_mark() {
  local mode b want d way
  for mode in windowed full; do
    launch "escape-mark-$mode" "$([ $mode = full ] && echo 1 || echo 0)" || { LINE+=" no start!"; return; }
    xdotool mousemove "$((SW * 3 / 4))" "$((SH * 3 / 4))"
    if [ "$mode" = full ]; then want=$(settle "$WIN" "$FS"); else want=$(settle "$WIN"); fi
    pattern_keys || true
    xdotool key grave
    sleep 0.5
    b="$OUT/$MANAGER-escape-mark-$mode"
    bar_strip "$b-0-before.png"
    LINE+=" $mode:"
    for way in F10 alt+f; do
      xdotool key "$way"
      sleep 0.5
      if [ -z "$(menu_window popup)" ]; then LINE+=" $way: no menu!"; continue; fi
      xdotool key Escape
      sleep 0.5
      bar_strip "$b-$way-escape.png"
      d=$(differ "$b-0-before.png" "$b-$way-escape.png")
      if [ "$d" = 0 ]; then LINE+=" $way, Escape: nothing marked,"; else LINE+=" $way, Escape: still marked ($d pixels)!"; xdotool key Escape; fi
      sleep 0.3
    done
    xdotool key alt
    sleep 0.5
    bar_strip "$b-1-alt.png"
    d=$(differ "$b-0-before.png" "$b-1-alt.png")
    if [[ $d =~ ^[0-9]+$ ]] && [ "$d" -gt 0 ]; then LINE+=" alt: marked"; else LINE+=" alt: nothing marked!"; fi
    xdotool key Right
    sleep 0.4
    bar_strip "$b-2-right.png"
    d=$(differ "$b-1-alt.png" "$b-2-right.png")
    if [[ $d =~ ^[0-9]+$ ]] && [ "$d" -gt 0 ]; then LINE+=", Right: the mark moved"; else LINE+=", Right: the mark stayed!"; fi
    xdotool key Escape
    sleep 0.5
    bar_strip "$b-3-escape.png"
    d=$(differ "$b-0-before.png" "$b-3-escape.png")
    if [ "$d" = 0 ]; then LINE+=", Escape: nothing marked"; else LINE+=", Escape: still marked ($d pixels)!"; fi
    [ "$(rect "$WIN")" = "$want" ] || LINE+=" (ended $(rect "$WIN"))!"
    xdotool key g
    if title_starts "Luma Step Chart"; then LINE+=", g ok"; else LINE+=", g gave \"$(name "$WIN")\"!"; fi
    stop_app
    LINE+=";"
  done
}

# alt-drag: openbox only. The control window moved by Alt and a drag of the
# left button (the window manager's own move), then Alt and a click on it
# without a move: when Alt is let go no menu may open.
row_alt_drag() {
  local shown x y moved
  if [ "$MANAGER" != openbox ]; then
    LINE+=" skipped: only under openbox"
    return
  fi
  launch_control alt-drag || return 0
  sleep 0.3
  shown=$(rect "$CTL")
  x=${shown%%,*}; y=${shown#*,}; y=${y%% *}
  xdotool mousemove "$((x + 200))" "$((y + 150))"
  xdotool keydown alt
  sleep 0.1
  xdotool mousedown 1
  for step in 1 2 3 4 5; do
    xdotool mousemove "$((x + 200 + step * 30))" "$((y + 150 + step * 20))"
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.1
  xdotool keyup alt
  sleep 0.6
  moved=$(rect "$CTL")
  import -window root "$OUT/$MANAGER-alt-drag.png"
  LINE+=" moved from $shown to $moved"
  [ "$moved" != "$shown" ] || LINE+=" (not moved)!"
  if [ -n "$(menu_window popup)" ]; then
    LINE+=", Alt let go: a menu opened!"
    xdotool key Escape
    sleep 0.3
  else
    LINE+=", Alt let go: no menu"
  fi
  # Alt and a click that does not move it: the window manager takes the
  # pointer all the same.
  xdotool mousemove "$((x + 350))" "$((y + 300))"
  xdotool keydown alt
  sleep 0.1
  xdotool click 1
  sleep 0.1
  xdotool keyup alt
  sleep 0.6
  if [ -n "$(menu_window popup)" ]; then
    LINE+="; Alt and a click: a menu opened!"
    xdotool key Escape
  else
    LINE+="; Alt and a click: no menu"
  fi
}

# ---- the projectors list from the keyboard ---------------------------------------

# list_shot FILE: a root screenshot with the control window's projectors
# list blacked out (its cells change with the typing, nothing else may).
list_shot() {
  local x y
  read -r x y _ _ < <(rect_fields "$CTL")
  import -window root "$1.full.png"
  # The list: 585 x 244 at (1068, 20) in the window, 2 pixels more around.
  convert "$1.full.png" -fill black \
    -draw "rectangle $((x + 1066)),$((y + 18)) $((x + 1655)),$((y + 266))" "$1"
}

# settings_sum: the settings file's checksum, or "none".
settings_sum() {
  local f="$HOME_NOW/.config/Tessivar Settings.xml"
  if [ -f "$f" ]; then md5sum <"$f" | cut -d' ' -f1; else echo none; fi
}

# list_kept WHAT BEFORE-SHOT TITLE SETTINGS: after the keys, the screen
# outside the list (both windows, the control window's map, log, fields and
# title), the pattern window's title and the settings file are as they
# were; adds what differs to LINE.
list_kept() {
  local what=$1 before=$2 title=$3 sum=$4 after="$OUT/$MANAGER-control-list-$5.png" n
  sleep 0.6
  list_shot "$after"
  n=$(differ "$before" "$after")
  if [ "$n" = 0 ]; then LINE+=" $what: nothing outside the list changed"; else LINE+=" $what: $n pixels outside the list changed!"; fi
  [ "$(name "$WIN")" = "$title" ] || LINE+=" (the pattern became \"$(name "$WIN")\")!"
  [ "$(name "$CTL")" = "$CTITLE" ] || LINE+=" (the control window's title became \"$(name "$CTL")\")!"
  [ "$(settings_sum)" = "$sum" ] || LINE+=" (the settings were written)!"
  [ "$(active)" = "$CTL" ] || LINE+=" (keys at $(who "$(active)"))!"
}

# control-list: the control window at full width and its projectors list
# used from the keyboard alone. A double click on the first row's name
# cell, Tab (Password), Tab (the column after it), then "k" and Up, which
# on the zone map would leave select mode and nudge a zone (and upload it):
# nothing outside the list changes on the screen (the map, the log, the
# fields, the pattern and both titles), and no settings are written. Then
# in the row's last cell (double-clicked) Down adds a row with its name
# cell open: "Attic", Tab, "pw", Tab,
# "127.0.0.1", then in its last cell (double-clicked) "ATT", Shift+Tab: nothing is
# chosen (a choice retitles the control window, fills the name field and
# saves the settings); "k", Up and "`" after it stay in the list too.
row_control_list() {
  local shown x y title sum before
  launch_control control-list || return 0
  sleep 0.3
  shown=$(rect "$CTL")
  x=${shown%%,*}; y=${shown#*,}; y=${y%% *}
  xdotool mousemove "$((x + 424))" "$((y + 311))" click 1
  sleep 0.4
  xdotool mousemove "$((x + 1049))" "$((y + 311))" click 1
  sleep 0.4
  shown=$(rect "$CTL")
  x=${shown%%,*}; y=${shown#*,}; y=${y%% *}
  [[ $shown == *" 1664x"* ]] || LINE+=" (not 1664 wide)!"
  # A still pattern behind (the one shown first, and the hatch, change
  # their colours as they run).
  xdotool mousemove "$((SW * 3 / 4))" "$((SH * 3 / 4))"
  xdotool key g
  title_starts "Shape Grid" || LINE+=" g gave \"$(name "$WIN")\"!"
  title=$(name "$WIN")
  CTITLE=$(name "$CTL")
  sum=$(settings_sum)
  # The first row's name cell: the second column (58 to 175 of the list),
  # the first row under the heading.
  xdotool mousemove "$((x + 1068 + 115))" "$((y + 20 + 40))" click --repeat 2 --delay 80 1
  sleep 0.4
  xdotool mousemove "$((SW * 3 / 4))" "$((SH * 3 / 4))"
  sleep 0.6
  before="$OUT/$MANAGER-control-list-0-editing.png"
  list_shot "$before"
  xdotool key --delay 150 Tab Tab
  sleep 0.3
  import -window root "$OUT/$MANAGER-control-list-1-two-tabs.png"
  xdotool key --delay 150 k Up
  list_kept "Tab, Tab, k, Up" "$before" "$title" "$sum" 2-k-up
  # A new row from the keyboard: Down on the last row (its last cell
  # double-clicked first, so that this part holds whatever the first did).
  xdotool mousemove "$((x + 1068 + 515))" "$((y + 20 + 40))" click --repeat 2 --delay 80 1
  sleep 0.4
  xdotool mousemove "$((SW * 3 / 4))" "$((SH * 3 / 4))"
  sleep 0.3
  xdotool key Down
  sleep 0.4
  xdotool type --delay 60 Attic
  xdotool key Tab
  xdotool type --delay 60 pw
  xdotool key Tab
  xdotool type --delay 60 127.0.0.1
  # Its last cell, double-clicked (where the Tab has put the editing).
  xdotool mousemove "$((x + 1068 + 515))" "$((y + 20 + 40 + 30))" click --repeat 2 --delay 80 1
  sleep 0.4
  xdotool mousemove "$((SW * 3 / 4))" "$((SH * 3 / 4))"
  xdotool type --delay 60 ATT
  sleep 0.4
  before="$OUT/$MANAGER-control-list-3-new-row.png"
  list_shot "$before"
  xdotool key shift+Tab
  list_kept "new row, Shift+Tab from its last cell" "$before" "$title" "$sum" 4-shift-tab
  xdotool key --delay 150 k Up grave
  list_kept "then k, Up and \`" "$before" "$title" "$sum" 5-k-up-grave
}

# ---- one manager ---------------------------------------------------------------

run_row() {
  LINE="$MANAGER | $1 |"
  case $1 in
    minimise) row_minimise ;;
    controller-item) row_controller_item ;;
    menu-open) row_menu_open ;;
    about-burst) row_about_burst ;;
    no-wm) row_no_wm ;;
    control-tab) row_control_tab ;;
    control-menus) row_control_menus ;;
    less-greater) row_less_greater ;;
    other-program) row_other_program ;;
    alt-windowed) row_alt_windowed ;;
    alt-drag) row_alt_drag ;;
    control-list) row_control_list ;;
    alt-meta) row_alt_meta ;;
    escape-mark) row_escape_mark ;;
    *) LINE+=" unknown row!" ;;
  esac
  stop_spy
  stop_app
  [[ $LINE != *'!'* ]] || FAILED=1
  echo "$LINE"
}

for MANAGER in "${MANAGERS[@]}"; do
  xcheck_screen "$SW" "$SH" -wr
  if [ "$MANAGER" != none ]; then
    WM_PROGRAM=$MANAGER start_wm "$OUT/$MANAGER.log" HOME="$HOMEDIR" || { FAILED=1; continue; }
  fi
  if [ "$MANAGER" = metacity ]; then
    CONTROLLER_ROUNDS=$CONTROLLER_ROUNDS_METACITY
    ABOUT_ROUNDS=$ABOUT_ROUNDS_METACITY
  else
    CONTROLLER_ROUNDS=$CONTROLLER_ROUNDS_OTHER
    ABOUT_ROUNDS=$ABOUT_ROUNDS_OTHER
  fi
  for row in ${KEYS_ROWS:-minimise controller-item menu-open about-burst no-wm other-program control-tab control-list control-menus less-greater alt-windowed alt-drag alt-meta escape-mark}; do
    { [ "$row" != no-wm ] && [ "$row" != other-program ]; } || [ "$MANAGER" = none ] || continue
    run_row "$row"
  done
  stop_wm
done
if [ "$FAILED" = 0 ]; then echo "keys: all rows pass"; else echo "keys: FAILED"; fi
exit "$FAILED"
