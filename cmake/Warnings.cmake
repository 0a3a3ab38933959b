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
