#!/usr/bin/env bash
# Screenshots of the real program as a person sees it: the orvane binary under Xvfb, in throwaway
# homes with their own Secret Service, light and dark. Writes PNGs to the folder given (default
# build/screenshots).
#
# The main window's states, light and dark, at the default size (960 by 640):
#   main-<scheme>.png          a short chat (two providers, four conversations)
#   long-reply-<scheme>.png    the end of a long Markdown reply (headings, lists, a quote, inline
#                              code, a table; a paragraph and a code block drawn in pieces)
#   streaming-<scheme>.png     a reply streaming from a local server that holds the stream open
#   streaming-start-<scheme>.png  the same before the reply's first word
#   empty-<scheme>.png         no provider yet
#   empty-chat-<scheme>.png    a provider chosen, nothing said yet
#   settings-<scheme>.png      the settings window
# the same with "@2x" (QT_SCALE_FACTOR=2) for main, long-reply, streaming, empty-chat and
# settings, and with "-760x480" and "-1600x1000" (the smallest window, a large one) for main,
# long-reply, empty and empty-chat.
#
# The features: demo-light.png (the --demo run with a streamed reply),
# providers-{reply,editor,tables}-light.png (a local server without a key: models and costs on the
# replies, the connection test, the headers and prices tables), thinking-<scheme>.png (a finished
# Thinking section above a live one), conversation-settings-<scheme>.png (the header's popover),
# control-versions-<scheme>.png / control-edit-<scheme>.png (versions, Continue, edit in place) and
# control-defaults-<scheme>.png (a provider's defaults for new conversations), the settings
# window's history section (history-import-progress-light.png, history-snapshots-light.png,
# backup-passphrase-light.png), attachments-sent-light.png (a question sent with a picture and a
# notes file), attachments-chips-light.png (a pasted picture waiting above the message field),
# attachments-viewer-light.png (the sent picture at full size), windows-<scheme>.png (a send to a
# stopped server: the error with Retry, a deleted conversation's Undo note; dark chosen in the
# settings rather than by the desktop), organize-, search- and find-<scheme>.png (pins and
# folders, a search, the find bar).
#
# ORVANE_SHOTS_ONLY_MAIN, _ATTACHMENTS, _DEMO, _PROVIDERS, _WINDOWS, _HISTORY, _SEARCH, _THINKING
# or _CONTROL set to 1 shoots only that group.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANE_BUILD_DIR:-$root/build}
self="$root/scripts/$(basename "$0")"

if [ "${1:-}" != "--in-session" ] && [ "${1:-}" != "--in-home" ]; then
  out=$(mkdir -p "${1:-$build/screenshots}" && cd "${1:-$build/screenshots}" && pwd)
  "$root/scripts/setup.sh"
  "$root/scripts/build.sh"
  work=$(mktemp -d -t orvane-shots.XXXXXX)
  display=:$((90 + RANDOM % 100))
  # Room for a 1600 by 1000 window at twice the scale, and the settings window beside the main one.
  Xvfb "$display" -screen 0 3300x2100x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
  for _ in $(seq 100); do DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
  DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "screenshots: Xvfb did not start" >&2; exit 1; }
  DISPLAY=$display "$self" --in-session "$out" "$work"
  echo "Screenshots in $out"
  exit 0
fi

export APP="$build/src/app/orvane" FIXTURE="$build/tests/ui/orvane-ui-fixture"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

fail() {
  echo "screenshots: $*" >&2
  exit 1
}

# --- Run inside one home's D-Bus session (see in_home) ----------------------------------------

# The first visible window whose name matches $1, once it is there.
wait_window() {
  local id
  id=$(timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -n1) || true
  [ -n "$id" ] || fail "no window named $1 appeared"
  echo "$id"
}

stop_app() {
  if [ -n "${app_pid:-}" ]; then
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
  fi
}

# Starts the program (with the variables given, such as QT_SCALE_FACTOR=2) and sets main to its
# window at the screen's corner, drawn.
start_app() {
  env "$@" "$APP" &
  app_pid=$!
  trap stop_app EXIT
  main=$(wait_window "(^| — )Orvane\$")
  xdotool windowmove "$main" 0 0
  "$FIXTURE" settle "$main"
}

# Ctrl+, as a person presses it, retried while the window is still taking focus; sets settings to
# the settings window, placed at $1,0 beside the main window and drawn.
open_settings() {
  settings=
  for _ in 1 2 3 4 5; do
    xdotool windowfocus "$main" 2>/dev/null || true
    xdotool key ctrl+comma
    settings=$(timeout 3 xdotool search --sync --onlyvisible --name "^Settings\$" | head -n1 || true)
    [ -n "$settings" ] && break
  done
  [ -n "$settings" ] || fail "the settings window did not open"
  xdotool windowmove "$settings" "${1:-1000}" 0
  "$FIXTURE" settle "$settings"
}

grab() {
  "$FIXTURE" grab "$@" || fail "could not save $2"
}

# A main-window state: $1 scheme, $2 state (seeded, long, empty, empty-chat, streaming or
# streaming-start), $3 scale, $4 the window's size (WxH; 960x640 is the program's default), stored
# where the program keeps the window's place, so it opens at that size as it would after a
# resize. The settings window is shot beside a seeded main window at the default size.
inside_main() {
  local scheme=$1 state=$2 scale=$3 size=$4 base line name
  case $state in
    seeded) "$FIXTURE" seed; base=main ;;
    long) "$FIXTURE" seed-long; base=long-reply ;;
    empty) base=empty ;;
    empty-chat) "$FIXTURE" seed-provider; base=empty-chat ;;
    streaming | streaming-start)
      if [ "$state" = streaming ]; then
        coproc SERVER { exec "$FIXTURE" serve-streaming; }
      else
        coproc SERVER { exec "$FIXTURE" serve-streaming --silent; }
      fi
      read -r -t 60 _ <&"${SERVER[0]}" || fail "the local server did not start"
      base=$state
      ;;
    *) fail "unknown state $state" ;;
  esac
  name=$base-$scheme
  if [ "$size" != 960x640 ]; then
    mkdir -p "$XDG_CONFIG_HOME/Orvane"
    printf '\n[windows]\nmain.v1=@Rect(0 0 %s %s)\n' "${size%x*}" "${size#*x}" >> "$XDG_CONFIG_HOME/Orvane/Orvane.conf"
    name=$name-$size
  fi
  [ "$scale" = 1 ] || name="$name@${scale}x"
  start_app QT_SCALE_FACTOR="$scale"
  # The pointer away from the window, so no row shows its hover state.
  xdotool mousemove 3290 2090
  if [ "$base" = streaming ] || [ "$base" = streaming-start ]; then
    xdotool windowfocus "$main" 2>/dev/null || true
    xdotool key ctrl+l
    xdotool type --delay 20 "How do I read a file line by line in Python?"
    xdotool key Return
    read -r -t 60 line <&"${SERVER[0]}" && [ "$line" = streamed ] || fail "the reply did not stream"
  fi
  # An animated indicator never holds still; past four seconds the last picture is kept.
  grab "$main" "$OUT/$name.png" 400 4000
  if [ "$state" = seeded ] && [ "$size" = 960x640 ]; then
    open_settings $((1000 * scale))
    grab "$settings" "$OUT/settings-${name#main-}.png"
  fi
}

# The first-use mends: a message sent to a local server that is not running, and a deleted
# conversation's Undo note.
inside_windows() {
  "$FIXTURE" seed-stopped
  start_app
  xdotool windowfocus "$main" 2>/dev/null || true
  # The second conversation deleted from its row menu, whose fourth entry, Delete, sits 100 pixels
  # below where it opened (the menu takes no keys from outside); then a message to the stopped
  # server.
  xdotool mousemove --window "$main" 60 205 click 3
  "$FIXTURE" settle "$main"
  xdotool mousemove --window "$main" 100 305 click 1
  # The Undo note lasts eight seconds and may count down, so this is a short wait.
  "$FIXTURE" settle "$main" 300 1500
  xdotool key ctrl+l
  xdotool type --delay 20 "Are you there?"
  xdotool key Return
  grab "$main" "$OUT/windows-$1.png" 500 3000
}

# A server on this computer used without a key: the main window with each reply's model and
# cost, then the settings window's editor after "Test connection" and scrolled to its tables.
inside_providers() {
  local base_url
  coproc SERVER { exec "$build/tests/support/demo/orvane-demo-provider"; }
  read -r base_url <&"${SERVER[0]}"
  "$FIXTURE" seed-local "$base_url"
  start_app
  grab "$main" "$OUT/providers-reply-light.png"
  open_settings
  # "Test connection" sits under the first group of fields.
  xdotool mousemove --window "$settings" "$SHOT_TEST_X" "$SHOT_TEST_Y" click 1
  grab "$settings" "$OUT/providers-editor-light.png" 1000 10000
  for _ in $(seq 12); do xdotool mousemove --window "$settings" 400 300 click 5; done
  grab "$settings" "$OUT/providers-tables-light.png"
}

# A reasoning reply in progress below one that has finished: the demo provider streams only
# reasoning and keeps the reply open, the screenshot is taken while it thinks.
inside_thinking() {
  coproc DEMO { exec "$build/tests/support/demo/orvane-demo-provider" --seed-profile --thinking; }
  read -r _ <&"${DEMO[0]}"
  "$FIXTURE" seed-thinking
  start_app
  xdotool windowfocus "$main" 2>/dev/null || true
  xdotool key ctrl+l
  xdotool type --delay 20 "Why is the sky blue?"
  xdotool key Return
  sleep 4 # the reasoning streams in; its counter keeps the window moving, so no stillness to wait for
  grab "$main" "$OUT/thinking-$1.png" 400 2000
  eval "$(xdotool getwindowgeometry --shell "$main")"
  # The conversation settings button is the third from the header's right end.
  xdotool mousemove --window "$main" $((WIDTH - 134)) 46 click 1
  grab "$main" "$OUT/conversation-settings-$1.png" 600 3000
}

# The sidebar organised (a pinned conversation, a folder open and one collapsed), a search from
# Ctrl+K with its results, and the opened result with the find bar.
inside_search() {
  "$FIXTURE" seed-organized
  start_app
  grab "$main" "$OUT/organize-$1.png"
  xdotool windowfocus "$main" 2>/dev/null || true
  xdotool key ctrl+k
  xdotool type --delay 30 "csv python"
  grab "$main" "$OUT/search-$1.png" 1000
  xdotool key Return
  grab "$main" "$OUT/find-$1.png" 1000
}

# The settings window's history section: an import of a large export under way, the snapshot
# list, and the passphrase prompt of a protected backup. The settings window is fixed at 580 by
# 520, so its buttons are clicked where they are (the import's note under them lifts them); each
# file dialog opens on ~/Documents, which holds the export (first row) and the protected backup
# (second row).
inside_history() {
  local dialog
  "$FIXTURE" seed
  "$FIXTURE" history
  start_app
  open_settings
  # Import Chats…, then the export in the dialog.
  xdotool mousemove --window "$settings" 354 491 click 1
  dialog=$(wait_window "^Import Chats")
  "$FIXTURE" settle "$dialog"
  xdotool mousemove --window "$dialog" 120 77 click --repeat 2 --delay 80 1
  sleep 1.2 # the progress is shot while it runs, so there is no end to wait for
  "$FIXTURE" grab "$settings" "$OUT/history-import-progress-light.png" 0 0
  # The rest of the import: the window holds still once it is done.
  "$FIXTURE" settle "$settings" 3000 90000
  # Snapshots…, the first row chosen.
  xdotool mousemove --window "$settings" 469 474 click 1
  "$FIXTURE" settle "$settings"
  xdotool mousemove --window "$settings" 100 122 click 1
  grab "$settings" "$OUT/history-snapshots-light.png"
  xdotool key Escape
  "$FIXTURE" settle "$settings"
  # Import Config…, then the protected backup in the dialog.
  xdotool mousemove --window "$settings" 201 474 click 1
  dialog=$(wait_window "^Import Config")
  "$FIXTURE" settle "$dialog"
  xdotool mousemove --window "$dialog" 120 116 click --repeat 2 --delay 80 1
  "$FIXTURE" settle "$settings" 1000
  xdotool windowactivate "$settings" 2>/dev/null || xdotool windowfocus "$settings" || true
  xdotool mousemove --window "$settings" 290 272 click 1
  xdotool type --delay 60 "shots"
  grab "$settings" "$OUT/backup-passphrase-light.png"
}

# Attachments: a sent picture and file, a pasted picture as a chip, the picture's viewer.
inside_attachments() {
  "$FIXTURE" seed-attachments
  start_app
  grab "$main" "$OUT/attachments-sent-light.png"
  coproc CLIP { exec "$FIXTURE" hold-clipboard-image; }
  read -r _ <&"${CLIP[0]}"
  xdotool windowfocus "$main" 2>/dev/null || true
  xdotool key ctrl+l
  xdotool key ctrl+v
  xdotool type --delay 20 "And this one?"
  grab "$main" "$OUT/attachments-chips-light.png"
  kill "$CLIP_PID" 2>/dev/null || true
  xdotool mousemove --window "$main" "$SHOT_THUMB_X" "$SHOT_THUMB_Y" click 1
  grab "$(wait_window "^sales-chart.png\$")" "$OUT/attachments-viewer-light.png"
}

# The message actions: the real main window of the QML module over seeded stores, driven into
# its states by orvane-control-shots.
inside_control() {
  "$build/tests/ui/orvane-control-shots" "$OUT" "$1" || fail "orvane-control-shots failed"
}

if [ "$1" = --in-home ]; then
  shift
  printf %s orvane-shots | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  "$@"
  exit 0
fi

# --- The session: one fresh home per run of the program --------------------------------------

out=$2
work=$3
export OUT="$out"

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

# Runs inside_$3 with the arguments after it in the home $work/$1 (made if new) with its own D-Bus
# session and Secret Service, under a desktop whose scheme is $2 (light or dark).
in_home() {
  local home="$work/$1" desktop=$2 what=$3
  shift 3
  mkdir -p "$home/data" "$home/config" "$home/cache" "$home/runtime"
  chmod 700 "$home/runtime"
  (
    export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
           XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime"
    if [ "$desktop" = dark ]; then
      cp "$work/kdeglobals" "$home/config/kdeglobals"
      export QT_QPA_PLATFORMTHEME=kde KDE_SESSION_VERSION=5
    fi
    dbus-run-session -- "$self" --in-home "inside_$what" "$@"
  )
}

# $1 scheme, $2 state, $3 scale, $4 size.
shoot_main() {
  in_home "main-$1-$2-$3x-$4" "$1" main "$@"
}

# Dark is the settings' own choice here.
shoot_windows() {
  mkdir -p "$work/windows-$1/config/Orvane"
  [ "$1" = dark ] && printf '[General]\nappearance.v1=dark\n' > "$work/windows-$1/config/Orvane/Orvane.conf"
  in_home "windows-$1" light windows "$1"
}

# What ./scripts/run.sh --demo shows a newcomer: the demo profile and provider, one message sent
# (typed and sent by the benchmarks' probed build of the program), the streamed reply in the
# window, which then quits with Ctrl+Q.
shoot_demo() (
  set -e
  local log="$work/demo.log" main demo
  ORVANE_BIN="$build/bench/probe/orvane-probe" ORVANE_PROBE_SEND="Show me what you can do" ORVANE_PROBE_QUIT_MS=60000 \
    ORVANE_BUILD_DIR="$build" "$root/scripts/demo.sh" >/dev/null 2>"$log" &
  demo=$!
  main=$(wait_window "(^| — )Orvane\$") || exit 1
  xdotool windowmove "$main" 0 0 || exit 1
  for _ in $(seq 600); do grep -q "probe reply-first-frame" "$log" && break; sleep 0.1; done
  grep -q "probe reply-first-frame" "$log" || fail "the demo reply did not arrive"
  # The rest of the reply streams in; then the window holds still.
  "$FIXTURE" grab "$main" "$out/demo-light.png" 1500 30000 || fail "could not save demo-light.png"
  xdotool windowfocus "$main" 2>/dev/null || true
  xdotool key ctrl+q
  wait "$demo" || true
)

only() {
  local name="ORVANE_SHOTS_ONLY_$1"
  [ -n "${!name:-}" ]
}

# One broken picture does not stop the others; the run fails at the end and names them.
failed=()
attempt() {
  "$@" || failed+=("$*")
}

export SHOT_THUMB_X=${SHOT_THUMB_X:-862} SHOT_THUMB_Y=${SHOT_THUMB_Y:-172}
export SHOT_TEST_X=${SHOT_TEST_X:-345} SHOT_TEST_Y=${SHOT_TEST_Y:-308}
main_matrix() {
  local scheme state size
  for scheme in light dark; do
    for state in seeded long empty empty-chat; do
      for size in 960x640 760x480 1600x1000; do attempt shoot_main "$scheme" "$state" 1 "$size"; done
    done
    for state in streaming streaming-start; do attempt shoot_main "$scheme" "$state" 1 960x640; done
    for state in seeded long streaming empty-chat; do attempt shoot_main "$scheme" "$state" 2 960x640; done
  done
}
selected=
for group in MAIN ATTACHMENTS DEMO PROVIDERS WINDOWS HISTORY SEARCH THINKING CONTROL; do
  only "$group" && selected=1
done
if [ -z "$selected" ] || only MAIN; then main_matrix; fi
if [ -z "$selected" ] || only HISTORY; then attempt in_home history-light light history; fi
if [ -z "$selected" ] || only ATTACHMENTS; then attempt in_home attachments light attachments; fi
if [ -z "$selected" ] || only DEMO; then attempt shoot_demo; fi
if [ -z "$selected" ] || only PROVIDERS; then attempt in_home providers light providers; fi
for scheme in light dark; do
  if [ -z "$selected" ] || only THINKING; then attempt in_home "thinking-$scheme" "$scheme" thinking "$scheme"; fi
  if [ -z "$selected" ] || only CONTROL; then attempt in_home "control-$scheme" "$scheme" control "$scheme"; fi
  if [ -z "$selected" ] || only SEARCH; then attempt in_home "search-$scheme" "$scheme" search "$scheme"; fi
  if [ -z "$selected" ] || only WINDOWS; then attempt shoot_windows "$scheme"; fi
done
if [ ${#failed[@]} -gt 0 ]; then
  printf 'screenshots: failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
