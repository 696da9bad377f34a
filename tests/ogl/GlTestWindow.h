#pragma once

/// A real window with an OpenGL context for the drawing tests, made once per test program the way
/// start-up makes it, and helpers to draw in window pixels and read the picture back.
///
/// Without a display the tests that need it skip themselves.

#include "ogl/OpenGl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vorlak {
class AppWindow;
}

namespace vorlak::testing_support {

inline constexpr int kGlWindowSize = 128;

/// The test program's one window, with its context current, at the size asked; null without a
/// display. It is kept to the end of the process, as the game keeps its window.
AppWindow* openTestWindow(int width, int height);

/// The window at kGlWindowSize; false without a display.
bool openGlTestWindow();

/// Destroys the window's context and makes a new one, as a change of display format does, and runs
/// the context rebuild that the window runs then.
void remakeGlContext();
/// The two halves of it: the window without a context, then with a new one.
void loseGlContext();
void regainGlContext();

/// Every GL error since the last call, 0 when there was none.
GLenum takeGlError();

/// Viewport and projection of window pixels, origin at the bottom left; black back buffer.
void startPixelFrame();

/// The square (0, 0) to (size, size) in the current projection, the whole texture stretched over
/// it from its first texel at the origin.
void drawTexturedSquare(float size);

/// Reads the rectangle of the back buffer that starts at (x, y), rows from the bottom, packed
/// without padding in the format (GL_RGB or GL_RGBA), once all drawing has finished.
void readBackBuffer(int x, int y, int width, int height, GLenum format, void* pixels);

/// A picture read back from the window: RGB rows from the bottom.
struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
    /// The pixels of the rectangle x0 <= x < x1, y0 <= y < y1 that lie in the picture and for which
    /// the test holds.
    template <typename Test>
    int count(int x0, int y0, int x1, int y1, Test test) const {
        int found = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x)
                if (test(at(x, y))) ++found;
        return found;
    }
};

/// The back buffer from the bottom left, at that size.
WindowPicture readWindowPicture(int width, int height);
/// Writes the picture as "<name>.png" into the folder that VORLAK_TEST_PICTURES names, if it names
/// one, for a person to look at.
void keepPicture(const std::string& name, const WindowPicture& picture);

using Pixel = std::array<std::uint8_t, 4>;
Pixel readPixel(int x, int y);
/// The number of pixels of the rectangle (x0 <= x < x1, y0 <= y < y1) for which the test holds.
int countPixels(int x0, int y0, int x1, int y1, const std::function<bool(const Pixel&)>& test);
bool isBlack(const Pixel& pixel);

/// Runs a test in an empty working folder, so that a data folder beside the test program does not
/// fill in the pictures and fonts that the test means to be missing.
class EmptyWorkingFolder {
public:
    EmptyWorkingFolder();
    ~EmptyWorkingFolder();
    EmptyWorkingFolder(const EmptyWorkingFolder&) = delete;
    EmptyWorkingFolder& operator=(const EmptyWorkingFolder&) = delete;

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

/// For tests that draw: skips without a display and checks that no GL error is left behind.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace vorlak::testing_support
