#!/usr/bin/env bash
# Configures and builds into build/ (or $ORVANE_BUILD_DIR), with $ORVANE_JOBS jobs (default: every core).
# ORVANE_WERROR=ON makes a compiler warning fail the build; unset, the build keeps its setting.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANE_BUILD_DIR:-$root/build}
options=()
if [ -n "${ORVANE_WERROR:-}" ]; then options+=("-DORVANE_WERROR=$ORVANE_WERROR"); fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} "${options[@]}" >/dev/null
cmake --build "$build" -j"${ORVANE_JOBS:-$(nproc)}"
