# Builds Gorvane.dll once more from a copy of the sources at another path, in
# another build folder, packs each DLL into the release's zip, and fails unless the
# two DLLs and the two zips are the same bytes: no path, time stamp or user may
# reach either. The copy is packed under another umask, its files carrying other
# times. The second build compiles for real: a compiler cache could hand it the
# reference's objects and hide a difference.
# Usage: cmake -DSOURCE_DIR= -DWORK_DIR= -DREFERENCE_BUILD_DIR= -DREFERENCE=<Gorvane.dll>
#              -DGENERATOR= -DBUILD_TYPE= -DVERSION=<version text>
#              -P CheckReproducible.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ReleaseZip.cmake)

unset(ENV{CMAKE_C_COMPILER_LAUNCHER})
unset(ENV{CMAKE_CXX_COMPILER_LAUNCHER})

set(copy_dir "${WORK_DIR}/sources-copied-elsewhere")
set(build_dir "${WORK_DIR}/another-build")
file(REMOVE_RECURSE "${WORK_DIR}")

# The tree as it is (edits included), without what git ignores (build folders).
run_step("listing the sources"
  git -C "${SOURCE_DIR}" ls-files --cached --others --exclude-standard OUTPUT_VARIABLE files)
string(REPLACE "\n" ";" files "${files}")
foreach(file IN LISTS files)
  if(EXISTS "${SOURCE_DIR}/${file}" AND NOT IS_DIRECTORY "${SOURCE_DIR}/${file}")
    get_filename_component(folder "${copy_dir}/${file}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${SOURCE_DIR}/${file}" "${copy_dir}/${file}")
  endif()
endforeach()

# Only the plug-in is built: the test suites are no part of the DLL.
run_step("configuring ${build_dir}"
  "${CMAKE_COMMAND}" -S "${copy_dir}" -B "${build_dir}" -G "${GENERATOR}"
  "-DCMAKE_TOOLCHAIN_FILE=${copy_dir}/cmake/windows/ClangCl-MSVC-ABI.cmake" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
  -DGORVANE_BUILD_TESTS=OFF)
run_step("building Gorvane in ${build_dir}" "${CMAKE_COMMAND}" --build "${build_dir}" --target Gorvane)
# Sources edited since the reference was built would differ for that reason alone.
run_step("bringing ${REFERENCE} up to date"
  "${CMAKE_COMMAND}" --build "${REFERENCE_BUILD_DIR}" --target Gorvane)

set(rebuilt "${build_dir}/bin/Gorvane.dll")
file(SHA256 "${REFERENCE}" reference_hash)
file(SHA256 "${rebuilt}" rebuilt_hash)
if(NOT reference_hash STREQUAL rebuilt_hash)
  file(SIZE "${REFERENCE}" reference_size)
  file(SIZE "${rebuilt}" rebuilt_size)
  message(FATAL_ERROR "Gorvane.dll differs between the two builds (both kept for inspection):\n"
    "  ${REFERENCE}: ${reference_size} bytes, sha256 ${reference_hash}\n"
    "  ${rebuilt}: ${rebuilt_size} bytes, sha256 ${rebuilt_hash}")
endif()

# Each zip packed by its own tree's scripts, as a release from that clone would be.
release_epoch("${SOURCE_DIR}" epoch)
release_pack("${SOURCE_DIR}" "${REFERENCE}" "${WORK_DIR}/reference-dist" "${VERSION}" "${epoch}")
release_pack("${copy_dir}" "${rebuilt}" "${WORK_DIR}/another-dist" "${VERSION}" "${epoch}" UMASK 077)
set(zip_name "Gorvane-${VERSION}-win64.zip")
foreach(file IN ITEMS ${zip_name} SHA256SUMS)
  file(SHA256 "${WORK_DIR}/reference-dist/${file}" reference_file_hash)
  file(SHA256 "${WORK_DIR}/another-dist/${file}" another_file_hash)
  if(NOT reference_file_hash STREQUAL another_file_hash)
    message(FATAL_ERROR "${file} differs between the two builds' releases (kept for inspection): "
      "${WORK_DIR}/reference-dist/${file} sha256 ${reference_file_hash}, "
      "${WORK_DIR}/another-dist/${file} sha256 ${another_file_hash}")
  endif()
endforeach()
file(SHA256 "${WORK_DIR}/reference-dist/${zip_name}" zip_hash)
file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "Built from ${SOURCE_DIR} and from a copy at ${copy_dir}, in two build folders:\n"
  "  Gorvane.dll is the same bytes, sha256 ${reference_hash}\n"
  "  ${zip_name} is the same bytes, sha256 ${zip_hash}")
