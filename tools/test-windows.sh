#!/usr/bin/env bash
# The Windows half of the test command: cross-builds everything with
# MinGW-w64 into build-win and runs its test programs under Wine, in a Wine
# prefix of their own inside that folder, on a private X server (Xvfb) with
# a window manager (openbox) for the programs with windows. Installs what is
# missing first. Fails when a Windows test fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WINDOWS_BUILD_DIR:-$root/build-win}

"$root/tools/ensure-packages.sh" @windows @windows-tests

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
  (cd "$root" && cmake --preset windows -B "$build")
fi
cmake --build "$build" --parallel "$(nproc)"

# A private prefix; no Mono or Gecko download prompt for a fresh one; no
# menu entries of this machine's desktop for what is installed in it; no
# debug output.
export WINEPREFIX="$build/wine-prefix"
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
export WINEDEBUG=-all
unset WAYLAND_DISPLAY

# A display of our own (the first free number, reported by Xvfb itself) with a
# window manager, for the tests of windows; stopped however the tests end.
work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
high_dpi_prefix="$build/wine-prefix-144dpi"
cleanup() {
  wineserver --kill > /dev/null 2>&1 || true
  WINEPREFIX=$high_dpi_prefix wineserver --kill > /dev/null 2>&1 || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2> /dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" > /dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
# Wine's desktop process, started with the prefix, must see it too, or no
# window of a later process can be made. tests/platform/win32 passes it on by name.
export RINGDEX_TEST_DISPLAY=":$(cat "$work/display")"
export DISPLAY=$RINGDEX_TEST_DISPLAY
openbox > /dev/null 2>&1 &
wm_pid=$!

# One Wine server serves all the tests, and the prefix is made once, before
# they start side by side.
mkdir -p "$WINEPREFIX"
wineserver --kill > /dev/null 2>&1 || true  # one left by an interrupted run
wineserver --persistent > /dev/null 2>&1 || true
# shellcheck source=tools/wine-prefix.sh
. "$root/tools/wine-prefix.sh"
wine_prefix_setup

# A second prefix, whose screen has 144 dpi (150 % scaling), for the tests
# of the windows at that scale (tests/CMakeLists.txt names it), with a Wine
# server of its own, started again once the dpi is set.
(
  export WINEPREFIX=$high_dpi_prefix
  mkdir -p "$WINEPREFIX"
  wineserver --kill > /dev/null 2>&1 || true
  wine_prefix_setup
  wine_prefix_dpi 144 || { echo "test-windows.sh: cannot set the dpi of $WINEPREFIX" >&2; exit 1; }
  wineserver --kill > /dev/null 2>&1 || true
  wineserver --wait > /dev/null 2>&1 || true
  wineserver --persistent > /dev/null 2>&1 || true
  # Wine's services start with the first program and keep its output open:
  # started here, not by the first test, whose end ctest would wait for.
  wine reg query 'HKCU\Control Panel\Desktop' /v LogPixels > /dev/null 2>&1 || true
)

# The programs of our tests that still run in either prefix, one a line.
programs_left() {
  local environ pid command
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    tr '\0' '\n' 2> /dev/null < "$environ" |
      grep -qx -e "WINEPREFIX=$WINEPREFIX" -e "WINEPREFIX=$high_dpi_prefix" || continue
    command=$(tr '\0' ' ' 2> /dev/null < "/proc/$pid/cmdline") || continue
    case "$command" in
      *ringdex.exe* | *ringcfg.exe* | *end_session_helper.exe* | *_tests.exe*) echo "$pid $command" ;;
    esac
  done
}

cd "$build"
status=0
ctest --output-on-failure --timeout 300 -j "$(nproc)" || status=$?
# Every test ends what it started, however it ends; a program left running
# would hold the logger's mutex or a port for the next run. The cleanup
# ends the Wine servers, and with them anything left.
left=$(programs_left)
if [ -n "$left" ]; then
  echo "test-windows.sh: the tests left programs running under Wine:" >&2
  echo "$left" >&2
  status=1
fi
exit "$status"
