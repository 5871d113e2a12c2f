#pragma once
// A compiled and linked GLSL program; errors go to the message, not to stderr. A source's own
// "#version" line gives way to the platform's: GLSL 330 core on the desktop, GLSL ES 3.00 with
// high float precision in the browser, so one body serves both.
#include <string>

#include "platform/window/Gl.h"

namespace ws {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslVersion = "#version 300 es";
inline constexpr const char* kGlslHeader = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* kGlslVersion = "#version 330";
inline constexpr const char* kGlslHeader = "#version 330 core\n";
#endif

GLuint BuildGlProgram(const char* vertex_source, const char* fragment_source, std::string& error);

}  // namespace ws
