#pragma once
// OpenGL 3.3 core entry points. Debian's libGL (the vendor-neutral dispatcher) exports every
// core function, so the prototypes from Mesa's headers link directly: no loader, no lookups.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
