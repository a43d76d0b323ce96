#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# only when something is missing.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libqt6sql6-sqlite qt6-serialport-dev libgl-dev
  libsqlite3-dev
  libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core
  poppler-utils
  # the install check: validators, the Debian package, reading the planner
  desktop-file-utils appstream dpkg-dev file sqlite3
)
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
