#!/usr/bin/env bash
# Builds the Debian package: a Release tree without tests in build-deb, then
# `cpack -G DEB` there. Prints the package's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PACKAGE_BUILD_DIR:-$root/build-deb}

# The programs' packages, and dpkg-dev for the package's library dependencies.
"$root/tools/ensure-packages.sh" g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev \
  fonts-noto-cjk dpkg-dev

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF -DRINGDEX_BUILD_BENCHMARKS=OFF
fi
cmake --build "$build" --parallel "$(nproc)"
(cd "$build" && cpack -G DEB)
ls "$build"/ringdex_*.deb
