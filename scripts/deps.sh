#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# only when something is missing.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libqt6sql6-sqlite qt6-serialport-dev libgl-dev
  # the weight-gain chart; its CMake files need the OpenGL ones, which it does not pull in
  qt6-charts-dev libqt6opengl6-dev
  libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core
  poppler-utils
  # reading exported calendars back in the tests
  libical-dev
  # the system SQLite library the Qt driver uses, linked for what the
  # driver does not offer
  libsqlite3-dev
  # the install check: validators, the Debian package, reading the planner
  desktop-file-utils appstream dpkg-dev file sqlite3
  # the screen-reader check: an X server, a session bus with the
  # accessibility bus, the reader's library, and keys typed on the display
  xvfb xauth dbus-daemon at-spi2-core python3-pyatspi xdotool
)
# Callers may name more, for their own needs (scripts/fuzz: clang).
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
