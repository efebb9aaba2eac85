#!/usr/bin/env bash
# Runs the window in a throwaway profile against the local demo provider, so a whole chat turn
# works without an API key. The profile, its private D-Bus session and Secret Service, and the
# demo provider all go away when the window closes. Arguments go to the program.
set -euo pipefail
build=${ORVANE_BUILD_DIR:-$(cd "$(dirname "$0")/.." && pwd)/build}
profile=$(mktemp -d -t orvane-demo.XXXXXX)
trap 'rm -rf "$profile"' EXIT
mkdir -p "$profile/data" "$profile/config" "$profile/cache" "$profile/runtime"
chmod 700 "$profile/runtime"
export HOME="$profile" XDG_DATA_HOME="$profile/data" XDG_CONFIG_HOME="$profile/config" \
       XDG_CACHE_HOME="$profile/cache" XDG_RUNTIME_DIR="$profile/runtime"
# ORVANE_BIN may name another build of the window program (the screenshots use the probed one).
export ORVANE_DEMO_BIN="$build/tests/support/demo/orvane-demo-provider" ORVANE_BIN="${ORVANE_BIN:-$build/src/app/orvane}"

dbus-run-session -- bash -c '
  set -euo pipefail
  printf %s orvane-demo | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  # The provider ends when its stdin (this pipe) closes, that is when this shell ends.
  coproc DEMO { exec "$ORVANE_DEMO_BIN" --seed-profile; }
  read -r base_url <&"${DEMO[0]}"
  echo "Demo provider at $base_url"
  # Not the last command, so bash does not exec it and close the pipe early.
  status=0
  "$ORVANE_BIN" "$@" || status=$?
  exit $status
' orvane-demo "$@"
