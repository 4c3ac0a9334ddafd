#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. The tests run in
# the debug build with AddressSanitizer and UBSan and warnings as errors; on the way
# the Windows code paths are cross-built and the fuzzers get a short run.
# Ends with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The Windows code paths cannot run here; they must still compile and link.
bash scripts/build.sh windows

# Outside input (device replies, configuration files) under the fuzzers, briefly.
bash scripts/fuzz-smoke.sh 15

# The benchmarks keep building and running: a short run of each, no figure checked.
bash scripts/build.sh release
build/release/bin/sender_tick_bench --benchmark_min_time=0.01
build/release/bin/sync_road_cost --seconds 2

bash scripts/build.sh asan
ctest --preset asan -j "$jobs"
