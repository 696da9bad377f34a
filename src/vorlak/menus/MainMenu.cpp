/*
 * Builds the root menu's title, help line and items, places them for the window size and, on
 * Enter, pushes the menu that belongs to the focused item. The constructor publishes the address
 * of its own font in a file-wide pointer, which getMenuFont() hands out, and the destructor clears
 * that pointer before it deletes the sub-menus. The join, options and quit menus are owned here,
 * while help pages come from HelpMenu and are deleted through it.
 */
#include "vorlak/menus/MainMenu.h"

#include "ogl/TextureLibrary.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiImageCaption.h"
#include "vorlak/menus/HelpMenu.h"
#include "vorlak/menus/JoinMenu.h"
#include "vorlak/menus/MenuKeyHandler.h"
#include "vorlak/menus/MenuLayout.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/menus/OptionsMenu.h"
#include "vorlak/menus/QuitMenu.h"

namespace vorlak {

namespace {

constexpr int kMenuFontIndex = 2; // "helvbr"

/// The title with the help line a line and a quarter under it; the items, a row and a fifth apart.
constexpr MenuHeading kHeading{.titleFont = 1.0f / 10.0f, .hintFont = 1.0f / 36.0f, .hintLines = 1.25f};
constexpr MenuRowStyle kItemRow{1.0f / 12.0f};

const OpenGLTexFont* menuFont = nullptr;

} // namespace

MainMenu::MainMenu() : font(getFont(kMenuFontIndex, true)) {
    menuFont = &font;
    auto& title = addControl<HUDuiImageCaption>();
    title.setString(kTitle);
    if (const Texture* picture = TextureLibrary::instance().getTexture("title", true))
        title.setTexture(*picture);
    addControl<HUDuiCaption>().setString(kHelpLine);
    for (const std::string_view item : kItems) addControl<HUDuiCaption>().setString(item);
    for (const auto& control : getControls()) control->setFont(font);
    // Rings controls 2 to 5, so Down from Quit comes back to Join Game.
    linkControls(kFirstItem, kFirstItem + kItems.size() - 1);
}

// No member owns the help pages, so they need the explicit call. The font outlasts this whole
// body, since members are destroyed only after it.
MainMenu::~MainMenu() {
    menuFont = nullptr;
    joinMenu.reset();
    optionsMenu.reset();
    quitMenu.reset();
    HelpMenu::deleteHelpPages();
}

const OpenGLTexFont* MainMenu::getMenuFont() { return menuFont; }

MenuKeyHandler* MainMenu::keyHandler() { return &MenuDefaultKeyHandler::getInstance(); }

std::optional<MainMenuItem> MainMenu::focusedItem() {
    const HUDuiWidget* focus = HUDui::getFocus();
    const auto& controls = getControls();
    // The index doubles as the enum value, so kItems and MainMenuItem must keep one order: focus
    // on control 4 gives i = 2, Help.
    for (std::size_t i = 0; i < kItems.size(); ++i)
        if (controls[kFirstItem + i].get() == focus) return static_cast<MainMenuItem>(i);
    return std::nullopt;
}

void MainMenu::onEnter() {
    const auto item = focusedItem();
    if (!item) return;
    switch (*item) {
    case MainMenuItem::JoinGame:
        if (!joinMenu) joinMenu = std::make_unique<JoinMenu>();
        MenuStack::instance().push(joinMenu.get());
        break;
    case MainMenuItem::Options:
        if (!optionsMenu) optionsMenu = std::make_unique<OptionsMenu>();
        MenuStack::instance().push(optionsMenu.get());
        break;
    case MainMenuItem::Help:
        MenuStack::instance().push(HelpMenu::getHelpPage(nullptr, true));
        break;
    case MainMenuItem::Quit:
        if (!quitMenu) quitMenu = std::make_unique<QuitMenu>();
        MenuStack::instance().push(quitMenu.get());
        break;
    }
}

void MainMenu::onResize(int newWidth, int newHeight) {
    MenuDialog::onResize(newWidth, newHeight);
    // The title's picture stands where its text would, centred one font height below the top.
    HUDuiCaption& title = captionAt(0);
    HUDuiCaption& help = captionAt(1);
    placeHeading(title, &help, kHeading, newWidth, newHeight);

    // The items stand indented from the title.
    const float itemSize = static_cast<float>(newHeight) * kItemRow.fontHeight;
    const std::array<MenuRowStyle, kItems.size()> items{kItemRow, kItemRow, kItemRow, kItemRow};
    // Reads the title's and help line's positions, so placeHeading has to run first. At a height
    // of 600 an item is 50 pixels: the column starts 25 right of the title and 75 below the help
    // line, in steps of 60.
    const RowColumn column{
        .x = title.getX() + 0.5f * itemSize, .top = help.getY() - 1.5f * itemSize, .step = 1.2f * itemSize};
    placeRows(getControls(), kFirstItem, items, column, newHeight);
}

} // namespace vorlak
