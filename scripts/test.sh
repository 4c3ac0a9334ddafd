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
export LUXA_FAIL_SKIPPED_TESTS=1

# The Windows code paths cannot run here; they must still compile and link.
bash scripts/build.sh windows

# Outside input (device replies, configuration files) under the fuzzers, briefly.
ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" bash scripts/fuzz-smoke.sh 15

# What ships: optimised, and warnings the debug build does not see are errors too.
bash scripts/build.sh ci

bash scripts/build.sh asan
ctest --preset asan -j "$jobs"

bash scripts/build.sh tsan
ctest --preset tsan -j "$jobs"
