#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, then configures and builds.
#   tools/setup.sh                  what the tests need too; builds everything
#   tools/setup.sh ringdex ringcfg  what the programs need; builds only them
# Safe to run again and again: it installs nothing that is there already and
# builds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

# What building and running the programs needs on Debian 12.
program_packages=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev fonts-noto-cjk
  qt6-translations-l10n)
# What the tests need besides: GoogleTest, Google Benchmark (so the benchmarks
# keep compiling), an X server, and for the installation test the desktop
# entry checker, setcap, dpkg-shlibdeps for the package, xdotool, and ip
# for the private network namespace; for the desktop tests a window manager,
# a notification area, the X tools that look at windows, and a D-Bus daemon;
# for the fuzz targets clang with its libFuzzer and sanitizer runtimes.
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth bsdutils
  desktop-file-utils libcap2-bin dpkg-dev xdotool iproute2
  openbox wmctrl x11-utils trayer dbus-daemon clang libclang-rt-14-dev)

build_dir=${BUILD_DIR:-build}
if (($#)); then
  "$(dirname "$0")/ensure-packages.sh" "${program_packages[@]}"
  testing=OFF
else
  "$(dirname "$0")/ensure-packages.sh" "${program_packages[@]}" "${test_packages[@]}"
  testing=ON
fi

if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=$testing
elif [ $testing = ON ] && ! grep -q '^BUILD_TESTING:BOOL=ON$' "$build_dir/CMakeCache.txt"; then
  # A tree first made by the start command: add the tests.
  cmake -S . -B "$build_dir" -DBUILD_TESTING=ON
fi
cmake --build "$build_dir" --parallel "$(nproc)" ${1:+--target "$@"}
