# The release made from this build's Gorvane.dll, as scripts/release.sh makes it
# after the checks: packed by scripts/release/pack.sh, then checked by
# scripts/release/check.sh (exactly the zip and SHA256SUMS; the zip's files, order,
# modes, time and fields; the DLL byte-equal to the one the suites tested).
# Usage: cmake -DSOURCE_DIR= -DDLL=<Gorvane.dll> -DOUT_DIR= -DVERSION=<version text>
#              -P CheckReleaseZip.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ReleaseZip.cmake)

file(REMOVE_RECURSE "${OUT_DIR}")
release_epoch("${SOURCE_DIR}" epoch)
release_pack("${SOURCE_DIR}" "${DLL}" "${OUT_DIR}" "${VERSION}" "${epoch}")
run_step("checking the release in ${OUT_DIR}"
  bash "${SOURCE_DIR}/scripts/release/check.sh" "${OUT_DIR}" "${DLL}" "${VERSION}" "${epoch}" OUTPUT_VARIABLE said)
message(STATUS "${said}")
