#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
# One package a line, so additions merge cleanly.
packages=(
  cmake
  ninja-build
  g++
  pkg-config
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libsdl2-dev
  libfreetype-dev
  libvorbis-dev
  nettle-dev
  libjpeg62-turbo-dev
  libvpx-dev
  fonts-dejavu-core
  # clip art is rendered at build time
  librsvg2-dev
  # the demo's music is played by fluidsynth on its General MIDI soundfont, and its voices are
  # spoken by espeak-ng, at build time
  fluidsynth
  fluid-soundfont-gm
  espeak-ng
  # the X server of the tests that run the program on a real display
  xvfb
  # peers for the benchmarks and reference tests only
  libpixman-1-dev
  libexpat1-dev
  libpng-dev
  zlib1g-dev
)
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
