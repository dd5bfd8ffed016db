#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need; does nothing when
# they are all present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libbenchmark-dev
  librtmidi-dev libfluidsynth-dev libasound2-dev libglib2.0-dev fluidsynth timgm6mb-soundfont
  fonts-liberation2 fonts-dejavu-core fonts-comic-neue
  fonts-sil-padauk fonts-lohit-deva fonts-symbola
  fonts-inter-variable fonts-terminus-otb fonts-noto-color-emoji fonts-droid-fallback
  libqpdf-dev qpdf zlib1g-dev libsqlite3-dev
  poppler-utils xvfb xauth
  libqt6svg6 desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl
  dpkg-dev file
  clang libclang-rt-14-dev clang-format libfreetype-dev
  chromium
)
# Node.js runs another program's ChordPro parser in the tests; the machine's own is used when
# it has one.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  if ! $sudo apt-get install -y --no-install-recommends "${missing[@]}"; then
    $sudo apt-get update
    $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
fi

# The npm packages the tests read exported songs with, at the versions the lock file names.
js="$(dirname "$0")/../tests/share/js"
if [ ! -d "$js/node_modules/chordsheetjs" ]; then
  (cd "$js" && npm ci --no-audit --no-fund --loglevel=error)
fi
