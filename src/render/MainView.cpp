/*
 * Lays out the GL viewport within the program's window and converts pointer and joystick readings
 * to match it. layoutViewport works out the rectangle from plain numbers; setViewportMode stores
 * it and hands it to GL. Construction and size changes go through onResize, which reads the
 * window's size and applies the current mode again. The input methods use the stored layout, so
 * they follow the mode set last.
 */
#include "render/MainView.h"

#include "ogl/OpenGl.h"
#include "render/ViewRenderer.h"
#include "system/AppWindow.h"

#include <algorithm>

namespace vorlak {

namespace {

constexpr int kSmallestWidth = 256;
constexpr int kSmallestHeight = 192;

} // namespace

ViewportLayout layoutViewport(int mode, int windowWidth, int windowHeight, int zoom, bool fullHeight,
                              int radarSizeStep) {
    const int w = std::max(windowWidth, kSmallestWidth);
    const int h = std::max(windowHeight, kSmallestHeight);
    // The picture's share of a viewport above the panel; at least one sixtieth of it.
    const auto abovePanel = [&](int height) {
        if (fullHeight) return height;
        // Step 4 leaves 42 sixtieths: 420 of a height of 600.
        return height * std::clamp(46 - radarSizeStep, 1, 60) / 60;
    };
    ViewportLayout layout;
    switch (mode) {
    case 1:
        // For an odd height the upper quadrants get the smaller half and the lower ones the
        // larger, so they meet without a gap: 601 splits into 300 above and 301 below.
        layout = {0, (h + 1) >> 1, w >> 1, h >> 1, 0};
        break;
    case 2:
        layout = {w >> 1, (h + 1) >> 1, (w + 1) >> 1, h >> 1, 0};
        break;
    case 3:
        layout = {0, 0, w >> 1, (h + 1) >> 1, 0};
        break;
    case 4:
        layout = {w >> 1, 0, (w + 1) >> 1, (h + 1) >> 1, 0};
        break;
    case 5: {
        // The picture keeps its place in the zoomed corner, so the horizon stays where it was.
        const int divisor = std::max(zoom, 1);
        // The extra pixel makes up for the remainder of the division: 800 / 3 + 1 is 267, and 3 *
        // 267 covers 800.
        layout = {0, 0, w / divisor + 1, h / divisor + 1, 0};
        layout.viewHeight = std::min(abovePanel(h) / divisor + 1, layout.height);
        return layout;
    }
    case 6:
        layout = {0, (h + 1) >> 1, w, h >> 1, 0};
        break;
    case 7:
        layout = {0, 0, w, h >> 1, 0};
        break;
    default:
        layout = {0, 0, w, h, abovePanel(h)};
        return layout;
    }
    layout.viewHeight = layout.height;
    return layout;
}

MainView::MainView(AppWindow& appWindow) : window(appWindow) {
    window.addResizeHook(&MainView::resizeHook, this);
    onResize();
}

// The same function and pointer as in the constructor; otherwise the window would keep calling a
// destroyed view.
MainView::~MainView() { window.removeResizeHook(&MainView::resizeHook, this); }

void MainView::resizeHook(void* self) { static_cast<MainView*>(self)->onResize(); }

void MainView::setViewportMode(int mode) {
    const ViewRenderer* renderer = ViewRenderer::getInstance();
    // A layout can run before the view renderer exists, and then counts with step 4.
    const int radarStep = renderer ? renderer->radarSize() : 4;
    layout = layoutViewport(mode, windowWidth, windowHeight, zoom, fullHeight, radarStep);
    viewportMode = mode;
    glViewport(layout.originX, layout.originY, layout.width, layout.height);
}

void MainView::setZoomFactor(int newZoom) { zoom = std::max(newZoom, 1); }

void MainView::onResize() {
    window.getSize(windowWidth, windowHeight);
    // glViewport acts on the current context, so this must come before the layout.
    window.makeCurrent();
    setViewportMode(viewportMode);
}

void MainView::setMinSize(int width, int height) {
    minWidth = width;
    minHeight = height;
    window.setMinSize(width, height);
    onResize();
}

void MainView::setPosition(int x, int y) { window.setPosition(x, y); }

void MainView::setSize(int width, int height) {
    window.setSize(width, height);
    onResize();
}

void MainView::showWindow(bool show) {
    window.showWindow(show);
    if (show) onResize();
}

void MainView::setFullscreen() {
    fullscreen = true;
    window.setFullScreen();
    onResize();
}

void MainView::grabMouse() {
    if (mouseGrabAllowed) window.grabMouse();
}

void MainView::ungrabMouse() {
    if (mouseGrabAllowed) window.ungrabMouse();
}

int MainView::pictureCentreFromTop() const {
    int y = layout.viewHeight / 2;
    // In a window 600 high, the upper half has origin 300 and picture height 300, which gives 150;
    // the lower half has origin 0, which gives 450.
    if (viewportMode != 0) y += (windowHeight + 1) / 2 - layout.originY;
    return y;
}

void MainView::moveMouse() {
    window.setMousePosition(layout.originX + layout.width / 2, pictureCentreFromTop());
}

void MainView::getMousePosition(int& x, int& y) const {
    window.getMousePosition(x, y);
    x -= layout.originX + layout.width / 2;
    y -= pictureCentreFromTop();
}

bool MainView::hasJoystick() const { return window.hasJoystick(); }

void MainView::getJoystick(int& x, int& y) const {
    window.getJoystick(x, y);
    // Multiplying before dividing keeps small deflections from vanishing: at width 800, a reading
    // of 450 gives 400 * 450 / 900 = 200.
    x = (layout.width / 2) * x / 900;
    y = (layout.height / 2) * y / 900;
}

int MainView::getJoyButtons() const { return window.getJoystickButtons(); }

} // namespace vorlak
