/*
 * Draws flat colours into a real GL window, saves them as PNG files and decodes those again to
 * compare single pixels. One path calls writeScreenshot() directly, with or without a gamma table;
 * the other goes through the screenshot command, which only records a request until
 * saveRequestedScreenshots() runs. Coordinates count from the lower-left corner both when drawing
 * and when reading back, so a picture saved upside down would fail.
 */
#include "GlTestWindow.h"

#include "config/VariableDatabase.h"
#include "media/ImageLoader.h"
#include "render/MainView.h"
#include "render/ViewRenderer.h"
#include "system/AppWindow.h"
#include "vorlak/hud/ControlPanel.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/Screenshot.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vorlak {
namespace {

using testing_support::GlTest;
using testing_support::kGlWindowSize;

// The opener returns null for a file that cannot be opened, so the loader never gets a stream in a
// failed state.
std::optional<RgbaImage> readPng(const std::filesystem::path& path) {
    return loadRgbaImage(path.string(), [](const std::string& name) -> std::unique_ptr<std::istream> {
        auto file = std::make_unique<std::ifstream>(name, std::ios::binary);
        if (!*file) return nullptr;
        return file;
    });
}

// Reads in binary mode, so the bytes can be searched for PNG data that the decoded image does not
// carry.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

/// The lower half red, the upper half blue, with a green square in the lower-left corner.
void drawPattern() {
    testing_support::startPixelFrame();
    // Scissoring, depth testing, texturing, blending or lighting left on by earlier drawing could
    // clip or tint the colours, and the tests compare them exactly.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    const auto rectangle = [](float x0, float y0, float x1, float y1) {
        glBegin(GL_QUADS);
        glVertex2f(x0, y0);
        glVertex2f(x1, y0);
        glVertex2f(x1, y1);
        glVertex2f(x0, y1);
        glEnd();
    };
    const float size = kGlWindowSize;
    glColor3ub(255, 0, 0);
    rectangle(0.0f, 0.0f, size, size / 2);
    glColor3ub(0, 0, 255);
    rectangle(0.0f, size / 2, size, size);
    glColor3ub(0, 255, 0);
    // Drawn last so that it covers the red: with depth testing off, later drawing wins.
    rectangle(0.0f, 0.0f, 8.0f, 8.0f);
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Pixels lie row after row, four bytes each, and alpha is left out. In an image 100 wide, x = 2
// and y = 1 give (1 * 100 + 2) * 4 = 408. The point must lie inside the image.
Rgb pixelAt(const RgbaImage& image, int x, int y) {
    const auto at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) *
        4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]};
}

class ScreenshotTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("vorlak-screenshots-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        // Files left under the same folder name by an earlier run must not mix with this test's
        // own.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        GlTest::TearDown();
    }

    std::filesystem::path folder;
};

TEST_F(ScreenshotTest, TheFileReadsBackAsTheDrawnFrame) {
    drawPattern();
    const auto path = folder / "shot.png";
    ASSERT_TRUE(
        writeScreenshot(path, kGlWindowSize, kGlWindowSize, "1.10.4.20261229-RELEASE-W32VC6", nullptr));

    const auto image = readPng(path);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, kGlWindowSize);
    ASSERT_EQ(image->height, kGlWindowSize);
    EXPECT_EQ(pixelAt(*image, 2, 2), (Rgb{0, 255, 0}));
    EXPECT_EQ(pixelAt(*image, 60, 20), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixelAt(*image, 60, kGlWindowSize - 3), (Rgb{0, 0, 255}));
    // A PNG text chunk separates keyword and text by a zero byte, so the length is given: 12 + 1 +
    // 30 = 43. Without it the string would end at that byte. The octal escape takes three digits,
    // so the 1 after it already belongs to the version.
    EXPECT_NE(fileBytes(path).find(std::string("tEXtSoftware\0001.10.4.20261229-RELEASE-W32VC6", 43)),
              std::string::npos);
}

TEST_F(ScreenshotTest, GammaCorrectsEverySample) {
    const auto identity = screenshotGammaTable(1.0f);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(identity[static_cast<std::size_t>(i)], i);
    // Zero, negative and NaN gammas cannot serve as an exponent's divisor, and all fall back to
    // the unchanged table.
    for (const float unusable : {0.0f, -2.0f, std::nanf("")}) {
        EXPECT_EQ(screenshotGammaTable(unusable), identity);
    }
    const auto brighter = screenshotGammaTable(2.0f);
    EXPECT_EQ(brighter[0], 0);
    // Gamma 2 takes the square root of the scaled sample: 255 * sqrt(64 / 255) is about 127.7,
    // rounded to 128. Both ends, 0 and 255, stay fixed.
    EXPECT_EQ(brighter[64], 128);
    EXPECT_EQ(brighter[255], 255);

    drawPattern();
    // A grey of 64 in all three channels shows that the table is applied to each of them, not just
    // to one.
    glColor3ub(64, 64, 64);
    glRectf(20.0f, 20.0f, 30.0f, 30.0f);
    const auto path = folder / "gamma.png";
    ASSERT_TRUE(writeScreenshot(path, kGlWindowSize, kGlWindowSize, "v", &brighter));
    const auto image = readPng(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(pixelAt(*image, 25, 25), (Rgb{128, 128, 128}));
}

TEST_F(ScreenshotTest, TheCommandSavesTheNextDrawnFrameNumberedAndReportsAFailedWrite) {
    AppWindow* window = testing_support::openTestWindow(kGlWindowSize, kGlWindowSize);
    ASSERT_NE(window, nullptr);
    MainView view(*window);
    ViewRenderer renderer(view);
    ControlPanel panel(view, renderer);
    PlayingState& state = playingState();
    state.mainView = &view;
    state.controlPanel = &panel;
    state.echoToConsole = true;
    const auto previous = std::filesystem::current_path();
    // The command writes bare file names into the current directory, so the test moves into its
    // own folder for the duration.
    std::filesystem::current_path(folder);
    const int width = view.getWidth();
    const int height = view.getHeight();

    EXPECT_EQ(screenshotCommand({"foo"}), "usage: screenshot");
    EXPECT_FALSE(isScreenshotRequested());

    // A request waits for a drawn frame; the frame loop saves it before the swap. An existing file
    // is replaced, and a name taken by a folder cannot be written.
    std::ofstream("vlki0000.png") << "an older file";
    // A folder of that name makes the second write fail on purpose.
    std::filesystem::create_directory("vlki0001.png");
    // Two requests before one frame are both kept. The single save below serves them from the same
    // drawing, under numbers 0000 and 0001.
    EXPECT_EQ(screenshotCommand({}), "");
    EXPECT_EQ(screenshotCommand({}), "");
    EXPECT_TRUE(isScreenshotRequested());
    drawPattern();
    ::testing::internal::CaptureStdout();
    saveRequestedScreenshots();
    EXPECT_FALSE(isScreenshotRequested());
    const auto drawn = readPng(folder / "vlki0000.png");
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->width, width);
    EXPECT_EQ(drawn->height, height);
    EXPECT_EQ(pixelAt(*drawn, 2, 2), (Rgb{0, 255, 0}));
    EXPECT_EQ(pixelAt(*drawn, 60, 100), (Rgb{0, 0, 255}));
    EXPECT_TRUE(std::filesystem::is_directory("vlki0001.png"));

    // The failed number is used up.
    screenshotCommand({});
    saveRequestedScreenshots();
    EXPECT_TRUE(readPng(folder / "vlki0002.png"));

    const std::string size = ": " + std::to_string(width) + "x" + std::to_string(height);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "vlki0000.png" + size + "\nvlki0001.png: could not be written\nvlki0002.png" + size + "\n");

    // Leaves the folder before TearDown() deletes it. The view and the panel are locals, so the
    // shared state must drop its pointers to them too.
    std::filesystem::current_path(previous);
    state.echoToConsole = false;
    state.controlPanel = nullptr;
    state.mainView = nullptr;
}

} // namespace
} // namespace vorlak
