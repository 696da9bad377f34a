#include "vorlak/menus/VideoFormatMenu.h"

#include "config/ErrorReporting.h"
#include "ogl/CurrentContext.h"
#include "ogl/OpenGl.h"
#include "system/DisplayDevice.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/StepRowLayout.h"
#include "vorlak/play/PlayingState.h"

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

/// Centres a caption across the window.
void centre(HUDuiCaption& caption, float width, float y) {
    caption.setPosition((width - caption.getFont().getStringWidth(caption.getString())) / 2.0f, y);
}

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

HUDuiCaption& VideoFormatMenu::currentFormatCaption() {
    return static_cast<HUDuiCaption&>(*getControls()[2]);
}

HUDuiCaption& VideoFormatMenu::pageCaption() { return static_cast<HUDuiCaption&>(*getControls()[3]); }

HUDuiCaption& VideoFormatMenu::row(int rowIndex) {
    return static_cast<HUDuiCaption&>(*getControls()[kFirstRow + static_cast<std::size_t>(rowIndex)]);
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
    const auto height = static_cast<float>(newHeight);
    const float small = height / 36.0f;
    auto& controls = getControls();

    auto& title = static_cast<HUDuiCaption&>(*controls[0]);
    title.setFontSize(height / 10.0f, height / 10.0f);
    float y = height - title.getFont().getHeight();
    centre(title, width, y);

    auto& help = static_cast<HUDuiCaption&>(*controls[1]);
    help.setFontSize(small, small);
    y -= 1.5f * help.getFont().getHeight();
    centre(help, width, y);

    HUDuiCaption& current = currentFormatCaption();
    current.setFontSize(small, small);
    y -= current.getFont().getHeight();
    current.setPosition(0.5f * width, y);

    HUDuiCaption& page = pageCaption();
    page.setFontSize(small, small);
    y -= 2.0f * page.getFont().getHeight();
    centre(page, width, y);

    // Three columns of ten at one, three and five eighths of the width, each row one font height
    // under the one above it, the first one under the row top.
    HUDuiCaption& first = row(0);
    first.setFontSize(small, small);
    const float rowHeight = first.getFont().getHeight();
    const std::vector<StepRowStyle> rows(kRowsPerColumn, StepRowStyle{1.0f / 36.0f});
    for (int c = 0; c < kRowsPerPage / kRowsPerColumn; ++c)
        layoutStepRows(controls, kFirstRow + static_cast<std::size_t>(c * kRowsPerColumn), rows,
                       width * (static_cast<float>(c) + 0.5f) / 4.0f, y - rowHeight, rowHeight, newHeight);
}

} // namespace vorlak
