#!/usr/bin/env bash
# Installs what is missing, builds LUXA and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Only what the program starts: the host, its module with the assets, the
# capture library and the native libraries (tests and benchmarks are not built).
bash scripts/build.sh release LUXA

exe="$PWD/build/release/bin/LUXA"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run: no desktop session found (DISPLAY is not set); starting LUXA on a virtual screen (Xvfb)."
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$exe"
fi
exec "$exe"
