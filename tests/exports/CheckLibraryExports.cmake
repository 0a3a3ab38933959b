# Reads a built libGorvane's dynamic symbol table with nm and fails when it
# exports anything beyond the host contract, or lacks a part of it: the
# descriptor `exports`, getPlugin, deleteMe, and the vtable and type information
# of BakkesMod::Plugin::BakkesModPlugin (on Linux its name too).
# Usage: cmake -DNM=<nm> -DLIBRARY=<library> -P CheckLibraryExports.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/PluginContract.cmake)

# The same table twice in its own order, mangled and demangled, so each name can
# be checked exactly and reported readably.
function(read_symbols output_variable)
  execute_process(COMMAND "${NM}" -D --defined-only -p ${ARGN} "${LIBRARY}"
                  OUTPUT_VARIABLE table ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} -D --defined-only ${ARGN} ${LIBRARY} failed (${result}): ${errors}")
  endif()
  # nm's lines: value, type letter, name. Brackets and semicolons in demangled
  # names would upset CMake's lists, so they are spelled out.
  string(REPLACE "[" "<bracket>" table "${table}")
  string(REPLACE "]" "</bracket>" table "${table}")
  string(REPLACE ";" "<semicolon>" table "${table}")
  string(REGEX MATCHALL "[^\n]+" lines "${table}")
  set(names "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[0-9a-fA-F]* *[A-Za-z] (.+)$")
      message(FATAL_ERROR "${NM}: unexpected line: ${line}")
    endif()
    # A symbol version, if the library had one, is not part of the name.
    string(REGEX REPLACE "@.*$" "" name "${CMAKE_MATCH_1}")
    list(APPEND names "${name}")
  endforeach()
  set(${output_variable} "${names}" PARENT_SCOPE)
endfunction()

read_symbols(mangled)
read_symbols(demangled -C)
list(LENGTH mangled count)
list(LENGTH demangled demangled_count)
if(NOT count EQUAL demangled_count)
  message(FATAL_ERROR "${NM} listed ${count} symbols, but ${demangled_count} when demangling")
endif()

set(problems "")
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(at RANGE ${last})
    list(GET mangled ${at} name)
    outside_plugin_contract("${name}" outside)
    if(outside)
      list(GET demangled ${at} readable)
      list(APPEND problems "exports ${readable} (${name})")
    endif()
  endforeach()
endif()

set(required ${contract_required} _ZTSN9BakkesMod6Plugin15BakkesModPluginE)
check_required("${mangled}" "${required}" problems)

if(problems)
  list(JOIN problems "\n  " text)
  string(REPLACE "<bracket>" "[" text "${text}")
  string(REPLACE "</bracket>" "]" text "${text}")
  string(REPLACE "<semicolon>" ";" text "${text}")
  message(FATAL_ERROR "${LIBRARY}:\n  ${text}")
endif()
message(STATUS "${LIBRARY}: ${count} exports, all of the host contract")
