#pragma once
// OpenGL 3.3 core entry points. Debian's libGL (the vendor-neutral dispatcher) exports every
// core function, so the prototypes from Mesa's headers link directly: no loader, no lookups.
// In the browser the same calls are WebGL 2's, declared by the OpenGL ES 3.0 header.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
