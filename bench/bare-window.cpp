// The bare window: the least a program on this SDL and OpenGL does to show a picture. It prints
// the steady clock's reading at its first swap, then clears and swaps until it is ended, so that
// its peak memory can be read beside the game's.

#include "Yardstick.h"

#include <GL/gl.h>

#include <csignal>
#include <cstdio>

namespace {
volatile std::sig_atomic_t ended = 0;
void onEnd(int) { ended = 1; }
} // namespace

int main(int, char**) {
    std::signal(SIGTERM, onEnd);
    bench::GlWindow window;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window.swap();
    std::printf("swapped %.6f\n", bench::steadySeconds());
    std::fflush(stdout);
    while (!ended && window.pumpEvents()) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window.swap();
        SDL_Delay(20);
    }
    return 0;
}
