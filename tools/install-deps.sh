#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
# Usage: install-deps.sh SET [PACKAGE...]. SET is "game" (what building and running the game
# needs: ./run.sh), "test" (the game's set and the test peers: ./test.sh) or "bench" (the game's
# set and the benchmark peers: ./bench.sh); further packages are added to it.
set_name=${1:-game}
[ $# -gt 0 ] && shift
# One package a line, so additions merge cleanly.
game=(
  cmake
  ninja-build
  g++
  pkg-config
  libsdl2-dev
  libfreetype-dev
  libvorbis-dev
  nettle-dev
  libjpeg62-turbo-dev
  libvpx-dev
  # the content tools write their PNG pictures through zlib
  zlib1g-dev
  fonts-dejavu-core
  # clip art is rendered at build time
  librsvg2-dev
  # the demo's music is played by fluidsynth on its General MIDI soundfont, and its voices are
  # spoken by espeak-ng, at build time
  fluidsynth
  fluid-soundfont-gm
  espeak-ng
)
test=(
  libgtest-dev
  libgmock-dev
  # the X server of the tests that run the program on a real display
  xvfb
  # a small window manager run inside a test's own X server, for the focus tests
  evilwm
  # the core X font the message boxes are written in on a bare X server
  xfonts-base
  # the reference decoders of the picture tests
  libpng-dev
  # the package test: building the package, its library dependencies, checking its entries
  dpkg-dev
  desktop-file-utils
  appstream
  fakeroot
)
bench=(
  libbenchmark-dev
  # the peer libraries the benchmarks compare against
  libpixman-1-dev
  libexpat1-dev
  libpng-dev
)
case "$set_name" in
  game) packages=("${game[@]}") ;;
  test) packages=("${game[@]}" "${test[@]}") ;;
  bench) packages=("${game[@]}" "${bench[@]}") ;;
  *) echo "install-deps.sh: unknown set '$set_name' (game, test or bench)" >&2; exit 2 ;;
esac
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
