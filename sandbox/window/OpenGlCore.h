// The OpenGL core functions, declared by the system's headers and linked from
// libGL. Dear ImGui 1.86's OpenGL 3 renderer is built against these too: its
// bundled loader fills a 53-entry table with 54 functions, writing past the end.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
