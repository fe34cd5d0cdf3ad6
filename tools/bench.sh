#!/usr/bin/env bash
# Builds the benchmarks in a Release build (build-bench) and runs every one,
# then prints one table of figures. Installs what is missing first, like
# tools/setup.sh. Takes a few minutes; run it on a quiet machine: the figures
# are times and rates, and other work on the cores changes them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD_DIR:-$root/build-bench}

"$root/tools/ensure-packages.sh" @programs @bench

if [ ! -f "$build/build.ninja" ]; then
  (cd "$root" && cmake --preset bench -B "$build")
fi
cmake --build "$build" --parallel "$(nproc)" --target ringdex identification_bench ringdex_flood \
  ringdex_call_latency journal_bench

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
table=$work/table.md
printf '| Figure | Measure | Value | Against | Verdict |\n|---|---|---|---|---|\n' > "$table"

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
# First, while the disk has nothing else to write back: the floods below
# leave seconds of writing behind them, which moves every flushed write.
echo "== A call from outside: the logger against the least work a logger must do (bench/floor.c)"
"$build/bench/ringdex_call_latency" --table="$table"
echo
echo "== Identification, the handler, the per-call refresh"
"$build/bench/identification_bench" --table="$table"

# The copy's read and write calls once more, counted by strace: a run with
# 100 copies less a run with none, so start-up reads cancel out.
if command -v strace > /dev/null; then
  count() {  # $1 copies, $2 syscall
    strace -f -c -e trace=read,write -o "$work/strace-$1" \
      "$build/bench/identification_bench" --copy_probe="$1" > /dev/null
    awk -v s="$2" '$NF == s { print $4 }' "$work/strace-$1"
  }
  r0=$(count 0 read); r100=$(count 100 read)
  w0=$(count 0 write); w100=$(count 100 write)
  reads=$(awk -v a="${r100:-0}" -v b="${r0:-0}" 'BEGIN { printf "%.2f", (a - b) / 100 }')
  writes=$(awk -v a="${w100:-0}" -v b="${w0:-0}" 'BEGIN { printf "%.2f", (a - b) / 100 }')
  verdict=$(awk -v r="$reads" -v w="$writes" 'BEGIN { print (r <= 1 && w <= 1) ? "met" : "MISSED" }')
  echo "| 5 | read / write calls per master copy (strace -c, 100 copies less none) | $reads reads, $writes writes | goal: one read, one write | $verdict |" >> "$table"
fi

echo
echo "== The journal of 100,000 calls, its window and a call's row"
"$build/bench/journal_bench" --table="$table"

echo
echo "== The built logger under a flood, its start and end"
"$build/bench/ringdex_flood" --table="$table"
echo
echo "== The flood again, starting from a 100,000-line history"
"$build/bench/ringdex_flood" --figures=3 --flood_history_lines=100000 --table="$table"
echo
echo "== The per-call refresh under a router that logs a lot"
"$build/bench/ringdex_flood" --figures=7 --table="$table"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

echo
echo "== Machine"
lscpu | grep -E '^(Model name|CPU\(s\)|Thread|L2|L3)' || true
free -h | head -2
echo "Load average before: $load_before; after: $load_after (1, 5, 15 min)"
echo
echo "== Summary"
cat "$table"
