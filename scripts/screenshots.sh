#!/usr/bin/env bash
# Screenshots of the real program as a person sees it: the orvane binary under Xvfb, in throwaway
# homes with their own Secret Service, light and dark. Writes PNGs to the folder given (default
# build/screenshots): main-<scheme>.png (two providers, three conversations), empty-<scheme>.png
# (no provider yet) and settings-<scheme>.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANE_BUILD_DIR:-$root/build}

if [ "${1:-}" != "--in-session" ]; then
  out=$(mkdir -p "${1:-$build/screenshots}" && cd "${1:-$build/screenshots}" && pwd)
  "$root/scripts/setup.sh"
  "$root/scripts/build.sh"
  work=$(mktemp -d -t orvane-shots.XXXXXX)
  display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
  for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
  DISPLAY=$display "$0" --in-session "$out" "$work"
  echo "Screenshots in $out"
  exit 0
fi

out=$2
work=$3
app=$build/src/app/orvane
fixture=$build/tests/ui/orvane-ui-fixture
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# A dark palette the way a desktop would hand one to Qt Quick Controls.
cat > "$work/dark.conf" <<'CONF'
[Fusion]
Palette\Window=#2b2b2e
Palette\WindowText=#e8e8ea
Palette\Base=#1f1f22
Palette\AlternateBase=#2f2f33
Palette\Text=#e8e8ea
Palette\PlaceholderText=#9a9aa0
Palette\Button=#3a3a3e
Palette\ButtonText=#e8e8ea
Palette\BrightText=#ffffff
Palette\Light=#505055
Palette\Midlight=#404044
Palette\Mid=#4a4a4f
Palette\Dark=#18181a
Palette\Shadow=#000000
Palette\Highlight=#3d6fd6
Palette\HighlightedText=#ffffff
Palette\ToolTipBase=#3a3a3e
Palette\ToolTipText=#e8e8ea
Palette\Link=#7aa7ff
CONF


# One run of the program in a fresh home: $1 scheme, $2 seeded or empty.
shoot() {
  local scheme=$1 state=$2 home="$work/$2-$1"
  mkdir -p "$home/data" "$home/config" "$home/cache" "$home/runtime"
  chmod 700 "$home/runtime"
  (
    export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
           XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime"
    if [ "$scheme" = dark ]; then export QT_QUICK_CONTROLS_CONF="$work/dark.conf"; fi
    dbus-run-session -- bash -c '
      set -euo pipefail
      printf %s orvane-shots | gnome-keyring-daemon --unlock --components=secrets >/dev/null
      if [ "$2" = seeded ]; then "$FIXTURE" seed; fi
      "$APP" &
      app=$!
      trap "kill $app 2>/dev/null || true" EXIT
      main=$(xdotool search --sync --onlyvisible --name "^Orvane\$" | head -n1)
      xdotool windowmove "$main" 0 0
      sleep 1.5
      if [ "$2" = seeded ]; then
        "$FIXTURE" grab "$main" "$OUT/main-$1.png"
        xdotool windowfocus --sync "$main"
        xdotool key ctrl+comma
        settings=$(xdotool search --sync --onlyvisible --name "^Settings\$" | head -n1)
        xdotool windowmove "$settings" 1000 0
        sleep 1.5
        "$FIXTURE" grab "$settings" "$OUT/settings-$1.png"
      else
        "$FIXTURE" grab "$main" "$OUT/empty-$1.png"
      fi
    ' shoot "$scheme" "$state"
  )
}

export APP="$app" FIXTURE="$fixture" OUT="$out"
for scheme in light dark; do
  shoot "$scheme" seeded
  shoot "$scheme" empty
done
