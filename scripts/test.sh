#!/usr/bin/env bash
# Builds everything and runs every test (unit, integration, JS and end to end),
# then the builds of the other apps with the tests whose answers depend on the app.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
# A compiler cache lets the builds of the other apps reuse what this build
# compiled: only the few files that the app changes compile again.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=true
fi
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELMO_WERROR=$werror
cmake --build "$here/build" -j"$(nproc)"
(cd "$here/build" && ctest --output-on-failure -j"$(nproc)" --timeout 600)
"$here/scripts/test-apps.sh"
