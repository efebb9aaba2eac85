#!/usr/bin/env bash
# Builds, then prints the whole-program figures of bench_program inside a private D-Bus session
# with its own Secret Service, so the demo provider's key never reaches the user's keyring.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" >/dev/null
build=${ORVANE_BUILD_DIR:-$root/build}
dbus-run-session -- sh -c '
  printf %s orvane-bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  "$1/bench/bench_program"
' sh "$build" 2>&1 | grep -v "fd limit"
