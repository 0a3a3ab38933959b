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
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE ${GORVANE_THREAD_SAFETY_FLAGS})
  endif()
endfunction()

# Clang's thread-safety analysis over the locks and thread roles of bindings/Mutex.h:
# what each field is guarded by, what runs under a lock, what may not. Its findings
# are errors. A Clang build (the windows and fuzz presets) checks every part of the
# plug-in as it compiles it; a GCC build runs Clang over the parts that hold shared
# state, plugin/ and ui/, without compiling them, so a finding fails that build too.
set(GORVANE_THREAD_SAFETY_FLAGS -Wthread-safety -Wthread-safety-negative -Wthread-safety-beta)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  find_program(GORVANE_THREAD_SAFETY_CLANG NAMES clang++-16 REQUIRED
               DOC "Clang for the thread-safety analysis of a GCC build")
endif()

# gorvane_thread_safety_pass(target): the Clang pass over a target's sources, in a
# GCC build; nothing elsewhere (Clang checks as it compiles, MSVC cannot).
function(gorvane_thread_safety_pass target)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  set(includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
  set(definitions "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  get_target_property(sources ${target} SOURCES)
  set(stamps "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(name "${source}" NAME_WE)
    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/thread-safety/${name}.checked")
    add_custom_command(
      OUTPUT "${stamp}"
      COMMAND "${GORVANE_THREAD_SAFETY_CLANG}" -std=c++17 -fsyntax-only -Werror ${GORVANE_THREAD_SAFETY_FLAGS}
              "$<$<BOOL:${includes}>:-I$<JOIN:${includes},;-I>>"
              "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},;-D>>"
              -MD -MF "${stamp}.d" -MT "${stamp}" "${CMAKE_CURRENT_SOURCE_DIR}/${source}"
      COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
      DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${source}"
      DEPFILE "${stamp}.d"
      COMMENT "Thread-safety analysis of ${source}"
      COMMAND_EXPAND_LISTS VERBATIM)
    list(APPEND stamps "${stamp}")
  endforeach()
  add_custom_target(${target}_thread_safety ALL DEPENDS ${stamps})
  # The generated version header and the patched Dear ImGui must exist first.
  add_dependencies(${target}_thread_safety ${target})
endfunction()
