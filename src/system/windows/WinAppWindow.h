#pragma once

/// The Windows application window: an outer pop-up window with a caption, and inside it, over its
/// whole client area, the "opengl" child window that owns the pixel format and the OpenGL context.
///
/// The child is the drawing surface. It is destroyed and made again without touching the outer
/// window on deactivation and around display changes, since the context cannot survive those;
/// each time it comes back the context rebuild runs. The screen's gamma ramps are read when the
/// child is made and written back when it goes, so the desktop keeps its own whenever the game has
/// no surface. Colour-index formats share one logical palette among all windows.

#include "system/AppWindow.h"
#include "system/GammaRamp.h"
#include "system/windows/WinVisualConfig.h"

#include <array>

namespace vorlak {

class WinDisplayDevice;

class WinAppWindow final : public AppWindow {
public:
    WinAppWindow(WinDisplayDevice& display, const WinVisualConfig& visual);
    ~WinAppWindow() override;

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
    void grabMouse() override {}
    void ungrabMouse() override {}
    void showMouse() override {}
    void hideMouse() override {}
    void setGamma(float gamma) override;
    float getGamma() const override { return gamma; }
    bool canSetGamma() const override;
    void makeCurrent() override;
    void swapBuffers() override;
    void createContext() override;
    void destroyContext() override;

    /// The live window whose outer or drawing window is the handle; null for none.
    static WinAppWindow* findByHandle(HWND handle);
    /// Every live window gives its surface up before a display change.
    static void freeAllContexts();
    /// Every live window makes its surface again; the context rebuild runs once when any did.
    static void remakeAllContexts();

    HWND getHandle() const { return outerWindow; }
    bool hasDrawingSurface() const { return drawingContext != nullptr; }

    /// From the window procedure. activate: true when a surface was made that did not exist before.
    bool activate();
    /// deactivate: true when there was a surface.
    bool deactivate();
    void noteDestroyed() { destroyed = true; }
    int onQueryNewPalette();
    void onPaletteChanged();

private:
    /// Device ramp and 3Dfx ramp, each red, green and blue.
    using SavedRamps = std::array<std::array<GammaRamp, 3>, 2>;

    void createDrawingWindow();
    void destroyDrawingWindow();
    void abandonDrawingWindow(HDC childContext);
    void readGammaRamp(SavedRamps& ramps);
    void writeGammaRamp(const SavedRamps& ramps);
    void makeColormap(const PIXELFORMATDESCRIPTOR& format);
    void realizePalette(HDC context);

    WinDisplayDevice& display;
    WinVisualConfig visual;
    bool destroyed = false;
    HWND outerWindow = nullptr;
    HWND drawingWindow = nullptr;
    HGLRC context = nullptr;
    HDC outerContext = nullptr;
    HDC drawingContext = nullptr; ///< present exactly while the drawing surface exists
    bool deactivated = false;
    bool displayChanging = false;
    bool surfaceFailed = false;
    bool usesPalette = false;
    bool deviceRampReadable = false;
    bool fxRampReadable = false;
    bool rampWritten = false;
    float gamma = 1.0f;
    SavedRamps savedRamps{};
    PIXELFORMATDESCRIPTOR descriptor{};
};

} // namespace vorlak
