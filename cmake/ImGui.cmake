# Dear ImGui 1.86 from Debian's source package, unpacked by scripts/setup.sh.
# Each binary that draws compiles its own copy with the one shared configuration.
set(GORVANE_IMGUI_DIR "${CMAKE_SOURCE_DIR}/.cache/imgui" CACHE PATH "Dear ImGui 1.86 sources")
if(NOT EXISTS "${GORVANE_IMGUI_DIR}/imgui.h")
  message(FATAL_ERROR "Dear ImGui sources not found in ${GORVANE_IMGUI_DIR}: run scripts/setup.sh")
endif()

# gorvane_imgui_library(name [TEST_ENGINE] [GLFW_OPENGL3])
#   TEST_ENGINE   compile in the test-engine item hooks (the binary defines them)
#   GLFW_OPENGL3  add the GLFW platform and OpenGL 3 renderer backends
function(gorvane_imgui_library name)
  cmake_parse_arguments(ARG "TEST_ENGINE;GLFW_OPENGL3" "" "" ${ARGN})
  set(dir "${GORVANE_IMGUI_DIR}")
  add_library(${name} STATIC
    ${dir}/imgui.cpp ${dir}/imgui_draw.cpp ${dir}/imgui_tables.cpp ${dir}/imgui_widgets.cpp)
  target_include_directories(${name} SYSTEM PUBLIC ${dir} ${CMAKE_SOURCE_DIR}/cmake/imgui)
  target_compile_definitions(${name} PUBLIC IMGUI_USER_CONFIG="gorvane_imconfig.h")
  # A plug-in carries its own copy: none of it may leak out of the library.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(NOT MSVC)
    target_compile_options(${name} PRIVATE "-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=")
  endif()
  if(ARG_TEST_ENGINE)
    target_compile_definitions(${name} PUBLIC IMGUI_ENABLE_TEST_ENGINE)
  endif()
  if(ARG_GLFW_OPENGL3)
    find_package(glfw3 REQUIRED)
    find_package(OpenGL REQUIRED)
    target_sources(${name} PRIVATE ${dir}/backends/imgui_impl_glfw.cpp ${dir}/backends/imgui_impl_opengl3.cpp)
    target_include_directories(${name} SYSTEM PUBLIC ${dir}/backends)
    target_link_libraries(${name} PUBLIC glfw OpenGL::GL ${CMAKE_DL_LIBS})
  endif()
endfunction()

# Code that calls Dear ImGui without carrying a copy: its headers and the shared
# configuration; the library it ends up in links the copy.
function(gorvane_imgui_headers target)
  target_include_directories(${target} SYSTEM PRIVATE ${GORVANE_IMGUI_DIR} ${CMAKE_SOURCE_DIR}/cmake/imgui)
  target_compile_definitions(${target} PRIVATE IMGUI_USER_CONFIG="gorvane_imconfig.h")
endfunction()
