#!/usr/bin/env bash
# The run command's body: the server with its simulated peers, all on this machine. `./build.sh run` builds what
# it needs first, then runs this with the build folder.
#
#   - the server: Kestrune.exe (the win build) under wine, on a private Xvfb display unless DISPLAY is set, in a
#     private wine prefix with a stand-in simulator installation (so the program installs its export script there);
#     with KESTRUNE_DEMO_SERVER=host, the headless server core kestrune-host (native) instead;
#   - the simulated cockpit: the real export script under lua5.1, cycling A-10C, F-16C and F/A-18C every 20 s;
#   - the simulated phones: one per plane, found through the discovery packet, printing the screens they receive.
#
# A stand-in process named DCS.exe runs beside the window, as the simulator would.
# Everything runs in a network namespace of its own with only the loopback interface, and discovery is sent to
# 127.0.0.1, so nothing reaches a network. Ctrl-C (or the end of this script) stops everything it started: the
# window through its exit question (it puts the simulator's files back), the rest by PID.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$(realpath -m "${1:-$ROOT/build}")"
CYCLE="${KESTRUNE_DEMO_CYCLE:-20}"
SERVER="${KESTRUNE_DEMO_SERVER:-window}"

# A network namespace of our own: the client server listens on every address of the window's machine, which here
# is only the namespace's loopback.
if [ -z "${KESTRUNE_DEMO_IN_NETNS:-}" ]; then
  if unshare -n true 2>/dev/null; then
    exec env KESTRUNE_DEMO_IN_NETNS=1 unshare -n "$0" "$@"
  fi
  echo "note: no network namespace available; the servers stay on this machine's addresses" >&2
else
  ip link set lo up
  # The window announces itself through the machine's adapters, and the system's adapter list leaves out the
  # loopback interface: a pair of virtual interfaces inside the namespace gives it one adapter to send through.
  ip link add kdemo0 type veth peer name kdemo1
  ip addr add 10.203.0.1/24 dev kdemo0
  ip link set kdemo0 up
  ip link set kdemo1 up
fi

PHONE="$BUILD/native/tools/client/kestrune-phone"

WORK="$(mktemp -d)"
PIDS=()
XVFB_PID=""
WINDOW_PID=""  # the Windows process id of Kestrune.exe
# shellcheck source=../wine/wine_env.sh
. "$ROOT/tools/wine/wine_env.sh"
stop_all() {
  trap '' INT TERM  # a second Ctrl-C must not cut the shutdown short
  { exec 3>&-; } 2>/dev/null || true  # the host's standard input closes: it shuts down by itself
  for pid in "${PIDS[@]:-}"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]:-}"; do [ -n "$pid" ] && wait "$pid" 2>/dev/null || true; done
  if [ -n "$WINDOW_PID" ]; then
    echo "closing Kestrune.exe through its exit question" >&2
    timeout 60 wine "$PROBE" quit "$WINDOW_PID" </dev/null >/dev/null 2>&1 || echo "Kestrune.exe did not end by itself" >&2
  fi
  if [ "$SERVER" = window ]; then wineserver -k >/dev/null 2>&1 || true; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap stop_all EXIT
trap 'exit 130' INT TERM

start_host() {
  # The host runs until its standard input closes; this script holds the writing end.
  mkfifo "$WORK/host.in"
  exec 3<>"$WORK/host.in"
  "$BUILD/native/tools/host/kestrune-host" <"$WORK/host.in" >"$WORK/host.out" &
  PIDS+=($!)
  for _ in $(seq 100); do
    [ -s "$WORK/host.out" ] && break
    sleep 0.1
  done
  read -r PORTS <"$WORK/host.out" || { echo "the host did not start" >&2; exit 1; }
  UDP_PORT="${PORTS#udp=}"; UDP_PORT="${UDP_PORT%% *}"
  echo "server: $PORTS" >&2
}

# The simulator link's port: the window opens it on 127.0.0.1 in its start-up checklist.
wait_for_link_port() {
  for _ in $(seq 600); do
    UDP_PORT="$(ss -Hlun 2>/dev/null | awk '{print $4}' | sed -n 's/^127\.0\.0\.1:\(91[01][0-9]\)$/\1/p' | head -1)"
    [ -n "$UDP_PORT" ] && return 0
    sleep 0.1
  done
  echo "Kestrune.exe did not open its simulator link" >&2
  exit 1
}

start_window() {
  PROBE="$BUILD/win/tools/probe/kestrune-probe.exe"
  wine_env_use_prefix "$BUILD/wineprefix-demo"
  [ -n "${DISPLAY:-}" ] || wine_env_start_xvfb 150 1280x800x24
  if [ ! -d "$WINEPREFIX/drive_c" ]; then
    echo "creating the demo's wine prefix $WINEPREFIX" >&2
    wine_env_create_prefix
    # A stand-in simulator installation, registered as a folder the user added, with its Saved Games folder.
    local user="$WINEPREFIX/drive_c/users/$(id -un)"
    "$BUILD/native/tools/simtree/kestrune-simtree" "$user" >/dev/null
    wine reg add 'HKCU\Software\Trovanel\Kestrune\ManualPath' /v 0 /t REG_SZ \
      /d "C:\\users\\$(id -un)\\DCS World OpenBeta" /f >/dev/null 2>&1
    wineserver -w
  fi
  wine_env_warm_up
  # No update check at start: the update server's default address is a placeholder.
  wine reg add 'HKCU\Software\Trovanel\Kestrune\Settings' /v AutoUpdate /t REG_DWORD /d 0 /f >/dev/null 2>&1
  # Discovery announces the client server to 127.0.0.1 only.
  export KESTRUNE_DISCOVERY=loopback
  # Through a file: Kestrune.exe inherits the probe's output, so a pipe would never see its end. In a session of
  # its own, so that Ctrl-C does not kill it before it has put the simulator's files back.
  setsid wine "$PROBE" show "$BUILD/win/app/Kestrune.exe" >"$WORK/window" 2>/dev/null </dev/null ||
    { echo "Kestrune.exe did not show its main window" >&2; exit 1; }
  read -r WINDOW_PID _ < <(tr -d '\r' <"$WORK/window")
  wait_for_link_port
  echo "server: Kestrune.exe (process $WINDOW_PID) on display $DISPLAY, simulator link udp=$UDP_PORT" >&2
  # The window evaluates the simulator link (and forwards cockpit values) while a process named DCS.exe runs.
  setsid wine "$BUILD/win/tools/simstandin/DCS.exe" </dev/null >/dev/null 2>&1 &
  PIDS+=($!)
}

if [ "$SERVER" = host ]; then start_host; else start_window; fi

stdbuf -oL lua5.1 "$ROOT/tools/simcockpit/simcockpit.lua" --port "$UDP_PORT" --forever --cycle "$CYCLE" \
  > >(sed -u 's/^/[cockpit] /') 2>&1 &
COCKPIT_PID=$!
PIDS+=("$COCKPIT_PID")

# One phone per plane: each finds the server by its discovery packet and registers one display.
for phone in "A-10C:2:3" "F-16C:6:6" "F/A-18C:1:6"; do
  name="${phone%%:*}"; registration="${phone#*:}"
  ASAN_OPTIONS=verify_asan_link_order=0 stdbuf -oL "$PHONE" --discover 30 --register "$registration" --seconds 86400 \
    > >(sed -u "s|^|[$name phone] |") 2>&1 &
  PIDS+=($!)
done

echo "running; Ctrl-C stops everything" >&2
wait "$COCKPIT_PID"  # runs until stopped
