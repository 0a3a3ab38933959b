#!/usr/bin/env bash
# Checks what pack.sh wrote into OUT_DIR: exactly the zip and SHA256SUMS; the zip
# holds exactly its four files in their order, Gorvane.dll byte-equal to DLL (the
# one the checks passed) and the texts equal to the tree's, each with mode 0644,
# the time EPOCH, no extra fields (owners, other times) in its central or its local
# header, no comments; SHA256SUMS names the zip and the DLL with their SHA-256.
# Usage: check.sh OUT_DIR DLL VERSION EPOCH
set -euo pipefail
if [ $# -ne 4 ]; then
  echo "usage: $0 OUT_DIR DLL VERSION EPOCH" >&2
  exit 2
fi
out=$1 dll=$2 version=$3 epoch=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
zip_name="Gorvane-$version-win64.zip"
zip="$out/$zip_name"
names=(Gorvane.dll README.txt LICENSE.txt THIRD_PARTY_NOTICES.txt)
sources=("$dll" "$here/README.txt" "$root/LICENSE" "$root/THIRD_PARTY_NOTICES.txt")

problems=0
problem() {
  echo "release check: $*" >&2
  problems=$((problems + 1))
}

listing=$(cd "$out" && ls -A | sort)
expected_listing=$(printf '%s\n' SHA256SUMS "$zip_name" | sort)
[ "$listing" = "$expected_listing" ] || problem "$out holds [$(echo $listing)], not [$(echo $expected_listing)]"
[ -f "$zip" ] || { problem "no $zip"; exit 1; }

entries=$(zipinfo -1 "$zip")
[ "$entries" = "$(printf '%s\n' "${names[@]}")" ] ||
  problem "the zip holds [$(echo $entries)] in this order, not [${names[*]}]"
unzip -tqq "$zip" || problem "unzip finds the zip damaged"

details=$(zipinfo -v "$zip")
grep -q '^There is no zipfile comment\.$' <<<"$details" || problem "the zip has a comment"
# DOS times count in two-second steps; zip rounds an odd second up.
dos_time=$(TZ=UTC date -d "@$((epoch + epoch % 2))" '+%Y %b %d %H:%M:%S')
# One block of zipinfo's per entry, from its "Central directory entry #N" line.
offset=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  block=$(awk -v n=$((i + 1)) '/^Central directory entry #/ { on = ($4 == "#" n ":") } on' <<<"$details")
  field() { sed -n "s|^  $1: *||p" <<<"$block"; }
  [ "$(field 'file system or operating system of origin')" = Unix ] || problem "$name: not made on Unix"
  [ "$(field 'Unix file attributes (100644 octal)')" = -rw-r--r-- ] ||
    problem "$name: mode is not 100644: $(grep 'Unix file attributes' <<<"$block")"
  [ "$(field 'file last modified on (DOS date/time)')" = "$dos_time" ] ||
    problem "$name: time $(field 'file last modified on (DOS date/time)'), not $dos_time (UTC)"
  [ "$(field 'length of extra field')" = "0 bytes" ] || problem "$name: has extra fields (owner or times)"
  [ "$(field 'length of file comment')" = "0 characters" ] || problem "$name: has a comment"
  # Local headers follow each other: 30 bytes, the name, no extra field, the data.
  [ "$(field 'offset of local header from start of archive')" = "$offset" ] ||
    problem "$name: its local header is not at $offset: it or the one before has extra fields"
  offset=$((offset + 30 + ${#name} + $(field 'compressed size' | cut -d' ' -f1)))
  unzip -p "$zip" "$name" | cmp -s - "${sources[$i]}" || problem "$name differs from ${sources[$i]}"
done

sums=$(cat "$out/SHA256SUMS")
expected_sums=$(printf '%s  %s\n' "$(sha256sum <"$zip" | cut -d' ' -f1)" "$zip_name" \
  "$(sha256sum <"$dll" | cut -d' ' -f1)" Gorvane.dll)
[ "$sums" = "$expected_sums" ] || problem "SHA256SUMS reads:
$sums
and should read:
$expected_sums"

if [ $problems -ne 0 ]; then
  exit 1
fi
echo "release check: $zip_name holds ${names[*]}; Gorvane.dll is $dll; SHA256SUMS matches"
