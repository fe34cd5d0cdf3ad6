#!/usr/bin/env bash
# Builds the Windows programs (MinGW-w64, into build-win) and packs them for
# the office, into dist/:
#   yobelo-windows-<version>.msi  the installer (Windows Installer, built with
#                                 wixl): for every user, into Program Files,
#                                 silent with msiexec /i ... /qn
#   yobelo-windows-<version>.zip  a folder "Yobelo" to unpack where the user
#                                 may write: ringdex.exe, ringcfg.exe, a
#                                 sample ringdex.ini and the Japanese read-me
# Both hold the same programs and read-me (and shigai.txt where data/ has
# it); the texts are written as Windows reads them: Shift-JIS (CP932), CR LF.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WINDOWS_BUILD_DIR:-$root/build-win}

"$root/tools/ensure-packages.sh" cmake ninja-build g++-mingw-w64-x86-64-posix googletest icoutils zip \
  wixl msitools

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake"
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
