# Reads a built libGorvane's dynamic symbol table with nm and fails when it
# exports anything beyond the host contract, or lacks a part of it: the
# descriptor `exports`, getPlugin, deleteMe, and the vtable and type information
# and its name, of BakkesMod::Plugin::BakkesModPlugin. (The Windows DLL's exact
# list is tests/windows_build/plugin_exports.txt.)
# Usage: cmake -DNM=<nm> -DLIBRARY=<library> -P CheckLibraryExports.cmake
cmake_minimum_required(VERSION 3.25)

# A name outside the contract: anything but the descriptor, the two entry points
# and the members (N...), vtable (TV), type information (TI) and its name (TS) of
# BakkesMod::Plugin::BakkesModPlugin.
function(outside_plugin_contract name result_variable)
  if(name MATCHES "^(exports|getPlugin|deleteMe)$"
     OR name MATCHES "^_Z(NK?|T[VIS]N)9BakkesMod6Plugin15BakkesModPlugin")
    set(${result_variable} FALSE PARENT_SCOPE)
  else()
    set(${result_variable} TRUE PARENT_SCOPE)
  endif()
endfunction()

# Names the library must export: the descriptor, the two entry points, and the
# vtable, type information and type name of BakkesModPlugin (its members are all
# inline: a module that uses one compiles its own, so the library need not export
# them).
set(contract_required exports getPlugin deleteMe _ZTVN9BakkesMod6Plugin15BakkesModPluginE
  _ZTIN9BakkesMod6Plugin15BakkesModPluginE _ZTSN9BakkesMod6Plugin15BakkesModPluginE)

# Appends "does not export NAME" to the list `problems_variable` for every name of
# `required` missing from `exported`.
function(check_required exported required problems_variable)
  set(problems ${${problems_variable}})
  foreach(name IN LISTS required)
    if(NOT name IN_LIST exported)
      list(APPEND problems "does not export ${name}")
    endif()
  endforeach()
  set(${problems_variable} "${problems}" PARENT_SCOPE)
endfunction()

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

check_required("${mangled}" "${contract_required}" problems)

if(problems)
  list(JOIN problems "\n  " text)
  string(REPLACE "<bracket>" "[" text "${text}")
  string(REPLACE "</bracket>" "]" text "${text}")
  string(REPLACE "<semicolon>" ";" text "${text}")
  message(FATAL_ERROR "${LIBRARY}:\n  ${text}")
endif()
message(STATUS "${LIBRARY}: ${count} exports, all of the host contract")
