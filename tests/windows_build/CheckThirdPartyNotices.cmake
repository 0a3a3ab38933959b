# Fails unless THIRD_PARTY_NOTICES.txt names the third party of every file the
# DLL's build compiles or includes. Read from Ninja's records of the build: the
# link's inputs, through the static libraries into their objects (an import
# library holds names only: its code is in another DLL); each object's source; and
# the headers the compiler reported opening (Ninja's dependency log), so that
# headers from outside the tree (Wine's, the compiler's own) count too.
# Usage: cmake -DNINJA= -DBUILD_DIR= -DSOURCE_DIR= -DTARGET=<output relative to BUILD_DIR>
#              -DNOTICES=<THIRD_PARTY_NOTICES.txt> -P CheckThirdPartyNotices.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ReleaseZip.cmake)

# Whose each file is: the first pattern that matches a file's path, written as
# build:<path in the build folder>, source:<path in the tree> or its absolute path.
# "Gorvane" is the project's own.
set(owners
  "^build:imgui/imstb_[a-z]+\\.h$=stb"
  # Dear ImGui's file that carries stb's decompressor and the compressed ProggyClean font.
  "^build:imgui/imgui_draw\\.cpp$=Dear ImGui,stb,ProggyClean"
  "^build:imgui/=Dear ImGui"
  "^build:generated/=Gorvane"
  "^source:third_party/msstl/=Microsoft C++ Standard Library"
  "^source:(host|bindings|ui|plugin|msvc-runtime)/=Gorvane"
  "^/usr/include/wine/=Wine"
  "^/usr/lib/llvm-[0-9]+/lib/clang/[0-9]+/include/=LLVM")

# ninja -t query OUTPUT: the rule that makes it and its explicit and implicit inputs.
function(query output rule_variable inputs_variable)
  run_step("ninja -t query ${output}" "${NINJA}" -C "${BUILD_DIR}" -t query "${output}" OUTPUT_VARIABLE said)
  string(REGEX MATCH "\n  input: ([^\n]+)" _ "${said}")
  set(${rule_variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  string(REGEX REPLACE ".*\n  input: [^\n]+\n" "" said "${said}")
  string(REGEX REPLACE "\n  outputs:.*" "" said "${said}")
  string(REPLACE "\n" ";" lines "${said}")
  set(inputs "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^    (\\| )?([^|].*)$")
      list(APPEND inputs "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${inputs_variable} "${inputs}" PARENT_SCOPE)
endfunction()

set(pending "${TARGET}")
set(objects "")
set(files "")
while(pending)
  list(POP_FRONT pending output)
  query("${output}" rule inputs)
  if("${output}" STREQUAL "${TARGET}" OR rule MATCHES "STATIC_LIBRARY_LINKER")
    list(APPEND pending ${inputs})
  elseif(rule MATCHES "_COMPILER__")
    list(APPEND objects "${output}")
    list(APPEND files ${inputs})
  endif()
endwhile()
if(NOT objects MATCHES "gorvane_plugin\\.dir/Gorvane\\.cpp\\.obj")
  message(FATAL_ERROR "the walk from ${TARGET} did not reach the plug-in's own object: ${objects}")
endif()

run_step("ninja -t deps" "${NINJA}" -C "${BUILD_DIR}" -t deps ${objects} OUTPUT_VARIABLE deps)
string(REPLACE "\n" ";" lines "${deps}")
foreach(line IN LISTS lines)
  if(line MATCHES "^[^ ].*: #deps [0-9]+, deps mtime [0-9]+ \\(([A-Z]+)\\)$" AND NOT CMAKE_MATCH_1 STREQUAL "VALID")
    message(FATAL_ERROR "Ninja's dependency record is out of date (${line}): build first")
  elseif(line MATCHES "^    (.+)$")
    list(APPEND files "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES files)

file(READ "${NOTICES}" notices)
set(problems "")
set(named "")
foreach(file IN LISTS files)
  cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${BUILD_DIR}" NORMALIZE)
  cmake_path(IS_PREFIX BUILD_DIR "${file}" NORMALIZE in_build)
  cmake_path(IS_PREFIX SOURCE_DIR "${file}" NORMALIZE in_source)
  set(key "${file}")
  if(in_build)
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${BUILD_DIR}" OUTPUT_VARIABLE relative)
    set(key "build:${relative}")
  elseif(in_source)
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE relative)
    set(key "source:${relative}")
  endif()
  set(owner "")
  foreach(entry IN LISTS owners)
    string(REGEX MATCH "^(.*)=([^=]*)$" _ "${entry}")
    set(pattern "${CMAKE_MATCH_1}")
    set(parties "${CMAKE_MATCH_2}")
    if(key MATCHES "${pattern}")
      set(owner "${parties}")
      break()
    endif()
  endforeach()
  if(owner STREQUAL "")
    list(APPEND problems "${file}: whose is it? Name its owner in THIRD_PARTY_NOTICES.txt and in this check")
  endif()
  string(REPLACE "," ";" owner "${owner}")
  list(APPEND named ${owner})
endforeach()
list(REMOVE_DUPLICATES named)
list(REMOVE_ITEM named Gorvane)
foreach(party IN LISTS named)
  string(FIND "${notices}" "\n== ${party} ==\n" at)
  if(at EQUAL -1)
    list(APPEND problems "${NOTICES} has no section \"== ${party} ==\"")
  endif()
endforeach()
list(LENGTH files file_count)
if(problems)
  list(JOIN problems "\n  " problems)
  message(FATAL_ERROR "Of the ${file_count} files the DLL's build compiles or includes:\n  ${problems}")
endif()
list(JOIN named ", " named)
message(STATUS "The ${file_count} files the DLL's build compiles or includes are Gorvane's or of: ${named}; "
  "THIRD_PARTY_NOTICES.txt names each")
