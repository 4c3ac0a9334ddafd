#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. The tests run in
# the debug build with AddressSanitizer, UBSan and leak detection and warnings as
# errors; the threaded tests run again under ThreadSanitizer. On the way the
# Windows code paths are cross-built, the optimised build is built with warnings
# as errors (its tests are not run a second time) and the fuzzers get a short run.
# A test that skips (no X server, pty or sound server) fails the run.
# Ends with CTest's summary of the ThreadSanitizer run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
# The sanitizer options live in the test presets (CMakePresets.json).

# Runs one test preset. CTest counts a skipped test as passed; here it fails the
# run, so a test that needs an X server, a pty or a sound server cannot pass CI by
# skipping (the skip's reason is in the log).
run_tests() {
  local log="build/$1/ctest.log"
  ctest --preset "$1" -j "$jobs" 2>&1 | tee "$log"
  if grep -q "The following tests did not run" "$log"; then
    echo "test: tests of preset $1 were skipped or not run (listed above, the reason is in their output); every test must run"
    return 1
  fi
}

# The Windows code paths cannot run here; they must still compile and link.
bash scripts/build.sh windows

# Outside input (device replies, configuration files) under the fuzzers, briefly.
ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" bash scripts/fuzz-smoke.sh 15

# What ships: optimised, and warnings the debug build does not see are errors too.
bash scripts/build.sh ci

# The benchmarks keep building and running (no figure is checked).
bash scripts/bench-smoke.sh

bash scripts/build.sh asan

# Every screen of the interface drawn once, offscreen, so the screenshot tool keeps
# working (the pictures are for people; nothing compares pixels).
build/asan/bin/luxa-screens build/asan/screens >/dev/null

run_tests asan

bash scripts/build.sh tsan
run_tests tsan
