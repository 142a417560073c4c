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
  # test only: a small window manager run inside a test's own X server, for the focus tests
  evilwm
  # the core X font the message boxes are written in on a bare X server
  xfonts-base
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
# Another install running (an unattended upgrade, a second build) holds the package manager's
# lock: wait for it, up to ten minutes, instead of failing at once.
wait_for_lock=(-o DPkg::Lock::Timeout=600)
$sudo apt-get "${wait_for_lock[@]}" update
DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait_for_lock[@]}" install -y --no-install-recommends "${missing[@]}"
