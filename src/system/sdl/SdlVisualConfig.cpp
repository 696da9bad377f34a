/*
 * Stores a pixel format request and finds out whether SDL can meet it. The setters record values
 * and discard the remembered answer; build tries the request on a throwaway window and remembers
 * the result until the next change. applyAttributes copies the request into SDL's global
 * attributes, so it has to run right before the window is created.
 */
#include "system/sdl/SdlVisualConfig.h"

#include <SDL.h>

namespace vorlak {

void SdlVisualConfig::setLevel(int level) {
    // Only the main plane exists; an overlay or underlay request cannot be met.
    otherPlane = level != 0;
    changed();
}

void SdlVisualConfig::setDoubleBuffer(bool on) {
    doubleBuffer = on;
    changed();
}

// The bit count is ignored because build refuses any indexed request; a later setRgba lifts the
// refusal.
void SdlVisualConfig::setIndexed(int) {
    indexed = true;
    changed();
}

void SdlVisualConfig::setRgba(int redBits, int greenBits, int blueBits, int alphaBits) {
    indexed = false;
    red = redBits;
    green = greenBits;
    blue = blueBits;
    alpha = alphaBits;
    changed();
}

void SdlVisualConfig::setDepth(int bits) {
    depth = bits;
    changed();
}

void SdlVisualConfig::setStencil(int bits) {
    stencil = bits;
    changed();
}

void SdlVisualConfig::setAccum(int redBits, int greenBits, int blueBits, int alphaBits) {
    accumRed = redBits;
    accumGreen = greenBits;
    accumBlue = blueBits;
    accumAlpha = alphaBits;
    changed();
}

void SdlVisualConfig::setStereo(bool on) {
    stereo = on;
    changed();
}

void SdlVisualConfig::setMultisample(int count) {
    samples = count;
    changed();
}

void SdlVisualConfig::applyAttributes(bool withMultisample) const {
    // SDL's attributes outlast a window, so the reset comes first to clear what an earlier request
    // left behind.
    SDL_GL_ResetAttributes();
    // The reset leaves no profile asked for, which gives the legacy, compatibility context that the
    // fixed-function drawing needs.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, doubleBuffer ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencil);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, accumRed);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, accumGreen);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, accumBlue);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, accumAlpha);
    SDL_GL_SetAttribute(SDL_GL_STEREO, stereo ? 1 : 0);
    // A count of 0 or 1 means no multisampling; both attributes then go to 0.
    const bool multisample = withMultisample && samples > 1;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? samples : 0);
}

bool SdlVisualConfig::build() {
    if (buildResult) return *buildResult;
    // Stores the refusal and returns it without making a window.
    if (indexed || otherPlane) return *(buildResult = false);
    bool found = false;
    for (const bool withMultisample : {true, false}) {
        // Without a multisample request the second pass would only repeat the first. With one,
        // success may come from either pass, so true does not promise multisampling.
        if (!withMultisample && !wantsMultisample()) break;
        applyAttributes(withMultisample);
        SDL_Window* probe = SDL_CreateWindow("vorlak", 0, 0, 1, 1,
                                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
        if (!probe) continue;
        if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
            // Only the success counts; the context goes before the window it was made for.
            SDL_GL_DeleteContext(context);
            found = true;
        }
        SDL_DestroyWindow(probe);
        if (found) break;
    }
    buildResult = found;
    return found;
}

} // namespace vorlak
