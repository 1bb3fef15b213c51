#!/usr/bin/env bash
# Runs the checks that CI runs after the tests, each failing the run when it
# finds something. Their tools come with scripts/install-deps.sh.
#
#   scripts/check.sh          every check (clang-tidy reuses scripts/test.sh's build/)
#   scripts/check.sh --fast   formatting and shell scripts, in seconds (the pre-commit hook)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

fast=(format shell)
slow=(tidy sanitize fuzz)
checks=("${fast[@]}")
[ "${1:-}" = "--fast" ] || checks+=("${slow[@]}")

for check in "${checks[@]}"; do
  echo "== check: $check"
  start=$SECONDS
  bash "$here/check/$check.sh"
  echo "== check: $check passed in $((SECONDS - start)) s"
done
