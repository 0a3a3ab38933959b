#!/usr/bin/env bash
# Installs everything Gorvane needs to build, run and test, from Debian's archive only.
# Idempotent: when every package and the Dear ImGui sources are present it returns at once.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache="$root/.cache"
imgui_dir="$cache/imgui"
imgui_version=1.86

packages=(
  build-essential cmake ninja-build pkg-config git dpkg-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libglfw3-dev libgl-dev libgl1-mesa-dri xvfb xauth libstb-dev libedit-dev libxtst-dev
  clang libclang-rt-14-dev llvm clang-format-16
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
  valgrind
  clang-16 lld-16 llvm-16 libwine-dev
)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

need_imgui=0
[ -f "$imgui_dir/imgui.h" ] && grep -q "IMGUI_VERSION *\"$imgui_version\"" "$imgui_dir/imgui.h" || need_imgui=1

if [ ${#missing[@]} -eq 0 ] && [ $need_imgui -eq 0 ]; then
  exit 0
fi

apt_updated=0
apt_update() { [ $apt_updated -eq 1 ] || { as_root apt-get update -qq; apt_updated=1; }; }

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  apt_update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ $need_imgui -eq 1 ]; then
  # Source lists mirror the binary lists this machine already uses, so the sources
  # come from the same archive and suite as the packages.
  src_list=/etc/apt/sources.list.d/gorvane-src.sources
  if [ ! -s "$src_list" ]; then
    tmp=$(mktemp)
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      case "$f" in "$src_list") continue ;; esac
      grep -q '^Enabled: *no' "$f" && continue
      awk 'BEGIN{RS=""; ORS="\n\n"} /Types:[ \t]*deb/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >> "$tmp"
    done
    if [ -f /etc/apt/sources.list ]; then
      grep -E '^deb[[:space:]]' /etc/apt/sources.list | sed 's/^deb[[:space:]]/deb-src /' > "$tmp.list" || true
      [ -s "$tmp.list" ] && as_root cp "$tmp.list" /etc/apt/sources.list.d/gorvane-src.list
      rm -f "$tmp.list"
    fi
    as_root cp "$tmp" "$src_list"
    rm -f "$tmp"
    apt_updated=0
  fi
  apt_update
  work=$(mktemp -d)
  (cd "$work" && apt-get source -qq --download-only "imgui=$imgui_version*" >/dev/null 2>&1 || apt-get source -qq --download-only imgui >/dev/null)
  (cd "$work" && dpkg-source --no-check -x ./*.dsc src >/dev/null)
  grep -q "IMGUI_VERSION *\"$imgui_version\"" "$work/src/imgui.h" || { echo "setup: Debian's imgui source is not $imgui_version" >&2; exit 1; }
  rm -rf "$imgui_dir"
  mkdir -p "$cache"
  mv "$work/src" "$imgui_dir"
  rm -rf "$work"
  echo "setup: Dear ImGui $imgui_version sources in $imgui_dir"
fi
