# Builds Gorvane.dll once more from scratch in another folder and fails unless its
# bytes equal those of the reference build: no time stamp and no build path may
# reach the DLL.
# Usage: cmake -DSOURCE_DIR= -DBUILD_DIR= -DREFERENCE_BUILD_DIR= -DREFERENCE=<Gorvane.dll>
#              -DGENERATOR= -DTOOLCHAIN= -DBUILD_TYPE= -P CheckReproducible.cmake
cmake_minimum_required(VERSION 3.25)

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${output}")
  endif()
endfunction()

file(REMOVE_RECURSE "${BUILD_DIR}")
# Only the plug-in is built: the test suites are no part of the DLL.
run_step("configuring ${BUILD_DIR}"
  "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BUILD_DIR}" -G "${GENERATOR}"
  "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}" -DGORVANE_BUILD_TESTS=OFF)
run_step("building Gorvane in ${BUILD_DIR}" "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target Gorvane)
# Sources edited since the reference was built would differ for that reason alone.
run_step("bringing ${REFERENCE} up to date"
  "${CMAKE_COMMAND}" --build "${REFERENCE_BUILD_DIR}" --target Gorvane)

set(rebuilt "${BUILD_DIR}/bin/Gorvane.dll")
file(SHA256 "${REFERENCE}" reference_hash)
file(SHA256 "${rebuilt}" rebuilt_hash)
if(NOT reference_hash STREQUAL rebuilt_hash)
  file(SIZE "${REFERENCE}" reference_size)
  file(SIZE "${rebuilt}" rebuilt_size)
  message(FATAL_ERROR "Gorvane.dll differs between two builds (the second is kept for inspection):\n"
    "  ${REFERENCE}: ${reference_size} bytes, sha256 ${reference_hash}\n"
    "  ${rebuilt}: ${rebuilt_size} bytes, sha256 ${rebuilt_hash}")
endif()
file(REMOVE_RECURSE "${BUILD_DIR}")
message(STATUS "Gorvane.dll is byte-identical in two builds: sha256 ${reference_hash}")
