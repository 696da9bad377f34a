// The options, GUI options and video format menus with the game's font, view and renderer in a
// real window: every row stays on the screen and clear of the others, at the smallest and a large
// window, with the widest entry of every list; the lists show the renderer's settings when laid out
// and change them when moved; and each menu is drawn.

#include "MenuDrawing.h"
#include "OptionsMenuFixture.h"

#include "config/ErrorReporting.h"
#include "config/TranslationCatalog.h"
#include "config/VariableDatabase.h"
#include "ogl/OpenGl.h"
#include "render/MainView.h"
#include "render/ViewRenderer.h"
#include "system/AppWindow.h"
#include "vorlak/browser/KnownServerCache.h"
#include "vorlak/hud/ControlPanel.h"
#include "vorlak/menus/GuiOptionsMenu.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiChoice.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/menus/OptionsMenu.h"
#include "vorlak/menus/VideoFormatMenu.h"
#include "vorlak/play/PlayingState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorlak {
namespace {

using test::Box;
using test::FormatListDisplay;
using test::ShownControl;

VariableDatabase& variables() { return VariableDatabase::instance(); }

/// The label, the arrow's gap and the widest text the control can show.
Box boxOf(HUDuiWidget& control) {
    // A control that is neither a choice list nor a caption keeps a widest text of 0, and so does
    // an empty caption. Without a label, the left and right edges of its box then coincide, which
    // the callers take to mean that it shows nothing.
    const OpenGLTexFont& font = control.getFont();
    float widest = 0.0f;
    if (auto* list = dynamic_cast<HUDuiChoice*>(&control))
        for (const std::string& entry : list->getList())
            widest = std::max(widest, font.getStringWidth(localText(entry)));
    else if (auto* caption = dynamic_cast<HUDuiCaption*>(&control))
        widest = font.getStringWidth(caption->getString());
    // Text starts at the control's x, and only a label extends the box to the left of it. The
    // width of "99" is added to the label's own width to leave the arrow's gap.
    float left = control.getX();
    if (const std::string label = control.getLabel(); !label.empty())
        left = labelStartX(control.getX(), control.getLabelWidth(),
                           font.getStringWidth(label) + font.getStringWidth("99"));
    // The control's y is the text's baseline and y grows upwards, so the descent is taken off
    // below and the ascent added above. With a baseline of 300, a descent of 5 and an ascent of
    // 15, the box runs from 295 to 315.
    return Box{.left = left,
               .bottom = control.getY() - font.getDescent(),
               .right = control.getX() + widest,
               .top = control.getY() + font.getAscent()};
}

/// Every control with something to show lies inside the window and clear of every other, but for
/// a pixel: a descent that touches the next line's ascent shows nothing.
void expectClearLayout(MenuDialog& menu, int width, int height, const std::string& name) {
    // The menu must be laid out already, as the boxes are built from the positions and fonts the
    // controls have now.
    std::vector<ShownControl> shown;
    auto& controls = menu.getControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Box box = boxOf(*controls[i]);
        // A box without width belongs to an empty row. It is left out, or it could count as
        // touching a neighbour although nothing is drawn there. The index stays that of the full
        // control list.
        if (box.right > box.left) shown.push_back({i, box});
    }
    test::expectInsideAndApart(shown, width, height, name, 1.0f);
}

/// Lit above 100 in every channel.
constexpr int kBright = 101;

// The view, renderer and panel outlive the single test, while the display and the menus belong to
// it. Renderer settings and panel messages can therefore carry over, so a test sets or measures
// what it depends on first.
class OptionsMenuDrawTest : public test::MenuWindowTest {
protected:
    // Members are built in the order they are declared: the renderer takes the finished view, and
    // the panel takes both. Moving a declaration would hand out an object that is not constructed
    // yet.
    struct Phase {
        explicit Phase(AppWindow& window) : view(window), renderer(view), panel(view, renderer) {}
        MainView view;
        ViewRenderer renderer;
        ControlPanel panel;
    };

    void prepare() override {
        // Built from the window of the first call and kept for the rest of the run; later calls
        // reuse it. It needs a window, which is dereferenced here.
        static Phase* phase = new Phase(*window);
        PlayingState& state = playingState();
        // The playing state only borrows these pointers. The display is a member of the fixture
        // and dies with the test, so TearDown has to take it out again.
        state.display = &display;
        state.mainView = &phase->view;
        state.renderer = &phase->renderer;
        state.controlPanel = &phase->panel;
    }
    void TearDown() override {
        // Without a window nothing is undone here, and the base class's TearDown is not run
        // either.
        if (window == nullptr) return;
        PlayingState& state = playingState();
        // The display goes before the base class tears down, while the view, renderer and panel
        // stay in place until it has finished.
        state.display = nullptr;
        MenuWindowTest::TearDown();
        state.mainView = nullptr;
        state.renderer = nullptr;
        state.controlPanel = nullptr;
    }
    // Destroys the menus, so references handed out by make() are dead from here on.
    void dropMenus() override { menus.clear(); }
    // The fixture owns the new menu. The returned reference survives later calls, because a
    // growing vector moves the pointers and not the menus. The cast is exact, as the last element
    // is the Menu just added.
    template <class Menu>
    Menu& make() {
        menus.push_back(std::make_unique<Menu>());
        return static_cast<Menu&>(*menus.back());
    }
    ViewRenderer& renderer() { return *playingState().renderer; }
    // This is the live list and not a copy, so a test that compares sizes has to save the earlier
    // size itself.
    const std::vector<PanelMessage>& miscMessages() {
        return playingState().controlPanel->messages().list(3);
    }

    // Declared before the menus, so that it is destroyed after any menu still held. The page
    // captions expected below, such as "Page 1 of 2", depend on the 45.
    FormatListDisplay display{45};
    std::vector<std::unique_ptr<MenuDialog>> menus;
};

TEST_F(OptionsMenuDrawTest, EveryRowStaysOnTheScreenAndClearOfTheOthers) {
    auto& options = make<OptionsMenu>();
    auto& gui = make<GuiOptionsMenu>();
    auto& formats = make<VideoFormatMenu>();
    // The options menu has this item only when the display offers at least two formats. Without it
    // the row would go unchecked and the test would still pass.
    ASSERT_NE(options.item(OptionsItem::VideoFormat), nullptr);
    // Only the layout is checked and nothing is drawn, so the sizes need not fit the screen and
    // the window keeps its own.
    for (const auto& [width, height] : {std::array{640, 480}, std::array{1920, 1080}, std::array{800, 600}}) {
        viewport.w = width;
        viewport.h = height;
        for (const auto& [menu, name] : {std::pair<MenuDialog*, const char*>{&options, "options"},
                                         {&gui, "gui-options"},
                                         {&formats, "video-format"}}) {
            // Pushing lays the menu out at the viewport's current size, which is why each menu is
            // pushed afresh for each size.
            MenuStack::instance().push(menu);
            expectClearLayout(*menu, width, height, name);
            MenuStack::instance().pop();
        }
    }
}

TEST_F(OptionsMenuDrawTest, RowsStandOneFontHeightApartFromWhereEachColumnStarts) {
    // The menu font's line spacing is a little more than its height, so a layout by line spacing
    // drifts from the first row on.
    auto& options = make<OptionsMenu>();
    auto& gui = make<GuiOptionsMenu>();
    auto& formats = make<VideoFormatMenu>();
    viewport.w = 1920;
    viewport.h = 1080;
    // The first row's baseline lies 0.6 of the title font's height under the title's: a title at
    // 900 with a height of 50 puts it at 870.
    const auto underTitle = [](MenuDialog& menu) {
        const HUDuiWidget& title = *menu.getControls()[0];
        return title.getY() - 0.6f * title.getFont().getHeight();
    };
    // The format rows start one row height under the page caption instead: a caption at 800 and
    // rows 20 high give 780, then 760, and so on.
    const auto underPage = [&] {
        return formats.pageCaption().getY() - formats.row(0).getFont().getHeight();
    };
    // The first and last are positions in the menu's control list, both included.
    struct Column {
        MenuDialog* menu;
        const char* name;
        std::size_t first;
        std::size_t last;
    };
    // Control 0 is the title, and the rest is split into two columns. With 23 controls the half is
    // 11: the left column holds 1 to 11 and the right one 12 to 22. An even count gives the left
    // column one more.
    const std::size_t half = options.getControls().size() / 2;
    const Column columns[] = {{&options, "options, left", 1, half},
                              {&options, "options, right", half + 1, options.getControls().size() - 1},
                              {&gui, "gui-options", 1, gui.getControls().size() - 1},
                              {&formats, "video-format, first", 4, 13},
                              {&formats, "video-format, second", 14, 23},
                              {&formats, "video-format, third", 24, 33}};
    for (const Column& column : columns) {
        MenuStack::instance().push(column.menu);
        const auto& controls = column.menu->getControls();
        // Worked out after the push, since the layout sets the positions and font sizes it reads.
        // Columns of the same menu get the same start.
        float y = column.menu == &formats ? underPage() : underTitle(*column.menu);
        for (std::size_t i = column.first; i <= column.last; ++i) {
            EXPECT_NEAR(controls[i]->getY(), y, 0.01f) << column.name << ", control " << i;
            // The expected place moves on by font heights and is not read back from the row just
            // checked. A small error in the spacing therefore adds up down the column until it
            // exceeds the tolerance.
            y -= controls[i]->getFont().getHeight();
        }
        MenuStack::instance().pop();
    }
}

TEST_F(OptionsMenuDrawTest, ThePageCaptionStandsCentredFromTheFirstShowing) {
    // The layout runs before the first page is filled, so it cannot centre the caption's text.
    auto& formats = make<VideoFormatMenu>();
    const HUDuiCaption& page = formats.pageCaption();
    // The caption's x is the left end of its text, so half the text's width is added: x 280 and a
    // width of 80 give 320, the middle of a 640 wide window.
    const auto centreOfPage = [&] {
        return page.getX() + page.getFont().getStringWidth(page.getString()) / 2.0f;
    };
    for (const auto& [width, height] : {std::array{640, 480}, std::array{1920, 1080}}) {
        viewport.w = width;
        viewport.h = height;
        MenuStack::instance().push(&formats);
        // In the second round this also checks that the menu opens on the first page again, after
        // the round before left it on the second.
        ASSERT_EQ(page.getString(), "Page 1 of 2");
        EXPECT_NEAR(centreOfPage(), width / 2.0f, 0.01f) << "opened at " << width;
        // The new caption may differ in width, so its x has to be worked out again when the page
        // turns.
        HUDui::dispatchKeyPress(KeyEvent::ofSpecial(SpecialKey::PageDown));
        ASSERT_EQ(page.getString(), "Page 2 of 2");
        EXPECT_NEAR(centreOfPage(), width / 2.0f, 0.01f) << "turned at " << width;
        MenuStack::instance().pop();
    }
}

TEST_F(OptionsMenuDrawTest, ListsShowTheCurrentSettingsAndMoveTheRenderer) {
    // All settings are made before the menus are pushed, because the lists pick up their entries
    // when laid out.
    variables().set("dither", "1", AccessLevel::Program);
    variables().set("texture", "linear", AccessLevel::Program);
    variables().set("lighting", "0", AccessLevel::Program);
    variables().set("linedradarshots", "4", AccessLevel::Program);
    // Removed on purpose, to see what a list shows for a setting that has no value.
    variables().unset("sizedradarshots", AccessLevel::Program);
    Texture::setFilterByName("linear");
    renderer().setQualityLevel(1);
    renderer().setPanelOpacity(0.25f);
    renderer().setRadarSize(7);
    auto& options = make<OptionsMenu>();
    auto& gui = make<GuiOptionsMenu>();
    MenuStack::instance().push(&options);
    EXPECT_EQ(options.list(OptionsTag::Dithering)->getIndex(), 1);
    EXPECT_EQ(options.list(OptionsTag::Texturing)->getIndex(), 2);
    EXPECT_EQ(options.list(OptionsTag::Quality)->getIndex(), 1);

    // Quality High with lighting off stops the textures replacing the colour.
    HUDuiChoice& quality = *options.list(OptionsTag::Quality);
    quality.setFocus();
    // Moves the list from entry 1 to entry 2, and the renderer follows at once, without Enter.
    EXPECT_TRUE(HUDui::dispatchKeyPress(KeyEvent::ofSpecial(SpecialKey::RightArrow)));
    EXPECT_EQ(renderer().qualityLevel(), 2);
    EXPECT_EQ(variables().get("_texturereplace"), "0");
    EXPECT_TRUE(HUDui::dispatchKeyPress(KeyEvent::ofSpecial(SpecialKey::LeftArrow)));
    EXPECT_EQ(variables().get("_texturereplace"), "1");

    // The GUI options go on top of the options menu and take the key presses from here on.
    MenuStack::instance().push(&gui);
    // The opacity of 0.25 set above is entry 3 of the list; the step to the right further down
    // reaches the next entry, 0.4.
    EXPECT_EQ(gui.list(GuiOptionsTag::PanelOpacity)->getIndex(), 3);
    EXPECT_EQ(gui.list(GuiOptionsTag::RadarSize)->getIndex(), 7);
    EXPECT_EQ(gui.list(GuiOptionsTag::ShotLength)->getIndex(), 4);
    EXPECT_EQ(gui.list(GuiOptionsTag::ShotSize)->getIndex(), 0) << "an unset setting shows the first entry";
    HUDuiChoice& opacity = *gui.list(GuiOptionsTag::PanelOpacity);
    opacity.setFocus();
    EXPECT_TRUE(HUDui::dispatchKeyPress(KeyEvent::ofSpecial(SpecialKey::RightArrow)));
    EXPECT_FLOAT_EQ(renderer().panelOpacity(), 0.4f);
    HUDuiChoice& mouseBox = *gui.list(GuiOptionsTag::MouseBoxSize);
    mouseBox.setFocus();
    // End jumps to the last entry, whose value the renderer must take on.
    EXPECT_TRUE(HUDui::dispatchKeyPress(KeyEvent::ofSpecial(SpecialKey::End)));
    EXPECT_EQ(renderer().mouseBoxSize(), 10);
}

TEST_F(OptionsMenuDrawTest, ClearingTheServerCacheSaysSoOnlyWhenItHeldServers) {
    KnownServerCache& cache = KnownServerCache::instance();
    // The cache is a single shared object, so it is emptied first and then holds exactly the one
    // server inserted below.
    cache.clear();
    ServerListItem server;
    server.name = "somewhere.example";
    cache.insert(server.cacheKey(), server);
    auto& options = make<OptionsMenu>();
    MenuStack::instance().push(&options);
    // The panel is shared with other tests and may hold messages already, so the test counts from
    // here and not from zero.
    const std::size_t before = miscMessages().size();
    options.item(OptionsItem::ClearCache)->setFocus();
    EXPECT_TRUE(HUDui::dispatchKeyPress(KeyEvent::ofCharacter(KeyCharacters::Enter)));
    EXPECT_EQ(cache.size(), 0u);
    ASSERT_EQ(miscMessages().size(), before + 1);
    EXPECT_EQ(miscMessages().back().text, "Cache Cleared");
    // The focus is still on the same item, but the first Enter has emptied the cache.
    EXPECT_TRUE(HUDui::dispatchKeyPress(KeyEvent::ofCharacter(KeyCharacters::Enter)));
    EXPECT_EQ(miscMessages().size(), before + 1) << "an empty cache posts nothing";
    EXPECT_EQ(MenuStack::instance().top(), &options);

    // The age list shows the cache's age when laid out; one it does not list shows an hour.
    for (const auto& [minutes, shown] :
         {std::pair{60, "1 Hour"}, std::pair{120, "1 Hour"}, std::pair{5, "5 Minutes"}}) {
        cache.setMaxAgeMinutes(minutes);
        // The menu is already on the stack, so it is laid out by hand to make the age list read
        // the cache again.
        options.onResize(640, 480);
        const HUDuiChoice& ages = *options.list(OptionsTag::ServerCache);
        EXPECT_EQ(ages.getList()[static_cast<std::size_t>(ages.getIndex())], shown) << minutes;
    }
    // Leaves the shared cache with an age of 0 and not the last one tried.
    cache.setMaxAgeMinutes(0);
}

// The error callback is a plain function that can capture nothing, so the messages are gathered at
// namespace scope. Each is copied, and the list must be cleared before use.
std::vector<std::string> reported;
void collectReport(const char* message) { reported.emplace_back(message); }

TEST_F(OptionsMenuDrawTest, ASwitchForGoodNamesTheRendererOnceAndATrialDoesNot) {
    static TranslationCatalogSet catalogues(VORLAK_DATA_DIRECTORY, "vorlak");
    catalogues.getCatalog("", true);
    reported.clear();
    ErrorCallback* const earlier = setErrorCallback(&collectReport);
    // The fake display's switches must not resize the test's window.
    MainView* const view = std::exchange(playingState().mainView, nullptr);
    auto& formats = make<VideoFormatMenu>();
    MenuStack::instance().push(&formats);
    // Enter switches for good to the selected format, and the only report expected is the
    // renderer's name as OpenGL gives it.
    formats.setSelected(4);
    EXPECT_TRUE(HUDui::dispatchKeyPress(KeyEvent::ofCharacter(KeyCharacters::Enter)));
    EXPECT_EQ(display.getCurrentResolution(), 4);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(reported, std::vector<std::string>{renderer});
    formats.setSelected(5);
    // The t key tries the format out: the display does switch to 5, but the count of reports stays
    // at one.
    EXPECT_TRUE(HUDui::dispatchKeyPress(KeyEvent::ofCharacter('t')));
    EXPECT_EQ(display.getCurrentResolution(), 5);
    EXPECT_EQ(reported.size(), 1u);
    // Ends the trial's countdown in the shared playing state, so that it does not run on into
    // another test.
    playingState().videoTrialTime = 0.0f;
    playingState().mainView = view;
    setErrorCallback(earlier);
}

TEST_F(OptionsMenuDrawTest, ChoosingALocaleLaysTheMenuOutAgainInItsLanguage) {
    const std::filesystem::path data = std::filesystem::path(::testing::TempDir()) / "options-menu-locales";
    std::filesystem::create_directories(data / "l10n");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the catalogue set looks for it. The "de" in its name becomes the locale's entry in
    // the list.
    std::ofstream(data / "l10n" / "vorlak_de.po")
        << "msgid \"GUI Options\"\nmsgstr \"Einstellungen der Oberflaeche\"\n"
        << "msgid \"Locale:\"\nmsgstr \"Sprache:\"\n";
    {
        TranslationCatalogSet catalogues(data.string(), "vorlak");
        // Only a pointer is handed over, so it has to be withdrawn before the set goes out of
        // scope at the end of this block.
        setTranslationCatalogSet(&catalogues);
        catalogues.getCatalog("default", true);
        auto& gui = make<GuiOptionsMenu>();
        MenuStack::instance().push(&gui);
        HUDuiChoice& locale = *gui.list(GuiOptionsTag::Locale);
        ASSERT_EQ(locale.getList(), (std::vector<std::string>{"default", "de"}));
        locale.setFocus();
        EXPECT_TRUE(HUDui::dispatchKeyPress(KeyEvent::ofSpecial(SpecialKey::RightArrow)));
        EXPECT_EQ(getLocale(), "de");
        EXPECT_EQ(variables().get("locale"), "de");
        // The title control stays the same object through a change of language, so this reference
        // can be read again after each one.
        const auto& title = static_cast<const HUDuiCaption&>(*gui.getControls()[0]);
        EXPECT_EQ(title.getString(), "Einstellungen der Oberflaeche");
        EXPECT_EQ(locale.getLabel(), "Sprache:");
        // Centred on the new title at once.
        EXPECT_NEAR(2.0f * title.getX() + title.getFont().getStringWidth(title.getString()), 640.0f, 0.01f);
        // The translated title and label differ in width from the English ones, so the rows are
        // checked for overlaps again.
        expectClearLayout(gui, 640, 480, "gui-options in German");

        // From "de", the last entry, the list wraps round to "default". This also leaves the
        // default locale in force for later tests.
        EXPECT_TRUE(HUDui::dispatchKeyPress(KeyEvent::ofSpecial(SpecialKey::RightArrow)));
        EXPECT_EQ(getLocale(), "default");
        EXPECT_EQ(title.getString(), "GUI Options");
        while (MenuStack::instance().isActive()) MenuStack::instance().pop();
        setTranslationCatalogSet(nullptr);
    }
    // Runs after the block above, when the catalogue set that was built on this folder is gone.
    std::filesystem::remove_all(data);
}

TEST_F(OptionsMenuDrawTest, EachMenuIsDrawnAtTwoWindowSizes) {
    auto& options = make<OptionsMenu>();
    auto& gui = make<GuiOptionsMenu>();
    auto& formats = make<VideoFormatMenu>();
    for (const auto& [width, height] : {std::array{640, 480}, std::array{1920, 1080}}) {
        // A screen too small for the size skips it, so the empty picture tested for below counts
        // as a failure.
        if (!test::screenHolds(*window, width, height)) continue;
        viewport.w = width;
        viewport.h = height;
        for (const auto& [menu, name] : {std::pair<MenuDialog*, const char*>{&options, "options-menu"},
                                         {&gui, "gui-options-menu"},
                                         {&formats, "video-format-menu"}}) {
            MenuStack::instance().push(menu);
            const auto rgb = test::drawTopMenu(*window, width, height, name);
            ASSERT_FALSE(rgb.empty()) << "the screen holds no " << width << " x " << height << " window";
            // Every row with a text shows something on its line.
            for (const auto& control : menu->getControls()) {
                // Taken while the menu is still laid out at this size, so that the box matches the
                // picture just drawn.
                const Box box = boxOf(*control);
                if (box.right <= box.left) continue;
                // The box of a list is as wide as its widest entry, while the entry drawn may be
                // shorter. More than three bright pixels anywhere in the box are therefore enough.
                EXPECT_GT(test::brightPixels(rgb, width, height, static_cast<int>(box.left),
                                             static_cast<int>(box.bottom), static_cast<int>(box.right),
                                             static_cast<int>(box.top), kBright),
                          3)
                    << name << " at " << width << ", row at " << control->getY();
            }
            MenuStack::instance().pop();
        }
    }
    // OpenGL holds an error until it is asked for, so one check at the end covers the drawing at
    // both sizes.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
} // namespace vorlak
