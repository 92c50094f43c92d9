#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, only those missing.
# Safe to run again and again; runs apt-get update only when something must be installed.
set -euo pipefail

# The presets build with clang (GCC 12 miscompiles awaited temporaries); libclang-rt-14-dev holds
# clang's sanitizer and fuzzer runtimes.
packages=(
  build-essential clang libclang-rt-14-dev cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libimgui-dev libtweeny-dev libcli11-dev
  fonts-dejavu-core
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool python3
  clang-format clang-tidy
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
