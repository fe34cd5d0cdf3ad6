#!/usr/bin/env bash
# Builds the Debian package: a Release tree without tests in build-deb, then
# `cpack -G DEB` there. Prints the package's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PACKAGE_BUILD_DIR:-$root/build-deb}

"$root/tools/ensure-packages.sh" @programs @package

if [ ! -f "$build/build.ninja" ]; then
  (cd "$root" && cmake --preset package -B "$build")
fi
cmake --build "$build" --parallel "$(nproc)"
(cd "$build" && cpack -G DEB)
ls "$build"/ringdex_*.deb
