#!/usr/bin/env bash
# Builds ringdex if needed and starts it in the current folder, where it
# reads teldic.txt, shigai.txt and history.txt.
set -euo pipefail
here=$(pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR="$root/build" "$root/tools/setup.sh"
cd "$here"
exec "$root/build/ringdex/ringdex"
