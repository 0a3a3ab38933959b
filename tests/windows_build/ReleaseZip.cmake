# What the release checks share: running a step, the commit's time that
# scripts/release.sh gives the zip, and scripts/release/pack.sh of a source tree.

# Runs a command; fails the check with its output unless it succeeds. Extra
# execute_process arguments (OUTPUT_VARIABLE out) may follow the command.
function(run_step what)
  cmake_parse_arguments(ARG "" "OUTPUT_VARIABLE" "" ${ARGN})
  execute_process(COMMAND ${ARG_UNPARSED_ARGUMENTS} RESULT_VARIABLE result OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${output}${errors}")
  endif()
  if(ARG_OUTPUT_VARIABLE)
    string(STRIP "${output}" output)
    set(${ARG_OUTPUT_VARIABLE} "${output}" PARENT_SCOPE)
  endif()
endfunction()

function(release_epoch source_dir output_variable)
  run_step("reading the commit's time" git -C "${source_dir}" log -1 --format=%ct OUTPUT_VARIABLE epoch)
  set(${output_variable} "${epoch}" PARENT_SCOPE)
endfunction()

# release_pack(source_dir dll out_dir version epoch [UMASK mask])
function(release_pack source_dir dll out_dir version epoch)
  cmake_parse_arguments(ARG "" "UMASK" "" ${ARGN})
  set(mask "${ARG_UMASK}")
  if(mask STREQUAL "")
    set(mask 022)
  endif()
  run_step("packing ${dll} into ${out_dir}" sh -c "umask ${mask} && exec bash \"$0\" \"$@\""
    "${source_dir}/scripts/release/pack.sh" "${dll}" "${out_dir}" "${version}" "${epoch}")
endfunction()
