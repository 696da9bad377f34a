#pragma once

/// The SDL application window with its OpenGL context.
///
/// The window itself lives from construction to destruction; the context is the drawing surface that
/// goes on deactivation and comes back on activation, followed by the context rebuild and the redraw
/// hooks. The screen's gamma ramp is read when a context is made and written back when it goes, so the
/// desktop keeps its own ramp whenever the game has no surface.

#include "system/AppWindow.h"
#include "system/GammaRamp.h"
#include "system/sdl/SdlVisualConfig.h"

#include <SDL.h>

#include <array>

namespace vorlak {

class SdlDisplayDevice;

class SdlAppWindow final : public AppWindow {
public:
    SdlAppWindow(SdlDisplayDevice& display, const SdlVisualConfig& visual);
    ~SdlAppWindow() override;

    bool isValid() const override;
    void showWindow(bool show) override;
    void getPosition(int& x, int& y) override;
    void getSize(int& width, int& height) override;
    void setTitle(std::string_view title) override;
    void setPosition(int x, int y) override;
    void setSize(int width, int height) override;
    void setMinSize(int width, int height) override;
    void setFullScreen() override;
    void setMousePosition(int x, int y) override;
    void getMousePosition(int& x, int& y) override;
    void grabMouse() override;
    void ungrabMouse() override;
    void showMouse() override;
    void hideMouse() override;
    void setGamma(float gamma) override;
    float getGamma() const override { return gamma; }
    bool canSetGamma() const override { return rampReadable; }
    void makeCurrent() override;
    void yieldToSystem() override;
    void swapBuffers() override;
    void createContext() override;
    void destroyContext() override;

    SDL_Window* getHandle() const { return window; }
    std::uint32_t getWindowId() const { return window ? SDL_GetWindowID(window) : 0; }
    bool isFullScreen() const;
    bool hasContext() const { return context != nullptr; }

    /// Restored: makes the context again. True when a context was made that did not exist before (the
    /// game then gets a map event).
    bool activate();
    /// Minimised: destroys the context. True when there was one (the game then gets an unmap event).
    bool deactivate();

private:
    void makeSurface();
    void destroySurface();
    void restoreRamp();

    SdlDisplayDevice& display;
    SdlVisualConfig visual;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool deactivated = false;
    bool rampReadable = false;
    bool rampChanged = false;
    float gamma = 1.0f;
    std::array<GammaRamp, 3> savedRamp{};
};

} // namespace vorlak
