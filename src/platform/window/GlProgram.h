#pragma once
// A compiled and linked GLSL 330 core program; errors go to the message, not to stderr.
#include <string>

#include "platform/window/Gl.h"

namespace ws {

GLuint BuildGlProgram(const char* vertex_source, const char* fragment_source, std::string& error);

}  // namespace ws
