#!/usr/bin/env bash
# Runs the fuzz targets of tests/fuzz for longer than the test command does:
#   tools/fuzz.sh                 every target for 10 minutes
#   tools/fuzz.sh 120             every target for 2 minutes
#   tools/fuzz.sh 3600 lookup ini the named targets for an hour each
# Builds them first with clang, libFuzzer and the address and
# undefined-behaviour sanitizers in build-fuzz/ (installs clang if missing).
# New inputs collect in build-fuzz/runs/NAME/corpus; an input that shows a
# finding is kept in build-fuzz/runs/NAME/findings and the command fails.
# To keep a new input as a seed, copy it to tests/fuzz/corpus/NAME.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-600}
(($# > 0)) && shift

"$root/tools/ensure-packages.sh" @fuzz
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --parallel "$(nproc)"

targets=("$@")
if ((${#targets[@]} == 0)); then
  for source in "$root"/tests/fuzz/*_fuzzer.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name%_fuzzer}")
  done
fi
failed=()
for name in "${targets[@]}"; do
  echo "== $name: $seconds s"
  if ! "$root/tests/fuzz/run-fuzzer.sh" "$build/${name}_fuzzer" "$root/tests/fuzz/corpus/$name" \
    "$build/runs/$name" "$seconds"; then
    failed+=("$name")
  fi
done
if ((${#failed[@]})); then
  echo "Findings in: ${failed[*]} (inputs in $build/runs/NAME/findings)" >&2
  exit 1
fi
echo "No findings in: ${targets[*]}"
