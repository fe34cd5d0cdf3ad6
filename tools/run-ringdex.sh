#!/usr/bin/env bash
# Builds ringdex and ringcfg if needed (into build/bin, where they share
# ringdex.ini), puts the area codes shigai.txt beside them, and starts
# ringdex with that folder as its current folder: its settings, phone book,
# area codes, history and the master copy then all lie in build/bin.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR="$root/build" "$root/tools/setup.sh" ringdex ringcfg area_code_file
cd "$root/build/bin"
exec ./ringdex
