/*
 * Asks WGL directly for the calling thread's current context.
 */
#include "ogl/CurrentContext.h"

#include <windows.h>

namespace vorlak {

bool isGlContextCurrent() { return wglGetCurrentContext() != nullptr; }

} // namespace vorlak
