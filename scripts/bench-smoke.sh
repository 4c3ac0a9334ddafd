#!/usr/bin/env bash
# The benchmarks that CI keeps building and running: optimised, briefly, on their own
# servers. No figure is checked; for figures run them longer on a quiet machine.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset ci >/dev/null
cmake --build --preset ci --target capture_bench sender_tick_bench sync_road_cost mode_cost
build/ci/bin/capture_bench --benchmark_min_time=0.01
build/ci/bin/sender_tick_bench --benchmark_min_time=0.01
build/ci/bin/sync_road_cost --seconds 2
build/ci/bin/mode_cost --seconds 1 --bars 1
