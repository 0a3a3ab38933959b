// The OpenGL core functions, declared by the system's headers and linked from
// libGL. Dear ImGui's OpenGL 3 renderer is built against these too
// (IMGUI_IMPL_OPENGL_LOADER_CUSTOM): the loaders it knows by itself are libraries
// this machine does not have.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
