#include "platform/window/GlProgram.h"

#include <string_view>

namespace ws {

namespace {

GLuint Compile(GLenum kind, const char* source, std::string& error) {
  // The shaders are written once for both GL 3.3 core and GLSL ES 3.00 (WebGL 2): the version
  // line (and the precision ES asks for) is the platform's, put before the body here.
  std::string_view body = source;
  if (body.starts_with("#version")) {
    const size_t eol = body.find('\n');
    body.remove_prefix(eol == std::string_view::npos ? body.size() : eol + 1);
  }
  const std::string text = std::string(kGlslHeader) + std::string(body);
  const char* full = text.c_str();
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &full, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint BuildGlProgram(const char* vs_src, const char* fs_src, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vs_src, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fs_src, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace ws
