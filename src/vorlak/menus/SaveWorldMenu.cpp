#include "vorlak/menus/SaveWorldMenu.h"

#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiTextField.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuKeyHandler.h"
#include "vorlak/menus/MenuLayout.h"
#include "vorlak/play/GameWorld.h"

#include <filesystem>

namespace vorlak {

namespace {

constexpr MenuHeading kHeading{.titleFont = 1.0f / 12.0f};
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
    centreCaption(*status, static_cast<float>(getWidth()) / 2.0f);
}

void SaveWorldMenu::onResize(int newWidth, int newHeight) {
    MenuDialog::onResize(newWidth, newHeight);
    auto& title = captionAt(0);
    const TitlePlacement placed = placeHeading(title, nullptr, kHeading, newWidth, newHeight);

    // The field, then the status line a line under it, which starts off at the left until a save
    // centres it.
    float y = title.getY() - 1.8f * placed.fontHeight;
    const float line = sizeFont(*fileName, kLineFont, newHeight);
    fileName->setPosition((static_cast<float>(newWidth) - 0.75f * placed.textWidth) / 2.0f, y);
    y -= line;
    sizeFont(*status, kLineFont, newHeight);
    status->setPosition(kStatusOffset, y - kStatusOffset);
}

} // namespace vorlak
