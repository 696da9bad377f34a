/*
 * Opens one window with a GL context on first demand and hands the same one to later callers,
 * resized if they ask for another size. The fixture's SetUp opens it and clears old state and
 * errors; TearDown reverts the draw state and then checks for errors. In between, tests set up a
 * frame in window pixels, draw, and read the back buffer, and the helpers for that all go through
 * readBackBuffer.
 */
#include "GlTestWindow.h"

#include "media/PngWriter.h"
#include "ogl/DrawState.h"
#include "system/AppWindow.h"
#include "system/ContextRebuild.h"
#include "system/DisplayDevice.h"
#include "system/SystemFactory.h"
#include "system/VisualConfig.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vorlak::testing_support {

namespace {

// Members are destroyed in reverse order, so when opening fails halfway the window goes before the
// visual, display and factory it was made from.
struct GlWindow {
    std::unique_ptr<SystemFactory> factory;
    std::unique_ptr<DisplayDevice> display;
    std::unique_ptr<VisualConfig> visual;
    std::unique_ptr<AppWindow> window;
    int width = 0;
    int height = 0;
};

// Kept to the end of the process, as the game keeps its window: the GL objects of process-wide
// owners stay valid for every test, and no GL call can come after the context.
GlWindow* glWindow = nullptr;
// Set before the attempt, so a failed opening is not repeated for each test.
bool triedToOpen = false;

} // namespace

AppWindow* openTestWindow(int width, int height) {
    if (glWindow) {
        if (glWindow->width != width || glWindow->height != height) {
            glWindow->window->setSize(width, height);
            glWindow->width = width;
            glWindow->height = height;
        }
        return glWindow->window.get();
    }
    if (triedToOpen || !std::getenv("DISPLAY")) return nullptr;
    triedToOpen = true;
    auto made = std::make_unique<GlWindow>();
    made->factory = makePlatformFactory();
    made->display = made->factory->createDisplayDevice();
    if (!made->display) return nullptr;
    made->visual = made->factory->createVisualConfig(*made->display);
    made->visual->setLevel(0);
    made->visual->setDoubleBuffer(true);
    made->visual->setRgba(1, 1, 1, 0);
    made->visual->setDepth(16);
    if (!made->visual->build()) return nullptr;
    made->window = made->factory->createAppWindow(*made->display, *made->visual);
    if (!made->window->isValid()) return nullptr;
    made->window->setSize(width, height);
    made->width = width;
    made->height = height;
    made->window->showWindow(true);
    // DrawState::init comes after this because GL calls need a current context.
    made->window->makeCurrent();
    setContextRebuild(&rebuildContext);
    DrawState::init();
    // Reached when all steps have succeeded, so a non-null glWindow is a complete one. The early
    // returns above destroy what was made so far.
    glWindow = made.release();
    return glWindow->window.get();
}

bool openGlTestWindow() { return openTestWindow(kGlWindowSize, kGlWindowSize) != nullptr; }

void remakeGlContext() {
    loseGlContext();
    regainGlContext();
}

// Needs a window that is already open. Until regainGlContext has run there is no context for GL
// calls.
void loseGlContext() { glWindow->window->destroyContext(); }

void regainGlContext() {
    glWindow->window->createContext();
    // The rebuild makes GL calls, so the new context has to exist first.
    runContextRebuild();
}

// Returns the first error but reads on until none is left, since glGetError hands out one at a
// time and a leftover would be blamed on a later check.
GLenum takeGlError() {
    GLenum first = GL_NO_ERROR;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        if (first == GL_NO_ERROR) first = error;
    return first;
}

void startPixelFrame() {
    // The scissor test also limits glClear, so leaving it on could keep old pixels outside the
    // scissor box.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, kGlWindowSize, kGlWindowSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, kGlWindowSize, 0.0, kGlWindowSize, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void drawTexturedSquare(float size) {
    // The corners run counter-clockwise, so the square survives back-face culling.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(size, 0);
    glTexCoord2f(1, 1);
    glVertex2f(size, size);
    glTexCoord2f(0, 1);
    glVertex2f(0, size);
    glEnd();
}

void readBackBuffer(int x, int y, int width, int height, GLenum format, void* pixels) {
    glFinish();
    glReadBuffer(GL_BACK);
    // By default GL aligns rows to 4 bytes: an RGB row of 5 pixels would take 16 bytes instead of
    // 15 and shift the rows after it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, format, GL_UNSIGNED_BYTE, pixels);
}

WindowPicture readWindowPicture(int width, int height) {
    WindowPicture picture{width, height,
                          std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    readBackBuffer(0, 0, width, height, GL_RGB, picture.rgb.data());
    return picture;
}

void keepPicture(const std::string& name, const WindowPicture& picture) {
    const char* folder = std::getenv("VORLAK_TEST_PICTURES");
    if (folder == nullptr || *folder == '\0') return;
    writePngFile(std::filesystem::path(folder) / (name + ".png"),
                 {picture.width, picture.height, PngColourType::rgb, picture.rgb});
}

Pixel readPixel(int x, int y) {
    Pixel pixel{};
    readBackBuffer(x, y, 1, 1, GL_RGBA, pixel.data());
    return pixel;
}

// Reads the rectangle in one go, 16384 bytes for 64 by 64 pixels. It is not clipped, so it must
// lie in the window with x1 >= x0 and y1 >= y0.
int countPixels(int x0, int y0, int x1, int y1, const std::function<bool(const Pixel&)>& test) {
    const int width = x1 - x0;
    const int height = y1 - y0;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    readBackBuffer(x0, y0, width, height, GL_RGBA, pixels.data());
    int count = 0;
    for (std::size_t index = 0; index < pixels.size(); index += 4)
        if (test({pixels[index], pixels[index + 1], pixels[index + 2], pixels[index + 3]})) ++count;
    return count;
}

// Allows for small rounding and ignores alpha: {7, 7, 7, 255} is black, {8, 0, 0, 255} is not.
bool isBlack(const Pixel& pixel) { return pixel[0] < 8 && pixel[1] < 8 && pixel[2] < 8; }

void GlTest::SetUp() {
    if (!openGlTestWindow()) GTEST_SKIP() << "no display for an OpenGL context";
    DrawState::resetAll();
    takeGlError();
}

void GlTest::TearDown() {
    // TearDown also runs after a skipped SetUp, when there may be no context to ask.
    if (!glWindow) return;
    // Comes before the check so that errors caused by the reverting are counted too.
    DrawState::resetAll();
    EXPECT_EQ(takeGlError(), static_cast<GLenum>(GL_NO_ERROR));
}

EmptyWorkingFolder::EmptyWorkingFolder() : previous_(std::filesystem::current_path()) {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    folder_ = std::filesystem::temp_directory_path() / ("vorlak-empty-" + std::to_string(stamp));
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
}

EmptyWorkingFolder::~EmptyWorkingFolder() {
    std::error_code ignored;
    // Leaves the folder before deleting it. The error_code forms are used because an exception
    // from a destructor would end the program.
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(folder_, ignored);
}

} // namespace vorlak::testing_support
