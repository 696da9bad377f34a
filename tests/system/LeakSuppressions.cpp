// The GL driver and the desktop bus library keep data of their own for each context and connection,
// which the sanitizer build's leak checker would report at exit: that is not a leak of ours.
//
// The windows here come and go, and with the last display SDL closes its connection to the X server,
// which unloads the GL driver; the driver's allocations could then no longer be told apart from ours.
// So the test program holds the video subsystem, and with it the driver, for its whole life.

#include <SDL.h>

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libGLX_mesa.so\nleak:libdbus-1.so\n";
}

namespace {
[[maybe_unused]] const bool videoHeld = [] {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}();
} // namespace
