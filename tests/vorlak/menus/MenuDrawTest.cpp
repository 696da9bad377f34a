// A menu of every kind of control drawn in a real window with the game's own font and arrow, at
// the smallest and a large window size.

#include "GlTestWindow.h"
#include "MenuDrawing.h"

#include "config/VariableDatabase.h"
#include "ogl/OpenGLTexFont.h"
#include "ogl/OpenGl.h"
#include "ogl/TextureLibrary.h"
#include "system/AppWindow.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiChoice.h"
#include "vorlak/menus/HUDuiImageCaption.h"
#include "vorlak/menus/HUDuiTextField.h"
#include "vorlak/menus/MenuDialog.h"
#include "vorlak/menus/MenuKeyHandler.h"
#include "vorlak/menus/MenuLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace vorlak {
namespace {

/// A settings menu as the game's are made: a title outside the ring, then one row per control.
class SampleMenu : public MenuDialog {
public:
    // The order of the controls is a contract: the test takes the callsign field as control 1 and
    // the team choice as control 2, and onResize has one row style for each of the six.
    explicit SampleMenu(const OpenGLTexFont& font) {
        auto& title = addControl<HUDuiCaption>();
        title.setString("Sample Options");
        auto& callsign = addControl<HUDuiTextField>();
        callsign.setLabel("Callsign:");
        callsign.setMaxLength(31);
        callsign.setString("Gunner");
        auto& team = addControl<HUDuiChoice>();
        team.setLabel("Team:");
        // The list is replaced through the reference that getList returns, so update() has to
        // follow for the choice to take up its new entries.
        team.getList() = {"Automatic", "Rogue", "Red Team"};
        team.update();
        auto& volume = addControl<HUDuiChoice>();
        volume.setLabel("Sound Volume:");
        // The steps must exist before one is chosen. Eleven of them have the indices 0 to 10, so
        // index 6 is one past the middle.
        volume.fillSliderSteps(11);
        volume.setIndex(6);
        auto& picture = addControl<HUDuiImageCaption>();
        picture.setString("Arrow picture");
        // Without the texture the control keeps its text alone, and the rest of the menu can still
        // be drawn and checked.
        if (const Texture* texture = TextureLibrary::instance().getTexture("menu_arrow", false))
            picture.setTexture(*texture);
        auto& help = addControl<HUDuiCaption>();
        // The address of pages is handed over, which is why it is a member and not a local. It is
        // already filled when the constructor's body runs, and the line reads "Page 1 of 3".
        help.setString("Page {1} of {2}", &pages);
        help.setDimUnfocused(true);
        // The font is set after the last control is added, so none is missed, and before onResize,
        // which measures the title with it.
        for (const auto& control : getControls()) control->setFont(font);
        linkControls(1, 5);
    }

    MenuKeyHandler* keyHandler() override { return &MenuDefaultKeyHandler::getInstance(); }
    void onEnter() override {}
    void onResize(int width, int height) override {
        MenuDialog::onResize(width, height);
        // One entry for each control, in the order of the constructor; a control added there needs
        // its row here as well.
        static constexpr std::array kRows{MenuRowStyle{1.0f / 15.0f, 0.0f, 1.0f / 15.0f},
                                          MenuRowStyle{},
                                          MenuRowStyle{},
                                          MenuRowStyle{},
                                          MenuRowStyle{},
                                          MenuRowStyle{}};
        layoutMenuRows(getControls(), 0, kRows, MenuColumn{0.5f, 0.95f, 0.0f}, width, height);
        // The row layout has already placed the title, so only its x is replaced and its y is
        // kept. A title 200 wide in a window of 640 starts at 320 - 100 = 220. The measured text
        // must stay the same as the string set in the constructor.
        getControls()[0]->setPosition(0.5f * static_cast<float>(width) -
                                          0.5f * getControls()[0]->getFont().getStringWidth("Sample Options"),
                                      getControls()[0]->getY());
    }

private:
    const std::vector<std::string> pages{"1", "3"};
};

using test::brightPixels;
using test::keepPicture;
using test::readFrame;
using test::resizeWindow;
using test::screenHolds;
using test::startFrame;

/// The arrow picture's colour: strong red, little blue.
int orangePixels(const std::vector<std::uint8_t>& rgb, int width, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Rows are packed without padding, three bytes a pixel, so x = 2, y = 1 at width 640
            // starts at byte 1926. Nothing is clipped here, unlike in brightPixels, so the
            // caller's box must lie inside the picture.
            const std::uint8_t* pixel = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            // White and grey text fails this test, because its blue is as strong as its red.
            if (pixel[0] >= 180 && pixel[2] < 100) ++count;
        }
    return count;
}

TEST(MenuDrawTest, EveryControlAtTwoWindowSizes) {
    AppWindow* window = testing_support::openTestWindow(640, 480);
    if (window == nullptr) GTEST_SKIP() << "no display for an OpenGL context";
    // The data directory has to be set before getFont, which finds the game's font through it.
    VariableDatabase::instance().set("directory", VORLAK_DATA_DIRECTORY, AccessLevel::Program);
    const OpenGLTexFont font = getFont(2, false);
    ASSERT_TRUE(font.isValid());

    for (const auto& [width, height] : {std::array{640, 480}, std::array{1920, 1080}}) {
        // No room for a frame is asked for, so a screen of exactly 1920 x 1080 still gets the
        // large size, which the default of 64 would refuse on Windows.
        if (!screenHolds(*window, width, height, 0)) {
            std::printf("the screen holds no %d x %d window: not drawn\n", width, height);
            continue;
        }
        // A screen that is too small is only reported, but a window that refuses a size the screen
        // should hold counts as a failure. Either way the other size is still tried.
        if (!resizeWindow(*window, width, height)) {
            ADD_FAILURE() << "the screen holds no " << width << " x " << height << " window";
            continue;
        }
        SampleMenu menu(font);
        menu.onResize(width, height);
        HUDui::setFocus(menu.getControls()[2].get());

        startFrame(width, height);
        menu.render();
        const auto rgb = readFrame(width, height);
        keepPicture("menu-" + std::to_string(width), width, height, rgb);
        // The menu is destroyed at the end of this round, so the focus must not go on pointing at
        // one of its controls.
        HUDui::setFocus(nullptr);

        // The focused choice is white, its orange arrow in the gap left of x; the unfocused
        // field is grey and never reaches white.
        const HUDuiWidget& team = *menu.getControls()[2];
        const HUDuiWidget& callsign = *menu.getControls()[1];
        const int row = static_cast<int>(font.getAscent());
        const int lineHeight = height / 30;
        const int teamX = static_cast<int>(team.getX());
        const int teamY = static_cast<int>(team.getY());
        const int callsignY = static_cast<int>(callsign.getY());
        // Level 250 in every channel lets only near-white text count, which tells the focused row
        // from a grey one.
        EXPECT_GT(brightPixels(rgb, width, height, teamX, teamY, width, teamY + lineHeight, 250), 10)
            << width;
        // At 480 the line height is 16, so the box is the 16 columns left of x, from 5 rows below
        // the row's y to 16 above it.
        EXPECT_GT(
            orangePixels(rgb, width, teamX - lineHeight, teamY - lineHeight / 3, teamX, teamY + lineHeight),
            4)
            << width;
        EXPECT_EQ(brightPixels(rgb, width, height, 0, callsignY, width, callsignY + row / 2, 200), 0)
            << width;
        // The same field must show at level 150; otherwise the zero count at level 200 would also
        // hold for a field that was not drawn at all.
        EXPECT_GT(brightPixels(rgb, width, height, teamX, callsignY, width, callsignY + lineHeight, 150), 10)
            << width;
        // Labels sit left of x, values right of it.
        EXPECT_GT(
            brightPixels(rgb, width, height, 0, callsignY, teamX - lineHeight, callsignY + lineHeight, 150),
            10)
            << width;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

} // namespace
} // namespace vorlak
