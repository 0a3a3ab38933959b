# Reads a built Gorvane.dll's import and export tables with the cross objdump and
# fails when it imports anything beyond pluginsdk.dll and the system's own
# libraries, or exports anything beyond the host contract (Dear ImGui stays inside).
# Usage: cmake -DOBJDUMP=<objdump> -DDLL=<Gorvane.dll> -P CheckDllTables.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../exports/PluginContract.cmake)

execute_process(COMMAND "${OBJDUMP}" -p "${DLL}" OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed: ${result}")
endif()

set(problems "")

string(REGEX MATCHALL "DLL Name: [^\n]+" import_lines "${dump}")
set(imports "")
foreach(line IN LISTS import_lines)
  string(REGEX REPLACE "^DLL Name: " "" name "${line}")
  string(STRIP "${name}" name)
  string(TOLOWER "${name}" name)
  list(APPEND imports "${name}")
  if(NOT name MATCHES "^(pluginsdk|kernel32|msvcrt|api-ms-win-[a-z0-9-]+)\\.dll$")
    list(APPEND problems "imports ${name}")
  endif()
endforeach()
if(NOT "pluginsdk.dll" IN_LIST imports)
  list(APPEND problems "does not import pluginsdk.dll")
endif()

# objdump lists the names in the "[Ordinal/Name Pointer] Table" as "[   n] name".
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)*" name_table "${dump}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" export_lines "${name_table}")
set(exported "")
foreach(line IN LISTS export_lines)
  string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" name "${line}")
  string(STRIP "${name}" name)
  list(APPEND exported "${name}")
  outside_plugin_contract("${name}" outside)
  if(outside)
    list(APPEND problems "exports ${name}")
  endif()
endforeach()
check_required("${exported}" "${contract_required}" problems)

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${DLL}:\n  ${text}")
endif()
list(JOIN imports " " import_text)
list(LENGTH exported export_count)
message(STATUS "${DLL}: imports ${import_text}; ${export_count} exports, all of the host contract")
