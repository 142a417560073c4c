#!/usr/bin/env bash
# package_test.sh BUILD_DIR VERSION: builds the Debian package from the build folder's install
# rules and checks what a player's machine would get: the file list, every mode and owner, the
# library dependencies, the version, and the desktop entry and metainfo as their validators see
# them.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
problem() { echo "FAIL: $*"; fail=1; }

cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" > "$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/*.deb)
[ "$(basename "$deb")" = "mossbrook_${version}_$(dpkg --print-architecture).deb" ] || problem "package named $(basename "$deb")"

[ "$(dpkg-deb -f "$deb" Package)" = mossbrook ] || problem "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || problem "version $(dpkg-deb -f "$deb" Version), not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libfreetype libvorbisfile libnettle libvpx libc6; do
  grep -q "$lib" <<<"$depends" || problem "Depends lacks $lib: $depends"
done

dpkg-deb -c "$deb" > "$work/list"
# mode owner/group size date time path: every file readable by all, only the executable runs,
# every folder open, all root's.
while read -r mode owner _ _ _ path _; do
  case "$mode" in
    d*) [ "$mode" = drwxr-xr-x ] || problem "folder $path is $mode" ;;
    -*) if [ "$path" = ./usr/bin/mossbrook ]; then want=-rwxr-xr-x; else want=-rw-r--r--; fi
        [ "$mode" = "$want" ] || problem "file $path is $mode, not $want" ;;
    *) problem "unexpected entry $mode $path" ;;
  esac
  [ "$owner" = root/root ] || problem "$path belongs to $owner"
done < "$work/list"

paths=$(awk '{print $6}' "$work/list")
want_paths=(
  ./usr/bin/mossbrook
  ./usr/share/mossbrook/Resources.vqr
  ./usr/share/mossbrook/Resources2.vqr
  ./usr/share/mossbrook/Resources3.vqr
  ./usr/share/mossbrook/SplashLogo1.PNG
  ./usr/share/mossbrook/SplashLogo2.PNG
  ./usr/share/mossbrook/MenuLogo.PNG
  ./usr/share/mossbrook/Data/condition.cgt
  ./usr/share/mossbrook/Data/GlobalStory.xml
  ./usr/share/applications/org.tolvogrib.mossbrook.desktop
  ./usr/share/metainfo/org.tolvogrib.mossbrook.metainfo.xml
  ./usr/share/icons/hicolor/48x48/apps/org.tolvogrib.mossbrook.png
  ./usr/share/icons/hicolor/64x64/apps/org.tolvogrib.mossbrook.png
  ./usr/share/icons/hicolor/128x128/apps/org.tolvogrib.mossbrook.png
  ./usr/share/icons/hicolor/256x256/apps/org.tolvogrib.mossbrook.png
  ./usr/share/icons/hicolor/scalable/apps/org.tolvogrib.mossbrook.svg
  ./usr/share/man/man6/mossbrook.6
)
for p in "${want_paths[@]}"; do
  grep -qxF "$p" <<<"$paths" || problem "missing $p"
done
# Nothing of the build or of a run: no tests, no settings, no crash report, no temporaries.
if grep -Ei '/tests?/|/test_[a-z]|settings\.ini|error\.txt|\.XXXXXX|/mossbrook\.[a-z0-9]{6}$' <<<"$paths"; then
  problem "build or run leftovers in the package"
fi

dpkg-deb -x "$deb" "$work/root"
# The icons are the sizes their folders say.
for size in 48 64 128 256; do
  png="$work/root/usr/share/icons/hicolor/${size}x${size}/apps/org.tolvogrib.mossbrook.png"
  got=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$got" = "${size}x${size}" ] || problem "icon for ${size}x${size} is $got"
done
desktop="$work/root/usr/share/applications/org.tolvogrib.mossbrook.desktop"
desktop-file-validate "$desktop" || problem "desktop-file-validate refused the entry"
grep -qx 'Exec=/usr/bin/mossbrook' "$desktop" || problem "the entry does not start /usr/bin/mossbrook"
grep -qx 'Categories=Game;AdventureGame;' "$desktop" || problem "categories"
metainfo="$work/root/usr/share/metainfo/org.tolvogrib.mossbrook.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || problem "appstreamcli refused the metainfo"
grep -q "release version=\"$version\"" "$metainfo" || problem "metainfo version"
man="$work/root/usr/share/man/man6/mossbrook.6"
grep -q "v\\.$version" "$man" || problem "man page version"
grep -q '/usr/share/mossbrook/' "$man" || problem "man page names no program folder"
# The installed executable answers from its installed place.
[ "$("$work/root/usr/bin/mossbrook" --version)" = "Mossbrook Manor v.$version" ] || problem "--version"

# The unpacked copy, started by an account that owns none of it (or with it read-only), reads
# its content from share/mossbrook, reaches the main menu with its music playing, and ends
# cleanly when asked, its settings written in its own home and nothing in the program folder.
home="$work/home"
mkdir -p "$home/data" "$home/config" "$home/runtime"
chmod 700 "$home/runtime"
touch "$work/started"
run_as=()
if [ "$(id -u)" -eq 0 ] && id nobody > /dev/null 2>&1; then
  chmod 755 "$work"
  chown -R nobody "$home"
  # setpriv runs the program in its own process, so signals reach it.
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
  chmod -R a-w "$work/root"
fi
"${run_as[@]}" env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
  XDG_RUNTIME_DIR="$home/runtime" SDL_VIDEODRIVER=offscreen \
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$home/sound.raw" QG_TIMING_LOG="$home/timing.log" \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
  "$work/root/usr/bin/mossbrook" -ScreenWidth 1024 -ScreenHeight 768 > "$work/run.log" 2>&1 &
pid=$!
# The menu is shown once the splash chain's fixed times have passed.
for _ in $(seq 600); do
  grep -q '^switch_shown .*CMenuScreen' "$home/timing.log" 2>/dev/null && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
grep -q '^switch_shown .*CMenuScreen' "$home/timing.log" 2>/dev/null || problem "the installed copy showed no main menu"
# What was played from then on (16-bit stereo frames in real time) is not all silence.
heard=$(stat -c %s "$home/sound.raw" 2>/dev/null || echo 0)
sleep 2
[ -n "$(tail -c +$((heard + 1)) "$home/sound.raw" 2>/dev/null | tr -d '\0' | head -c 1)" ] ||
  problem "the main menu played no music"
if kill -0 $pid 2>/dev/null; then
  kill -TERM $pid
  status=0
  wait $pid || status=$?
  [ $status -eq 0 ] || problem "the installed copy ended with status $status"
else
  wait $pid || true
  problem "the installed copy ended by itself"
fi
find "$home/config" -name settings.ini | grep -q . || problem "the installed copy wrote no settings"
written=$(find "$work/root" -newer "$work/started")
[ -z "$written" ] || problem "the run wrote into the installed folders: $written"
[ $fail -eq 0 ] || cat "$work/run.log"
chmod -R u+w "$work/root"

[ $fail -eq 0 ] && echo "package ok: $(wc -l < "$work/list") entries"
exit $fail
