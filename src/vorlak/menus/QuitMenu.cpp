/*
 * Asks for confirmation before the program ends, with two ways to agree that both lead to
 * requestQuit: Y through the menu's own key handler, and onEnter. Keys other than Y go on to
 * MenuDefaultKeyHandler. The constructor puts the help line at index 0 and the question at index
 * 1, and onResize relies on that order.
 */
#include "vorlak/menus/QuitMenu.h"

#include "config/BuiltinCommands.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuLayout.h"

namespace vorlak {

namespace {

bool isYes(const KeyEvent& key) { return key.character == 'Y' || key.character == 'y'; }

} // namespace

bool QuitMenuKeyHandler::onKeyPress(const KeyEvent& key) {
    if (isYes(key)) {
        requestQuit();
        return true;
    }
    return MenuDefaultKeyHandler::onKeyPress(key);
}

bool QuitMenuKeyHandler::onKeyRelease(const KeyEvent& key) {
    // The release of Y is claimed as its press was, so the default handler sees neither half of
    // that key stroke.
    return isYes(key) || MenuDefaultKeyHandler::onKeyRelease(key);
}

QuitMenu::QuitMenu() {
    addControl<HUDuiCaption>().setString(kHelpLine);
    addControl<HUDuiCaption>().setString(kQuestion);
    if (const OpenGLTexFont* font = MainMenu::getMenuFont())
        for (const auto& control : getControls()) control->setFont(*font);
    linkControls(1, 1);
}

void QuitMenu::onEnter() { requestQuit(); }

void QuitMenu::onResize(int newWidth, int newHeight) {
    MenuDialog::onResize(newWidth, newHeight);
    const auto height = static_cast<float>(newHeight);
    const float centreX = static_cast<float>(newWidth) / 2.0f;

    // Each line is centred; its height in its own font sets how far down it stands.
    HUDuiCaption& help = captionAt(0);
    const float helpHeight = sizeFont(help, 1.0f / 36.0f, newHeight);
    help.setPosition(help.getX(), height - height / 10.0f - 1.5f * helpHeight);
    centreCaption(help, centreX);

    HUDuiCaption& question = captionAt(1);
    // The font is sized before centring, as the caption's width depends on it.
    question.setPosition(question.getX(), height - 3.5f * sizeFont(question, 1.0f / 10.0f, newHeight));
    centreCaption(question, centreX);
}

} // namespace vorlak
