#!/usr/bin/env bash
# Builds the program's Debian package into build/package/, ready for
# `apt-get install ./build/package/<name>.deb`.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$here/build" -j"$(nproc)" --target kelmo_installed_files
cpack --config "$here/build/CPackConfig.cmake" -B "$here/build/package"
