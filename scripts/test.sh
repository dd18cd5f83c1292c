#!/usr/bin/env bash
# Builds everything and runs the whole test suite headless.
# TESSIVAR_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD=build
FLAGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${TESSIVAR_SANITIZE:-0}" = 1 ]; then
  BUILD=build-asan
  FLAGS=(-DCMAKE_BUILD_TYPE=Debug -DTESSIVAR_SANITIZE=ON -DTESSIVAR_BENCH=OFF)
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
cmake -S . -B "$BUILD" -G Ninja "${FLAGS[@]}" >/dev/null
cmake --build "$BUILD"
export QT_QPA_PLATFORM=offscreen
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
