#pragma once

/// The one application window: its drawing surface and OpenGL context, the pointer, the gamma ramp
/// and the joystick.
///
/// The drawing surface can go away and come back while the window stays (deactivation, a display
/// change); each time it comes back the window runs the context rebuild, so the GL objects of the
/// layers above are made again. Redraw and resize hooks let the view, the panel and the menus follow
/// the window.

#include <string_view>
#include <vector>

namespace vorlak {

class DisplayDevice;

class AppWindow {
public:
    using Hook = void (*)(void* userData);

    explicit AppWindow(DisplayDevice* display) : display(display) {}
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;
    virtual ~AppWindow() = default;

    DisplayDevice* getDisplay() const { return display; }

    /// The window exists and its drawing surface and OpenGL context could be made.
    virtual bool isValid() const = 0;
    virtual void showWindow(bool show) = 0;
    /// Screen position of the window's top-left corner.
    virtual void getPosition(int& x, int& y) = 0;
    /// Size of the drawing area in pixels.
    virtual void getSize(int& width, int& height) = 0;
    virtual void setTitle(std::string_view title) = 0;
    /// Moves the window, keeping its size.
    virtual void setPosition(int x, int y) = 0;
    /// Sets the size of the drawing area.
    virtual void setSize(int width, int height) = 0;
    /// The smallest size the user may give the window.
    virtual void setMinSize(int width, int height) = 0;
    /// Removes the frame and covers the whole screen.
    virtual void setFullScreen() = 0;
    /// Moves the pointer to a point of the drawing area (the coordinates of getMousePosition).
    virtual void setMousePosition(int x, int y) = 0;
    /// Pointer position relative to the drawing area's top-left corner, y downward.
    virtual void getMousePosition(int& x, int& y) = 0;
    virtual void grabMouse() = 0;
    virtual void ungrabMouse() = 0;
    virtual void showMouse() = 0;
    virtual void hideMouse() = 0;
    virtual void setGamma(float gamma) = 0;
    /// The last gamma set, 1.0 initially.
    virtual float getGamma() const = 0;
    virtual bool canSetGamma() const = 0;
    /// Makes the window's OpenGL context current on the calling thread.
    virtual void makeCurrent() = 0;
    /// Called between long steps so that the system may run.
    virtual void yieldToSystem() {}
    virtual void swapBuffers() = 0;
    /// (Re)creates the drawing surface and context when missing, and makes the context current.
    virtual void createContext() = 0;
    /// Destroys the context and the drawing surface.
    virtual void destroyContext() = 0;

    /// Without joystick support this reports that the device is not supported.
    virtual void initJoystick(std::string_view deviceName);
    virtual bool hasJoystick() const { return false; }
    virtual void getJoystick(int& x, int& y) const;
    virtual int getJoystickButtons() const { return 0; }

    /// The same pair may be added more than once; it is then called once per entry.
    void addRedrawHook(Hook hook, void* userData);
    /// Removes the first entry equal in both.
    void removeRedrawHook(Hook hook, void* userData);
    /// Calls every entry in list order; a hook added during the walk waits for the next one.
    void runRedrawHooks();

    void addResizeHook(Hook hook, void* userData);
    void removeResizeHook(Hook hook, void* userData);
    void runResizeHooks();

private:
    struct HookEntry {
        Hook hook;
        void* userData;
        bool operator==(const HookEntry&) const = default;
    };
    static void removeHook(std::vector<HookEntry>& hooks, Hook hook, void* userData);
    static void runHooks(const std::vector<HookEntry>& hooks);

    DisplayDevice* display;
    std::vector<HookEntry> redrawHooks;
    std::vector<HookEntry> resizeHooks;
};

} // namespace vorlak
