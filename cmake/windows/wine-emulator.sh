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

# One Wine server for a whole test run, kept 30 seconds after its last program
# ends; without it every test starts and stops its own, seconds a test. Wine's own
# background programs (services, explorer, ...) are started with it, away from this
# test's output: started by the test's program they would inherit that output, and
# the test would not end before them. The call fails at once (status 2) when a
# server is running.
server="$(dirname "$wine")/wineserver"
if [ -x "$server" ] && "$server" -p30 </dev/null >/dev/null 2>&1; then
  "$wine" wineboot </dev/null >/dev/null 2>&1 || true
fi

exec "$wine" "$@"
