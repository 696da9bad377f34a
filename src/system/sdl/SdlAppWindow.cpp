/*
 * Wraps one SDL window and the OpenGL context that comes and goes with it. The constructor finds a
 * window and context that work together and registers the window with the display; the display
 * later calls activate and deactivate as the window is restored or minimised. Both lead to
 * makeSurface and destroySurface, which pair the context with saving and restoring the screen's
 * gamma ramp. A null window marks a failed construction, and the methods that need a window then
 * do nothing or report zeros.
 */
#include "system/sdl/SdlAppWindow.h"

#include "system/ContextRebuild.h"
#include "system/sdl/SdlDisplayDevice.h"

#include <string>

namespace vorlak {

namespace {
constexpr int kInitialWidth = 640;
constexpr int kInitialHeight = 480;
constexpr Uint32 kWindowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
} // namespace

// Tries with multisampling first and, if the visual asked for it, once more without. In the body,
// visual is the parameter, while this->visual is the window's own copy.
SdlAppWindow::SdlAppWindow(SdlDisplayDevice& display, const SdlVisualConfig& visual)
    : AppWindow(&display), display(display), visual(visual) {
    if (visual.isUnavailable()) return;
    for (const bool withMultisample : {true, false}) {
        if (!withMultisample && !visual.wantsMultisample()) break;
        // SDL reads the OpenGL attributes when it creates the window, so they have to be set
        // before that call.
        this->visual.applyAttributes(withMultisample);
        window = SDL_CreateWindow("vorlak", 0, 0, kInitialWidth, kInitialHeight, kWindowFlags);
        if (!window) continue;
        makeSurface();
        if (context) break;
        // The window's pixel format was chosen with the failed attributes, so the next attempt
        // needs a new window.
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (window) display.addWindow(this);
}

// Runs in reverse order of construction. The ramp and the context need a live window, and the
// display must forget this object before its handle goes. The display has to outlive the window.
SdlAppWindow::~SdlAppWindow() {
    if (!window) return;
    destroySurface();
    display.removeWindow(this);
    SDL_DestroyWindow(window);
}

// A minimised window has no context on purpose and still counts as valid.
bool SdlAppWindow::isValid() const { return window && (context || deactivated); }

void SdlAppWindow::showWindow(bool show) {
    if (!window) return;
    if (show) {
        SDL_ShowWindow(window);
    } else {
        SDL_HideWindow(window);
    }
}

void SdlAppWindow::getPosition(int& x, int& y) {
    x = y = 0;
    if (window) SDL_GetWindowPosition(window, &x, &y);
}

void SdlAppWindow::getSize(int& width, int& height) {
    width = height = 0;
    if (window) SDL_GetWindowSize(window, &width, &height);
}

void SdlAppWindow::setTitle(std::string_view title) {
    // A string_view need not end in a null character, which SDL requires, hence the copy.
    if (window) SDL_SetWindowTitle(window, std::string(title).c_str());
}

void SdlAppWindow::setPosition(int x, int y) {
    if (window) SDL_SetWindowPosition(window, x, y);
}

void SdlAppWindow::setSize(int width, int height) {
    if (window) SDL_SetWindowSize(window, width, height);
}

void SdlAppWindow::setMinSize(int width, int height) {
    if (window) SDL_SetWindowMinimumSize(window, width, height);
}

void SdlAppWindow::setFullScreen() {
    if (!window) return;
    // A mode the player chose replaces the desktop's; otherwise the window covers the desktop as it is.
    if (const SDL_DisplayMode* mode = display.getSwitchedMode()) {
        SDL_SetWindowDisplayMode(window, mode);
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0) return;
    }
    // Without a window manager to honour the full-screen request, the window covers the desktop
    // only if it is moved and sized to it as well.
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &desktop) == 0) {
        SDL_SetWindowPosition(window, 0, 0);
        SDL_SetWindowSize(window, desktop.w, desktop.h);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlAppWindow::isFullScreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test covers
    // both kinds of full screen.
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlAppWindow::setMousePosition(int x, int y) {
    if (window) SDL_WarpMouseInWindow(window, x, y);
}

void SdlAppWindow::getMousePosition(int& x, int& y) {
    // Over the window its own motion events say where the pointer is: the global state can lag
    // behind them while the pointer is grabbed. Elsewhere the global pointer is right even while
    // another window has the focus.
    if (window && SDL_GetMouseFocus() == window) {
        SDL_GetMouseState(&x, &y);
        return;
    }
    // Converts from desktop to window coordinates: a global x of 700 with the window at 600 gives
    // 100, and a pointer left of the window gives a negative x. Without a window the position is
    // 0, 0 and the global values come back unchanged.
    int globalX = 0, globalY = 0, left = 0, top = 0;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    getPosition(left, top);
    x = globalX - left;
    y = globalY - top;
}

void SdlAppWindow::grabMouse() {
    if (window) SDL_SetWindowGrab(window, SDL_TRUE);
}

void SdlAppWindow::ungrabMouse() {
    if (window) SDL_SetWindowGrab(window, SDL_FALSE);
}

void SdlAppWindow::showMouse() { SDL_ShowCursor(SDL_ENABLE); }
void SdlAppWindow::hideMouse() { SDL_ShowCursor(SDL_DISABLE); }

// Ignored while the ramp cannot be read, since it could not be put back later. The value outlives
// the context, so makeSurface applies it again after a restore.
void SdlAppWindow::setGamma(float newGamma) {
    if (!rampReadable) return;
    gamma = newGamma;
    const GammaRamp ramp = makeGammaRamp(gamma);
    if (SDL_SetWindowGammaRamp(window, ramp.data(), ramp.data(), ramp.data()) == 0) rampChanged = true;
}

void SdlAppWindow::makeCurrent() {
    if (context) SDL_GL_MakeCurrent(window, context);
}

void SdlAppWindow::yieldToSystem() { SDL_PumpEvents(); }

void SdlAppWindow::swapBuffers() {
    if (context) SDL_GL_SwapWindow(window);
}

void SdlAppWindow::createContext() {
    // While the window is deactivated no context is made; activate clears that flag first.
    if (window && !deactivated && !context) makeSurface();
    makeCurrent();
}

void SdlAppWindow::destroyContext() { destroySurface(); }

bool SdlAppWindow::activate() {
    deactivated = false;
    const bool hadContext = context != nullptr;
    createContext();
    // Focus events also reach this method when the context never went away; the rebuild and the
    // hooks must run just for a new context.
    if (hadContext || !context) return false;
    runContextRebuild();
    runRedrawHooks();
    return true;
}

bool SdlAppWindow::deactivate() {
    const bool hadContext = context != nullptr;
    destroyContext();
    deactivated = true;
    return hadContext;
}

void SdlAppWindow::makeSurface() {
    context = SDL_GL_CreateContext(window);
    if (!context) return;
    // Vertical sync where the system offers it; without it the frames are simply not paced.
    SDL_GL_SetSwapInterval(1);
    // The ramp must be saved before setGamma writes the game's own, or the restore would bring
    // back the wrong one.
    rampReadable =
        SDL_GetWindowGammaRamp(window, savedRamp[0].data(), savedRamp[1].data(), savedRamp[2].data()) == 0;
    rampChanged = false;
    if (rampReadable) setGamma(gamma);
}

void SdlAppWindow::destroySurface() {
    if (!context) return;
    restoreRamp();
    // The context is released from this thread before it is deleted.
    if (SDL_GL_GetCurrentContext() == context) SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    context = nullptr;
}

void SdlAppWindow::restoreRamp() {
    if (rampChanged)
        SDL_SetWindowGammaRamp(window, savedRamp[0].data(), savedRamp[1].data(), savedRamp[2].data());
    // Clearing the flag makes a second call harmless.
    rampChanged = false;
}

} // namespace vorlak
