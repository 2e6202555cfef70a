#!/usr/bin/env bash
# The run command's body: the server with its simulated peers, all on this machine.
#
#   - kestrune-host: the server core (simulator link, client server, discovery), with the real CDU and DED renderers;
#   - the simulated cockpit: the real export script under lua5.1, cycling A-10C, F-16C and F/A-18C every 20 s;
#   - the simulated phones: one per plane, found through the discovery packet, printing the screens they receive.
#
# Discovery goes through a loopback adapter to 127.0.0.1 and the client server listens on 127.0.0.1, so nothing
# reaches a network. Ctrl-C (or the end of this script) stops everything it started, by PID.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="${1:-$ROOT/build}"
CYCLE="${KESTRUNE_DEMO_CYCLE:-20}"

cmake -S "$ROOT" -B "$BUILD/native" -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_SANITIZE=ON -DCMAKE_CXX_FLAGS="-O1 -g" >/dev/null
cmake --build "$BUILD/native" -j "$(nproc)" --target kestrune-host kestrune-phone >/dev/null
HOST="$BUILD/native/tools/host/kestrune-host"
PHONE="$BUILD/native/tools/client/kestrune-phone"

WORK="$(mktemp -d)"
PIDS=()
stop_all() {
  exec 3>&- 2>/dev/null || true  # the host's standard input closes: it shuts down by itself
  for pid in "${PIDS[@]:-}"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]:-}"; do [ -n "$pid" ] && wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap stop_all EXIT
trap 'exit 130' INT TERM

# The host runs until its standard input closes; this script holds the writing end.
mkfifo "$WORK/host.in"
exec 3<>"$WORK/host.in"
"$HOST" <"$WORK/host.in" >"$WORK/host.out" &
PIDS+=($!)
for _ in $(seq 100); do
  [ -s "$WORK/host.out" ] && break
  sleep 0.1
done
read -r PORTS <"$WORK/host.out" || { echo "the host did not start" >&2; exit 1; }
UDP_PORT="${PORTS#udp=}"; UDP_PORT="${UDP_PORT%% *}"
echo "server: $PORTS" >&2

stdbuf -oL lua5.1 "$ROOT/tools/simcockpit/simcockpit.lua" --port "$UDP_PORT" --forever --cycle "$CYCLE" \
  > >(sed -u 's/^/[cockpit] /') 2>&1 &
PIDS+=($!)

# One phone per plane: each finds the server by its discovery packet and registers one display.
for phone in "A-10C:2:3" "F-16C:6:6" "F/A-18C:1:6"; do
  name="${phone%%:*}"; registration="${phone#*:}"
  ASAN_OPTIONS=verify_asan_link_order=0 stdbuf -oL "$PHONE" --discover 10 --register "$registration" --seconds 86400 > >(sed -u "s|^|[$name phone] |") 2>&1 &
  PIDS+=($!)
done

echo "running; Ctrl-C stops everything" >&2
wait "${PIDS[0]}"
