#!/usr/bin/env bash
# A Debug build with AddressSanitizer and UndefinedBehaviorSanitizer in its
# own folder (build-sanitize/), running the whole CTest suite: the unit and
# integration tests, the JS tests with their C++ helpers, and the end-to-end
# tests, whose program under test is the sanitized one. The first report of
# either sanitizer ends the test that made it, and so fails the run.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build="$here/build-sanitize"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKELMO_SANITIZE=ON -DKELMO_WERROR=ON
cmake --build "$build" -j"$(nproc)"
# The leak check unwinds every allocation in full, through the system
# libraries too, so that the suppressions can name the few leaks of theirs.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:fast_unwind_on_malloc=0
export LSAN_OPTIONS="suppressions=$here/scripts/check/leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A death test forks a process whose other threads may hold the sanitizer's
# own allocator lock; run each one in a fresh process instead.
export GTEST_DEATH_TEST_STYLE=threadsafe
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 600
