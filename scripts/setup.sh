#!/usr/bin/env bash
# Installs everything LUXA needs to build, run and test on Debian 12 (run as root).
# Idempotent: packages already present are skipped, and apt is only touched when
# something is missing.
set -euo pipefail

packages=(
  # toolchain and build
  g++ cmake ninja-build pkg-config
  # UI toolkit and JSON
  qt6-base-dev nlohmann-json3-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # display for the window, capture and input tests
  xvfb xauth x11-utils xdotool
  # screen capture
  libx11-dev libxext-dev libxi-dev libxtst-dev
  # installer signatures (libcrypto)
  libssl-dev
  # audio level
  libpulse-dev pulseaudio pulseaudio-utils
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
