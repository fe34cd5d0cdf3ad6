#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, then configures and builds.
# Safe to run again and again: it installs nothing that is there already and
# builds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

# What the build, the tests and the programs need on Debian 12.
"$(dirname "$0")/ensure-packages.sh" g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev \
  libgtest-dev libbenchmark-dev fonts-noto-cjk xvfb xauth bsdutils iproute2

build_dir=${BUILD_DIR:-build}
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build_dir" --parallel "$(nproc)"
