#!/usr/bin/env bash
# Every C++ file of the repository is as clang-format (.clang-format) writes it.
set -euo pipefail
cd "$(dirname "$0")/../.."
git ls-files -z '*.cpp' '*.hpp' '*.h' '*.cc' |
  xargs -0 -r -n 50 -P "$(nproc)" clang-format --dry-run --Werror
