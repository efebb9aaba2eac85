#!/usr/bin/env bash
# Builds the Debian package into build/ and shows its control data and contents.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" >/dev/null
build=${ORVANE_BUILD_DIR:-$root/build}
cd "$build"
cpack -G DEB >/dev/null
deb=$(ls -t orvane_*.deb | head -n1)
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
echo "Built $build/$deb (install with: sudo apt install $build/$deb)"
