#!/usr/bin/env bash
# Installs what is missing, builds LUXA and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release

exe="$PWD/build/release/bin/LUXA"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run: no desktop session found (DISPLAY is not set); starting LUXA on a virtual screen (Xvfb)."
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$exe"
fi
exec "$exe"
