# Cross build for Windows x64 with MinGW-w64 (posix threads), tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static: each binary carries the GCC and C++ runtimes and winpthread (also the
# pthread library that g++ adds by itself), so a player needs no MinGW DLL beside
# the plug-in; Windows' own libraries stay imports. No time stamp in the PE
# headers: two builds of the same sources give the same bytes.
set(gorvane_windows_link_flags "-static -Wl,--no-insert-timestamp")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${gorvane_windows_link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${gorvane_windows_link_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${gorvane_windows_link_flags}")

# Debian installs the 64-bit loader outside PATH; `wine` picks it too when wine32 is absent.
find_program(GORVANE_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(GORVANE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-emulator.sh;${CMAKE_BINARY_DIR}/wineprefix;${GORVANE_WINE}")
endif()
