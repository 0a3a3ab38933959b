#!/bin/sh
# Runs a Windows program under Wine, quiet and without a display, in the build's
# own Wine prefix, which the first run creates.
# Usage: wine-emulator.sh PREFIX WINE PROGRAM [ARGUMENTS...]
set -eu
prefix=$1
wine=$2
shift 2

export WINEPREFIX="$prefix"
export WINEDEBUG=-all
export WINEARCH=win64
# Mono and Gecko are never needed and would be offered for download.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

# Tests may run in parallel: one of them creates the prefix, the others wait.
mkdir -p "$prefix"
if [ ! -f "$prefix/.gorvane-ready" ]; then
  (
    flock 9
    if [ ! -f "$prefix/.gorvane-ready" ]; then
      "$wine" wineboot --init >/dev/null 2>&1
      touch "$prefix/.gorvane-ready"
    fi
  ) 9>"$prefix.lock"
fi

exec "$wine" "$@"
