# Warnings for our own targets; third-party sources (Dear ImGui) are compiled without them.
function(gorvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
  if(GORVANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # Paths compiled into the binaries are relative to the source tree, never the
  # building machine's.
  target_compile_options(${target} PRIVATE "-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=")
endfunction()

# Code linked into the plug-in library. A unique global (GCC's binding for the C++
# library's inline statics) pins a shared object in memory, and the host must be
# able to unload and reload the plug-in for real.
function(gorvane_unloadable target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT WIN32)
    target_compile_options(${target} PRIVATE -fno-gnu-unique)
  endif()
endfunction()
