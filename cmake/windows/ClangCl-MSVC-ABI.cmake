# Cross build for Windows x64 with the Microsoft C++ ABI, on this machine: clang-cl
# and lld-link 16 for x86_64-pc-windows-msvc, Microsoft's STL headers
# (third_party/msstl), Wine's C runtime and Windows headers, and the project's own
# static runtime and missing headers (msvc-runtime/). Programs import Microsoft's
# runtime DLLs (msvcp140, vcruntime140, ucrtbase) and run under Wine, whose
# builtin copies of those DLLs serve them; the tests run there through CMake's
# cross-compiling emulator. With Visual Studio the same sources build with MSVC and
# its own runtime instead (cmake/windows/MSVC.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/MSVC-ABI-Flags.cmake)

set(GORVANE_MSVC_RUNTIME_SHIMS ON)

# clang takes its driver mode from its file name and Debian ships no clang-cl:
# the build makes one beside it. Compiler checks in scratch projects (try_compile)
# get the same path.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GORVANE_MSVC_ABI_TOOLS)
if(NOT GORVANE_MSVC_ABI_TOOLS)
  set(GORVANE_MSVC_ABI_TOOLS "${CMAKE_BINARY_DIR}/msvc-abi-tools")
endif()
find_program(gorvane_clang NAMES clang-16 REQUIRED)
file(MAKE_DIRECTORY "${GORVANE_MSVC_ABI_TOOLS}")
file(CREATE_LINK "${gorvane_clang}" "${GORVANE_MSVC_ABI_TOOLS}/clang-cl" SYMBOLIC)

set(CMAKE_C_COMPILER "${GORVANE_MSVC_ABI_TOOLS}/clang-cl")
set(CMAKE_CXX_COMPILER "${GORVANE_MSVC_ABI_TOOLS}/clang-cl")
set(CMAKE_C_COMPILER_TARGET x86_64-pc-windows-msvc)
set(CMAKE_CXX_COMPILER_TARGET x86_64-pc-windows-msvc)
find_program(CMAKE_LINKER NAMES lld-link-16 REQUIRED)
find_program(CMAKE_AR NAMES llvm-lib-16 REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES llvm-rc-16 REQUIRED)
find_program(CMAKE_MT NAMES llvm-mt-16 REQUIRED)
find_program(GORVANE_DLLTOOL NAMES llvm-dlltool-16 REQUIRED)

# Until msvc-runtime/ is built nothing links: compiler checks make a library.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(gorvane_wine_include /usr/include/wine/wine)
if(NOT EXISTS "${gorvane_wine_include}/msvcrt/corecrt.h")
  message(FATAL_ERROR "Wine's C runtime headers are missing: run scripts/setup.sh (libwine-dev)")
endif()
# The tree's root, two folders up from this file (cmake/windows/): the path maps below
# name every source relative to it.
get_filename_component(gorvane_source_dir "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
# The order is Microsoft's: the C++ runtime's headers, the C runtime's, Windows'.
# No default include path (/X); -imsvc makes each a system folder.
set(gorvane_clang_cl_flags
  "-fms-compatibility-version=19.38 /X"
  "-imsvc ${gorvane_source_dir}/msvc-runtime/include"
  "-imsvc ${gorvane_source_dir}/third_party/msstl/stl/inc"
  "-imsvc ${gorvane_wine_include}/msvcrt"
  "-imsvc ${gorvane_wine_include}/windows"
  # Wine's headers make WCHAR wchar_t only when asked; Windows' always do.
  "-DWINE_UNICODE_NATIVE"
  # The runtime's libraries are named on the link line, never by #pragma comment.
  "-D_CRT_NOPRAGMA_LIBS"
  # The STL's vectorised algorithms live in a static library that is not here.
  "-D_USE_STD_VECTOR_ALGORITHMS=0"
  # Paths compiled into objects and debug info are relative to the source tree and
  # the build folder, never the building machine's.
  "/clang:-ffile-prefix-map=${gorvane_source_dir}/="
  "/clang:-ffile-prefix-map=${CMAKE_BINARY_DIR}=."
  # The debug info names neither the compiler's command line nor its folder.
  "/clang:-gno-codeview-command-line"
  "/clang:-fdebug-compilation-dir=.")
list(JOIN gorvane_clang_cl_flags " " gorvane_clang_cl_flags)
string(APPEND CMAKE_C_FLAGS_INIT " ${gorvane_clang_cl_flags}")
string(APPEND CMAKE_CXX_FLAGS_INIT " ${gorvane_clang_cl_flags}")
# Version resources include Windows' resource headers (winver.h).
string(APPEND CMAKE_RC_FLAGS_INIT " /I ${gorvane_wine_include}/windows")
# Every module names its runtime and system libraries itself (msvc-runtime/:
# link_libraries), never CMake's default list of Windows SDK libraries.
# The PDB (whose hash names it in the image under /Brepro) makes the build
# folder's relative paths absolute against one fixed folder, not this one.
foreach(kind EXE SHARED MODULE)
  string(APPEND CMAKE_${kind}_LINKER_FLAGS_INIT " /nodefaultlib /manifest:no /pdbsourcepath:C:/gorvane")
endforeach()
set(CMAKE_C_STANDARD_LIBRARIES "" CACHE STRING "Libraries linked by every C module")
set(CMAKE_CXX_STANDARD_LIBRARIES "" CACHE STRING "Libraries linked by every C++ module")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian installs the 64-bit loader outside PATH; `wine` picks it too when wine32 is absent.
find_program(GORVANE_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(GORVANE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-emulator.sh;${CMAKE_BINARY_DIR}/wineprefix;${GORVANE_WINE}")
endif()
