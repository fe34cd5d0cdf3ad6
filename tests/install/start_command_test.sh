#!/usr/bin/env bash
# The start command (tools/run-ringdex.sh) builds everything the logger
# needs beside itself in build/bin, not only the two programs: the area
# codes it hyphenates numbers with, and the helper that opens a port below
# 1024 for it. Run from a copy of the command whose setup.sh only records
# the targets it is asked to build; the build tree's own Ninja graph then
# names the files those targets make.
#
#   start_command_test.sh SOURCE_DIR BUILD_DIR
# Exit codes: 0 passed, 1 failed, 77 skipped (not a Ninja build tree).
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)

fail() { echo "FAILED: $*" >&2; exit 1; }
[ -f "$build/build.ninja" ] && command -v ninja > /dev/null || {
  echo "SKIPPED: $build is not built with Ninja" >&2
  exit 77
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tools" "$work/build/bin"
cp "$source_dir/tools/run-ringdex.sh" "$work/tools/"
cat > "$work/tools/setup.sh" << 'STANDIN'
#!/usr/bin/env bash
printf '%s\n' "$@" > "$(dirname "$0")/../targets"
STANDIN
printf '#!/bin/sh\npwd > ../../started-in\n' > "$work/build/bin/ringdex"
chmod +x "$work/tools/setup.sh" "$work/build/bin/ringdex"

bash "$work/tools/run-ringdex.sh" > "$work/run.log" 2>&1 || fail "the start command: $(cat "$work/run.log")"
[ "$(cat "$work/started-in" 2> /dev/null)" = "$work/build/bin" ] ||
  fail "the logger was not started in build/bin: $(cat "$work/run.log")"
mapfile -t targets < "$work/targets"
commands=$(ninja -C "$build" -t commands "${targets[@]}") ||
  fail "ninja knows no targets '${targets[*]}'"
for file in ringdex ringcfg ringdex-port shigai.txt; do
  grep -qE "(^|[ /])bin/$file( |\$)" <<< "$commands" ||
    fail "the start command's targets (${targets[*]}) make no build/bin/$file"
done
echo "PASSED"
