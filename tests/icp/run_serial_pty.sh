#!/usr/bin/env bash
# Runs the serial-port tests of test_icp under wine against a real pty pair.
#
#   run_serial_pty.sh TEST_EXE MODEMSTUB_SO WORK_DIR
#
# socat makes the pair; its two ends are mapped as COM5 (the server's port) and COM6 (the simulated panel) through
# HKLM\Software\Wine\Ports, which wine reads only when its server starts. ctest runs the other win tests at the
# same time on the run's shared prefix and wineserver, so this test never touches those: it works in a private
# copy of the prefix (hard links for the program files, real copies of everything wine may rewrite) with a
# wineserver of its own, which it restarts after writing the mapping and stops at the end. The modem-line stub is
# preloaded so that comm-event waits stay pending on a pty.
set -euo pipefail

exe="$1" stub="$2" work="$3"
shared="${WINEPREFIX:?WINEPREFIX must name the prefix of this run}"
[ -d "$shared/drive_c" ] || { echo "no wine prefix at $shared" >&2; exit 1; }
[ -f "$stub" ] || { echo "missing $stub" >&2; exit 1; }

prefix="$work/prefix"
socat_pid=""
cleanup() {
  WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
  if [ -n "$socat_pid" ]; then
    kill "$socat_pid" 2>/dev/null || true
    wait "$socat_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

rm -rf "$work"
mkdir -p "$work"

# The private prefix: program files are hard links into the shared one (wine only reads them); every other file
# is a copy of its own, so nothing this test's wine writes can reach the shared prefix.
cp -al "$shared" "$prefix"
while IFS= read -r -d '' file; do
  case "$file" in
    *.dll|*.exe|*.sys|*.drv|*.ocx|*.cpl|*.acm|*.tlb|*.ax|*.nls|*.ttf|*.fon|*.mui) continue ;;
  esac
  cp --remove-destination "$shared/${file#"$prefix"/}" "$file"
done < <(find "$prefix" -type f -print0)

socat -d -d "pty,raw,echo=0,link=$work/ttyA" "pty,raw,echo=0,link=$work/ttyB" 2>"$work/socat.log" &
socat_pid=$!
for _ in $(seq 100); do
  [ -e "$work/ttyA" ] && [ -e "$work/ttyB" ] && break
  sleep 0.05
done
[ -e "$work/ttyA" ] && [ -e "$work/ttyB" ] || { echo "socat made no pty pair" >&2; cat "$work/socat.log" >&2; exit 1; }

export WINEPREFIX="$prefix" WINEDEBUG=-all
wine reg add 'HKLM\Software\Wine\Ports' /v COM5 /t REG_SZ /d "$(readlink -f "$work/ttyA")" /f </dev/null >/dev/null 2>&1
wine reg add 'HKLM\Software\Wine\Ports' /v COM6 /t REG_SZ /d "$(readlink -f "$work/ttyB")" /f </dev/null >/dev/null 2>&1
# The mapping takes effect when the prefix's wineserver starts again.
wineserver -k >/dev/null 2>&1 || true
wineserver -w
LD_PRELOAD="$stub" wineserver -p </dev/null >/dev/null 2>&1
LD_PRELOAD="$stub" wine cmd /c exit </dev/null >/dev/null 2>&1 || true

KESTRUNE_ICP_PTY=1 LD_PRELOAD="$stub" wine "$exe" --gtest_filter='IcpSerialPty.*'
