#!/usr/bin/env bash
# The file commands' figures through the real page beside the system tools
# (find, du, fdfind, cp) and the start-up beside a bare WebKitGTK window in
# one run, and the native benchmarks beside theirs; prints the tables of
# ratios.
#   scripts/bench.sh           the full figures (big trees, a few minutes)
#   scripts/bench.sh --quick   small trees, to prove every figure can be taken
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KELMO_BUILD_DIR:-$here/build}
quick=()
[ "${1:-}" = "--quick" ] && quick=(--quick)
cmake --build "$build" -j8 --target kelmo-file-manager kelmo_file_manager_bench kelmo-startup-peer \
  >/dev/null
rounds=5
[ ${#quick[@]} -gt 0 ] && rounds=2
echo "Through the page (best of $rounds, milliseconds):"
node "$here/bench/figures.mjs" "$build/kelmo-file-manager" \
  "$build/bench/startup/kelmo-startup-peer" "${quick[@]}"
if [ ${#quick[@]} -eq 0 ]; then
  echo
  echo "Native, the command alone (median):"
  python3 "$here/bench/file_manager/compare.py" "$build/bench/file_manager/kelmo_file_manager_bench" \
    --benchmark_repetitions=5
fi
