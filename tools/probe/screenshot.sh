#!/usr/bin/env bash
# Screenshots of Kestrune's main window, in English and in Korean, for review:
#   <build>/screenshots/main-en.png and <build>/screenshots/main-ko.png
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
for f in "$PROGRAM" "$PROBE"; do [ -f "$f" ] || { echo "missing $f: run ./build.sh win first" >&2; exit 2; }; done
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
shoot() { # <language value> <file>
  wine reg add 'HKCU\Software\Trovanel\Kestrune\LANGUAGE' /v MENU /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  local pid x y w h
  # Through a file: Kestrune.exe inherits the probe's output, so a pipe would never see its end.
  wine "$PROBE" show "$PROGRAM" >"$OUT/.window" 2>/dev/null </dev/null
  read -r pid x y w h < <(tr -d '\r' <"$OUT/.window")
  rm -f "$OUT/.window"
  import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$2"
  wine "$PROBE" quit "$pid" >/dev/null 2>&1 </dev/null || echo "Kestrune.exe did not end from the exit question" >&2
  echo "$2"
}
shoot 0 "$OUT/main-en.png"
shoot 1 "$OUT/main-ko.png"
wine reg add 'HKCU\Software\Trovanel\Kestrune\LANGUAGE' /v MENU /t REG_DWORD /d 0 /f >/dev/null 2>&1
