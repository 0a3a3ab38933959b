# How our own targets are built: warnings, paths, and what every part of the
# plug-in library needs. Third-party sources (Dear ImGui) get none of the warnings.

function(gorvane_warnings target)
  if(MSVC)
    # MSVC's command line (clang-cl's too, which reads -Wall as -Weverything). The
    # clang-cl toolchain maps the source paths itself.
    target_compile_options(${target} PRIVATE /W4)
    if(GORVANE_WERROR)
      target_compile_options(${target} PRIVATE /WX)
    endif()
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
  if(GORVANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # Paths compiled into the binaries are relative to the source tree, never the
  # building machine's.
  target_compile_options(${target} PRIVATE "-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=")
endfunction()

# Code linked into the plug-in library: nothing visible beyond it, warnings on,
# and unloadable. A unique global (GCC's binding for the C++ library's
# inline statics) would pin the shared object in memory, and the host must be able
# to unload and reload the plug-in for real.
function(gorvane_plugin_part target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  gorvane_warnings(${target})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT WIN32)
    target_compile_options(${target} PRIVATE -fno-gnu-unique)
  endif()
endfunction()
