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

# The projector control window, with and without a window manager
# (scripts/screenshots_projector.sh).
source scripts/screenshots_projector.sh
projectorWindowShots "$OUT"

echo "screenshots in $OUT/"
