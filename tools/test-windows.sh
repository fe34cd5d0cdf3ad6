#!/usr/bin/env bash
# The Windows half of the test command: cross-builds everything below the
# windows with MinGW-w64 into build-win and runs its test programs under Wine,
# headless, in a Wine prefix of their own inside that folder. Installs what is
# missing first. Fails when a Windows test fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WINDOWS_BUILD_DIR:-$root/build-win}

"$root/tools/ensure-packages.sh" cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 googletest locales

# Wine takes the code page from the locale and names files through it: the
# tests run in ja_JP.UTF-8 (code page 932, as on the Japanese PCs) and in
# C.UTF-8 (code page 1252), and both need to exist.
if ! locale -a | grep -qix 'ja_JP.utf8'; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen > /dev/null
  "${sudo_cmd[@]}" locale-gen
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake"
fi
cmake --build "$build" --parallel "$(nproc)"

# A private prefix; no Mono or Gecko download prompt for a fresh one; no
# debug output; no display needed.
export WINEPREFIX="$build/wine-prefix"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
# The prefix is made once, before the tests start side by side, and one Wine
# server serves them all; it is stopped however the tests end.
# A server left running by an interrupted run is stopped first.
wineserver --kill > /dev/null 2>&1 || true
LC_ALL=C.UTF-8 wine wineboot --init > /dev/null 2>&1 || true
wineserver --persistent > /dev/null 2>&1 || true
trap 'wineserver --kill > /dev/null 2>&1 || true' EXIT

cd "$build"
ctest --output-on-failure --timeout 300 -j "$(nproc)"
