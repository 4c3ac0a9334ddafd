#!/usr/bin/env bash
# Configures and builds one preset: scripts/build.sh [preset [target...]]
# (default: release, every target). Named targets build only those and what they need.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
shift $(($# > 0 ? 1 : 0))
cmake --preset "$preset" >/dev/null
targets=()
if (($# > 0)); then targets=(--target "$@"); fi
cmake --build --preset "$preset" "${targets[@]}"
