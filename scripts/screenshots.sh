#!/usr/bin/env bash
# Starts the application under Xvfb at 1920 x 1080, steps through patterns
# with real key presses (xdotool) and saves a screenshot after each step in
# screenshots/. Usage: scripts/screenshots.sh [display-number]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/screenshots_common.sh
screenshots_setup 93 "${1:-}"
rm -f "$OUT"/*.png

# ---- alignment patterns ------------------------------------------------------
# Hatch, shape grid, dot focus, fine pixel grid, tiled text, checkerboard and
# the two fractals with their variants by Up, full screen on a 3840 x 2160
# screen at scale 1, 2 and 1.5, with a window manager, in screenshots/alignment/.
# "scripts/screenshots.sh N alignment" takes only these.
alignmentShots() {
  local out="$OUT/alignment" scale n
  mkdir -p "$out"
  rm -f "$out"/*.png "$out"/*.log
  start_screen 3840 2160
  start_wm
  for scale in 1 2 1.5; do
    start_app "$out/app-scale-$scale.log" QT_SCALE_FACTOR=$scale || exit 1
    n=0
    # alignKey NAME WAIT KEY...: keys to the pattern window, then a shot.
    alignKey() {
      local name=$1 wait=$2
      shift 2
      focus "$WIN"
      xdotool key --delay 150 "$@"
      sleep "$wait"
      n=$((n + 1))
      import -window root "$out/scale-$scale-$(printf '%02d' "$n")-$name.png"
    }
    xdotool mousemove 3800 2100
    alignKey full-screen 1 f
    alignKey hatch 0.7 h
    alignKey hatch-up 0.7 Up
    alignKey hatch-up-2 0.7 Up
    alignKey hatch-up-3 0.7 Up
    alignKey shape-grid 0.7 Right
    alignKey shape-grid-up 0.7 Up
    alignKey shape-grid-up-2 0.7 Up
    alignKey shape-grid-up-3 0.7 Up
    alignKey dot-focus 1 d
    alignKey dot-focus-up 1 Up
    alignKey dot-focus-up-2 1 Up
    alignKey fine-pixel-grid 1 Right
    alignKey fine-pixel-grid-up 1 Up
    alignKey tiled-text 1 q
    alignKey tiled-text-up 1 Up
    alignKey checkerboard 0.7 o
    alignKey checkerboard-up 0.7 Up
    alignKey checkerboard-on 0.7 Right
    alignKey fractal-tree 3 t
    alignKey fractal-tree-up 3 Up
    alignKey fractal-web 3 b
    alignKey fractal-web-up 3 Up
    focus "$WIN"
    xdotool key x
    quit_app
  done
  stop_wm
  echo "alignment screenshots in $out/"
}
if [ "${2:-}" = alignment ]; then
  alignmentShots
  exit 0
fi

rm -f "$OUT"/*.log
# No window manager runs: the window gets the keyboard and the pointer.
start_app "$OUT/app.log" || exit 1
xdotool mousemove 900 500

n=0
shot() {
  sleep 0.5
  n=$((n + 1))
  import -window root "$OUT/$(printf '%02d' "$n")-$1.png"
}
# press NAME KEY...: the keys go to the pattern window.
press() {
  pressTo "$WIN" "$@"
}
# pressTo WINDOW NAME KEY...
pressTo() {
  local target=$1 name=$2
  shift 2
  # No window manager keeps the focus: give it back before every key.
  xdotool windowfocus --sync "$target" 2>/dev/null || true
  xdotool key --delay 120 "$@"
  shot "$name"
}

shot start-window
press window-level-5 5
press next-shadow-detail Right
press luma-step-chart g
press luma-step-chart-variant-2 Up
press colour-bars c
press hatch h
press quick-brown-fox q
press fractal-tree t
press sharpness s
press sharpness-hidpi shift+s
press resolution r
press checkerboard o
press checkerboard-on Right
press streak-test l
press adl-donut a
press field-white w
press previous-pattern Left
press measure-current-pattern slash
press adl-tool p
press about-window question
ABOUT=$(wait_window "^Tessivar$")
[ -n "$ABOUT" ] || { echo "the about window did not appear" >&2; exit 1; }
# A key typed into the about window hides it and reaches the pattern window.
pressTo "$ABOUT" about-hidden-then-dots d
press full-screen f
press windowed Escape
xdotool mousemove 1900 1070
sleep 2
shot pointer-hidden-after-1.5s
press quit x
expect_quit "first run"

# ---------------------------------------------------------------- measuring tool
# A fresh start under a window manager: "/" on the colour bars with the
# pointer over a bar (readout), then "+", "-", "L" and space.
measure_tool_shots() {
  start_wm
  start_app "$OUT/measure-app.log" || exit 1
  press measure-colour-bars c
  xdotool key --delay 120 slash
  # The pointer over the third bar of the colour bars (yellow-ish) for the readout.
  xdotool mousemove 700 500
  sleep 0.3
  xdotool mousemove 705 505
  shot measure-slash-on-colour-bars
  xdotool mousemove 1100 520
  press measure-shadow-boost plus
  press measure-highlights-black minus
  press measure-luminance-histogram shift+l
  press measure-overlay-off space
  press measure-quit x
  expect_quit "measuring tool"
  stop_wm
}
measure_tool_shots

# ---------------------------------------------------------------- pictures and dialogs
# Under a window manager (openbox): a 9000 x 9000 PNG pasted from another
# program's clipboard, the about window beside the pattern window, Save As
# over an existing file in full screen followed by a pattern key that must
# act, and Save As cancelled with Escape in full screen (still full screen).
pictures_and_dialogs_shots() {
  local home clip geometry
  home=$(mktemp -d)
  mkdir -p "$home/Desktop"
  start_wm "$OUT/openbox.log" HOME="$home" XDG_CONFIG_HOME="$home/.config"

  # Another program offers the picture on the clipboard as image/png.
  python3 - "$home/big.png" <<'PY'
import struct, sys, zlib
w = h = 9000
def chunk(t, d):
    return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
# Eight bands from blue to green, each a ramp in red from left to right.
rows = []
for b in range(8):
    band = b * 32
    rows.append(bytes([0]) + b"".join(bytes((x * 255 // w, band, 255 - band)) for x in range(w)))
z = zlib.compressobj(1)
parts = [z.compress(rows[y * 8 // h]) for y in range(h)]
parts.append(z.flush())
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", b"".join(parts)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
  xclip -selection clipboard -t image/png -i "$home/big.png" &
  clip=$!

  start_app "$OUT/app-wm.log" HOME="$home" XDG_CONFIG_HOME="$home/.config" || exit 1
  xdotool mousemove 900 500
  # The window manager keeps the focus from here on: keys go to whatever has it.
  wmkey() { xdotool key --delay 150 "$@"; }
  # waitTitle WINDOW TEXT: until the window's title is TEXT (20 s at most).
  waitTitle() {
    for _ in $(seq 200); do [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ] && return 0; sleep 0.1; done
    echo "the title did not become \"$2\"" >&2
    return 1
  }

  # keyActs WINDOW KEY: the key must change the pattern, so the window's title.
  keyActs() {
    local before
    before=$(xdotool getwindowname "$1")
    wmkey "$2"
    for _ in $(seq 50); do [ "$(xdotool getwindowname "$1")" != "$before" ] && return 0; sleep 0.1; done
    echo "the key $2 did nothing: no window of the application had the focus" >&2
    return 1
  }

  wmkey ctrl+v
  waitTitle "$WIN" "ADL Tool"
  shot wm-pasted-9000x9000-png
  grep -q "Rejecting image" "$OUT/app-wm.log" && { echo "the pasted picture was rejected" >&2; exit 1; }

  wmkey question
  ABOUT=$(wait_window "^Tessivar$")
  shot wm-about-beside-pattern-window
  [ -n "$ABOUT" ] || { echo "the about window did not appear under openbox" >&2; exit 1; }
  { xdotool getwindowgeometry "$WIN"; xdotool getwindowgeometry "$ABOUT"; } | tee "$OUT/wm-about-geometry.txt"
  wmkey p   # hides the about window; the measuring tool stays

  # Save As over an existing file in full screen, then a pattern key.
  wmkey f
  sleep 1
  wmkey ctrl+s
  sleep 1.5
  shot wm-fullscreen-save-as-dialog
  wmkey Return          # writes "ADL Pasted Image.jpg" on the Desktop
  sleep 1.5
  wmkey ctrl+s
  sleep 1.5
  wmkey Return          # the same name again: asks to replace it
  sleep 1
  shot wm-fullscreen-replace-question
  wmkey alt+y
  sleep 1.5
  shot wm-fullscreen-after-replace
  keyActs "$WIN" c
  shot wm-fullscreen-key-after-replace-colour-bars
  geometry=$(xdotool getwindowgeometry "$WIN" | grep Geometry)
  echo "after replace and key: $geometry" | tee -a "$OUT/wm-about-geometry.txt"

  # Save As cancelled with Escape in full screen: still full screen.
  wmkey p
  sleep 0.5
  wmkey ctrl+s
  sleep 1.5
  shot wm-fullscreen-save-as-again
  wmkey Escape
  sleep 1.5
  shot wm-fullscreen-after-escape
  geometry=$(xdotool getwindowgeometry "$WIN" | grep Geometry)
  echo "after Escape: $geometry" | tee -a "$OUT/wm-about-geometry.txt"
  echo "$geometry" | grep -q "1920x1080" || { echo "Escape in the dialog left full screen" >&2; exit 1; }
  keyActs "$WIN" h
  shot wm-fullscreen-key-after-escape-hatch

  ls "$home/Desktop" | tee -a "$OUT/wm-about-geometry.txt"
  wmkey x
  quit_app
  stop_pid "$clip"
  stop_wm
  rm -rf "$home"
}
pictures_and_dialogs_shots

# The projector control window, with and without a window manager
# (scripts/screenshots_projector.sh).
source scripts/screenshots_projector.sh
projectorWindowShots "$OUT"

echo "screenshots in $OUT/"

# ---- sharpness and resolution charts at device scales 2 and 1.5 ------------
# A 3840 x 2160 screen with a window manager; the application runs with
# QT_SCALE_FACTOR 2, then 1.5, full screen. "s" and "r" show the charts laid
# out in points, Shift+S and Shift+R at device resolution, one chart pixel per
# screen pixel (their 1-pixel strips must stay crisp black and white lines).
chart_screens() {
  local scale
  start_screen 3840 2160
  start_wm
  for scale in 2 1.5; do
    start_app "$OUT/app-scale-$scale.log" QT_SCALE_FACTOR=$scale || exit 1
    press "scale-$scale-full-screen" f
    press "scale-$scale-sharpness" s
    press "scale-$scale-sharpness-hidpi" shift+s
    press "scale-$scale-resolution" r
    press "scale-$scale-resolution-hidpi" shift+r
    xdotool windowfocus --sync "$WIN" 2>/dev/null || true
    xdotool key x
    quit_app
  done
  stop_wm
}
chart_screens
echo "chart screenshots at scales 2 and 1.5 in $OUT/"

# ---- Motion and average-level patterns --------------------------------------
# A run of its own on a fresh 1920 x 1080 screen under openbox: the
# identifiers 22 to 34 stepped with real keys (the pattern's own keys on the
# way), then 35 from the last item of the Pattern menu, which also turns full
# screen on.
motion_shots() {
  start_screen 1920 1080
  start_wm
  start_app "$OUT/app-motion.log" || exit 1
  xdotool mousemove 1900 1070
  press motion-22-streak-group l
  press motion-22-streak-centre-orbit Up
  press motion-22-streak-centre-orbit-paused space
  press motion-22-streak-black-on-white Down Down Down
  press motion-22-streak-running-again space
  press motion-23-crawl Right
  press motion-23-crawl-black-on-white Up
  press motion-24-flash Right
  press motion-24-flash-level-50 Down Down Down Down Down
  press motion-25-checkerboard Right
  press motion-26-checkerboard-on Right
  press motion-27-donut-low-off Right
  press motion-28-donut-low-on Right
  press motion-29-donut-high-off Right
  press motion-30-donut-high-on Right
  press motion-30-donut-high-on-variant-1 Up
  press motion-31-ring-off Right
  press motion-32-ring-on Right
  press motion-32-ring-on-variant-39 Down
  press motion-33-constant-window Right
  press motion-33-constant-window-variant-1 Up
  press motion-34-adl-tool Right
  press motion-pattern-menu alt+f Right Right
  press motion-35-pixel-clean-full-screen Up Return
  press motion-35-pixel-clean-paused space
  press motion-35-pixel-clean-level-10 Up
  press motion-35-windowed Escape
  press motion-quit x
  expect_quit motion
  stop_wm
}
motion_shots
echo "motion screenshots in $OUT/"

alignmentShots
