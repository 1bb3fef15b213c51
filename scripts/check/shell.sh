#!/usr/bin/env bash
# Every shell script of the repository passes shellcheck: the files that end
# in .sh and the ones whose first line starts a shell (.ci/run and the like).
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts=()
while IFS= read -r -d '' file; do
  case "$file" in
    *.sh) scripts+=("$file") ;;
    *) head -n 1 "$file" | grep -qE '^#!.*\b(ba|da)?sh\b' && scripts+=("$file") ;;
  esac
done < <(git ls-files -z -- ':!:*.cpp' ':!:*.hpp' ':!:*.js' ':!:*.mjs' ':!:*.json' ':!:*.md')
shellcheck "${scripts[@]}"
