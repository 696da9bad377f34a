/*
 * Draws menus into the back buffer of a real window and judges the result from the pixels read
 * back. A frame goes through resizeWindow, startFrame, the drawing and readFrame, in that order,
 * and drawTopMenu does this for the menu on top of the stack. The picture is a packed byte array
 * with the bottom row first, so its coordinates match those of the projection and of the controls.
 * The checks then count bright pixels, compare boxes computed from the layout, or compare the
 * pixels each control lit when drawn alone.
 */
#include "MenuDrawing.h"

#include "GlTestWindow.h"

#include "config/VariableDatabase.h"
#include "ogl/DrawState.h"
#include "ogl/OpenGl.h"
#include "system/DisplayDevice.h"

#include <algorithm>
#include <sstream>

namespace vorlak::test {

bool waitForWindowSize(AppWindow& window, int width, int height) {
    window.setSize(width, height);
    int shownWidth = 0;
    int shownHeight = 0;
    // A window system may apply a new size later, so events are handled and the size is read
    // again, up to 50 times, until both sides match.
    for (int i = 0; i < 50 && (shownWidth != width || shownHeight != height); ++i) {
        window.yieldToSystem();
        window.getSize(shownWidth, shownHeight);
    }
    return shownWidth == width && shownHeight == height;
}

bool resizeWindow(AppWindow& window, int width, int height) {
    if (!waitForWindowSize(window, width, height)) return false;
    window.swapBuffers();
    window.makeCurrent();
    return true;
}

bool screenHolds(AppWindow& window, int width, int height, int frameRoom) {
    const DisplayDevice* display = window.getDisplay();
    // Builds for other systems accept any size, and so does a window without a known display. On
    // Windows with the default room, 640 x 480 needs a screen of at least 704 x 544.
    return !VORLAK_WINDOWS_BUILD || display == nullptr ||
           (width + frameRoom <= display->getWidth() && height + frameRoom <= display->getHeight());
}

void startFrame(int width, int height) {
    glViewport(0, 0, width, height);
    // glClear is limited by the scissor box and not by the viewport, so a smaller box left from an
    // earlier size would keep old pixels in the frame.
    glScissor(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    // glOrtho multiplies the current matrix, so without the identity the projections of successive
    // frames would pile up.
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawState::resetAll();
}

std::vector<std::uint8_t> readPixels(int width, int height) {
    return testing_support::readWindowPicture(width, height).rgb;
}

std::vector<std::uint8_t> readFrame(int width, int height) {
    DrawState::resetAll();
    return readPixels(width, height);
}

void keepPicture(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgb) {
    testing_support::keepPicture(name, {width, height, rgb});
}

std::vector<std::uint8_t> drawTopMenu(AppWindow& window, int width, int height, const std::string& name) {
    if (!resizeWindow(window, width, height)) return {};
    startFrame(width, height);
    MenuStack::instance().render();
    // The picture is read before any swap, since the contents of the back buffer are undefined
    // after one.
    auto rgb = readFrame(width, height);
    keepPicture(name + "-" + std::to_string(width), width, height, rgb);
    return rgb;
}

int brightPixels(const std::vector<std::uint8_t>& rgb, int width, int height, int x0, int y0, int x1, int y1,
                 int level) {
    int count = 0;
    // The box is clipped to the picture, so a control partly outside the window is counted by its
    // visible part, and a box wholly outside gives 0.
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
            const std::uint8_t* pixel = &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                              static_cast<std::size_t>(x)) *
                                             3];
            if (pixel[0] >= level && pixel[1] >= level && pixel[2] >= level) ++count;
        }
    return count;
}

std::string describe(const Box& box) {
    std::ostringstream text;
    text << "(" << box.left << ", " << box.bottom << ") to (" << box.right << ", " << box.top << ")";
    return text.str();
}

void expectInsideAndApart(const std::vector<ShownControl>& shown, int width, int height,
                          const std::string& what, float slack) {
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // The index is the control's place in the menu, which can differ from i because the list
        // holds just the controls that show something.
        const auto& [index, box] = shown[i];
        const std::string where = what + " at " + std::to_string(width) + ": control " +
                                  std::to_string(index) + " " + describe(box);
        EXPECT_GE(box.left, 0.0f) << where;
        EXPECT_GE(box.bottom, 0.0f) << where;
        EXPECT_LE(box.right, static_cast<float>(width)) << where;
        EXPECT_LE(box.top, static_cast<float>(height)) << where;
        // Looking only at earlier entries compares each pair once and never a box with itself.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(box.overlaps(shown[j].box, slack))
                << where << " overlaps control " << shown[j].index << " " << describe(shown[j].box);
    }
}

bool PixelBox::isLit(int x, int y) const {
    // The range is tested first, so any point outside the box is unlit and never reaches the
    // vector. In a box 4 wide from (10, 5), the pixel (12, 6) is entry 1 * 4 + 2 = 6.
    return x >= x0 && x < x1 && y >= y0 && y < y1 &&
           lit[static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(x1 - x0) +
               static_cast<std::size_t>(x - x0)];
}

bool PixelBox::touches(const PixelBox& other) const {
    // The upper bounds are exclusive, so <= lets boxes that lie side by side through: one with x1
    // = 10 ends at column 9 and is next to one starting at 10. A start at 11 leaves a dark column
    // and is ruled out.
    if (!(x0 <= other.x1 && other.x0 <= x1 && y0 <= other.y1 && other.y0 <= y1)) return false;
    for (int y = std::max(y0, other.y0 - 1); y < std::min(y1, other.y1 + 1); ++y)
        for (int x = std::max(x0, other.x0 - 1); x < std::min(x1, other.x1 + 1); ++x) {
            if (!isLit(x, y)) continue;
            // The pixel itself and its eight neighbours are tried, so touching at a corner counts.
            // Points outside the other box are simply unlit.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (other.isLit(x + dx, y + dy)) return true;
        }
    return false;
}

std::string describe(const PixelBox& box) {
    std::ostringstream text;
    text << "[" << box.x0 << ".." << box.x1 << "] x [" << box.y0 << ".." << box.y1 << "]";
    return text.str();
}

namespace {

bool isLitPixel(const std::vector<std::uint8_t>& rgb, int width, int x, int y) {
    const std::uint8_t* pixel = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    // The strongest channel decides, so coloured parts count as well: pure red at 200 is lit here
    // but never bright in brightPixels.
    return std::max({pixel[0], pixel[1], pixel[2]}) >= 48;
}

} // namespace

PixelBox litBox(const std::vector<std::uint8_t>& rgb, int width, int height) {
    // The box starts inside out, so a picture with no lit pixel stays empty. The first lit pixel,
    // say (7, 3), turns it into 7 to 8 by 3 to 4.
    PixelBox box{width, height, 0, 0, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!isLitPixel(rgb, width, x, y)) continue;
            box.x0 = std::min(box.x0, x);
            box.y0 = std::min(box.y0, y);
            box.x1 = std::max(box.x1, x + 1);
            box.y1 = std::max(box.y1, y + 1);
        }
    if (box.empty()) return box;
    // The flags need a second pass, because their row length is known only once the box is final.
    // They are stored row by row, as isLit reads them.
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) box.lit.push_back(isLitPixel(rgb, width, x, y));
    return box;
}

std::vector<PixelBox> drawEachControl(MenuDialog& menu, int width, int height) {
    std::vector<PixelBox> boxes;
    for (const auto& control : menu.getControls()) {
        startFrame(width, height);
        control->draw();
        // Empty boxes are kept too, so that a box's place in the result remains the control's
        // place in the menu.
        boxes.push_back(litBox(readFrame(width, height), width, height));
    }
    return boxes;
}

void expectDrawnApart(const std::vector<PixelBox>& boxes, int width, int height, const std::string& what) {
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].empty()) continue;
        ++drawn;
        const PixelBox& box = boxes[i];
        // At least one dark pixel must remain on each side, since a control cut off by the window
        // would be lit right up to the edge.
        EXPECT_TRUE(box.x0 > 0 && box.y0 > 0 && box.x1 < width && box.y1 < height)
            << what << ": control " << i << " reaches the edge at " << describe(box);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(boxes[j].touches(box))
                << what << ": controls " << j << " and " << i << " touch: " << describe(boxes[j]) << " and "
                << describe(box);
    }
    // Without this a menu that drew nothing, or a single control, would pass with no pair
    // compared.
    EXPECT_GT(drawn, 1u) << what;
}

void MenuWindowTest::SetUp() {
    window = testing_support::openTestWindow(640, 480);
    // The skip returns from SetUp with mainMenu still empty, and TearDown runs all the same, so it
    // has to cope with that.
    if (window == nullptr) GTEST_SKIP() << "no display for an OpenGL context";
    VariableDatabase::instance().set("directory", VORLAK_DATA_DIRECTORY, AccessLevel::Program);
    prepare();
    MenuStack::instance().setViewport(&viewport);
    mainMenu = std::make_unique<MainMenu>();
}

// The stack is emptied while the menus on it are still alive, and only then are they destroyed.
void MenuWindowTest::TearDown() {
    while (MenuStack::instance().isActive()) MenuStack::instance().pop();
    // The viewport is a member of the fixture and dies with it, so the stack, which outlives the
    // test, must let go of it.
    MenuStack::instance().setViewport(nullptr);
    dropMenus();
    mainMenu.reset();
}

} // namespace vorlak::test
