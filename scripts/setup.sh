#!/usr/bin/env bash
# Installs everything LUXA needs to build, run and test on Debian 12 (run as root).
# Idempotent: packages already present are skipped, and apt is only touched when
# something is missing.
set -euo pipefail

packages=(
  # toolchain and build
  g++ cmake ninja-build pkg-config
  # UI toolkit (with the SVG renderer for the images), JSON, signatures
  qt6-base-dev qt6-svg-dev nlohmann-json3-dev libssl-dev
  # the UI's font, and one with the CJK marks some texts hold (the full-width
  # colon of "key_max_text") that the interface font lacks
  fonts-inter fonts-wqy-microhei
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # display for the window, capture, input and tray tests (xauth: scripts/run.sh;
  # openbox: the window dragged under a window manager)
  xvfb xauth xdotool trayer openbox
  # screen capture (shared memory, damage tracking, pipelined copies) and input listening
  libx11-dev libxext-dev libxdamage-dev libxfixes-dev libx11-xcb-dev libxcb-shm0-dev libxi-dev
  # audio level
  libpulse-dev pulseaudio
  # fuzzing
  clang libclang-rt-14-dev
  # Windows cross builds of the platform code
  g++-mingw-w64-x86-64-posix
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
echo "setup: all build and test packages present"
