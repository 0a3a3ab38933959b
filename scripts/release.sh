#!/usr/bin/env bash
# Makes the release of the commit checked out (after scripts/setup.sh): builds
# Gorvane.dll with the windows preset (clang-cl, Microsoft's C++ ABI), runs the
# checks on that DLL (its import and export tables, type names and descriptor; its
# version resource and its page under Wine; a rebuild from a copy of the sources
# at another path; the notices naming every third party its build compiles in),
# then packs that very file into dist/Gorvane-<version>-win64.zip with
# dist/SHA256SUMS and checks what it wrote. The version is the one the loader shows
# players (version.cmake's version text). The zip carries the commit's time, so
# the same commit gives the same bytes on any machine of this kind.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
start=$SECONDS

version=$(sed -n 's/^set(GORVANE_VERSION_TEXT "\(.*\)")$/\1/p' version.cmake)
# The version alone, for the release workflow's check of the tag.
if [ "${1:-}" = --version ]; then
  echo "$version"
  exit 0
fi

if [ -n "$(git status --porcelain)" ]; then
  echo "release: the tree differs from its commit (see git status); a release is made from a commit" >&2
  exit 1
fi
epoch=$(git log -1 --format=%ct)
echo "== release $version of $(git rev-parse HEAD)"

cmake --preset windows
cmake --build --preset windows
ctest --preset windows \
  -R '^(windows_dll_tables|windows_dll_host_imports|windows_tests|windows_reproducible_dll|windows_third_party_notices)$'

dll=build/windows/bin/Gorvane.dll
# dist/ holds this release only.
rm -rf dist
bash scripts/release/pack.sh "$dll" dist "$version" "$epoch"
bash scripts/release/check.sh dist "$dll" "$version" "$epoch"
cat dist/SHA256SUMS
echo "== release: dist/Gorvane-$version-win64.zip and dist/SHA256SUMS in $((SECONDS - start)) s"
