#!/usr/bin/env bash
# Starts the application under Xvfb at 1920 x 1080, steps through patterns
# with real key presses (xdotool) and saves a screenshot after each step in
# screenshots/. Usage: scripts/screenshots.sh [display-number]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target tessivar >/dev/null

NUM="${1:-93}"
OUT=screenshots
mkdir -p "$OUT"
rm -f "$OUT"/*.png
export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

Xvfb ":$NUM" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
APP=""
cleanup() {
  [ -n "$APP" ] && kill "$APP" 2>/dev/null || true
  kill "$XVFB" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":$NUM"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# ---- alignment patterns ------------------------------------------------------
# Hatch, shape grid, dot focus, fine pixel grid, tiled text, checkerboard and
# the two fractals with their variants by Up, full screen on a 3840 x 2160
# screen at scale 1, 2 and 1.5, with a window manager, in screenshots/alignment/.
# "scripts/screenshots.sh N alignment" takes only these.
alignmentShots() {
  local out="$OUT/alignment" scale win wm n
  mkdir -p "$out"
  rm -f "$out"/*.png
  if [ -n "$APP" ]; then kill "$APP" 2>/dev/null || true; wait "$APP" 2>/dev/null || true; APP=""; fi
  kill "$XVFB" 2>/dev/null || true
  wait "$XVFB" 2>/dev/null || true
  Xvfb ":$NUM" -screen 0 3840x2160x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB=$!
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  wm=$!
  for scale in 1 2 1.5; do
    QT_SCALE_FACTOR=$scale build/src/tessivar >"$out/app-scale-$scale.log" 2>&1 &
    APP=$!
    win=""
    for _ in $(seq 100); do
      win=$(xdotool search --onlyvisible --name "Window" 2>/dev/null | head -1 || true)
      [ -n "$win" ] && break
      sleep 0.1
    done
    [ -n "$win" ] || { echo "the pattern window did not appear at scale $scale" >&2; exit 1; }
    n=0
    # alignKey NAME WAIT KEY...: keys to the pattern window, then a shot.
    alignKey() {
      local name=$1 wait=$2
      shift 2
      xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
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
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    xdotool key x
    sleep 1
    kill "$APP" 2>/dev/null || true
    wait "$APP" 2>/dev/null || true
    APP=""
  done
  kill "$wm" 2>/dev/null || true
  echo "alignment screenshots in $out/"
}
if [ "${2:-}" = alignment ]; then
  alignmentShots
  exit 0
fi

build/src/tessivar >"$OUT/app.log" 2>&1 &
APP=$!
WIN=""
for _ in $(seq 100); do
  WIN=$(xdotool search --onlyvisible --name "Window" 2>/dev/null | head -1 || true)
  [ -n "$WIN" ] && break
  sleep 0.1
done
[ -n "$WIN" ] || { echo "the pattern window did not appear" >&2; exit 1; }
# No window manager runs: give the window the keyboard and the pointer.
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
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
ABOUT=$(xdotool search --onlyvisible --name "^Tessivar$" 2>/dev/null | head -1 || true)
[ -n "$ABOUT" ] || { echo "the about window did not appear" >&2; exit 1; }
# A key typed into the about window hides it and reaches the pattern window.
pressTo "$ABOUT" about-hidden-then-dots d
press full-screen f
press windowed Escape
xdotool mousemove 1900 1070
sleep 2
shot pointer-hidden-after-1.5s
press quit x
sleep 1
if kill -0 "$APP" 2>/dev/null; then
  echo "the application did not quit" >&2
  exit 1
fi
wait "$APP" && echo "quit with exit code 0"
APP=""
echo "screenshots in $OUT/"

alignmentShots
