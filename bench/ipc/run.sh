#!/usr/bin/env bash
# Runs the IPC benchmark on a private X display.
#   bench/ipc/run.sh [build folder]
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}
export WEBKIT_DISABLE_COMPOSITING_MODE=${WEBKIT_DISABLE_COMPOSITING_MODE:-1}
export WEBKIT_DISABLE_DMABUF_RENDERER=${WEBKIT_DISABLE_DMABUF_RENDERER:-1}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
XDG_DATA_HOME=$data XDG_CACHE_HOME=$data xvfb-run -a -s "-nolisten tcp -screen 0 1280x800x24" \
  "$build/bench/ipc/kelmo-ipc-bench"
