/*
 * Pairs an outer frame window with an OpenGL child and keeps device context, rendering context,
 * gamma ramps and palette in step as the child comes and goes. The real work lies in
 * createDrawingWindow and destroyDrawingWindow, which activation, deactivation and display changes
 * reach through createContext and destroyContext. The deactivated and displayChanging flags hold
 * creation back until it is allowed again, so freeAllContexts must be followed by
 * remakeAllContexts. All windows share one list, which maps handles back to objects, and one
 * palette, which is deleted once the list is empty.
 */
#include "system/windows/WinAppWindow.h"

#include "system/ContextRebuild.h"
#include "system/windows/WinDisplayDevice.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vorlak {

namespace {

// This is the size of the outer window with its frame, so the client area, and with it the child,
// starts out smaller.
constexpr int kInitialWidth = 640;
constexpr int kInitialHeight = 480;

using GammaRampProc = BOOL(WINAPI*)(HDC, LPVOID);

// Holds the fully built windows, newest first. Being a local static, the list exists from its
// first use, whatever the order in which other statics are set up.
std::vector<WinAppWindow*>& liveWindows() {
    static std::vector<WinAppWindow*> windows;
    return windows;
}

/// One palette for all windows with colour-index formats; null until one needs it.
HPALETTE sharedPalette = nullptr;

// Gives null when the driver lacks the function or no OpenGL context is current, so callers must
// test the result before calling it.
GammaRampProc fxRampProc(const char* name) {
    return reinterpret_cast<GammaRampProc>(reinterpret_cast<void*>(wglGetProcAddress(name)));
}

} // namespace

// A failure leaves an object that isValid rejects and that is missing from the live list. Since
// listing comes last, messages sent while the windows are being created find no object and get the
// default handling.
WinAppWindow::WinAppWindow(WinDisplayDevice& display, const WinVisualConfig& visual)
    : AppWindow(&display), display(display), visual(visual) {
    HINSTANCE instance = display.getWindowClass()->getInstance();
    outerWindow = CreateWindowExA(0, kWindowClassName, "vorlak",
                                  WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION, 0, 0,
                                  kInitialWidth, kInitialHeight, nullptr, nullptr, instance, nullptr);
    if (!outerWindow) return;
    createDrawingWindow();
    // createDrawingWindow reports failure only by leaving drawingContext null. The outer window
    // still exists then, so isValid needs this separate flag.
    if (!drawingContext) {
        surfaceFailed = true;
        return;
    }
    outerContext = GetDC(outerWindow);
    if (sharedPalette) {
        SelectPalette(outerContext, sharedPalette, FALSE);
        RealizePalette(outerContext);
    }
    SetMapMode(outerContext, MM_TEXT);
    liveWindows().insert(liveWindows().begin(), this);
}

WinAppWindow::~WinAppWindow() {
    // The child goes first, while its parent still exists, so that the gamma ramps can be written
    // back through its device context.
    destroyDrawingWindow();
    if (outerContext) ReleaseDC(outerWindow, outerContext);
    // Unlisting before DestroyWindow keeps the messages it sends, such as WM_DESTROY, from
    // reaching an object that is half torn down. A window that was never listed passes through
    // here unchanged.
    std::erase(liveWindows(), this);
    if (outerWindow) DestroyWindow(outerWindow);
    if (liveWindows().empty() && sharedPalette) {
        DeleteObject(sharedPalette);
        sharedPalette = nullptr;
    }
}

bool WinAppWindow::isValid() const { return outerWindow && !surfaceFailed; }

void WinAppWindow::showWindow(bool show) {
    if (outerWindow) ShowWindow(outerWindow, show ? SW_SHOW : SW_HIDE);
}

// Screen coordinates of the outer frame; both are 0 when there is no window.
void WinAppWindow::getPosition(int& x, int& y) {
    RECT rect{};
    if (outerWindow) GetWindowRect(outerWindow, &rect);
    x = rect.left;
    y = rect.top;
}

// Measures the client area without the frame, the same size that setSize takes.
void WinAppWindow::getSize(int& width, int& height) {
    RECT rect{};
    if (outerWindow) GetClientRect(outerWindow, &rect);
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
}

void WinAppWindow::setTitle(std::string_view title) {
    if (outerWindow) SetWindowTextA(outerWindow, std::string(title).c_str());
}

void WinAppWindow::setPosition(int x, int y) {
    if (!outerWindow) return;
    RECT rect{};
    GetWindowRect(outerWindow, &rect);
    MoveWindow(outerWindow, x, y, rect.right - rect.left, rect.bottom - rect.top, FALSE);
}

// Takes the client size and adds the frame. With an outer size of 656 by 519 and a client area of
// 640 by 480 the frame takes 16 by 39, so a request for 800 by 600 makes the outer window 816 by
// 639. The child gets the plain 800 by 600.
void WinAppWindow::setSize(int width, int height) {
    if (!outerWindow) return;
    RECT outer{};
    RECT client{};
    GetWindowRect(outerWindow, &outer);
    GetClientRect(outerWindow, &client);
    const int frameWidth = (outer.right - outer.left) - (client.right - client.left);
    const int frameHeight = (outer.bottom - outer.top) - (client.bottom - client.top);
    MoveWindow(outerWindow, outer.left, outer.top, width + frameWidth, height + frameHeight, FALSE);
    if (drawingWindow) MoveWindow(drawingWindow, 0, 0, width, height, FALSE);
}

void WinAppWindow::setMinSize(int, int) {}

// Drops the caption and sizing border and puts the window at 0, 0. The size is the screen's
// current one, except on a display that is full screen only, which supplies its own numbers.
void WinAppWindow::setFullScreen() {
    if (!outerWindow) return;
    LONG style = GetWindowLongA(outerWindow, GWL_STYLE);
    style &= ~static_cast<LONG>(WS_CAPTION | WS_THICKFRAME);
    SetWindowLongA(outerWindow, GWL_STYLE, style);
    int width = display.getFullScreenWidth();
    int height = display.getFullScreenHeight();
    if (!display.isFullScreenOnly()) {
        HDC screen = outerContext ? outerContext : GetDC(outerWindow);
        width = GetDeviceCaps(screen, HORZRES);
        height = GetDeviceCaps(screen, VERTRES);
        if (!outerContext) ReleaseDC(outerWindow, screen);
    }
    // The style change takes effect only with a frame change.
    SetWindowPos(outerWindow, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_FRAMECHANGED);
    // The client area has grown with the outer window, so the child is fitted to it again.
    // createDrawingWindow relies on this when it calls here with the child already made.
    if (drawingWindow) {
        int clientWidth = 0, clientHeight = 0;
        getSize(clientWidth, clientHeight);
        MoveWindow(drawingWindow, 0, 0, clientWidth, clientHeight, FALSE);
    }
}

void WinAppWindow::setMousePosition(int x, int y) {
    POINT point{x, y};
    ClientToScreen(outerWindow, &point);
    SetCursorPos(point.x, point.y);
}

void WinAppWindow::getMousePosition(int& x, int& y) {
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(outerWindow, &point);
    x = point.x;
    y = point.y;
}

void WinAppWindow::makeCurrent() {
    if (drawingContext) wglMakeCurrent(drawingContext, context);
}

// Without a surface, as while the window is deactivated, this does nothing.
void WinAppWindow::swapBuffers() {
    if (drawingContext) SwapBuffers(drawingContext);
}

// May be called at any time: an existing surface is kept and just made current, and while either
// flag is set no surface is made and makeCurrent finds nothing to do.
void WinAppWindow::createContext() {
    if (!deactivated && !displayChanging && !drawingContext) createDrawingWindow();
    makeCurrent();
}

void WinAppWindow::destroyContext() {
    if (drawingContext) destroyDrawingWindow();
}

WinAppWindow* WinAppWindow::findByHandle(HWND handle) {
    // A live window without a surface has a null drawingWindow, so a null handle would match it.
    // Messages posted to the thread rather than to a window carry such a handle.
    if (!handle) return nullptr;
    for (WinAppWindow* window : liveWindows()) {
        if (window->outerWindow == handle || window->drawingWindow == handle) return window;
    }
    return nullptr;
}

void WinAppWindow::freeAllContexts() {
    for (WinAppWindow* window : liveWindows()) {
        window->destroyContext();
        // Until remakeAllContexts clears this flag, createContext makes no surface, even if the
        // window is activated during the display change.
        window->displayChanging = true;
    }
}

void WinAppWindow::remakeAllContexts() {
    bool anyNew = false;
    for (WinAppWindow* window : liveWindows()) {
        // Calls may nest: if WM_DISPLAYCHANGE arrives during a mode switch, the window procedure
        // already frees and remakes the surfaces. The later call then finds them present and does
        // not run the rebuild a second time.
        const bool had = window->hasDrawingSurface();
        window->displayChanging = false;
        window->createContext();
        if (!had && window->hasDrawingSurface()) anyNew = true;
    }
    if (anyNew) runContextRebuild();
}

bool WinAppWindow::activate() {
    // Must be cleared before createContext, which refuses to make a surface while it is set.
    deactivated = false;
    ShowWindow(outerWindow, SW_RESTORE);
    SetWindowPos(outerWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    const bool had = hasDrawingSurface();
    createContext();
    // Nothing needs rebuilding if the surface was there already, and nothing can be if it could
    // not be made. In both cases the caller posts no map message.
    if (had || !hasDrawingSurface()) return false;
    runContextRebuild();
    runRedrawHooks();
    return true;
}

bool WinAppWindow::deactivate() {
    // A window that is already being destroyed is not minimized.
    if (!destroyed) ShowWindow(outerWindow, SW_MINIMIZE);
    // Read before destroyContext, which clears the very pointer this tests.
    const bool had = hasDrawingSurface();
    destroyContext();
    deactivated = true;
    return had;
}

// Makes the child window, its pixel format and its OpenGL context, or leaves none of them. Windows
// lets a window's pixel format be set only once, so a different format takes a new child. Success
// shows in drawingContext.
void WinAppWindow::createDrawingWindow() {
    int width = 0, height = 0;
    getSize(width, height);
    HINSTANCE instance = display.getWindowClass()->getInstance();
    drawingWindow = CreateWindowExA(0, kWindowClassName, "opengl",
                                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, width,
                                    height, outerWindow, nullptr, instance, nullptr);
    if (!drawingWindow) return;
    if (display.isFullScreenOnly()) setFullScreen();

    HDC childContext = GetDC(drawingWindow);
    visual.resetFormat();
    PIXELFORMATDESCRIPTOR request{};
    const int format = visual.chooseFormat(childContext, request);
    if (format <= 0 || !SetPixelFormat(childContext, format, &request)) {
        abandonDrawingWindow(childContext);
        return;
    }
    // The description of the chosen format is kept because setGamma needs its colour layout later
    // to rebuild the palette.
    descriptor = {};
    DescribePixelFormat(childContext, format, sizeof descriptor, &descriptor);
    usesPalette = (descriptor.dwFlags & PFD_NEED_PALETTE) != 0;

    // Remembers who made the palette: one that existed before may be in use by other windows and
    // must outlive a failure here.
    const bool paletteMadeHere = !sharedPalette && usesPalette;
    if (paletteMadeHere) makeColormap(descriptor);
    if (sharedPalette) SelectPalette(childContext, sharedPalette, FALSE);

    drawingContext = childContext; // the ramp calls work on the surface's context
    rampWritten = false;
    if (!usesPalette) {
        // The ramps must be read before setGamma overwrites them, or the desktop's own would be
        // lost. setGamma then applies the gamma kept from the previous surface.
        readGammaRamp(savedRamps);
        setGamma(gamma);
    }

    context = wglCreateContext(childContext);
    if (!context) {
        // Undo exactly what was done: the desktop gets its ramps back and a palette made for this
        // surface alone goes again.
        if (rampWritten) writeGammaRamp(savedRamps);
        rampWritten = false;
        if (paletteMadeHere && sharedPalette) {
            DeleteObject(sharedPalette);
            sharedPalette = nullptr;
        }
        drawingContext = nullptr;
        abandonDrawingWindow(childContext);
        return;
    }
    if (sharedPalette) RealizePalette(childContext);
    SetMapMode(childContext, MM_TEXT);
}

// For failures before a rendering context exists. The device context is released first, while its
// window is still there.
void WinAppWindow::abandonDrawingWindow(HDC childContext) {
    ReleaseDC(drawingWindow, childContext);
    DestroyWindow(drawingWindow);
    drawingWindow = nullptr;
    drawingContext = nullptr;
}

// Does nothing when there is no child, so a repeated call is harmless.
void WinAppWindow::destroyDrawingWindow() {
    if (!drawingWindow) return;
    // Needs drawingContext, so it comes before the release below. writeGammaRamp sets rampWritten
    // itself, which is why the flag is cleared only afterwards.
    if (rampWritten) writeGammaRamp(savedRamps);
    rampWritten = false;
    if (context) {
        if (wglGetCurrentContext() == context) wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
        context = nullptr;
    }
    if (drawingContext) ReleaseDC(drawingWindow, drawingContext);
    DestroyWindow(drawingWindow);
    drawingWindow = nullptr;
    drawingContext = nullptr;
}

bool WinAppWindow::canSetGamma() const { return usesPalette || deviceRampReadable || fxRampReadable; }

// When gamma cannot be set the value is not stored either, so getGamma goes on reporting the old
// one. Palette formats build gamma into the colours; the others load one ramp for red, green and
// blue alike.
void WinAppWindow::setGamma(float newGamma) {
    if (!canSetGamma()) return;
    gamma = newGamma;
    if (usesPalette) {
        makeColormap(descriptor);
        onPaletteChanged();
        return;
    }
    const GammaRamp ramp = makeGammaRamp(gamma);
    SavedRamps ramps;
    for (auto& set : ramps) set = {ramp, ramp, ramp};
    writeGammaRamp(ramps);
}

// Records which of the two interfaces could be read; writeGammaRamp leaves the other alone, since
// there would be nothing to restore through it.
void WinAppWindow::readGammaRamp(SavedRamps& ramps) {
    if (!drawingContext) return;
    if (GammaRampProc read = fxRampProc("wglGetDeviceGammaRamp3DFX")) {
        fxRampReadable = read(drawingContext, ramps[1].data()) != FALSE;
    }
    deviceRampReadable = GetDeviceGammaRamp(drawingContext, ramps[0].data()) != FALSE;
}

void WinAppWindow::writeGammaRamp(const SavedRamps& ramps) {
    if (!drawingContext) return;
    if (fxRampReadable) {
        if (GammaRampProc write = fxRampProc("wglSetDeviceGammaRamp3DFX")) {
            // One successful write is enough to require a restore when the surface goes.
            if (write(drawingContext, const_cast<GammaRamp*>(ramps[1].data()))) rampWritten = true;
        }
    }
    if (deviceRampReadable && SetDeviceGammaRamp(drawingContext, const_cast<GammaRamp*>(ramps[0].data())))
        rampWritten = true;
}

void WinAppWindow::makeColormap(const PIXELFORMATDESCRIPTOR& format) {
    // Limits the palette to between 2 and 256 entries: 4 colour bits give 1 << 4 = 16, while 24
    // are cut to 8 and give 256.
    const int bits = std::clamp(static_cast<int>(format.cColorBits), 1, 8);
    const int count = 1 << bits;
    // LOGPALETTE already contains one entry, so the storage has room for one more than count.
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + static_cast<std::size_t>(count) * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(count);
    PALETTEENTRY* entries = palette->palPalEntry;
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<unsigned>(i);
        entries[i].peRed =
            static_cast<BYTE>(gammaCorrect(colorComponent(index, format.cRedBits, format.cRedShift), gamma));
        entries[i].peGreen = static_cast<BYTE>(
            gammaCorrect(colorComponent(index, format.cGreenBits, format.cGreenShift), gamma));
        entries[i].peBlue = static_cast<BYTE>(
            gammaCorrect(colorComponent(index, format.cBlueBits, format.cBlueShift), gamma));
        entries[i].peFlags = 0;
    }
    // Changing the entries in place keeps the handle valid for the device contexts that have it
    // selected.
    if (sharedPalette) {
        SetPaletteEntries(sharedPalette, 0, static_cast<UINT>(count), entries);
    } else {
        sharedPalette = CreatePalette(palette);
    }
}

// Maps the palette to the screen's colours, then selects the previous palette back into the device
// context.
void WinAppWindow::realizePalette(HDC deviceContext) {
    HPALETTE previous = SelectPalette(deviceContext, sharedPalette, FALSE);
    RealizePalette(deviceContext);
    SelectPalette(deviceContext, previous, FALSE);
}

// The result goes back to Windows as the answer to WM_QUERYNEWPALETTE: 1 when a palette was
// realized, 0 when there is none.
int WinAppWindow::onQueryNewPalette() {
    if (!sharedPalette) return 0;
    if (outerContext) realizePalette(outerContext);
    if (drawingContext) realizePalette(drawingContext);
    return 1;
}

void WinAppWindow::onPaletteChanged() { onQueryNewPalette(); }

} // namespace vorlak
