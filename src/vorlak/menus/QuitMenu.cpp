#include "vorlak/menus/QuitMenu.h"

#include "config/BuiltinCommands.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuCaptionLayout.h"

namespace vorlak {

namespace {

bool isYes(const KeyEvent& key) { return key.character == 'Y' || key.character == 'y'; }

HUDuiCaption& captionAt(MenuDialog& menu, std::size_t index) {
    return static_cast<HUDuiCaption&>(*menu.getControls()[index]);
}

} // namespace

bool QuitMenuKeyHandler::onKeyPress(const KeyEvent& key) {
    if (isYes(key)) {
        requestQuit();
        return true;
    }
    return MenuDefaultKeyHandler::onKeyPress(key);
}

bool QuitMenuKeyHandler::onKeyRelease(const KeyEvent& key) {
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

    // Each line is centred; its height in its own font sets how far down it stands.
    HUDuiCaption& help = captionAt(*this, 0);
    help.setFontSize(height / 36.0f, height / 36.0f);
    centreCaptionAcross(help, height / 36.0f, height - height / 10.0f - 1.5f * help.getFont().getHeight(),
                        newWidth);

    HUDuiCaption& question = captionAt(*this, 1);
    question.setFontSize(height / 10.0f, height / 10.0f);
    centreCaptionAcross(question, height / 10.0f, height - 3.5f * question.getFont().getHeight(), newWidth);
}

} // namespace vorlak
