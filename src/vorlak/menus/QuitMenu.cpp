#include "vorlak/menus/QuitMenu.h"

#include "config/BuiltinCommands.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/MainMenu.h"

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
    const auto width = static_cast<float>(newWidth);
    const auto height = static_cast<float>(newHeight);

    HUDuiCaption& help = captionAt(*this, 0);
    help.setFontSize(height / 36.0f, height / 36.0f);
    help.setPosition((width - help.getFont().getStringWidth(help.getString())) / 2.0f,
                     height - height / 10.0f - 1.5f * help.getFont().getHeight());

    HUDuiCaption& question = captionAt(*this, 1);
    question.setFontSize(height / 10.0f, height / 10.0f);
    question.setPosition((width - question.getFont().getStringWidth(question.getString())) / 2.0f,
                         height - 3.5f * question.getFont().getHeight());
}

} // namespace vorlak
