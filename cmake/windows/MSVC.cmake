# Windows x64 with Visual Studio's compiler (cl) and Microsoft's own runtime, on
# Windows: the same sources and ABI settings as the clang-cl build
# (cmake/windows/ClangCl-MSVC-ABI.cmake), without the project's runtime (msvc-runtime/),
# headers or import libraries. Run from a "x64 Native Tools" prompt, where cl,
# link and the SDK are on the path. See docs/windows-build.md.
set(CMAKE_C_COMPILER cl)
set(CMAKE_CXX_COMPILER cl)
include(${CMAKE_CURRENT_LIST_DIR}/MSVC-ABI-Flags.cmake)
