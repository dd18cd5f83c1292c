#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the screenshots need,
# only when one of them is missing.
set -euo pipefail
PACKAGES=(qt6-base-dev qt6-multimedia-dev libgl-dev libxcb1-dev pkgconf cmake ninja-build g++ fonts-liberation2
          libbenchmark-dev xvfb xdotool x11-utils imagemagick python3 openbox metacity xclip x11-xserver-utils)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
