#pragma once

// What the drawing tests of the menus share: the view of the size the test sets, the window sized
// and a frame drawn and read back as the game draws one, bright pixels counted, the checks that a
// menu's controls stand inside the window and apart, by their fonts' room and by the pixels each
// draws, and a fixture with the test window and the main menu.

#include "MenuView.h"

#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuStack.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorlak::test {

/// Asks the window for the size and waits until it shows it; false when it never does.
bool waitForWindowSize(AppWindow& window, int width, int height);
/// The same, then a swap, at which the context takes the new size of its drawable.
bool resizeWindow(AppWindow& window, int width, int height);
/// Whether the screen shows a window of the size with the room of a frame around it: Windows draws
/// nothing of a window that reaches beyond the screen; an X server draws it all.
bool screenHolds(AppWindow& window, int width, int height, int frameRoom = 64);

/// Viewport, scissor box and projection of window pixels, origin at the bottom left, on a black
/// back buffer, with the draw state reset.
void startFrame(int width, int height);
/// The back buffer, bottom row first, three bytes a pixel.
std::vector<std::uint8_t> readPixels(int width, int height);
/// The draw state reset, then the back buffer read.
std::vector<std::uint8_t> readFrame(int width, int height);
/// Writes the picture as "<name>.png" into the folder that VORLAK_TEST_PICTURES names, if it names
/// one.
void keepPicture(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgb);
/// Sizes the window, draws the stack's top menu as the game does and reads the picture back, kept
/// as "<name>-<width>.png"; empty when the window does not take the size.
std::vector<std::uint8_t> drawTopMenu(AppWindow& window, int width, int height, const std::string& name);

/// The pixels of x0 <= x < x1, y0 <= y < y1 inside the window whose every channel is at least the
/// level.
int brightPixels(const std::vector<std::uint8_t>& rgb, int width, int height, int x0, int y0, int x1, int y1,
                 int level);

/// What a control covers on the screen, in window pixels.
struct Box {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    /// Whether the two share more than the slack on both axes.
    bool overlaps(const Box& other, float slack = 0.0f) const {
        return left + slack < other.right && other.left + slack < right && bottom + slack < other.top &&
               other.bottom + slack < top;
    }
};

std::string describe(const Box& box);

/// A control of a menu that shows something, by its place among the menu's controls.
struct ShownControl {
    std::size_t index = 0;
    Box box;
};

/// Every control lies inside the window and clear of every other one.
void expectInsideAndApart(const std::vector<ShownControl>& shown, int width, int height,
                          const std::string& what, float slack = 0.0f);

/// The pixels that something drawn covers, as a rectangle x0 <= x < x1, y0 <= y < y1, and which of
/// them are lit.
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    std::vector<bool> lit;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool isLit(int x, int y) const;
    /// Whether a lit pixel of one is on or next to a lit pixel of the other.
    bool touches(const PixelBox& other) const;
};

std::string describe(const PixelBox& box);

/// The lit pixels of a picture.
PixelBox litBox(const std::vector<std::uint8_t>& rgb, int width, int height);

/// Each of a menu's controls drawn alone on a black frame, by its place among the controls; a
/// control that draws nothing has an empty box.
std::vector<PixelBox> drawEachControl(MenuDialog& menu, int width, int height);

/// More than one control drew something, and each that did stays clear of the window's edges and
/// of every other one's lit pixels.
void expectDrawnApart(const std::vector<PixelBox>& boxes, int width, int height, const std::string& what);

/// The test program's window at 640 x 480 with the game's data, the test's view under the menu
/// stack and the main menu made; the test skips without a display. Everything left on the stack is
/// taken off at the end.
class MenuWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// What a test needs before the main menu is made.
    virtual void prepare() {}
    /// Drops the test's own menus, once the stack is empty and before the main menu goes.
    virtual void dropMenus() {}

    AppWindow* window = nullptr;
    FixedViewport viewport;
    std::unique_ptr<MainMenu> mainMenu;
};

} // namespace vorlak::test
