#!/usr/bin/env bash
# Runs one fuzz target for a bounded time from its checked-in seeds:
#   run-fuzzer.sh TARGET_BINARY SEED_FOLDER WORK_FOLDER SECONDS
# New inputs go to WORK_FOLDER/corpus (the seeds are never written), a
# finding to WORK_FOLDER/findings as the input that shows it. Fails on a
# crash, a sanitizer finding, a difference from the plain rules, a hang of
# more than 10 s on one input, or more than 2 GiB of memory.
set -euo pipefail
binary=$1 seeds=$2 work=$3 seconds=$4
mkdir -p "$work/corpus" "$work/findings"
exec "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/findings/" "$work/corpus" "$seeds"
