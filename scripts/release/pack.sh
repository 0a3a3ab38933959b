#!/usr/bin/env bash
# Packs a built Gorvane.dll into the release's zip, the same bytes wherever and
# whenever it runs: OUT_DIR/Gorvane-VERSION-win64.zip and OUT_DIR/SHA256SUMS (the
# zip's and the DLL's SHA-256, as sha256sum -c reads them). The zip holds
# FILES, in that order, each with mode 0644 and the time EPOCH (seconds since 1970,
# UTC; the release uses its commit's), and no owner or extra time fields (zip -X).
# Usage: pack.sh DLL OUT_DIR VERSION EPOCH
set -euo pipefail
if [ $# -ne 4 ]; then
  echo "usage: $0 DLL OUT_DIR VERSION EPOCH" >&2
  exit 2
fi
dll=$1 out=$2 version=$3 epoch=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

# The zip's files in their order, each with where it comes from.
names=(Gorvane.dll README.txt LICENSE.txt THIRD_PARTY_NOTICES.txt)
sources=("$dll" "$here/README.txt" "$root/LICENSE" "$root/THIRD_PARTY_NOTICES.txt")

zip_name="Gorvane-$version-win64.zip"
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
for i in "${!names[@]}"; do
  cp "${sources[$i]}" "$staging/${names[$i]}"
  chmod 0644 "$staging/${names[$i]}"
  touch -d "@$epoch" "$staging/${names[$i]}"
done
# zip keeps DOS times, which have no zone: they are read as UTC here and in the check.
(cd "$staging" && TZ=UTC zip -X -D -9 -q "$zip_name" "${names[@]}")

mkdir -p "$out"
rm -f "$out/$zip_name" "$out/SHA256SUMS"
cp "$staging/$zip_name" "$out/$zip_name"
(cd "$staging" && sha256sum "$zip_name" Gorvane.dll) > "$out/SHA256SUMS"
