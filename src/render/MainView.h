#pragma once

/// The 3-D view's place in the program's window: the viewport of the current viewport mode (the
/// whole window, a quadrant, a half, or a zoomed corner), the height of the part of it in which the
/// picture lies (the rest belongs to the control panel and radar), and the pointer and joystick
/// measured from the picture's centre.
///
/// Sizes are window pixels; the viewport's origin is its bottom-left corner, as GL counts it.

namespace vorlak {

class AppWindow;

enum class ViewportMode : int {
    Full = 0,
    UpperLeft = 1,
    UpperRight = 2,
    LowerLeft = 3,
    LowerRight = 4,
    Zoomed = 5,
    UpperHalf = 6,
    LowerHalf = 7,
};

/// The rectangle of a viewport mode, apart from the window, for layout and tests.
struct ViewportLayout {
    int originX = 0;
    int originY = 0;
    int width = 0;
    int height = 0;
    int viewHeight = 0;
};

/// windowWidth and windowHeight are raised to 256 x 192; a mode outside 1 to 7 is the whole window.
/// radarSizeStep only counts for the whole window without full height.
ViewportLayout layoutViewport(int mode, int windowWidth, int windowHeight, int zoom, bool fullHeight,
                              int radarSizeStep);

class MainView {
public:
    explicit MainView(AppWindow& window);
    MainView(const MainView&) = delete;
    MainView& operator=(const MainView&) = delete;
    ~MainView();

    AppWindow& getWindow() const { return window; }

    void setViewportMode(int mode);
    /// The divisor of the zoomed mode, from the next layout on; below 1 counts as 1.
    void setZoomFactor(int zoom);
    /// The panel's opacity decides it: an opaque panel confines the picture above it. Takes effect at
    /// the next layout.
    void setFullHeight(bool on) { fullHeight = on; }
    bool isFullHeight() const { return fullHeight; }

    int getOriginX() const { return layout.originX; }
    int getOriginY() const { return layout.originY; }
    int getWidth() const { return layout.width; }
    int getHeight() const { return layout.height; }
    int getViewHeight() const { return layout.viewHeight; }

    /// Reads the window's size again and lays the viewport out anew; the window's resize hook.
    void onResize();

    void setMinSize(int width, int height);
    void setPosition(int x, int y);
    void setSize(int width, int height);
    void showWindow(bool show);
    void setFullscreen();
    bool isFullscreen() const { return fullscreen; }

    void disallowMouseGrab() { mouseGrabAllowed = false; }
    void grabMouse();
    void ungrabMouse();
    /// Puts the pointer at the centre of the picture.
    void moveMouse();
    /// The pointer relative to the centre of the picture, y growing downwards.
    void getMousePosition(int& x, int& y) const;

    bool hasJoystick() const;
    /// Full deflection reaches half the view's width or height.
    void getJoystick(int& x, int& y) const;
    int getJoyButtons() const;

private:
    static void resizeHook(void* self);
    /// From the top of the window down to the top of the viewport, plus half the picture.
    int pictureCentreFromTop() const;

    AppWindow& window;
    int viewportMode = 0;
    bool fullscreen = false;
    bool fullHeight = true;
    bool mouseGrabAllowed = true;
    int zoom = 1;
    int windowWidth = 0;
    int windowHeight = 0;
    ViewportLayout layout;
    int minWidth = 256;
    int minHeight = 192;
};

} // namespace vorlak
