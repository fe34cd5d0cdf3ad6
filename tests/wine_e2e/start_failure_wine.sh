#!/bin/sh
# Runs the start-failure tests of wine_e2e_tests.exe with ringdex.exe and
# ringcfg.exe in a folder that refuses new files even to root: its immutable
# flag, which the Windows test cannot set itself. Needs root (the flag);
# exits 77 (skipped) otherwise, or where the file system has no such flag.
#   start_failure_wine.sh <wine> <wine_e2e_tests.exe> <ringdex.exe> <ringcfg.exe> <scratch folder>
set -eu
wine=$1 tests=$2 ringdex=$3 ringcfg=$4 scratch=$5

if [ "$(id -u)" -ne 0 ]; then
  echo "start_failure_wine.sh: the immutable flag needs root: skipped"
  exit 77
fi
mkdir -p "$scratch"
folder=$(mktemp -d "$scratch/locked-programs-XXXXXX")
cleanup() {
  chattr -i "$folder" 2> /dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT INT TERM
cp "$ringdex" "$ringcfg" "$folder/"
if ! chattr +i "$folder" 2> /dev/null; then
  echo "start_failure_wine.sh: no immutable flag on $folder: skipped"
  exit 77
fi
DISPLAY=${RINGDEX_TEST_DISPLAY:-${DISPLAY:-}} RINGDEX_LOCKED_PROGRAMS="Z:$folder" \
  "$wine" "$tests" --gtest_filter='Programs/ProgramsThatCannotStartUnderWine.*'
