#pragma once
// OpenGL 3.3 core entry points. Mesa's libGL exports them directly, so no
// loader is needed on the desktop build.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
