#!/usr/bin/env bash
# Screenshots of Kestrune's main window, in English and in Korean, for review:
#   <build>/screenshots/main-en.png and <build>/screenshots/main-ko.png
# of the debug dialog with its hex view, shown in the running program with Ctrl+Shift+D (debug-en.png, debug-ko.png),
# of the update dialog and the change-history notice (update-en.png, history-en.png and their -ko twins),
# of the simulator-setup dialogs and the export settings' problem message (setup-en.png, advanced-en.png,
# selector-en.png, notice-en.png, problems-en.png, -ko twins),
# and of the monitor-layout canvas over this machine's monitor and over a three-monitor layout:
#   <build>/screenshots/canvas-desktop-en.png, canvas-three-en.png and their -ko twins (the canvas draws no
#   string-table text, so both languages show the same picture)
#
#   tools/probe/screenshot.sh [build-dir]      (build-dir defaults to $KESTRUNE_BUILD_DIR or ./build)
#
# Needs the win build (./build.sh win), Xvfb, wine and ImageMagick's `import`. It runs Kestrune.exe in a private
# wine prefix on a private Xvfb display, drives it with kestrune-probe and stops everything it started.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$(realpath "${1:-${KESTRUNE_BUILD_DIR:-$ROOT/build}}")"
WIN="$BUILD/win"
OUT="$BUILD/screenshots"
PROGRAM="$WIN/app/Kestrune.exe"
# Discovery stays on this machine: the program announces itself to 127.0.0.1 only.
export KESTRUNE_DISCOVERY=loopback
PROBE="$WIN/tools/probe/kestrune-probe.exe"
CANVASVIEW="$WIN/tools/canvasview/kestrune-canvasview.exe"
UPDATEDEMO="$WIN/tools/updateserver/kestrune-update-demo.exe"
for f in "$PROGRAM" "$PROBE" "$CANVASVIEW" "$UPDATEDEMO"; do [ -f "$f" ] || { echo "missing $f: run ./build.sh win first" >&2; exit 2; }; done
command -v import >/dev/null || { echo "ImageMagick's import is needed (apt-get install imagemagick)" >&2; exit 2; }

# shellcheck source=../wine/wine_env.sh
. "$ROOT/tools/wine/wine_env.sh"
wine_env_use_prefix "$BUILD/wineprefix-screenshots"
XVFB_PID=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
}
trap cleanup EXIT

wine_env_start_xvfb 120 1280x800x24
[ -d "$WINEPREFIX/drive_c" ] || wine_env_create_prefix
wine_env_warm_up

mkdir -p "$OUT"
# No update check before the main window: the update dialog has screenshots of its own below.
wine reg add 'HKCU\Software\Trovanel\Kestrune\Settings' /v AutoUpdate /t REG_DWORD /d 0 /f >/dev/null 2>&1
# The main window, or with a probe command after the file the window that command poses in the running program
# (the command gets the program's process id and the arguments after it, and prints the window's rectangle).
shoot() { # <language value> <file> [<probe command> <arguments>...]
  wine reg add 'HKCU\Software\Trovanel\Kestrune\LANGUAGE' /v MENU /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  local file="$2" pid x y w h posed=yes
  shift 2
  # Through a file: Kestrune.exe inherits the probe's output, so a pipe would never see its end.
  wine "$PROBE" show "$PROGRAM" >"$OUT/.window" 2>/dev/null </dev/null
  read -r pid x y w h < <(tr -d '\r' <"$OUT/.window")
  if [ $# -gt 0 ] && ! wine "$PROBE" "$1" "$pid" "${@:2}" >"$OUT/.window" 2>/dev/null </dev/null; then
    echo "kestrune-probe $1 could not pose its window: no $file" >&2
    posed=no
  elif [ $# -gt 0 ]; then
    read -r x y w h < <(tr -d '\r' <"$OUT/.window")
  fi
  rm -f "$OUT/.window"
  if [ "$posed" = yes ]; then
    import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$file"
    echo "$file"
  fi
  wine "$PROBE" quit "$pid" >/dev/null 2>&1 </dev/null || echo "Kestrune.exe did not end from the exit question" >&2
}
shoot_canvas() { # <language value> <layout> <file>
  wine reg add 'HKCU\Software\Trovanel\Kestrune\LANGUAGE' /v MENU /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  local rect="$OUT/.canvas-rect" done="$OUT/.canvas-done" x y w h pid
  rm -f "$rect" "$done"
  wine "$CANVASVIEW" "$2" "$(winepath -w "$rect")" "$(winepath -w "$done")" </dev/null >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 300); do [ -s "$rect" ] && break; sleep 0.1; done
  read -r x y w h < <(tr -d '\r' <"$rect")
  import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$3"
  touch "$done"
  wait "$pid" || echo "kestrune-canvasview ended with an error" >&2
  rm -f "$rect" "$done"
  echo "$3"
}
# The update dialog offering a new version, and the change-history notice: update-en.png, history-en.png, -ko twins.
shoot_update_dialog() { # <language value> <update|history> <file>
  wine reg add 'HKCU\Software\Trovanel\Kestrune\LANGUAGE' /v MENU /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  local rect="$OUT/.update-rect" x y w h pid
  rm -f "$rect"
  wine "$UPDATEDEMO" "$2" "$(winepath -w "$rect")" </dev/null >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 300); do [ -s "$rect" ] && break; sleep 0.1; done
  read -r x y w h < <(tr -d '\r' <"$rect")
  import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$3"
  rm -f "$rect"  # the demo ends its dialog when the file is gone
  wait "$pid" || echo "kestrune-update-demo ended with an error" >&2
  echo "$3"
}
shoot 0 "$OUT/main-en.png"
shoot 1 "$OUT/main-ko.png"
# The debug dialog with its hex view, fed by the probe playing the export script (its texts are English in both;
# the Korean one shows Korean element names).
shoot 0 "$OUT/debug-en.png" debug en
shoot 1 "$OUT/debug-ko.png" debug ko
for layout in desktop three; do
  shoot_canvas 0 "$layout" "$OUT/canvas-$layout-en.png"
  shoot_canvas 1 "$layout" "$OUT/canvas-$layout-ko.png"
done
for kind in update history; do
  shoot_update_dialog 0 "$kind" "$OUT/$kind-en.png"
  shoot_update_dialog 1 "$kind" "$OUT/$kind-ko.png"
done
wine reg add 'HKCU\Software\Trovanel\Kestrune\LANGUAGE' /v MENU /t REG_DWORD /d 0 /f >/dev/null 2>&1

# The simulator-setup windows (export settings, advanced options, installation picker, restart notice, and the
# message naming what the export settings could not write), posed by kestrune-setup-pose over two stand-in
# installations: setup-en.png, advanced-en.png, selector-en.png, notice-en.png, problems-en.png and -ko twins.
SETUPPOSE="$WIN/tools/probe/kestrune-setup-pose.exe"
shoot_setup() { # <window> <en|ko> <file>
  local rect="$OUT/.setup-rect" pid x y w h
  rm -f "$rect"
  wine "$SETUPPOSE" "$1" "$2" "$(winepath -w "$rect")" </dev/null >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 300); do [ -s "$rect" ] && break; sleep 0.1; done
  if [ ! -s "$rect" ]; then echo "kestrune-setup-pose did not show $1" >&2; kill "$pid" 2>/dev/null; return 1; fi
  sleep 0.5  # the last paint of the window's controls
  read -r x y w h < <(tr -d '\r' <"$rect")
  import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$3"
  rm -f "$rect"  # the pose closes its window when the file is gone
  wait "$pid" || echo "kestrune-setup-pose ended with an error" >&2
  echo "$3"
}
if [ -f "$SETUPPOSE" ]; then
  for window in setup advanced selector notice problems; do
    for language in en ko; do
      shoot_setup "$window" "$language" "$OUT/$window-$language.png"
    done
  done
else
  echo "missing $SETUPPOSE: no setup dialog screenshots" >&2
fi
