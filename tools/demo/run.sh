#!/usr/bin/env bash
# The run command's body: starts the server with its simulated peers.
# For now the server core is shown on a recorded display export: it is parsed and identified as the server does.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="${1:-$ROOT/build}"
cmake -S "$ROOT" -B "$BUILD/native" -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_SANITIZE=ON >/dev/null
cmake --build "$BUILD/native" -j "$(nproc)" --target kestrune-inspect >/dev/null
"$BUILD/native/tools/inspect/kestrune-inspect" "$ROOT/tests/indication/data/cdu_waypt.txt" 3
