/*
 * Asks SDL, whose answer covers contexts made current through SDL.
 */
#include "ogl/CurrentContext.h"

#include <SDL.h>

namespace vorlak {

bool isGlContextCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }

} // namespace vorlak
