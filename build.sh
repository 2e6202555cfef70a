#!/usr/bin/env bash
# Kestrune build and test driver.
#
#   ./build.sh test          install what is missing, build both builds, run every test (native and under wine)
#   ./build.sh run           run the server with its simulated cockpit and simulated phone (Ctrl-C stops all)
#   ./build.sh soak [opts]   build Kestrune.exe with its heap counter into build/soak and sample its memory over a
#                            long run (tools/soak/soak.sh; not part of the tests: it takes minutes)
#   ./build.sh fuzz [secs]   build and run every libFuzzer target for secs seconds each (default 60)
#   ./build.sh bench         build and run the benchmarks (release build)
#   ./build.sh native|win    build one build only
#   ./build.sh test-native|test-win [ctest args]   build and test one build only (e.g. test-win -R test_app)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="${KESTRUNE_BUILD_DIR:-$ROOT/build}"
JOBS="${JOBS:-$(nproc)}"
APT_PACKAGES=(cmake g++ googletest libbenchmark-dev clang libclang-rt-14-dev g++-mingw-w64-x86-64-posix
  mingw-w64-tools wine wine64 xvfb lua5.1 lua-socket socat python3 fonts-nanum iproute2 util-linux
  unixodbc libsqliteodbc sqlite3 osslsigncode openssl)

log() { printf '\n=== %s\n' "$*" >&2; }

install_packages() {
  local missing=()
  for p in "${APT_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

configure_and_build() { # <dir> <cmake args...> [-- <targets...>]
  local dir="$1"; shift
  local args=() targets=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do args+=("$1"); shift; done
  [ $# -gt 0 ] && shift && targets=("$@")
  cmake -S "$ROOT" -B "$dir" -G "Unix Makefiles" "${args[@]}" >/dev/null
  cmake --build "$dir" -j "$JOBS" ${targets[@]:+--target "${targets[@]}"}
}

build_native() { # [-- <targets...>]
  log "native build (ASan + UBSan)"
  configure_and_build "$BUILD/native" -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS="-O1 -g" "$@"
}

build_win() { # [-- <targets...>]
  log "win build (mingw-w64)"
  configure_and_build "$BUILD/win" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="-O2 -g0" "$@"
}

# What the run command needs: the simulated phone and the stand-in installation (native); Kestrune.exe, the
# probe that starts and ends it, and the DCS.exe stand-in (win), or the headless host.
build_demo() {
  if [ "${KESTRUNE_DEMO_SERVER:-window}" = host ]; then
    build_native -- kestrune-host kestrune-phone >/dev/null
  else
    build_native -- kestrune-phone kestrune-simtree >/dev/null
    log "building Kestrune.exe (the first build takes a while)"
    build_win -- Kestrune kestrune-probe dcs_standin >/dev/null
  fi
}

# The soak tool's own build folder: Kestrune.exe with the heap counter, the probe and the DCS.exe stand-in (win),
# and the simulated phone and the stand-in installation (native, without sanitizers: the phones read a capture
# stream for many minutes).
build_soak() {
  log "soak build: Kestrune.exe with the heap counter"
  configure_and_build "$BUILD/soak/win" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="-O2 -g0" -DKESTRUNE_TESTS=OFF -DKESTRUNE_HEAP_COUNT=ON \
    -- Kestrune kestrune-probe dcs_standin kestrune-wine-calls >/dev/null
  configure_and_build "$BUILD/soak/native" -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_TESTS=OFF \
    -- kestrune-phone kestrune-simtree >/dev/null
}

build_fuzz() {
  log "fuzz build (clang, libFuzzer)"
  configure_and_build "$BUILD/fuzz" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRUNE_TESTS=OFF -DKESTRUNE_FUZZ=ON
}

build_bench() {
  log "bench build (release)"
  configure_and_build "$BUILD/bench" -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_TESTS=OFF -DKESTRUNE_BENCH=ON
}

# --- processes this script starts, stopped by PID on exit -----------------------------------------
STARTED_PIDS=()
WINE_STARTED=0
cleanup() {
  if [ "$WINE_STARTED" = 1 ]; then wineserver -k >/dev/null 2>&1 || true; fi
  for pid in "${STARTED_PIDS[@]:-}"; do
    [ -n "$pid" ] && kill "$pid" >/dev/null 2>&1 || true
  done
  for pid in "${STARTED_PIDS[@]:-}"; do
    [ -n "$pid" ] && wait "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# shellcheck source=tools/wine/wine_env.sh
. "$ROOT/tools/wine/wine_env.sh"

start_xvfb() {
  [ -n "${KESTRUNE_XVFB_DISPLAY:-}" ] && return 0
  wine_env_start_xvfb 90 1920x1080x24
  STARTED_PIDS+=("$XVFB_PID")
  export KESTRUNE_XVFB_DISPLAY="$DISPLAY"
}

# One private prefix per run.
setup_wineprefix() {
  wine_env_use_prefix "$BUILD/wineprefix"
  rm -rf "$WINEPREFIX"
  log "creating wine prefix $WINEPREFIX"
  WINE_STARTED=1
  wine_env_create_prefix
}

start_wine() {
  start_xvfb
  [ -d "${WINEPREFIX:-/nonexistent}/drive_c" ] || setup_wineprefix
  WINE_STARTED=1
  wine_env_warm_up
}

check_layers() {
  log "layer check (no include points up the layers)"
  python3 "$ROOT/tools/layers/check_layers.py" "$ROOT"
}

test_native() { # [ctest arguments]
  check_layers
  build_native
  log "native tests"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # Tests that broadcast or bind real adapters run in a network namespace of their own.
  (cd "$BUILD/native" && ctest --output-on-failure -j "$JOBS" --timeout 600 "$@")
}

test_win() { # [ctest arguments, e.g. -R <regex> to run matching suites alone]
  build_win
  start_wine
  log "win tests (under wine)"
  (cd "$BUILD/win" && ctest --output-on-failure -j "$JOBS" --timeout 900 "$@")
}

run_fuzzers() { # <seconds each>
  local secs="$1"
  build_fuzz
  local list="$BUILD/fuzz/fuzzers.txt"
  [ -f "$list" ] || { echo "no fuzz targets" >&2; return 0; }
  while read -r name path; do
    [ -z "$name" ] && continue
    log "fuzz $name (${secs}s)"
    local corpus="$BUILD/fuzz/corpus/$name"
    mkdir -p "$corpus"
    local seeds=()
    [ -d "$ROOT/tests/fuzz-seeds/$name" ] && seeds=("$ROOT/tests/fuzz-seeds/$name")
    "$path" -max_total_time="$secs" -print_final_stats=0 "$corpus" "${seeds[@]}" >"$BUILD/fuzz/$name.log" 2>&1 \
      || { tail -50 "$BUILD/fuzz/$name.log"; return 1; }
  done <"$list"
}

run_bench() {
  build_bench
  local found=0
  for b in "$BUILD"/bench/benchmarks/bench_*; do
    [ -x "$b" ] || continue
    found=1
    log "$(basename "$b")"
    "$b" "$@"
  done
  [ $found = 1 ] || echo "no benchmarks" >&2
}

cmd="${1:-test}"
shift || true
case "$cmd" in
  deps) install_packages ;;
  native) install_packages; build_native ;;
  win) install_packages; build_win ;;
  test)
    install_packages
    test_native
    run_fuzzers "${KESTRUNE_FUZZ_SECONDS:-15}"
    run_bench --benchmark_min_time=0.01 >/dev/null
    test_win
    log "all tests passed"
    ;;
  test-native) install_packages; test_native "$@" ;;
  test-win) install_packages; test_win "$@" ;;
  fuzz) install_packages; run_fuzzers "${1:-60}" ;;
  bench) install_packages; run_bench "$@" ;;
  run) install_packages; build_demo; exec "$ROOT/tools/demo/run.sh" "$BUILD" ;;
  soak) install_packages; build_soak; exec "$ROOT/tools/soak/soak.sh" "$BUILD/soak" "$@" ;;
  *) sed -n '2,12p' "$0"; exit 2 ;;
esac
