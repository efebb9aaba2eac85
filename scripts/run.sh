#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program; arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build=${ORVANE_BUILD_DIR:-$root/build}
if [ "${1:-}" = "--demo" ]; then
  shift
  exec "$root/scripts/demo.sh" "$@"
fi
if [ -x "$build/src/app/orvane" ]; then
  exec "$build/src/app/orvane" "$@"
fi
if [ $# -eq 0 ]; then set -- --help; fi
exec "$build/src/cli/orvane-cli" "$@"
