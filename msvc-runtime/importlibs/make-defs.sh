#!/usr/bin/env bash
# Writes the .def lists beside this script from the export tables of Wine's PE
# builds of the Microsoft runtime and system DLLs. The build turns each list into an
# import library with llvm-dlltool; the lists are kept in the repository, so a build
# never depends on what a Wine package happens to export. Run again only to take
# names from a newer Wine. Usage: make-defs.sh [WINE_PE_DIR]
#
# - A name goes to the first DLL in the order below that exports it: the C++ support
#   (exception frames, memcpy, ...) comes from vcruntime140.dll, as MSVC's own import
#   libraries arrange, though Wine's ucrtbase.dll exports it too.
# - Exports outside an executable section are data and marked DATA, so that only the
#   __imp_ pointer is offered for them, never a call stub.
# - Wine's own extensions (wine_*) are left out: no Windows DLL has them.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
pe=${1:-/usr/lib/x86_64-linux-gnu/wine/x86_64-windows}
readobj=${READOBJ:-llvm-readobj-16}
dlls=(vcruntime140 msvcp140 ucrtbase kernel32 version user32 imm32)

seen=$(mktemp)
trap 'rm -f "$seen"' EXIT
for dll in "${dlls[@]}"; do
  {
    echo "; Exports of $dll.dll, from Wine's PE build (msvc-runtime/importlibs/make-defs.sh)."
    echo "LIBRARY $dll.dll"
    echo "EXPORTS"
    { "$readobj" --sections "$pe/$dll.dll"; "$readobj" --coff-exports "$pe/$dll.dll"; } | awk '
      function hex(s,   v, i) {
        v = 0; s = tolower(substr(s, 3))
        for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
        return v
      }
      /^ *Name: \./ || /^ *Name: \// { in_section = 1 }
      in_section && /VirtualSize:/ { size = hex($2) }
      in_section && /VirtualAddress:/ { start[n] = hex($2); end[n] = start[n] + size }
      in_section && /Characteristics \[/ {
        match($0, /0x[0-9A-Fa-f]+/); exec[n] = int(hex(substr($0, RSTART, RLENGTH)) / 536870912) % 2 == 1
        n++; in_section = 0
      }
      /^Export \{/ { name = ""; data = 0 }
      /^ *Name:/ && !in_section { name = $2 }
      /^ *RVA:/ {
        rva = hex($2)
        for (i = 0; i < n; i++) if (rva >= start[i] && rva < end[i] && !exec[i]) data = 1
      }
      /^\}/ && name != "" { print name (data ? " DATA" : ""); name = "" }
    ' | grep -v '^wine_' | LC_ALL=C sort -u | grep -vxFf "$seen" || true
  } > "$here/$dll.def"
  sed -n '4,$p' "$here/$dll.def" | sed 's/ DATA$//' >> "$seen"
done
