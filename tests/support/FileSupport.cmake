# The support that needs neither the sandbox nor Dear ImGui: temporary folders, a
# child run as an unprivileged user, and the file-system fixtures (headers). Its own
# file, so that the Windows build's Linux driver (tests/windows_build/linux_driver),
# a CMake project of its own built for the building machine, links the same library.
add_library(gorvane_testsupport_files STATIC ${CMAKE_CURRENT_LIST_DIR}/TempFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unprivileged.cpp)
target_include_directories(gorvane_testsupport_files PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../..)
gorvane_warnings(gorvane_testsupport_files)
