#!/usr/bin/env bash
# Screenshots of the real program as a person sees it: the orvane binary under Xvfb, in throwaway
# homes with their own Secret Service, light and dark. Writes PNGs to the folder given (default
# build/screenshots): main-<scheme>.png (two providers, three conversations), empty-<scheme>.png
# (no provider yet), settings-<scheme>.png, long-reply-<scheme>.png (the end of a long reply, its
# paragraph and code drawn in pieces), demo-light.png (the --demo run with a streamed reply), and
# providers-{reply,editor,tables}-light.png (a local server without a key: models and costs on
# the replies, the connection test, the headers and prices tables), thinking-<scheme>.png (a
# finished Thinking section above a live one, still reasoning), conversation-settings-<scheme>.png
# (the header's popover over that conversation), control-versions-<scheme>.png /
# control-edit-<scheme>.png (versions, Continue, edit in place) and control-defaults-<scheme>.png
# (a provider's defaults for new conversations), and of the settings window's history section:
# history-import-progress-light.png, history-snapshots-light.png and backup-passphrase-light.png.
# attachments-sent-light.png (a question sent with a picture and a notes file),
# attachments-chips-light.png (a pasted picture waiting above the message field) and
# attachments-viewer-light.png (the sent picture opened at full size).
# Also windows-<scheme>.png (a send to a stopped server: the error with Retry, a deleted
# conversation's Undo note; dark chosen in the settings rather than by the desktop).
# organize-, search- and find-<scheme>.png (pins and folders, a search, the find bar).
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

# Dark is a desktop's dark colour scheme, handed to Qt the way a KDE session does (Qt reads it
# itself), so that the whole palette turns dark, not only the controls.
cat > "$work/kdeglobals" <<'SCHEME'
[Colors:Window]
BackgroundNormal=43,43,46
ForegroundNormal=232,232,234
ForegroundInactive=154,154,160
[Colors:View]
BackgroundNormal=31,31,34
BackgroundAlternate=47,47,51
ForegroundNormal=232,232,234
ForegroundInactive=154,154,160
[Colors:Button]
BackgroundNormal=58,58,62
ForegroundNormal=232,232,234
[Colors:Selection]
BackgroundNormal=61,111,214
ForegroundNormal=255,255,255
[Colors:Tooltip]
BackgroundNormal=58,58,62
ForegroundNormal=232,232,234
SCHEME


# One run of the program in a fresh home: $1 scheme, $2 seeded, long or empty.
shoot() {
  local scheme=$1 state=$2 home="$work/$2-$1"
  mkdir -p "$home/data" "$home/config" "$home/cache" "$home/runtime"
  chmod 700 "$home/runtime"
  (
    export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
           XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime"
    if [ "$scheme" = dark ]; then
      cp "$work/kdeglobals" "$home/config/kdeglobals"
      export QT_QPA_PLATFORMTHEME=kde KDE_SESSION_VERSION=5
    fi
    dbus-run-session -- bash -c '
      set -euo pipefail
      printf %s orvane-shots | gnome-keyring-daemon --unlock --components=secrets >/dev/null
      if [ "$2" = seeded ]; then "$FIXTURE" seed; fi
      if [ "$2" = long ]; then "$FIXTURE" seed-long; fi
      "$APP" &
      app=$!
      trap "kill $app 2>/dev/null || true" EXIT
      main=$(xdotool search --sync --onlyvisible --name "(^| — )Orvane\$" | head -n1)
      xdotool windowmove "$main" 0 0 || true
      sleep 1.5
      if [ "$2" = seeded ]; then
        "$FIXTURE" grab "$main" "$OUT/main-$1.png"
        # Ctrl+, as a person presses it; retried while the window is still taking focus.
        settings=
        for _ in 1 2 3 4 5; do
          xdotool windowfocus "$main" 2>/dev/null || true
          xdotool key ctrl+comma
          sleep 1
          settings=$(xdotool search --onlyvisible --name "^Settings\$" | head -n1 || true)
          [ -n "$settings" ] && break
        done
        [ -n "$settings" ] || { echo "The settings window did not open" >&2; exit 1; }
        xdotool windowmove "$settings" 1000 0 || true
        sleep 1.5
        "$FIXTURE" grab "$settings" "$OUT/settings-$1.png"
      elif [ "$2" = long ]; then
        "$FIXTURE" grab "$main" "$OUT/long-reply-$1.png"
      else
        "$FIXTURE" grab "$main" "$OUT/empty-$1.png"
      fi
    ' shoot "$scheme" "$state"
  )
}

# The first-use mends: a message sent to a local server that is not running, and a deleted
# conversation's Undo note. Dark is the settings' own choice here.
shoot_windows() {
  local scheme=$1 home="$work/windows-$1"
  mkdir -p "$home/data" "$home/config/Orvane" "$home/cache" "$home/runtime"
  chmod 700 "$home/runtime"
  [ "$scheme" = dark ] && printf '[General]\nappearance.v1=dark\n' > "$home/config/Orvane/Orvane.conf"
  (
    export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
           XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime"
    dbus-run-session -- bash -c '
      set -euo pipefail
      printf %s orvane-shots | gnome-keyring-daemon --unlock --components=secrets >/dev/null
      "$FIXTURE" seed-stopped
      "$APP" &
      app=$!
      trap "kill $app 2>/dev/null || true" EXIT
      main=$(xdotool search --sync --onlyvisible --name "(^| — )Orvane\$" | head -n1)
      xdotool windowmove "$main" 0 0 || true
      sleep 1.5
      xdotool windowfocus "$main" 2>/dev/null || true
      # The second conversation deleted from its row menu; then a message to the stopped server.
      xdotool mousemove --window "$main" 100 120 click 3
      sleep 0.8
      xdotool mousemove --window "$main" 140 158 click 1
      sleep 0.5
      xdotool key ctrl+l
      xdotool type --delay 20 "Are you there?"
      xdotool key Return
      sleep 2
      "$FIXTURE" grab "$main" "$OUT/windows-$1.png"
    ' windows "$scheme"
  )
}

# What ./scripts/run.sh --demo shows a newcomer: the demo profile and provider, one message sent
# (typed and sent by the benchmarks' probed build of the program), the streamed reply in the window.
shoot_demo() {
  local log="$work/demo.log" main
  ORVANE_BIN="$build/bench/probe/orvane-probe" ORVANE_PROBE_SEND="Show me what you can do" ORVANE_PROBE_QUIT_MS=8000 \
    ORVANE_BUILD_DIR="$build" "$root/scripts/demo.sh" >/dev/null 2>"$log" &
  local demo=$!
  main=$(xdotool search --sync --onlyvisible --name "(^| — )Orvane\$" | head -n1)
  xdotool windowmove "$main" 0 0
  for _ in $(seq 150); do grep -q "probe reply-first-frame" "$log" && break; sleep 0.1; done
  grep -q "probe reply-first-frame" "$log" || { echo "The demo reply did not arrive" >&2; kill "$demo"; exit 1; }
  sleep 5 # the rest of the reply streams in
  "$fixture" grab "$main" "$out/demo-light.png"
  wait "$demo" || true
}

# A server on this computer used without a key: the main window with each reply's model and
# cost, then the settings window's editor after "Test connection" and scrolled to its tables.
shoot_providers() {
  local home="$work/providers"
  mkdir -p "$home/data" "$home/config" "$home/cache" "$home/runtime"
  chmod 700 "$home/runtime"
  (
    export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
           XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime"
    export DEMO="$build/tests/support/demo/orvane-demo-provider"
    dbus-run-session -- bash -c '
      set -euo pipefail
      printf %s orvane-shots | gnome-keyring-daemon --unlock --components=secrets >/dev/null
      coproc SERVER { exec "$DEMO"; }
      read -r base_url <&"${SERVER[0]}"
      "$FIXTURE" seed-local "$base_url"
      "$APP" &
      app=$!
      trap "kill $app 2>/dev/null || true" EXIT
      main=$(xdotool search --sync --onlyvisible --name "(^| — )Orvane\$" | head -n1)
      xdotool windowmove "$main" 0 0 || true
      sleep 1.5
      "$FIXTURE" grab "$main" "$OUT/providers-reply-light.png"
      settings=
      for _ in 1 2 3 4 5; do
        xdotool windowfocus "$main" 2>/dev/null || true
        xdotool key ctrl+comma
        sleep 1
        settings=$(xdotool search --onlyvisible --name "^Settings\$" | head -n1 || true)
        [ -n "$settings" ] && break
      done
      [ -n "$settings" ] || { echo "The settings window did not open" >&2; exit 1; }
      xdotool windowmove "$settings" 1000 0 || true
      sleep 1.5
      # "Test connection" sits under the first group of fields.
      xdotool mousemove --window "$settings" $SHOT_TEST_X $SHOT_TEST_Y click 1
      sleep 2
      "$FIXTURE" grab "$settings" "$OUT/providers-editor-light.png"
      for _ in $(seq 12); do xdotool mousemove --window "$settings" 400 300 click 5; done
      sleep 1
      "$FIXTURE" grab "$settings" "$OUT/providers-tables-light.png"
    '
  )
}

# A reasoning reply in progress below one that has finished: the demo provider streams only
# reasoning and keeps the reply open, the screenshot is taken while it thinks.
shoot_thinking() {
  local scheme=$1 home="$work/thinking-$1"
  mkdir -p "$home/data" "$home/config" "$home/cache" "$home/runtime"
  chmod 700 "$home/runtime"
  (
    export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
           XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime"
    export DEMO_BIN="$build/tests/support/demo/orvane-demo-provider"
    if [ "$scheme" = dark ]; then
      cp "$work/kdeglobals" "$home/config/kdeglobals"
      export QT_QPA_PLATFORMTHEME=kde KDE_SESSION_VERSION=5
    fi
    dbus-run-session -- bash -c '
      set -euo pipefail
      printf %s orvane-shots | gnome-keyring-daemon --unlock --components=secrets >/dev/null
      coproc DEMO { exec "$DEMO_BIN" --seed-profile --thinking; }
      read -r _ <&"${DEMO[0]}"
      "$FIXTURE" seed-thinking
      "$APP" &
      app=$!
      trap "kill $app 2>/dev/null || true" EXIT
      main=$(xdotool search --sync --onlyvisible --name "(^| — )Orvane\$" | head -n1)
      xdotool windowmove "$main" 0 0 || true
      sleep 1.5
      xdotool windowfocus "$main" 2>/dev/null || true
      eval "$(xdotool getwindowgeometry --shell "$main")"
      # The composer runs along the bottom; the conversation settings button is the third from the right.
      xdotool mousemove --window "$main" $((WIDTH / 2 + 120)) $((HEIGHT - 28)) click 1
      xdotool type --delay 20 "Why is the sky blue?"
      xdotool key Return
      sleep 5
      "$FIXTURE" grab "$main" "$OUT/thinking-$1.png"
      xdotool mousemove --window "$main" $((WIDTH - 102)) 48 click 1
      sleep 1
      "$FIXTURE" grab "$main" "$OUT/conversation-settings-$1.png"
    ' shoot "$scheme"
  )
}

# The message actions: the real main window of the QML module over seeded stores, driven into
# its states by orvane-control-shots.
shoot_control() {
  local scheme=$1 home="$work/control-$1"
  mkdir -p "$home/data" "$home/config" "$home/cache" "$home/runtime"
  chmod 700 "$home/runtime"
  (
    export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
           XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime"
    if [ "$scheme" = dark ]; then
      cp "$work/kdeglobals" "$home/config/kdeglobals"
      export QT_QPA_PLATFORMTHEME=kde KDE_SESSION_VERSION=5
    fi
    dbus-run-session -- bash -c '
      printf %s orvane-shots | gnome-keyring-daemon --unlock --components=secrets >/dev/null
      "$1" "$2" "$3"
    ' shoot "$build/tests/ui/orvane-control-shots" "$out" "$scheme"
  )
}

# The settings window's history section: an import of a large export under way, the snapshot
# list, and the passphrase prompt of a protected backup. The settings window sits at 1000,0 and is
# fixed at 580 by 520, so its buttons are clicked where they are; each file dialog opens on
# ~/Documents, which holds the export (first row) and the protected backup (second row).
# The sidebar organised (a pinned conversation, a folder open and one collapsed), a search from
# Ctrl+K with its results, and the opened result with the find bar: organize-, search- and
# find-<scheme>.png.
shoot_search() {
  local scheme=$1 home="$work/search-$1"
  mkdir -p "$home/data" "$home/config" "$home/cache" "$home/runtime"
  chmod 700 "$home/runtime"
  (
    export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
           XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime"
    if [ "$scheme" = dark ]; then
      cp "$work/kdeglobals" "$home/config/kdeglobals"
      export QT_QPA_PLATFORMTHEME=kde KDE_SESSION_VERSION=5
    fi
    dbus-run-session -- bash -c '
      set -euo pipefail
      printf %s orvane-shots | gnome-keyring-daemon --unlock --components=secrets >/dev/null
      "$FIXTURE" seed-organized
      "$APP" &
      app=$!
      trap "kill $app 2>/dev/null || true" EXIT
      main=$(xdotool search --sync --onlyvisible --name "(^| — )Orvane\$" | head -n1)
      xdotool windowmove "$main" 0 0 || true
      sleep 1.5
      "$FIXTURE" grab "$main" "$OUT/organize-$1.png"
      xdotool windowfocus "$main" 2>/dev/null || true
      xdotool key ctrl+k
      xdotool type --delay 30 "csv python"
      sleep 1.5
      "$FIXTURE" grab "$main" "$OUT/search-$1.png"
      xdotool key Return
      sleep 1.5
      "$FIXTURE" grab "$main" "$OUT/find-$1.png"
    ' shoot "$scheme"
  )
}

shoot_history() {
  local home="$work/history-light"
  mkdir -p "$home/data" "$home/config" "$home/cache" "$home/runtime"
  chmod 700 "$home/runtime"
  (
    export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
           XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime"
    dbus-run-session -- bash -c '
      set -euo pipefail
      printf %s orvane-shots | gnome-keyring-daemon --unlock --components=secrets >/dev/null
      "$FIXTURE" seed
      "$FIXTURE" history
      "$APP" &
      app=$!
      trap "kill $app 2>/dev/null || true" EXIT
      main=$(xdotool search --sync --onlyvisible --name "(^| — )Orvane\$" | head -n1)
      xdotool windowmove "$main" 0 0 || true
      sleep 1.5
      settings=
      for _ in 1 2 3 4 5; do
        xdotool windowfocus "$main" 2>/dev/null || true
        xdotool key ctrl+comma
        sleep 1
        settings=$(xdotool search --onlyvisible --name "^Settings\$" | head -n1 || true)
        [ -n "$settings" ] && break
      done
      [ -n "$settings" ] || { echo "The settings window did not open" >&2; exit 1; }
      xdotool windowmove "$settings" 1000 0 || true
      sleep 1.5
      # Import Chats…, then the export in the dialog.
      xdotool mousemove 1055 499 click 1
      xdotool search --sync --onlyvisible --name "^Import Chats" >/dev/null
      sleep 1
      xdotool mousemove 1070 135 click --repeat 2 --delay 80 1
      sleep 1.2
      "$FIXTURE" grab "$settings" "$OUT/history-import-progress-light.png"
      sleep 25 # the rest of the import
      # Snapshots…, the first row chosen.
      xdotool mousemove 1157 499 click 1
      sleep 1.5
      xdotool mousemove 1100 105 click 1
      sleep 0.5
      "$FIXTURE" grab "$settings" "$OUT/history-snapshots-light.png"
      xdotool key Escape
      sleep 1
      # Import Config…, then the protected backup in the dialog.
      xdotool mousemove 1170 467 click 1
      xdotool search --sync --onlyvisible --name "^Import Config" >/dev/null
      sleep 1
      xdotool mousemove 1070 175 click --repeat 2 --delay 80 1
      sleep 1.5
      xdotool windowactivate "$settings" 2>/dev/null || xdotool windowfocus "$settings" || true
      xdotool mousemove 1290 272 click 1
      xdotool type --delay 60 "shots"
      sleep 0.5
      "$FIXTURE" grab "$settings" "$OUT/backup-passphrase-light.png"
    '
  )
}

# Attachments: a sent picture and file, a pasted picture as a chip, the picture's viewer.
shoot_attachments() {
  local home="$work/attachments"
  mkdir -p "$home/data" "$home/config" "$home/cache" "$home/runtime"
  chmod 700 "$home/runtime"
  (
    export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
           XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime"
    dbus-run-session -- bash -c '
      set -euo pipefail
      printf %s orvane-shots | gnome-keyring-daemon --unlock --components=secrets >/dev/null
      "$FIXTURE" seed-attachments
      "$APP" &
      app=$!
      trap "kill $app 2>/dev/null || true" EXIT
      main=$(xdotool search --sync --onlyvisible --name "(^| — )Orvane\$" | head -n1)
      xdotool windowmove "$main" 0 0 || true
      sleep 1.5
      "$FIXTURE" grab "$main" "$OUT/attachments-sent-light.png"
      coproc CLIP { exec "$FIXTURE" hold-clipboard-image; }
      read -r _ <&"${CLIP[0]}"
      xdotool windowfocus "$main" 2>/dev/null || true
      xdotool key ctrl+l
      xdotool key ctrl+v
      xdotool type --delay 20 "And this one?"
      sleep 1
      "$FIXTURE" grab "$main" "$OUT/attachments-chips-light.png"
      kill "$CLIP_PID" 2>/dev/null || true
      xdotool mousemove --window "$main" $SHOT_THUMB_X $SHOT_THUMB_Y click 1
      sleep 1.5
      viewer=$(xdotool search --onlyvisible --name "^sales-chart.png\$" | head -n1 || true)
      [ -n "$viewer" ] || { echo "The image viewer did not open" >&2; exit 1; }
      "$FIXTURE" grab "$viewer" "$OUT/attachments-viewer-light.png"
    '
  )
}

export APP="$app" FIXTURE="$fixture" OUT="$out"
export SHOT_THUMB_X=${SHOT_THUMB_X:-862} SHOT_THUMB_Y=${SHOT_THUMB_Y:-172}
if [ -n "${ORVANE_SHOTS_ONLY_ATTACHMENTS:-}" ]; then shoot_attachments; exit 0; fi
export SHOT_TEST_X=${SHOT_TEST_X:-345} SHOT_TEST_Y=${SHOT_TEST_Y:-348}
if [ -n "${ORVANE_SHOTS_ONLY_PROVIDERS:-}" ]; then shoot_providers; exit 0; fi
if [ -n "${ORVANE_SHOTS_ONLY_WINDOWS:-}" ]; then shoot_windows light; shoot_windows dark; exit 0; fi
if [ -n "${ORVANE_SHOTS_ONLY_HISTORY:-}" ]; then shoot_history; exit 0; fi
if [ -n "${ORVANE_SHOTS_ONLY_SEARCH:-}" ]; then shoot_search light; shoot_search dark; exit 0; fi
if [ -n "${ORVANE_SHOTS_ONLY_MAIN:-}" ]; then
  for scheme in light dark; do for state in seeded long empty; do shoot "$scheme" "$state" || echo "No $state-$scheme shot" >&2; done; done
  exit 0
fi
shoot_history
shoot_attachments
shoot_demo
shoot_providers
for scheme in light dark; do
  shoot_thinking "$scheme"
done
for scheme in light dark; do
  shoot "$scheme" seeded
  shoot "$scheme" long
  shoot "$scheme" empty
  shoot_control "$scheme"
  shoot_search "$scheme"
done
for scheme in light dark; do
  shoot_windows "$scheme"
done
