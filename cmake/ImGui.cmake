# Dear ImGui 1.75 as the loader builds it: upstream's sources in third_party/imgui,
# unchanged (upstream.sha256 lists them), with the loader's changes
# (third_party/imgui/loader.patch) applied at configure time into the build folder.
# Each binary that draws compiles its own copy from there; the patched imconfig.h
# is the one configuration.
#
# The copies (gorvane_imgui_library), each a context of its own, as in the game,
# where the loader and every plug-in link their own Dear ImGui:
#
# | copy               | made in                     | linked by                                  | why apart                                   |
# |--------------------|-----------------------------|--------------------------------------------|---------------------------------------------|
# | imgui_plugin       | plugin/                     | Gorvane (.dll, .so), imgui_loader_patch,   | the plug-in's own, as the loader's plug-ins |
# |                    |                             | the benchmarks                             | carry theirs; hidden, never imported; on    |
# |                    |                             |                                            | Windows without its clipboard (no USER32)   |
# | imgui_sandbox      | sandbox/window/ (Linux with | sandbox_window: gorvane-sandbox's window,  | the host's, as the game's: it owns the      |
# |                    | GLFW, OpenGL and stb)       | the sandbox_window_* suites                | context and the GLFW and OpenGL 3 backends  |
# | imgui_windows_host | tests/windows_build/        | windows_tests, the host that loads         | the host's under Wine, the context the      |
# |                    |                             | Gorvane.dll                                | DLL's copy draws into                       |
# | imgui_ui_test      | tests/support/              | the UI driver (ui_driver, ui_panel*,       | the test-engine hooks, which only the test  |
# |                    |                             | soak) and Gorvane_uitest, the plug-in's    | programs define: in Gorvane they would      |
# |                    |                             | test build                                 | leave names unresolved                      |
#
# Code that draws without carrying a copy (ui/, the plug-in's objects, the test
# support) compiles against the headers only (gorvane_imgui_headers).
set(GORVANE_IMGUI_UPSTREAM_DIR "${CMAKE_SOURCE_DIR}/third_party/imgui")
set(GORVANE_IMGUI_PATCH "${GORVANE_IMGUI_UPSTREAM_DIR}/loader.patch")
set(GORVANE_IMGUI_DIR "${CMAKE_BINARY_DIR}/imgui")
# On Windows, Git for Windows carries one.
find_program(GORVANE_PATCH_PROGRAM patch PATHS "$ENV{ProgramFiles}/Git/usr/bin" REQUIRED)

# A change to the sources goes into the patch: upstream's files stay as released.
file(STRINGS "${GORVANE_IMGUI_UPSTREAM_DIR}/upstream.sha256" upstream_sums)
set(upstream_files "")
foreach(line IN LISTS upstream_sums)
  if(NOT line MATCHES "^([0-9a-f]+)  (.+)$")
    message(FATAL_ERROR "third_party/imgui/upstream.sha256: not a line of sha256sum: ${line}")
  endif()
  set(file "${CMAKE_MATCH_2}")
  file(SHA256 "${GORVANE_IMGUI_UPSTREAM_DIR}/${file}" sum)
  if(NOT sum STREQUAL CMAKE_MATCH_1)
    message(FATAL_ERROR "third_party/imgui/${file} is not upstream's: put changes into loader.patch")
  endif()
  list(APPEND upstream_files "${file}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${GORVANE_IMGUI_UPSTREAM_DIR}/${file}")
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${GORVANE_IMGUI_UPSTREAM_DIR}/upstream.sha256" "${GORVANE_IMGUI_PATCH}")

# Patched beside the result and copied over only where it differs, so that a new
# configure does not make every copy of Dear ImGui build again.
set(staging "${CMAKE_BINARY_DIR}/imgui-patching")
file(REMOVE_RECURSE "${staging}")
foreach(file IN LISTS upstream_files)
  configure_file("${GORVANE_IMGUI_UPSTREAM_DIR}/${file}" "${staging}/${file}" COPYONLY)
endforeach()
execute_process(
  COMMAND "${GORVANE_PATCH_PROGRAM}" -p1 --batch --forward --no-backup-if-mismatch --quiet
          -d "${staging}" -i "${GORVANE_IMGUI_PATCH}"
  RESULT_VARIABLE patch_result OUTPUT_VARIABLE patch_output ERROR_VARIABLE patch_output)
if(NOT patch_result EQUAL 0)
  message(FATAL_ERROR "${GORVANE_IMGUI_PATCH} does not apply to ${GORVANE_IMGUI_UPSTREAM_DIR}:\n${patch_output}")
endif()
file(MAKE_DIRECTORY "${GORVANE_IMGUI_DIR}/examples")
foreach(file IN LISTS upstream_files)
  file(COPY_FILE "${staging}/${file}" "${GORVANE_IMGUI_DIR}/${file}" ONLY_IF_DIFFERENT)
endforeach()
file(REMOVE_RECURSE "${staging}")

# gorvane_imgui_library(name [TEST_ENGINE config.h] [GLFW_OPENGL3])
#   TEST_ENGINE   compile in the test-engine item hooks (the binary defines them), with
#                 the given header as IMGUI_USER_CONFIG, for the copy and its users
#   GLFW_OPENGL3  add the GLFW platform and OpenGL 3 renderer backends
function(gorvane_imgui_library name)
  cmake_parse_arguments(ARG "GLFW_OPENGL3" "TEST_ENGINE" "" ${ARGN})
  set(dir "${GORVANE_IMGUI_DIR}")
  add_library(${name} STATIC ${dir}/imgui.cpp ${dir}/imgui_draw.cpp ${dir}/imgui_widgets.cpp)
  target_include_directories(${name} SYSTEM PUBLIC ${dir})
  # A plug-in carries its own copy: none of it may leak out of the library.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  # The sources' paths as the tree names them, wherever the build folder is (the
  # Microsoft-ABI toolchain maps the build folder as a whole).
  if(NOT MSVC)
    target_compile_options(${name} PRIVATE "-ffile-prefix-map=${dir}=third_party/imgui")
  endif()
  if(ARG_TEST_ENGINE)
    cmake_path(GET ARG_TEST_ENGINE PARENT_PATH config_dir)
    cmake_path(GET ARG_TEST_ENGINE FILENAME config_name)
    target_include_directories(${name} PUBLIC ${config_dir})
    target_compile_definitions(${name} PUBLIC IMGUI_ENABLE_TEST_ENGINE IMGUI_USER_CONFIG="${config_name}")
  endif()
  if(ARG_GLFW_OPENGL3)
    find_package(glfw3 REQUIRED)
    find_package(OpenGL REQUIRED)
    target_sources(${name} PRIVATE ${dir}/examples/imgui_impl_glfw.cpp ${dir}/examples/imgui_impl_opengl3.cpp)
    target_include_directories(${name} SYSTEM PUBLIC ${dir}/examples)
    target_link_libraries(${name} PUBLIC glfw OpenGL::GL ${CMAKE_DL_LIBS})
  endif()
endfunction()

# Code that calls Dear ImGui without carrying a copy: its headers, whose imconfig.h
# is the configuration; the library it ends up in links the copy.
function(gorvane_imgui_headers target)
  target_include_directories(${target} SYSTEM PRIVATE ${GORVANE_IMGUI_DIR})
endfunction()
