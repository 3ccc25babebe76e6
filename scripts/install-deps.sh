#!/usr/bin/env bash
# Installs the Debian 12 packages that the build, the data tools, the tests and the benchmarks need.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev
  libgl1-mesa-dev libgl1-mesa-dri
  libvorbis-dev libogg-dev
  libgtest-dev libbenchmark-dev libx11-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth x11-utils x11-apps xdotool imagemagick vorbis-tools
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  run=()
else
  run=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -q
"${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
