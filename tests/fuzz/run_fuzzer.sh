#!/usr/bin/env bash
# Runs one fuzz target for a number of seconds over its seeds and what
# earlier runs found; any crash, leak or sanitizer report fails the run
# and leaves the input that caused it in FOUND.crashes.
#   run_fuzzer.sh FUZZER SEEDS FOUND SECONDS
set -euo pipefail
fuzzer=$1 seeds=$2 found=$3 seconds=$4
mkdir -p "$found" "$found.crashes"
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && command -v llvm-symbolizer >/dev/null; then
  ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer)
  export ASAN_SYMBOLIZER_PATH
fi
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
  -print_final_stats=1 -artifact_prefix="$found.crashes/" "$found" "$seeds"
