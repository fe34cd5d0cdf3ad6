#!/usr/bin/env bash
# Builds the Windows programs (MinGW-w64, into build-win) and packs them for
# the office, into dist/:
#   yobelo-windows-<version>.msi  the installer (Windows Installer, built with
#                                 wixl): for every user, into Program Files,
#                                 silent with msiexec /i ... /qn
#   yobelo-windows-<version>.zip  a folder "Yobelo" to unpack where the user
#                                 may write, with a sample ringdex.ini
# Both hold ringdex.exe, ringcfg.exe, the area codes shigai.txt with the
# licence notice of their data, and the Japanese read-me; the texts are
# written as Windows reads them: Shift-JIS (CP932), CR LF. The build makes
# them in build-win/package (data/windows/CMakeLists.txt).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WINDOWS_BUILD_DIR:-$root/build-win}

"$root/tools/ensure-packages.sh" @windows

if [ ! -f "$build/build.ninja" ]; then
  (cd "$root" && cmake --preset windows -B "$build")
fi
if ! cmake --build "$build" --parallel "$(nproc)" --target windows_package_files installer; then
  echo "package-windows: the programs or the installer could not be built" >&2
  exit 1
fi

version=$(sed -n 's/^project(ringdex VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
package=$build/package
mkdir -p "$root/dist"

msi_file=$root/dist/yobelo-windows-$version.msi
cp "$package/yobelo-windows-$version.msi" "$msi_file"
echo "$msi_file"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp -r "$package/Yobelo" "$stage/Yobelo"
cp "$package/ringdex.ini" "$stage/Yobelo/ringdex.ini"
zip_file=$root/dist/yobelo-windows-$version.zip
rm -f "$zip_file"
(cd "$stage" && zip -q -r -X "$zip_file" Yobelo)
echo "$zip_file"
unzip -l "$zip_file"
