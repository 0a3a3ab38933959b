#!/usr/bin/env bash
# Installs everything Gorvane needs to build, run and test, from Debian's archive only.
# Idempotent: when every package is present it returns at once. Dear ImGui is vendored
# (third_party/imgui) and patched by the build.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git patch zip unzip
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libglfw3-dev libgl-dev libgl1-mesa-dri xvfb xauth libstb-dev libedit-dev libxtst-dev
  clang libclang-rt-14-dev llvm clang-format-16
  wine wine64 valgrind
  clang-16 lld-16 llvm-16 libwine-dev
)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
as_root apt-get update -qq
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
