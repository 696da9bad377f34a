// The options, GUI options and video format menus without a window: which rows they offer on
// which machine, what moving a list writes, and how the video formats are paged, highlighted and
// tried.

#include "OptionsMenuFixture.h"

#include "config/TranslationCatalog.h"
#include "config/VariableDatabase.h"
#include "ogl/OpenGLTexFont.h"
#include "ogl/Texture.h"
#include "system/sound/Sound.h"
#include "vorlak/browser/KnownServerCache.h"
#include "vorlak/menus/GuiOptionsMenu.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiChoice.h"
#include "vorlak/menus/KeyMappingMenu.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/menus/OptionsMenu.h"
#include "vorlak/menus/SaveWorldMenu.h"
#include "vorlak/menus/VideoFormatMenu.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/startup/LaunchOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vorlak {
namespace {

using test::FormatListDisplay;

constexpr AccessLevel kProgram = AccessLevel::Program;
VariableDatabase& variables() { return VariableDatabase::instance(); }

KeyEvent special(SpecialKey code) { return KeyEvent::ofSpecial(code); }
KeyEvent character(char c) { return KeyEvent::ofCharacter(c); }

/// Menus on the stack in a 640 x 480 view, with no game objects unless a test adds them.
class MenuFixture : public test::MenuViewTest {
protected:
    // Undoes what a test leaves in the shared playing state, then lets the base class clean up
    // while the menus still exist. The stack is handed plain pointers to menus, so the menus are
    // destroyed last; clearing them earlier would leave it pointing at freed objects.
    void TearDown() override {
        // The test's displays are gone by now.
        PlayingState& state = playingState();
        // Tests keep their displays as locals, so by now this pointer dangles. It is cleared
        // before the base class runs, so that nothing called there can reach a dead display.
        state.display = nullptr;
        // A trial started by one test would otherwise still count as running in the next, where
        // neither T nor Enter would switch formats.
        state.videoTrialTime = 0.0f;
        MenuViewTest::TearDown();
        menus.clear();
    }
    /// A menu that lives until the stack has been emptied.
    template <class Menu>
    Menu& make() {
        // Each menu has its own heap allocation, so references handed out earlier stay valid when
        // a later call makes the vector grow. Tests rely on this when they make a second menu
        // beside the first.
        menus.push_back(std::make_unique<Menu>());
        return static_cast<Menu&>(*menus.back());
    }
    /// Focuses a list and steps it right once, as the player does.
    static void stepRight(HUDuiChoice& list) {
        // Key presses go to the control that has the focus, so without this the arrow would reach
        // whichever control a previous step left focused. Right on the last entry wraps to the
        // first, which several tests use to return to index 0.
        list.setFocus();
        EXPECT_TRUE(HUDui::dispatchKeyPress(special(SpecialKey::RightArrow)));
    }

    std::vector<std::unique_ptr<MenuDialog>> menus;
};

// Checks the conversions between settings and list positions on their own, without a menu. For
// texture replacement the first argument says whether lighting is on and the second is the
// quality: only unlit at quality 0 or 1 gives "1".
TEST(OptionRules, TextureReplaceGammaStepsAndCacheAges) {
    EXPECT_EQ(textureReplaceSetting(false, 0), "1");
    EXPECT_EQ(textureReplaceSetting(false, 1), "1");
    EXPECT_EQ(textureReplaceSetting(false, 2), "0");
    EXPECT_EQ(textureReplaceSetting(true, 0), "0");

    // The expected values double every five steps around 1.0 at step 5, that is 2 to the power
    // (step - 5) / 5. Step 14 gives 2 to the power 1.8, about 3.48.
    EXPECT_FLOAT_EQ(gammaOfStep(0), 0.5f);
    EXPECT_FLOAT_EQ(gammaOfStep(5), 1.0f);
    EXPECT_FLOAT_EQ(gammaOfStep(10), 2.0f);
    EXPECT_NEAR(gammaOfStep(14), 3.48f, 0.01f);
    // Gamma is stored as a rounded float, so the way back has to land on the very step it came
    // from for each of the 15 steps. An inverse that cut off a result just under a whole number
    // would show the list one entry too low.
    for (int step = 0; step < 15; ++step) EXPECT_EQ(gammaStep(gammaOfStep(step)), step);
    // A gamma of 0 or not a number gives a step below the list, which the list clamps.
    EXPECT_LT(gammaStep(0.0f), 0);
    // Converting a NaN to an integer is undefined in C++, so this input has to be told apart
    // before any such conversion.
    EXPECT_LT(gammaStep(std::nanf("")), 0);

    // Pairs of minutes and expected entry. Listed ages give their own position, such as 1440
    // minutes for entry 7; the unlisted 120 and the negative -3 both fall back to entry 4, the one
    // for 60 minutes.
    const std::pair<int, int> ages[] = {{0, 0}, {5, 1}, {60, 4}, {120, 4}, {1440, 7}, {43200, 9}, {-3, 4}};
    for (const auto& [minutes, entry] : ages) EXPECT_EQ(serverCacheAgeEntry(minutes), entry) << minutes;

    EXPECT_FLOAT_EQ(panelOpacityOfStep(3), 0.3f);
    // A value between two steps goes to the nearest: 0.25 is 2.5 tenths, and the half rounds up to
    // 3.
    EXPECT_EQ(panelOpacityStep(0.25f), 3);
    EXPECT_EQ(panelOpacityStep(1.0f), 10);
}

TEST_F(MenuFixture, TheVideoFormatItemNeedsTwoFormatsAndMovesTheSecondColumn) {
    // Each turn has its own display, which dies at the end of the turn while the menu made for it
    // lives on until the end of the test. The shared pointer is therefore set again before the
    // next menu is made.
    for (const int formats : {1, 2}) {
        FormatListDisplay display(formats);
        playingState().display = &display;
        auto& menu = make<OptionsMenu>();
        menu.onResize(640, 480);
        const auto& controls = menu.getControls();
        const bool offered = formats >= 2;
        // The only difference between the two machines is the video format item, so exactly one
        // control more is expected when it is offered.
        ASSERT_EQ(controls.size(), offered ? 18u : 17u);
        EXPECT_EQ(menu.item(OptionsItem::VideoFormat) != nullptr, offered);
        // The first half of the rows stands at 0.3 of the width, the rest at 0.8.
        const std::size_t second = controls.size() / 2 + 1;
        // Rows are counted from index 1. With 18 controls the second column starts at 18 / 2 + 1 =
        // 10, with 17 at 17 / 2 + 1 = 9. Brightness heads it both times, because the item that
        // drops out stands before it and moves it up by one.
        EXPECT_EQ(controls[second].get(), menu.list(OptionsTag::Brightness)) << formats;
        EXPECT_FLOAT_EQ(controls[second - 1]->getX(), 0.3f * 640.0f);
        EXPECT_FLOAT_EQ(controls[second]->getX(), 0.8f * 640.0f);
        // Both columns start at the same height; index 1 is the top row of the first one.
        EXPECT_FLOAT_EQ(controls[second]->getY(), controls[1]->getY());
        EXPECT_EQ(controls.back().get(), menu.item(OptionsItem::SaveWorld));
    }
}

TEST_F(MenuFixture, WhatTheMachineCannotDoIsShownAsOneEntry) {
    // No window to set the gamma on, no sound, no GL context to have depth bits.
    auto& menu = make<OptionsMenu>();
    const std::pair<char, const char*> lone[] = {{OptionsTag::Brightness, "Unavailable"},
                                                 {OptionsTag::SoundVolume, "Unavailable"},
                                                 {OptionsTag::DepthBuffer, "Not available"}};
    for (const auto& [tag, text] : lone) {
        ASSERT_NE(menu.list(tag), nullptr);
        EXPECT_EQ(menu.list(tag)->getList(), std::vector<std::string>{text}) << tag;
    }
    EXPECT_EQ(menu.list(OptionsTag::Texturing)->getList().size(), 7u);
    EXPECT_EQ(menu.list(OptionsTag::ServerCache)->getList().back(), "30 days");

    // The volume list is filled when the menu is made, so sound has to run before the second menu
    // is created. The first menu was built without sound and is of no use for this part.
    const test::RunningSound sound;
    ASSERT_TRUE(isSoundStarted());
    auto& withSound = make<OptionsMenu>();
    const auto& volumes = withSound.list(OptionsTag::SoundVolume)->getList();
    // "Off" and the volumes 1 to 10 make eleven entries, so an entry's index is the volume it
    // stands for.
    ASSERT_EQ(volumes.size(), 11u);
    EXPECT_EQ(volumes.front(), "Off");
    EXPECT_EQ(volumes.back(), "10");
}

TEST_F(MenuFixture, MovingAListWritesItsSetting) {
    auto& menu = make<OptionsMenu>();
    MenuStack::instance().push(&menu);
    const std::pair<char, const char*> flags[] = {{OptionsTag::Dithering, "dither"},
                                                  {OptionsTag::Blending, "blend"},
                                                  {OptionsTag::Smoothing, "smooth"},
                                                  {OptionsTag::Shadows, "shadows"}};
    for (const auto& [tag, name] : flags) {
        HUDuiChoice& list = *menu.list(tag);
        // Starting from a known entry makes the outcome independent of the setting's default. The
        // first step goes from 0 to 1, and the second wraps from the last of two entries back to
        // 0, so both values are seen being written.
        list.setIndex(0);
        stepRight(list);
        EXPECT_EQ(variables().get(name), "1") << name;
        stepRight(list);
        EXPECT_EQ(variables().get(name), "0") << name;
    }
    // The depth buffer that is not there can only be turned off.
    stepRight(*menu.list(OptionsTag::DepthBuffer));
    EXPECT_EQ(variables().get("zbuffer"), "0");

    HUDuiChoice& texturing = *menu.list(OptionsTag::Texturing);
    // One step from index 1 selects index 2, whose setting is written by name and not by number.
    texturing.setIndex(1);
    stepRight(texturing);
    EXPECT_EQ(variables().get("texture"), "linear");
    // Starting on the last filter makes the step wrap to index 0. The filter in use is checked as
    // well as the variable, since the choice has to reach the textures and not merely be stored.
    texturing.setIndex(Texture::kFilterCount - 1);
    stepRight(texturing);
    EXPECT_EQ(variables().get("texture"), "no");
    EXPECT_EQ(Texture::getFilter(), 0);

    // Unlit and low, textures replace the colour; lit, they do not; the rule is never saved.
    HUDuiChoice& lighting = *menu.list(OptionsTag::Lighting);
    // Index 1 is lit, so the first step wraps to unlit and the second returns to lit. The "1"
    // after the first step also depends on the quality being below 2, which this test leaves as it
    // finds it.
    lighting.setIndex(1);
    stepRight(lighting);
    EXPECT_EQ(variables().get("_texturereplace"), "1");
    stepRight(lighting);
    EXPECT_EQ(variables().get("lighting"), "1");
    EXPECT_EQ(variables().get("_texturereplace"), "0");
    EXPECT_FALSE(variables().isPersistent("_texturereplace"));

    // This choice is kept in the launch options and not in the variable database, so it is read
    // back from there. The two steps leave it off again.
    currentLaunchOptions().useUDP = false;
    stepRight(*menu.list(OptionsTag::Udp));
    EXPECT_TRUE(currentLaunchOptions().useUDP);
    stepRight(*menu.list(OptionsTag::Udp));
    EXPECT_FALSE(currentLaunchOptions().useUDP);
}

TEST_F(MenuFixture, TheCacheAgeListSetsTheCachesAgeAndShowsAnUnlistedOneAsAnHour) {
    KnownServerCache& cache = KnownServerCache::instance();
    // The cache is one object shared by the whole test program and TearDown does not restore it,
    // so the age is remembered here and put back at the end.
    const int kept = cache.getMaxAgeMinutes();
    auto& menu = make<OptionsMenu>();
    MenuStack::instance().push(&menu);
    HUDuiChoice& ages = *menu.list(OptionsTag::ServerCache);
    // The step goes from entry 3 to entry 4, which stands for 60 minutes.
    ages.setIndex(3);
    stepRight(ages);
    EXPECT_EQ(cache.getMaxAgeMinutes(), 60);
    ages.setFocus();
    // End jumps to the last entry, 30 days or 30 * 24 * 60 = 43200 minutes. Right then wraps to
    // the first, whose age is 0.
    EXPECT_TRUE(HUDui::dispatchKeyPress(special(SpecialKey::End)));
    EXPECT_EQ(cache.getMaxAgeMinutes(), 43200);
    EXPECT_TRUE(HUDui::dispatchKeyPress(special(SpecialKey::RightArrow)));
    EXPECT_EQ(cache.getMaxAgeMinutes(), 0) << "Off / Backup Mode";
    cache.setMaxAgeMinutes(kept);
}

TEST_F(MenuFixture, TheVolumeListChangesNothingWhileSoundIsOff) {
    // The value 7 differs from the index of the lone "Unavailable" entry, 0. If the list wrote its
    // index without sound, the player's stored volume would be lost and the check below would see
    // "0".
    variables().set("volume", "7", kProgram);
    auto& menu = make<OptionsMenu>();
    MenuStack::instance().push(&menu);
    stepRight(*menu.list(OptionsTag::SoundVolume));
    EXPECT_EQ(variables().get("volume"), "7");

    const test::RunningSound sound;
    auto& withSound = make<OptionsMenu>();
    MenuStack::instance().push(&withSound);
    HUDuiChoice& volume = *withSound.list(OptionsTag::SoundVolume);
    // With sound running the index is the volume: the step from 3 to 4 has to change both the
    // stored variable and the volume in effect.
    volume.setIndex(3);
    stepRight(volume);
    EXPECT_EQ(variables().get("volume"), "4");
    EXPECT_EQ(getEffectsVolume(), 4);
}

TEST_F(MenuFixture, EnterOpensEachSubMenuOnceAndListsDoNothing) {
    // With fewer than two formats the menu has no video format item, and the loop below would call
    // setFocus through a null pointer.
    FormatListDisplay display(3);
    playingState().display = &display;
    auto& menu = make<OptionsMenu>();
    MenuStack::instance().push(&menu);

    menu.list(OptionsTag::Quality)->setFocus();
    EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
    EXPECT_EQ(MenuStack::instance().top(), &menu);

    // Each lambda names MenuDialog* as its return type, so that all of them convert to the one
    // function pointer type of the table whatever menu class the getter returns. The getter is
    // called only after Enter, once the submenu has been opened.
    const std::pair<OptionsItem, MenuDialog* (*)(const OptionsMenu&)> subMenus[] = {
        {OptionsItem::VideoFormat,
         [](const OptionsMenu& m) -> MenuDialog* { return m.getVideoFormatMenu(); }},
        {OptionsItem::KeyMapping, [](const OptionsMenu& m) -> MenuDialog* { return m.getKeyMappingMenu(); }},
        {OptionsItem::GuiOptions, [](const OptionsMenu& m) -> MenuDialog* { return m.getGuiOptionsMenu(); }},
        {OptionsItem::SaveWorld, [](const OptionsMenu& m) -> MenuDialog* { return m.getSaveWorldMenu(); }},
    };
    for (const auto& [which, subMenu] : subMenus) {
        menu.item(which)->setFocus();
        EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
        MenuDialog* opened = subMenu(menu);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(MenuStack::instance().top(), opened);
        EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Escape)));
        EXPECT_EQ(MenuStack::instance().top(), &menu);
        // Closing the submenu has to give the focus back to the item that opened it; the second
        // Enter below relies on that.
        EXPECT_EQ(HUDui::getFocus(), menu.item(which));
        // The same menu opens again.
        EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
        EXPECT_EQ(MenuStack::instance().top(), opened);
        // Leaves the options menu on top again, as the next turn of the loop expects.
        MenuStack::instance().pop();
    }
}

TEST_F(MenuFixture, GuiListsWriteTheirSettingsButNotTheUnderlineColour) {
    auto& menu = make<GuiOptionsMenu>();
    MenuStack::instance().push(&menu);
    ASSERT_EQ(menu.getControls().size(), 13u);
    const std::pair<char, const char*> flags[] = {{GuiOptionsTag::EnhancedRadar, "enhancedradar"},
                                                  {GuiOptionsTag::BigFont, "bigfont"},
                                                  {GuiOptionsTag::ColoredShots, "coloredradarshots"},
                                                  {GuiOptionsTag::Coloring, "colorful"}};
    for (const auto& [tag, name] : flags) {
        HUDuiChoice& list = *menu.list(tag);
        list.setIndex(0);
        stepRight(list);
        EXPECT_EQ(variables().get(name), "1") << name;
    }
    // These lists store the index itself, so moving from entry 1 to entry 2 writes "2". Starting
    // at 1 tells them from the on and off lists above.
    const std::pair<char, const char*> numbers[] = {{GuiOptionsTag::ShotLength, "linedradarshots"},
                                                    {GuiOptionsTag::ShotSize, "sizedradarshots"},
                                                    {GuiOptionsTag::KillerHighlight, "killerhighlight"}};
    for (const auto& [tag, name] : numbers) {
        HUDuiChoice& list = *menu.list(tag);
        list.setIndex(1);
        stepRight(list);
        EXPECT_EQ(variables().get(name), "2") << name;
    }

    // The variable is removed first, so that finding it still unset afterwards proves the list did
    // not write it.
    variables().unset("underline", kProgram);
    HUDuiChoice& underline = *menu.list(GuiOptionsTag::UnderlineColor);
    underline.setIndex(0);
    stepRight(underline);
    EXPECT_EQ(getUnderlineColorMode(), "1");
    EXPECT_FALSE(variables().isSet("underline"));
    // The underline mode lives outside the variable database, so it is set back by hand for the
    // tests that follow.
    setUnderlineColorMode(0);

    // Without installed catalogues the locale list holds "default" alone, and choosing it names it.
    HUDuiChoice& locale = *menu.list(GuiOptionsTag::Locale);
    EXPECT_EQ(locale.getList().front(), "default");
    stepRight(locale);
    EXPECT_EQ(variables().get("locale"), "default");
    EXPECT_EQ(getLocale(), "default");
}

TEST_F(MenuFixture, VideoFormatsArePagedThirtyToAPage) {
    // 45 formats fill one page of 30 and half of a second. Format i stands in row i % 30 of page i
    // / 30, both counted from 0, while the names and the page caption count from 1.
    FormatListDisplay display(45);
    playingState().display = &display;
    auto& menu = make<VideoFormatMenu>();
    MenuStack::instance().push(&menu);
    EXPECT_EQ(menu.getSelected(), 0);
    EXPECT_EQ(HUDui::getFocus(), &menu.row(0));
    EXPECT_EQ(menu.pageCaption().getString(), "Page 1 of 2");
    EXPECT_EQ(menu.currentFormatCaption().getString(), "Format 1");
    EXPECT_EQ(menu.row(29).getString(), "Format 30");

    // Up on the first wraps to the last, on its own page, which shows 15 names and 15 empty rows.
    EXPECT_TRUE(HUDui::dispatchKeyPress(special(SpecialKey::UpArrow)));
    EXPECT_EQ(menu.getSelected(), 44);
    // Format 44 is on the second page, in row 44 - 30 = 14.
    EXPECT_EQ(HUDui::getFocus(), &menu.row(14));
    EXPECT_EQ(menu.pageCaption().getString(), "Page 2 of 2");
    EXPECT_EQ(menu.row(14).getString(), "Format 45");
    // The 30 rows are reused for every page, so those past the last format have to be blanked or
    // they would keep names from the first page.
    EXPECT_EQ(menu.row(15).getString(), "");
    // Down on the last goes to the first; Tab moves as Down does; the page keys jump and wrap.
    EXPECT_TRUE(HUDui::dispatchKeyPress(special(SpecialKey::DownArrow)));
    EXPECT_EQ(menu.getSelected(), 0);
    EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Tab)));
    EXPECT_EQ(menu.getSelected(), 1);
    EXPECT_TRUE(HUDui::dispatchKeyPress(special(SpecialKey::PageDown)));
    // A page down adds 30 to the selection, here 1 + 30 = 31.
    EXPECT_EQ(menu.getSelected(), 31);
    menu.setSelected(5);
    EXPECT_TRUE(HUDui::dispatchKeyPress(special(SpecialKey::PageUp)));
    // From 5 a page up would lead to -25. The selection goes to the last format, 44, and not to 20
    // as wrapping around 45 would give.
    EXPECT_EQ(menu.getSelected(), 44);
    // The menu also takes the release of the keys it moves by, but it leaves the release of Tab to
    // others.
    for (const SpecialKey key :
         {SpecialKey::UpArrow, SpecialKey::DownArrow, SpecialKey::PageUp, SpecialKey::PageDown})
        EXPECT_TRUE(HUDui::dispatchKeyRelease(special(key)));
    EXPECT_FALSE(HUDui::dispatchKeyRelease(character(KeyCharacters::Tab)));

    // Reopened, it starts from the display's current format again.
    MenuStack::instance().pop();
    MenuStack::instance().push(&menu);
    // The selection stood at 44 when the menu closed. Moving it never switched the display, whose
    // current format is still 0.
    EXPECT_EQ(menu.getSelected(), 0);
    EXPECT_EQ(menu.pageCaption().getString(), "Page 1 of 2");
}

TEST_F(MenuFixture, AFewFormatsNeedNoPageAndOneCannotBeSwitched) {
    // Thirty is the largest count that fits on one page: the last row is in use and there is still
    // no page caption.
    FormatListDisplay display(30);
    playingState().display = &display;
    auto& thirty = make<VideoFormatMenu>();
    MenuStack::instance().push(&thirty);
    EXPECT_EQ(thirty.pageCaption().getString(), "");
    EXPECT_EQ(thirty.row(29).getString(), "Format 30");
    MenuStack::instance().pop();

    FormatListDisplay single(1);
    playingState().display = &single;
    auto& one = make<VideoFormatMenu>();
    // With a single format there is no row to choose, so the menu names no control to focus when
    // it opens.
    EXPECT_EQ(one.getSavedFocus(), nullptr);
    EXPECT_EQ(one.currentFormatCaption().getString(), "<switching not available>");
    MenuStack::instance().push(&one);
    // The key counts as handled although nothing is switched.
    EXPECT_TRUE(HUDui::dispatchKeyPress(character('t')));
    EXPECT_TRUE(single.switches.empty());

    FormatListDisplay none(0);
    playingState().display = &none;
    auto& empty = make<VideoFormatMenu>();
    MenuStack::instance().push(&empty);
    // Without formats the selection is -1, an index that Enter must not use. Moving must not wrap
    // around a count of 0 either, as a remainder by zero is undefined.
    EXPECT_EQ(empty.getSelected(), -1);
    EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
    EXPECT_TRUE(HUDui::dispatchKeyPress(special(SpecialKey::DownArrow)));
}

TEST_F(MenuFixture, ATrialLeavesTheMenuOpenAndAKeyDuringItMarksNothing) {
    FormatListDisplay display(3);
    playingState().display = &display;
    auto& menu = make<VideoFormatMenu>();
    MenuStack::instance().push(&menu);
    // Moves from the current format 0 to format 1, so that the trial has something different to
    // switch to.
    EXPECT_TRUE(HUDui::dispatchKeyPress(special(SpecialKey::DownArrow)));
    EXPECT_TRUE(HUDui::dispatchKeyPress(character('T')));
    EXPECT_EQ(display.switches, std::vector<int>{1});
    EXPECT_EQ(display.getCurrentResolution(), 1);
    EXPECT_GT(playingState().videoTrialTime, 0.0f);
    EXPECT_EQ(MenuStack::instance().top(), &menu);
    EXPECT_EQ(menu.currentFormatCaption().getString(), "Format 2");

    // While the trial runs, neither T nor Enter switches or flags the format.
    EXPECT_TRUE(HUDui::dispatchKeyPress(special(SpecialKey::DownArrow)));
    EXPECT_TRUE(HUDui::dispatchKeyPress(character('t')));
    EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
    // The selection is on format 2 by now, so a second entry here would mean that one of the two
    // keys had started another switch.
    EXPECT_EQ(display.switches.size(), 1u);
    EXPECT_FALSE(menu.isUnloadable(2));
    EXPECT_EQ(menu.row(2).getString(), "Format 3");

    // After it, a format that fails to switch is flagged and never tried again.
    playingState().videoTrialTime = 0.0f;
    // The trial is over, so Enter gets as far as the display, which now refuses. The format is
    // flagged and the display stays on 1.
    display.switchSucceeds = false;
    EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
    EXPECT_TRUE(menu.isUnloadable(2));
    EXPECT_EQ(menu.row(2).getString(), "<unloadable>");
    EXPECT_EQ(display.getCurrentResolution(), 1);
    // The count is taken after the failed attempt, and the display is then set to succeed. If it
    // stays the same, the flag alone must have held both keys back.
    const std::size_t tries = display.switches.size();
    display.switchSucceeds = true;
    EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
    EXPECT_TRUE(HUDui::dispatchKeyPress(character('T')));
    EXPECT_EQ(display.switches.size(), tries);

    // For good: the display keeps the new format and no trial runs.
    menu.setSelected(0);
    EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
    EXPECT_EQ(display.getCurrentResolution(), 0);
    // Enter switches without starting the countdown that T starts, so the time stays at the 0
    // assigned above and can be compared exactly.
    EXPECT_EQ(playingState().videoTrialTime, 0.0f);
    EXPECT_EQ(menu.currentFormatCaption().getString(), "Format 1");
}

} // namespace
} // namespace vorlak
