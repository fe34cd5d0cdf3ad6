#!/usr/bin/env bash
# Builds everything if needed and runs every test: the Linux build, then the
# Windows build of the logic under Wine (tools/test-windows.sh). Without a
# display the widgets run on Qt's offscreen platform.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR="$root/build" "$root/tools/setup.sh"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cd "$root/build"
ctest --output-on-failure --timeout 300 -j "$(nproc)"

# Then the same logic built for Windows, under Wine.
"$root/tools/test-windows.sh"
