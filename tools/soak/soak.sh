#!/usr/bin/env bash
# The soak tool: runs Kestrune.exe under wine for a long stretch in one of three states and samples its memory at
# a fixed interval, so that growth over a simulator session shows in minutes instead of hours.
#
#   ./build.sh soak [options]                 builds what it needs into build/soak, then runs this
#   tools/soak/soak.sh <soak build> [options]
#
# Options:
#   --state idle|cdu|capture   idle: the program beside the DCS.exe stand-in's window, no script, no phones;
#                              cdu: the simulated cockpit flies the A-10C and its export script sends the CDU every
#                              100 ms, three phones registered for the CDU;
#                              capture: the same, and the phones also registered for both capture viewports, with
#                              capture at 30 a second (default idle)
#   --minutes M                how long to sample (default 10)
#   --interval S               seconds between samples (default 30)
#   --warm-up S                seconds at the start that the trend leaves out (default 60)
#   --rate N                   capture rate (Settings\SCPS), 1 to 30 (default: 30 for capture, else the program's)
#   --out FILE                 also write the table and its trend to FILE
#   --minimal "CALL ARGS"      instead of Kestrune.exe, run the minimal program kestrune-wine-calls with these
#                              arguments (tools/soak/wine_calls_win32.cpp: one kind of system call, repeated) in
#                              the same setting, to measure what wine itself keeps of those calls
#
# Everything runs as the tests and the demo run it: a wine prefix of the run's own (copied from a template made
# once in the build folder) with a stand-in simulator installation whose bin\DCS.exe is the stand-in, a private Xvfb
# display of 1920 x 1080, a network namespace with only loopback and one virtual adapter for discovery, and a
# wineserver started inside that namespace. Runs of different states can go in parallel.
#
# Each row: seconds since the first sample; the resident memory of Kestrune.exe (Linux VmRSS); the program's own
# heap as its counting build publishes it (live kB, live blocks, allocations so far; "-" in a build without the
# counter); its GDI objects and handles; and the resident memory of the run's wineserver and Xvfb, where leaked
# server-side handles and X resources would grow. The closing lines give each column's trend after the warm-up
# (least squares, per minute) and its first and last values.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$(realpath -m "${1:?usage: soak.sh <soak build folder> [options]}")"
shift

ARGUMENTS=("$@")
STATE=idle MINUTES=10 INTERVAL=30 WARM_UP=60 RATE="" OUT="" MINIMAL=""
while [ $# -gt 0 ]; do
  case "$1" in
    --state) STATE="$2" ;;
    --minutes) MINUTES="$2" ;;
    --interval) INTERVAL="$2" ;;
    --warm-up) WARM_UP="$2" ;;
    --rate) RATE="$2" ;;
    --out) OUT="$(realpath -m "$2")" ;;
    --minimal) MINIMAL="$2" ;;
    *) sed -n '2,25p' "$0" >&2; exit 2 ;;
  esac
  shift 2
done
case "$STATE" in idle | cdu | capture) ;; *) echo "unknown state $STATE" >&2; exit 2 ;; esac
[ "$STATE" = capture ] && [ -z "$RATE" ] && RATE=30
[ -n "$MINIMAL" ] && STATE=minimal

PROGRAM="$BUILD/win/app/Kestrune.exe"
PROBE="$BUILD/win/tools/probe/kestrune-probe.exe"
STANDIN="$BUILD/win/tools/simstandin/DCS.exe"
PHONE="$BUILD/native/tools/client/kestrune-phone"
SIMTREE="$BUILD/native/tools/simtree/kestrune-simtree"
MINIMAL_PROGRAM="$BUILD/win/tools/soak/kestrune-wine-calls.exe"
for f in "$PROGRAM" "$PROBE" "$STANDIN" "$PHONE" "$SIMTREE" "$MINIMAL_PROGRAM"; do
  [ -f "$f" ] || { echo "missing $f: run ./build.sh soak" >&2; exit 2; }
done

# A network namespace of the run's own. The window announces itself through the machine's adapters, which leave
# out loopback: a pair of virtual interfaces gives it one adapter to send through; discovery goes to 127.0.0.1.
if [ -z "${KESTRUNE_SOAK_IN_NETNS:-}" ]; then
  exec env KESTRUNE_SOAK_IN_NETNS=1 unshare -n "$0" "$BUILD" "${ARGUMENTS[@]}"
fi
ip link set lo up
ip link add ksoak0 type veth peer name ksoak1
ip addr add 10.203.0.1/24 dev ksoak0
ip link set ksoak0 up
ip link set ksoak1 up
export KESTRUNE_DISCOVERY=loopback

# shellcheck source=../wine/wine_env.sh
. "$ROOT/tools/wine/wine_env.sh"
mkdir -p "$BUILD/runs"
RUN="$(mktemp -d "$BUILD/runs/$STATE-XXXXXX")"
PIDS=()
XVFB_PID=""
WINDOW_PID=""
stop_all() {
  trap '' INT TERM
  for pid in "${PIDS[@]:-}"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]:-}"; do [ -n "$pid" ] && wait "$pid" 2>/dev/null || true; done
  if [ -n "$WINDOW_PID" ]; then
    timeout 60 wine "$PROBE" quit "$WINDOW_PID" </dev/null >/dev/null 2>&1 || echo "Kestrune.exe did not end by itself" >&2
  fi
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k >/dev/null 2>&1 || true; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$RUN"
}
trap stop_all EXIT
trap 'exit 130' INT TERM

# The template prefix, made once (inside this namespace, so its wineserver ends here too).
TEMPLATE="$BUILD/wineprefix-template"
if [ ! -f "$TEMPLATE/.complete" ]; then
  echo "creating the template wine prefix $TEMPLATE" >&2
  rm -rf "$TEMPLATE"
  wine_env_use_prefix "$TEMPLATE"
  wine_env_create_prefix
  wineserver -k >/dev/null 2>&1 || true
  touch "$TEMPLATE/.complete"
fi
cp -a "$TEMPLATE" "$RUN/prefix"
wine_env_use_prefix "$RUN/prefix"
# Runs started together may pick the same free display; the one whose Xvfb could not take it tries the next.
display_base=170
for _ in $(seq 20); do
  wine_env_start_xvfb "$display_base" 1920x1080x24
  sleep 1
  kill -0 "$XVFB_PID" 2>/dev/null && break
  XVFB_PID=""
  display_base=$((${DISPLAY#:} + 1))
done
[ -n "$XVFB_PID" ] || { echo "no free X display" >&2; exit 1; }
wine_env_warm_up

# The Linux process of a Windows program of this run's prefix.
linux_pid_of() { # <executable name pattern>
  local dir
  for dir in /proc/[0-9]*; do
    tr '\0' ' ' 2>/dev/null <"$dir/cmdline" | grep -qi -- "$1" || continue
    tr '\0' '\n' 2>/dev/null <"$dir/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    echo "${dir#/proc/}"
    return 0
  done
  return 1
}

# A port of the range 9100 to 9110 that a socket of the namespace listens on, on one of the addresses.
wait_for_port() { # <ss options> <addresses, e.g. "0.0.0.0 *">
  local port
  for _ in $(seq 600); do
    port="$(ss -H "$1" 2>/dev/null | awk -v addresses=" $2 " '{
        colon = match($4, /:[0-9]+$/); address = substr($4, 1, colon - 1); port = substr($4, colon + 1)
        if (index(addresses, " " address " ") && port >= 9100 && port <= 9110) { print port; exit }
      }')"
    [ -n "$port" ] && { echo "$port"; return 0; }
    sleep 0.1
  done
  return 1
}

# Kestrune.exe in the state asked for; sets WINDOW_PID (its Windows process id) and TARGET_LINUX_PID.
start_kestrune() {
  # The stand-in installation, registered as a folder the user added, with the stand-in as its bin\DCS.exe: the
  # capture start matches the running DCS.exe's image path against it.
  local user_folder="$WINEPREFIX/drive_c/users/$(id -un)"
  local install="C:\\users\\$(id -un)\\DCS World OpenBeta"
  "$SIMTREE" "$user_folder" >/dev/null
  cp "$STANDIN" "$user_folder/DCS World OpenBeta/bin/DCS.exe"
  wine reg add 'HKCU\Software\Trovanel\Kestrune\ManualPath' /v 0 /t REG_SZ /d "$install" /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Trovanel\Kestrune\Settings' /v AutoUpdate /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Trovanel\Kestrune\Settings' /v Serial /t REG_SZ /d Off /f >/dev/null 2>&1
  if [ -n "$RATE" ]; then
    wine reg add 'HKCU\Software\Trovanel\Kestrune\Settings' /v SCPS /t REG_DWORD /d "$RATE" /f >/dev/null 2>&1
  fi

  # The program, through the probe (through a file: Kestrune.exe inherits the probe's output).
  setsid wine "$PROBE" show "$PROGRAM" >"$RUN/window" 2>/dev/null </dev/null ||
    { echo "Kestrune.exe did not show its main window" >&2; exit 1; }
  read -r WINDOW_PID _ < <(tr -d '\r' <"$RUN/window")
  TARGET_LINUX_PID="$(linux_pid_of 'Kestrune\.exe')" || { echo "no Linux process of Kestrune.exe" >&2; exit 1; }
  local udp_port tcp_port
  udp_port="$(wait_for_port -lun 127.0.0.1)" || { echo "Kestrune.exe did not open its simulator link" >&2; exit 1; }
  tcp_port="$(wait_for_port -ltn '0.0.0.0 *')" || { echo "Kestrune.exe did not open its client server" >&2; exit 1; }
  echo "soak: Kestrune.exe process $WINDOW_PID (Linux $TARGET_LINUX_PID), display $DISPLAY, link udp $udp_port," \
    "clients tcp $tcp_port" >&2

  # The simulator's window, started after the program, which then places it; painted as the capture test paints it.
  setsid wine "$install\\bin\\DCS.exe" --window 40,40,1200,900 --background 202020 --mfcd 1494,0,1920,922 \
    --colours FF0000,0000FF </dev/null >/dev/null 2>&1 &
  PIDS+=($!)
  [ "$STATE" = idle ] && return 0

  # The real export script, sending the A-10C's displays, values and ping every 100 ms instead of every 200 ms.
  sed 's/^local A10C_PING_INTERVAL = .*/local A10C_PING_INTERVAL = 0.1/' "$ROOT/resources/export/PLINTARA.lua" \
    >"$RUN/PLINTARA.lua"
  grep -q '^local A10C_PING_INTERVAL = 0.1$' "$RUN/PLINTARA.lua" || { echo "the script's interval line moved" >&2; exit 1; }
  lua5.1 "$ROOT/tools/simcockpit/simcockpit.lua" --port "$udp_port" --plane 2 --forever --quiet \
    --script "$RUN/PLINTARA.lua" </dev/null >"$RUN/cockpit.log" 2>&1 &
  PIDS+=($!)
  local registration="2:3"
  [ "$STATE" = capture ] && registration="2:d3,m1,m2"
  for phone in 1 2 3; do
    "$PHONE" --server "127.0.0.1:$tcp_port" --register "$registration" --seconds $((MINUTES * 60 + 600)) \
      </dev/null >"$RUN/phone$phone.out" 2>>"$RUN/phones.log" &
    PIDS+=($!)
  done
}

# The minimal program instead; sets TARGET_LINUX_PID.
start_minimal() {
  # shellcheck disable=SC2086  # the call and its arguments are words
  wine "$MINIMAL_PROGRAM" $MINIMAL </dev/null >/dev/null 2>&1 &
  PIDS+=($!)
  for _ in $(seq 100); do
    TARGET_LINUX_PID="$(linux_pid_of 'kestrune-wine-calls\.exe')" && break
    sleep 0.1
  done
  [ -n "${TARGET_LINUX_PID:-}" ] || { echo "no Linux process of kestrune-wine-calls.exe" >&2; exit 1; }
  echo "soak: kestrune-wine-calls $MINIMAL (Linux $TARGET_LINUX_PID)" >&2
}

WINDOW_PID=""
TARGET_LINUX_PID=""
if [ "$STATE" = minimal ]; then start_minimal; else start_kestrune; fi
WINESERVER_LINUX_PID="$(linux_pid_of wineserver || true)"

rss_kb() { # <linux pid>
  [ -n "$1" ] && awk '/^VmRSS:/ {print $2; found = 1} END {if (!found) print "-"}' "/proc/$1/status" 2>/dev/null || echo "-"
}

echo "soak: state $STATE, ${RATE:+capture rate $RATE, }$MINUTES min every $INTERVAL s" >&2
TABLE="$RUN/table"
printf '%7s %9s %9s %9s %12s %6s %8s %10s %9s\n' seconds rss_kb heap_kb heap_blks allocations gdi handles \
  wsrv_rss xvfb_rss | tee "$TABLE"
START="$(date +%s)"
END=$((START + MINUTES * 60))
next="$START"
while :; do
  now="$(date +%s)"
  gdi="-" handles="-" heap_bytes="-" heap_blocks="-" allocations="-"
  if [ -n "$WINDOW_PID" ]; then
    read -r _ gdi _ handles _ heap_bytes _ heap_blocks _ allocations < <(wine "$PROBE" memory "$WINDOW_PID" \
      </dev/null 2>/dev/null | tr -d '\r') || { echo "the probe could not read Kestrune.exe" >&2; exit 1; }
  fi
  heap_kb="-"
  [ "$heap_bytes" != "-" ] && heap_kb=$((heap_bytes / 1024))
  printf '%7d %9s %9s %9s %12s %6s %8s %10s %9s\n' $((now - START)) "$(rss_kb "$TARGET_LINUX_PID")" "$heap_kb" \
    "$heap_blocks" "$allocations" "$gdi" "$handles" "$(rss_kb "$WINESERVER_LINUX_PID")" "$(rss_kb "$XVFB_PID")" |
    tee -a "$TABLE"
  [ "$now" -ge "$END" ] && break
  next=$((next + INTERVAL))
  [ "$next" -gt "$END" ] && next="$END"
  wait_seconds=$((next - $(date +%s)))
  [ "$wait_seconds" -gt 0 ] && sleep "$wait_seconds"
done

# The trend of each column after the warm-up: least-squares slope per minute, and the first and last values.
awk -v warm="$WARM_UP" '
  NR == 1 { for (i = 2; i <= NF; ++i) name[i] = $i; columns = NF; next }
  $1 >= warm {
    ++n; t[n] = $1 / 60
    for (i = 2; i <= columns; ++i) v[i, n] = $i
  }
  END {
    if (n < 2) { print "too few samples after the warm-up for a trend"; exit }
    printf "after %d s of warm-up, %d samples over %.1f min:\n", warm, n, t[n] - t[1]
    for (i = 2; i <= columns; ++i) {
      if (v[i, 1] == "-") continue
      st = sv = stt = stv = 0
      for (k = 1; k <= n; ++k) { st += t[k]; sv += v[i, k]; stt += t[k] * t[k]; stv += t[k] * v[i, k] }
      slope = (n * stv - st * sv) / (n * stt - st * st)
      printf "  %-12s %12s -> %-12s %+12.2f a minute\n", name[i], v[i, 1], v[i, n], slope
    }
  }' "$TABLE" | tee "$RUN/trend"
# What each phone received over the run, so a table is known to come from the load it claims.
for out in "$RUN"/phone*.out; do
  [ -f "$out" ] || continue
  awk -v seconds=$((END - START)) -v name="$(basename "$out" .out)" '
    /^CDU/ { ++cdu } /^JPEG/ { ++frames; bytes += $5 }
    END { printf "%s: %.1f CDU screens and %.1f JPEG frames a second, %.0f kB/s of frames\n", name,
          cdu / seconds, frames / seconds, bytes / seconds / 1024 }' "$out" | tee -a "$RUN/trend"
done
if [ -n "$OUT" ]; then cat "$TABLE" "$RUN/trend" >"$OUT"; fi
if [ -s "$RUN/phones.log" ]; then echo "phones:" >&2; sed 's/^/  /' "$RUN/phones.log" | tail -5 >&2; fi
