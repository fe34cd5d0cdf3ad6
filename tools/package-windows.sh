#!/usr/bin/env bash
# Builds the Windows programs (MinGW-w64, into build-win) and packs them for
# the office: dist/yobelo-windows-<version>.zip with ringdex.exe, ringcfg.exe,
# a sample ringdex.ini, the area codes shigai.txt with the licence notice of
# their data, and the Japanese read-me, all in one folder "Yobelo".
# The texts are written as Windows reads them: Shift-JIS (CP932), CR LF.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WINDOWS_BUILD_DIR:-$root/build-win}

"$root/tools/ensure-packages.sh" @windows

if [ ! -f "$build/build.ninja" ]; then
  (cd "$root" && cmake --preset windows -B "$build")
fi
if ! cmake --build "$build" --parallel "$(nproc)" --target ringdex ringcfg; then
  echo "package-windows: ringdex.exe and ringcfg.exe could not be built" >&2
  exit 1
fi

version=$(sed -n 's/^project(ringdex VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
folder="$stage/Yobelo"
mkdir -p "$folder"
# Without debug information: the office needs none, and the files shrink.
x86_64-w64-mingw32-strip -o "$folder/ringdex.exe" "$build/ringdex/ringdex.exe"
x86_64-w64-mingw32-strip -o "$folder/ringcfg.exe" "$build/ringcfg/ringcfg.exe"
printf '[SYSTEM]\r\nSERVERPORT=514\r\nDETECT=Detect call at bri1 from\r\n[DIC]\r\nDIR=\r\nAUTOCPY=0\r\n' \
  > "$folder/ringdex.ini"
# Already Shift-JIS with CR LF, as the logger reads it.
cp "$root/data/shigai.txt" "$root/data/shigai-NOTICE.txt" "$folder/"
sed 's/$/\r/' "$root/data/windows/README-ja.txt" | iconv -f UTF-8 -t CP932 > "$folder/README-ja.txt"

mkdir -p "$root/dist"
zip_file="$root/dist/yobelo-windows-$version.zip"
rm -f "$zip_file"
(cd "$stage" && zip -q -r -X "$zip_file" Yobelo)
echo "$zip_file"
unzip -l "$zip_file"
