#!/usr/bin/env bash
# Builds the program and runs it; arguments are handed to the program.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$here/build" -j"$(nproc)" --target kelmo-file-manager
exec "$here/build/kelmo-file-manager" "$@"
