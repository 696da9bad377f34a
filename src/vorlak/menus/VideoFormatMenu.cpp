#include "vorlak/menus/VideoFormatMenu.h"

#include "config/ErrorReporting.h"
#include "ogl/CurrentContext.h"
#include "ogl/OpenGl.h"
#include "system/DisplayDevice.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuLayout.h"
#include "vorlak/play/PlayingState.h"

#include <array>
#include <string>

namespace vorlak {

namespace {

/// A highlight move of a key, or 0 when the key moves nothing.
int moveOfKey(const KeyEvent& key) {
    if (key.character == KeyCharacters::Tab) return 1;
    if (key.character != 0) return 0;
    switch (key.code) {
    case SpecialKey::UpArrow:
        return -1;
    case SpecialKey::DownArrow:
        return 1;
    case SpecialKey::PageUp:
        return -VideoFormatMenu::kRowsPerPage;
    case SpecialKey::PageDown:
        return VideoFormatMenu::kRowsPerPage;
    default:
        return 0;
    }
}

bool isTrialKey(const KeyEvent& key) { return key.character == 'T' || key.character == 't'; }

constexpr float kLineFont = 1.0f / 36.0f;
/// The title with the help line a line and a half under it.
constexpr MenuHeading kHeading{.titleFont = 1.0f / 10.0f, .hintFont = kLineFont, .hintLines = 1.5f};

} // namespace

bool VideoFormatMenuKeyHandler::onKeyPress(const KeyEvent& key) {
    if (isTrialKey(key)) {
        menu.tryFormat(true);
        return true;
    }
    const int move = moveOfKey(key);
    if (move == 0) return MenuDefaultKeyHandler::onKeyPress(key);
    if (HUDui::getFocus() != nullptr) menu.setSelected(menu.getSelected() + move);
    return true;
}

bool VideoFormatMenuKeyHandler::onKeyRelease(const KeyEvent& key) {
    if (isTrialKey(key) || (key.character == 0 && moveOfKey(key) != 0)) return true;
    if (key.character == KeyCharacters::Enter || key.character == KeyCharacters::Escape) return true;
    return MenuDefaultKeyHandler::onKeyRelease(key);
}

VideoFormatMenu::VideoFormatMenu() : handler(*this) {
    const DisplayDevice* display = getDisplay();
    formatCount = display != nullptr ? display->getResolutionCount() : 0;
    unloadable.assign(static_cast<std::size_t>(formatCount), false);
    const bool canSwitch = formatCount >= 2;

    addControl<HUDuiCaption>().setString(kTitle);
    addControl<HUDuiCaption>().setString(canSwitch ? kHelpLine : std::string_view{});
    auto& current = addControl<HUDuiCaption>();
    current.setLabel("Current Format:");
    if (!canSwitch) current.setString(kNotAvailable);
    addControl<HUDuiCaption>();
    for (int i = 0; i < kRowsPerPage; ++i) addControl<HUDuiCaption>();
    if (const OpenGLTexFont* font = MainMenu::getMenuFont())
        for (const auto& control : getControls()) control->setFont(*font);
    // The rows stay out of any ring: the key handler moves the highlight itself.
    setSavedFocus(canSwitch ? &pageCaption() : nullptr);
}

HUDuiCaption& VideoFormatMenu::currentFormatCaption() { return captionAt(2); }

HUDuiCaption& VideoFormatMenu::pageCaption() { return captionAt(3); }

HUDuiCaption& VideoFormatMenu::row(int rowIndex) {
    return captionAt(kFirstRow + static_cast<std::size_t>(rowIndex));
}

bool VideoFormatMenu::isUnloadable(int index) const {
    return index >= 0 && index < formatCount && unloadable[static_cast<std::size_t>(index)];
}

std::string_view VideoFormatMenu::formatName(int index) const {
    const DisplayDevice* display = getDisplay();
    const DisplayResolution* format = display != nullptr ? display->getResolution(index) : nullptr;
    // A format the display dropped after a failed switch elsewhere counts as unloadable too.
    if (isUnloadable(index) || format == nullptr) return kUnloadable;
    return format->name;
}

void VideoFormatMenu::onShow() {
    pageCaption().setString("");
    selected = -1;
    const DisplayDevice* display = getDisplay();
    const int current = display != nullptr ? display->getCurrentResolution() : -1;
    setSelected(current >= 0 ? current : 0);
}

void VideoFormatMenu::onEnter() { tryFormat(false); }

void VideoFormatMenu::setSelected(int index) {
    if (formatCount <= 0) {
        selected = -1;
        setSavedFocus(nullptr);
        return;
    }
    if (index < 0) index = formatCount - 1;
    if (index >= formatCount) index = 0;
    if (index == selected) return;

    const DisplayDevice* display = getDisplay();
    const DisplayResolution* current =
        display != nullptr ? display->getResolution(display->getCurrentResolution()) : nullptr;
    currentFormatCaption().setString(current != nullptr ? std::string_view{current->name}
                                                        : std::string_view{});

    const int oldPage = selected == -1 ? -1 : selected / kRowsPerPage;
    selected = index;
    const int newPage = index / kRowsPerPage;
    if (newPage != oldPage) fillPage(newPage);
    HUDuiCaption& highlighted = row(selected % kRowsPerPage);
    highlighted.setFocus();
    setSavedFocus(&highlighted);
}

void VideoFormatMenu::fillPage(int page) {
    for (int r = 0; r < kRowsPerPage; ++r) {
        const int format = page * kRowsPerPage + r;
        row(r).setString(format < formatCount ? formatName(format) : std::string_view{});
    }
    if (formatCount > kRowsPerPage) {
        const std::vector<std::string> numbers{
            std::to_string(page + 1), std::to_string((formatCount + kRowsPerPage - 1) / kRowsPerPage)};
        pageCaption().setString(kPageText, &numbers);
        // The caption is centred by its text, which the layout before the first page did not know.
        centreCaption(pageCaption(), static_cast<float>(getWidth()) / 2.0f);
    }
}

void VideoFormatMenu::tryFormat(bool trial) {
    if (selected < 0 || selected >= formatCount || isUnloadable(selected)) return;
    // The game refuses every switch while a trial runs; that says nothing about the format.
    if (playingState().videoTrialTime != 0.0f) return;
    if (!setVideoFormat(selected, trial)) {
        unloadable[static_cast<std::size_t>(selected)] = true;
    } else if (!trial) {
        // The player sees which renderer now draws.
        const auto* renderer =
            isGlContextCurrent() ? reinterpret_cast<const char*>(glGetString(GL_RENDERER)) : nullptr;
        if (renderer != nullptr) reportError(renderer);
    }
    const int remembered = selected;
    selected = -1;
    setSelected(remembered);
}

void VideoFormatMenu::onResize(int newWidth, int newHeight) {
    MenuDialog::onResize(newWidth, newHeight);
    const auto width = static_cast<float>(newWidth);
    auto& controls = getControls();
    auto& help = captionAt(1);
    placeHeading(captionAt(0), &help, kHeading, newWidth, newHeight);

    // The current format's label ends at the middle, where its name starts; the page caption is
    // centred under it.
    HUDuiCaption& current = currentFormatCaption();
    float y = help.getY() - sizeFont(current, kLineFont, newHeight);
    current.setPosition(0.5f * width, y);
    HUDuiCaption& page = pageCaption();
    y -= 2.0f * sizeFont(page, kLineFont, newHeight);
    page.setPosition(page.getX(), y);
    centreCaption(page, width / 2.0f);

    // Three columns of ten at one, three and five eighths of the width, each row one font height
    // under the one above it, the first one under the row top.
    const std::array<std::size_t, 3> rows{kRowsPerColumn, kRowsPerColumn, kRowsPerColumn};
    const std::array<float, 3> columnX{width * 0.5f / 4.0f, width * 1.5f / 4.0f, width * 2.5f / 4.0f};
    placeRowColumns(controls, kFirstRow, rows, columnX, kLineFont,
                    RowColumn{.top = y, .stepping = RowStepping::BeforePlacing}, newHeight);
}

} // namespace vorlak
