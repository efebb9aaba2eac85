#!/usr/bin/env bash
# Configures and builds into build/ (or $ORVANE_BUILD_DIR), with $ORVANE_JOBS jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANE_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -j"${ORVANE_JOBS:-$(nproc)}"
