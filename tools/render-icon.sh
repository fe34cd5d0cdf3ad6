#!/usr/bin/env bash
# Renders the PNG sizes of the icon from data/icons/ringdex.svg. Run it after
# changing the SVG and commit the PNGs: the build and the package use them
# as they are, so building needs no SVG renderer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/ensure-packages.sh" @icons
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$root/data/icons/ringdex.svg" \
    -o "$root/data/icons/ringdex-$size.png"
done
