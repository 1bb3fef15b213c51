#!/usr/bin/env bash
# clang-tidy over every C++ source of the repository with the checks of
# .clang-tidy, on the compile commands of build/ (scripts/test.sh's build,
# made here when it is missing). Any finding fails the run.
# clang-tidy 19: the older default one cannot parse libstdc++ 12's <expected>.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build="$here/build"
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# The generated headers and asset tables the sources include.
cmake --build "$build" -j"$(nproc)"
# g++'s own warning switches mean nothing to clang. Deprecated names are
# g++'s to report (-Wall): clang reports libstdc++ 12's own use of one in
# std::stable_sort under C++23. The sources under build/ are generated.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy-19 -quiet -p "$build" -j "$(nproc)" \
  -clang-tidy-binary clang-tidy-19 \
  -clang-apply-replacements-binary /usr/lib/llvm-19/bin/clang-apply-replacements \
  -extra-arg=-Wno-unknown-warning-option -extra-arg=-Wno-deprecated-declarations \
  -source-filter "^$here/(?!build/)" >"$log" 2>&1 || status=$?
# Only the findings: not the progress lines nor the counts of warnings
# suppressed in system headers.
grep -v -E '^\[ *[0-9]+/[0-9]+\]|^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^$' "$log" || true
exit "$status"
