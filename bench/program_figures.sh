#!/usr/bin/env bash
# Builds, then prints the whole-program figures of bench_program inside a private D-Bus session
# with its own throwaway Secret Service, so the demo provider's key never reaches the user's
# keyring. Give "startup" or "latency" to run only that part.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" >/dev/null
build=${ORVANE_BUILD_DIR:-$root/build}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
# The keyring daemon outlives the bench and keeps whatever output it was given open: give it none.
dbus-run-session -- sh -c '
  printf %s orvane-bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
  "$0" "$@"
' "$build/bench/bench_program" "$@" 2>/dev/null
