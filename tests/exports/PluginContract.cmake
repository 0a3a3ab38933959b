# What a Linux plug-in library must export and may export: the host contract (the
# Windows DLL's exact list is tests/windows_build/plugin_exports.txt).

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

# Names every plug-in library exports: the descriptor, the two entry points, and
# the vtable and type information of BakkesModPlugin (its members are all inline:
# a module that uses one compiles its own, so the library need not export them).
set(contract_required exports getPlugin deleteMe _ZTVN9BakkesMod6Plugin15BakkesModPluginE
  _ZTIN9BakkesMod6Plugin15BakkesModPluginE)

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
