# Shared steps of the screenshot scripts (sourced by scripts/screenshots.sh
# and scripts/screenshots_projector.sh): one X screen, at most one window
# manager and one running application at a time, all on display :$NUM.
# Globals: NUM (display number), XVFB, WM, APP (process ids), WIN (the
# pattern window of the running application).

XVFB="${XVFB:-}"
WM="${WM:-}"
APP="${APP:-}"
WIN="${WIN:-}"

# screenshots_setup DEFAULT-DISPLAY [DISPLAY]: installs what is missing, builds
# the application, sets NUM, OUT and DISPLAY and starts a 1920 x 1080 screen;
# everything started is stopped on exit.
screenshots_setup() {
  scripts/deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build --target tessivar >/dev/null
  NUM="${2:-$1}"
  OUT=screenshots
  mkdir -p "$OUT"
  export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  export DISPLAY=":$NUM"
  trap stop_all EXIT
  start_screen 1920 1080
}

# stop_pid PID: ends a process this script started and reaps it.
stop_pid() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# start_screen W H [XVFB-OPTION ...]: a fresh X screen of W x H pixels (after
# stopping the application, the window manager and the previous screen).
# -noreset: by default the server resets each time its last client leaves,
# and a program connecting at that instant is refused (Qt then aborts with
# "could not connect to display"); with no window manager that happens
# between any two starts of the application.
start_screen() {
  stop_app
  stop_wm
  stop_pid "$XVFB"
  Xvfb ":$NUM" -screen 0 "$1x$2x24" -nolisten tcp -noreset "${@:3}" >/dev/null 2>&1 &
  XVFB=$!
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

# start_wm [LOG [VAR=value ...]]: the window manager WM_PROGRAM (openbox
# unless set; metacity also works), when it is installed, with the given
# environment; returns once it manages the screen. One that could not
# connect is started again, three times at most.
start_wm() {
  local log=${1:-/dev/null} id program=${WM_PROGRAM:-openbox}
  shift || true
  command -v "$program" >/dev/null || return 0
  for _ in 1 2 3; do
    env "$@" "$program" >"$log" 2>&1 &
    WM=$!
    for _ in $(seq 50); do
      kill -0 "$WM" 2>/dev/null || break
      # The check window of a window manager that has gone is gone too.
      id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
      [ -n "$id" ] && xprop -id "$id" _NET_WM_NAME 2>/dev/null | grep -qi "$program" && return 0
      sleep 0.1
    done
    stop_wm
  done
  echo "$program did not start (log: $log)" >&2
  return 1
}
stop_wm() {
  stop_pid "$WM"
  WM=""
}

# wait_window NAME: prints the first visible window whose name matches NAME
# (10 s at most); prints nothing when none appears.
wait_window() {
  local w=""
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$w" ] && break
    sleep 0.1
  done
  echo "$w"
}

# focus WINDOW: gives the window the keyboard, through the window manager
# when one runs.
focus() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null || true
}

# start_app LOG [VAR=value ...]: starts build/src/tessivar with the given
# environment, its output appended to LOG; APP := its process, WIN := its
# pattern window, which gets the focus. Fails when the window does not appear.
# The program runs in a network namespace of its own with no interfaces
# (unshare -n), so nothing it does can reach a projector's address; it still
# reaches the X server through the server's socket file.
start_app() {
  local log=$1
  shift
  unshare -n env "$@" build/src/tessivar >>"$log" 2>&1 &
  APP=$!
  WIN=$(wait_window "^Window")
  if [ -z "$WIN" ]; then
    echo "the pattern window did not appear (log: $log)" >&2
    tail -n 5 "$log" | sed 's/^/  | /' >&2
    stop_app
    return 1
  fi
  focus "$WIN"
}

# stop_app: ends the application if it still runs.
stop_app() {
  stop_pid "$APP"
  APP=""
}

# quit_app: after the quit key, gives the application 3 s to end by itself,
# then ends it.
quit_app() {
  for _ in $(seq 30); do kill -0 "$APP" 2>/dev/null || break; sleep 0.1; done
  stop_app
}

# expect_quit WHAT: after the quit key, the application must have ended
# within a second, with its exit code shown.
expect_quit() {
  sleep 1
  if kill -0 "$APP" 2>/dev/null; then
    echo "the application did not quit ($1)" >&2
    exit 1
  fi
  local rc=0
  wait "$APP" || rc=$?
  echo "quit with exit code $rc ($1)"
  APP=""
}

stop_all() {
  stop_app
  stop_wm
  stop_pid "$XVFB"
}
