#include "vorlak/menus/SaveWorldMenu.h"

#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiTextField.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuCaptionLayout.h"
#include "vorlak/menus/MenuKeyHandler.h"
#include "vorlak/play/GameWorld.h"

#include <filesystem>

namespace vorlak {

namespace {

constexpr float kTitleFont = 1.0f / 12.0f;
constexpr float kLineFont = 1.0f / 24.0f;
/// The status line starts this far from the left edge and below the field, until a save centres it.
constexpr float kStatusOffset = 100.0f;

} // namespace

SaveWorldMenu::SaveWorldMenu() {
    addControl<HUDuiCaption>().setString(kTitle);
    fileName = &addControl<HUDuiTextField>();
    fileName->setLabel(kFileNameLabel);
    fileName->setMaxLength(kMaxFileNameLength);
    status = &addControl<HUDuiCaption>();
    if (const OpenGLTexFont* font = MainMenu::getMenuFont())
        for (const auto& control : getControls()) control->setFont(*font);
    linkControls(1, 1);
}

MenuKeyHandler* SaveWorldMenu::keyHandler() { return &MenuDefaultKeyHandler::getInstance(); }

void SaveWorldMenu::onEnter() {
    const GameWorld* world = GameWorld::getWorld();
    if (world == nullptr) {
        status->setString(kNoWorld);
    } else {
        const bool saved = world->writeTextFile(std::filesystem::path(fileName->getString()));
        status->setString(saved ? kSaved : kFailed);
    }
    recentreCaptionAcross(*status, getWidth());
}

void SaveWorldMenu::onResize(int newWidth, int newHeight) {
    MenuDialog::onResize(newWidth, newHeight);
    const auto width = static_cast<float>(newWidth);
    const auto height = static_cast<float>(newHeight);

    auto& title = static_cast<HUDuiCaption&>(*getControls()[0]);
    title.setFontSize(kTitleFont * height, kTitleFont * height);
    centreCaptionAcross(title, kTitleFont * height, height - title.getFont().getHeight(), newWidth);
    const float titleWidth = title.getFont().getStringWidth(title.getString());
    float y = title.getY() - 1.8f * title.getFont().getHeight();

    fileName->setFontSize(kLineFont * height, kLineFont * height);
    fileName->setPosition((width - 0.75f * titleWidth) / 2.0f, y);
    y -= fileName->getFont().getHeight();

    status->setFontSize(kLineFont * height, kLineFont * height);
    status->setPosition(kStatusOffset, y - kStatusOffset);
}

} // namespace vorlak
