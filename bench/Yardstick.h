#pragma once

/// What the two yardstick programs share: a 1280 x 720 window with an OpenGL context asked for as
/// the game asks for its own (double buffered, 24 bits of depth), and the steady clock's reading.

#include <SDL.h>

namespace bench {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

/// A shown window with its context current; ends the program with a message when there is none.
struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    GlWindow();
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    void swap() const { SDL_GL_SwapWindow(window); }
    /// Takes the window's events; false once the window is asked to close.
    bool pumpEvents() const;
};

/// The steady clock in seconds, the same clock as the launcher's and the game's timings.
double steadySeconds();

} // namespace bench
