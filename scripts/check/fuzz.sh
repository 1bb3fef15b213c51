#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang in build-fuzz and runs
# each over its seeds and what earlier runs found, a few at a time.
#   scripts/check/fuzz.sh [--seconds N] [--jobs N] [name-regex]
# As a check (scripts/check.sh) each runs for a few seconds; a long run is
# e.g. --seconds 600.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
seconds=5 jobs=4 only=.
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) only=$1; shift ;;
  esac
done
CC=clang-19 CXX=clang++-19 cmake -S "$here" -B "$here/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELMO_FUZZ=ON -DKELMO_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build "$here/build-fuzz" -j8 --target kelmo_fuzzers
ctest --test-dir "$here/build-fuzz" -L fuzz -R "$only" -j"$jobs" --output-on-failure
