#pragma once

/// The OpenGL 1.1 and GLU declarations, for every file of the drawing layers.

#include <GL/gl.h>
#include <GL/glu.h>
