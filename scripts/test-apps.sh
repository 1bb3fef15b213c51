#!/usr/bin/env bash
# The builds of the apps other than the File Manager: each in its own folder
# (build-terminal, build-system-monitor, build-remote-desktop), with only what
# the tests whose answers depend on the app need (the target
# kelmo_app_tests), and those tests run: the family's end-to-end suite in the
# real program of that build among them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
for app in terminal system-monitor remote-desktop; do
  build="$here/build-$app"
  echo "== the $app build"
  start=$SECONDS
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELMO_WERROR=$werror \
    -DKELMO_APP="$app"
  cmake --build "$build" -j"$(nproc)" --target kelmo_app_tests
  (cd "$build" && ctest --output-on-failure -j"$(nproc)" --timeout 600 -L '^app$')
  echo "== the $app build passed in $((SECONDS - start)) s"
done
