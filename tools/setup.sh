#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-mixer-dev libepoxy-dev libegl-dev libegl-mesa0
  libgl1-mesa-dri libglm-dev libstb-dev libbullet-dev nlohmann-json3-dev libcli11-dev libfmt-dev libgtest-dev
  libgmock-dev libbenchmark-dev clang libclang-rt-dev libfreetype-dev glslang-dev glslang-tools fonts-dejavu-core xvfb xauth
  python3 clang-format git)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
