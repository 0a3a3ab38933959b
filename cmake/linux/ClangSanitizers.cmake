# Toolchain of the `fuzz` preset: clang, with AddressSanitizer, UndefinedBehaviorSanitizer
# and libFuzzer's coverage hooks over the whole tree, so that the plug-in library the
# console target loads is instrumented and covered like the target itself.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)

set(GORVANE_SANITIZE "-fsanitize=address,undefined -fno-sanitize-recover=all")
set(CMAKE_C_FLAGS_INIT "${GORVANE_SANITIZE} -fsanitize=fuzzer-no-link -fno-omit-frame-pointer")
set(CMAKE_CXX_FLAGS_INIT "${GORVANE_SANITIZE} -fsanitize=fuzzer-no-link -fno-omit-frame-pointer")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${GORVANE_SANITIZE}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${GORVANE_SANITIZE}")
# The sanitizer and libFuzzer runtimes live in the executable, which exports them to
# the libraries it loads; so a library's link may leave those symbols open, even
# where its own options ask for none open. (Listed last on every link line.)
set(CMAKE_CXX_STANDARD_LIBRARIES "-Wl,-z,undefs" CACHE STRING "")
