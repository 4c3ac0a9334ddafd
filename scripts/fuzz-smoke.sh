#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each one for a short, bounded time:
# scripts/fuzz-smoke.sh [seconds per target] (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target luxa_fuzzers
shopt -s nullglob
for fuzzer in build/fuzz/bin/fuzz/*; do
  [[ -x "$fuzzer" ]] || continue
  name=$(basename "$fuzzer")
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="fuzz/seeds/$name"
  echo "fuzz: $name for ${seconds}s"
  "$fuzzer" -max_total_time="$seconds" -print_final_stats=0 "$corpus" $( [[ -d "$seeds" ]] && echo "$seeds" ) >"build/fuzz/$name.log" 2>&1 \
    || { tail -n 40 "build/fuzz/$name.log"; echo "fuzz: $name found a crash"; exit 1; }
done
