#!/usr/bin/env bash
# Checks that includes point one way: the DLL's folders (plugin/ host/ bindings/
# ui/) include nothing of the sandbox or the tests; bindings/ includes nothing of
# the page or the plug-in, ui/ nothing of the plug-in, host/ only host/. Names each
# include that points the wrong way and fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

status=0
# forbid FOLDER PATTERN: no include in FOLDER names a path matching PATTERN.
forbid() {
  local found
  if found=$(git grep -nE "^#\s*include\s*\"($2)/" -- "$1"); then
    echo "layering: $1 must not include $2/:" >&2
    echo "$found" >&2
    status=1
  fi
}
forbid plugin 'sandbox|tests|bench'
forbid ui 'sandbox|tests|bench|plugin'
forbid bindings 'sandbox|tests|bench|plugin|ui'
forbid host 'sandbox|tests|bench|plugin|ui|bindings'
[ $status -eq 0 ] && echo "layering: includes point one way"
exit $status
