/*
 * Sets up SDL video, a window and its OpenGL context in one constructor, and undoes them in
 * reverse order.
 */
#include "Yardstick.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace bench {

GlWindow::GlWindow() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        std::exit(1);
    }
    // SDL reads these attributes when it creates the window, so they come first.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("yardstick", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window != nullptr) context = SDL_GL_CreateContext(window);
    // Also catches a failed window, since context then keeps its initial null.
    if (context == nullptr) {
        std::fprintf(stderr, "no OpenGL window: %s\n", SDL_GetError());
        std::exit(1);
    }
    SDL_GL_MakeCurrent(window, context);
    // Asks for swaps without waiting for vertical retrace, which would otherwise count in
    // bare-frame's times.
    SDL_GL_SetSwapInterval(0);
}

GlWindow::~GlWindow() {
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

bool GlWindow::pumpEvents() const {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT) return false;
    return true;
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace bench
