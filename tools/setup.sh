#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, then configures and builds.
#   tools/setup.sh                  what the tests need too; builds everything
#   tools/setup.sh ringdex ringcfg  what the programs need; builds only them
# Safe to run again and again: it installs nothing that is there already and
# builds only what changed. The packages are in tools/packages.txt, the
# configuration in CMakePresets.json (preset "linux").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}

if (($#)); then
  "$root/tools/ensure-packages.sh" @programs
  testing=OFF
else
  "$root/tools/ensure-packages.sh" @programs @tests
  testing=ON
fi

if [ ! -f "$build_dir/build.ninja" ]; then
  (cd "$root" && cmake --preset linux -B "$build_dir" -DBUILD_TESTING=$testing)
elif [ $testing = ON ] && ! grep -q '^BUILD_TESTING:BOOL=ON$' "$build_dir/CMakeCache.txt"; then
  # A tree first made by the start command: add the tests.
  cmake -S "$root" -B "$build_dir" -DBUILD_TESTING=ON
fi
cmake --build "$build_dir" --parallel "$(nproc)" ${1:+--target "$@"}
