#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: a fresh temporary home, offscreen
# rendering, and a real Secret Service (gnome-keyring inside a private D-Bus session).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# The tests run on a build without a single compiler warning.
ORVANE_WERROR=ON "$root/scripts/build.sh"
build=${ORVANE_BUILD_DIR:-$root/build}

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/data" "$home/config" "$home/cache" "$home/runtime"
chmod 700 "$home/runtime"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
       XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY

cd "$build"
# Arguments go to ctest (for example -R 'store|archive').
dbus-run-session -- sh -c '
  printf %s orvane-test-keyring | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  ctest --output-on-failure -j"$(nproc)" "$@"
' sh "$@"
