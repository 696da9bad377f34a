#include "vorlak/menus/QuickKeysMenu.h"

#include "config/VariableDatabase.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiTextField.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuCaptionLayout.h"
#include "vorlak/menus/MenuKeyHandler.h"
#include "vorlak/menus/StepRowLayout.h"

#include <array>

namespace vorlak {

namespace {

constexpr std::size_t kFields = 2 * QuickKeysMenu::kMessages;

constexpr float kTitleFont = 1.0f / 10.0f;
constexpr float kNoticeFont = 1.0f / 28.0f;
constexpr float kFieldFont = 1.0f / 32.0f;
constexpr float kToAllColumn = 0.1f;
constexpr float kToTeamColumn = 0.6f;

constexpr auto kFieldStyles = [] {
    std::array<StepRowStyle, QuickKeysMenu::kMessages> styles{};
    styles.fill(StepRowStyle{kFieldFont});
    return styles;
}();

HUDuiCaption& captionAt(MenuDialog& menu, std::size_t index) {
    return static_cast<HUDuiCaption&>(*menu.getControls()[index]);
}

HUDuiTextField& fieldAt(MenuDialog& menu, std::size_t field) {
    return static_cast<HUDuiTextField&>(*menu.getControls()[QuickKeysMenu::kFirstField + field]);
}

/// The key that sends a field's message: "Alt-F1" ... for everybody, "Ctrl-F1" ... for the team.
std::string fieldLabel(std::size_t field) {
    const bool toTeam = field >= QuickKeysMenu::kMessages;
    const std::size_t number = field % QuickKeysMenu::kMessages + 1;
    return std::string(toTeam ? "Ctrl-F" : "Alt-F") + std::to_string(number);
}

} // namespace

std::string QuickKeysMenu::settingName(std::size_t index) {
    const bool toTeam = index >= kMessages;
    const std::size_t number = index % kMessages + 1;
    return std::string(toTeam ? "quickTeamMessage" : "quickMessage") + std::to_string(number);
}

QuickKeysMenu::QuickKeysMenu() {
    for (const std::string_view text : {kTitle, kNotice, kToAllHeading, kToTeamHeading})
        addControl<HUDuiCaption>().setString(text);
    for (std::size_t field = 0; field < kFields; ++field) {
        auto& control = addControl<HUDuiTextField>();
        control.setLabel(fieldLabel(field));
        control.setMaxLength(kMaxMessageLength);
    }
    if (const OpenGLTexFont* font = MainMenu::getMenuFont())
        for (const auto& control : getControls()) control->setFont(*font);
    linkControls(kFirstField, kFirstField + kFields - 1);
}

MenuKeyHandler* QuickKeysMenu::keyHandler() { return &MenuDefaultKeyHandler::getInstance(); }

void QuickKeysMenu::onShow() {
    VariableDatabase& variables = VariableDatabase::instance();
    for (std::size_t field = 0; field < kFields; ++field)
        fieldAt(*this, field).setString(variables.get(settingName(field)));
}

void QuickKeysMenu::onHide() {
    VariableDatabase& variables = VariableDatabase::instance();
    for (std::size_t field = 0; field < kFields; ++field) {
        const std::string name = settingName(field);
        const std::string& text = fieldAt(*this, field).getString();
        if (!text.empty())
            variables.set(name, text, AccessLevel::Program);
        else if (variables.isSet(name))
            variables.unset(name, AccessLevel::Program);
    }
}

void QuickKeysMenu::onResize(int newWidth, int newHeight) {
    MenuDialog::onResize(newWidth, newHeight);
    const auto width = static_cast<float>(newWidth);
    const auto height = static_cast<float>(newHeight);

    HUDuiCaption& title = captionAt(*this, 0);
    title.setFontSize(kTitleFont * height, kTitleFont * height);
    centreCaptionAcross(title, kTitleFont * height, height - title.getFont().getHeight(), newWidth);
    HUDuiCaption& notice = captionAt(*this, 1);
    notice.setFontSize(kNoticeFont * height, kNoticeFont * height);
    centreCaptionAcross(notice, kNoticeFont * height, baseLineUnder(title, notice, 1.1f), newWidth);

    // The column headings stand over the first letters of the messages, whose labels end there.
    const float headingY = notice.getY() - 1.5f * notice.getFont().getHeight();
    for (const auto& [control, column] :
         {std::pair{std::size_t{2}, kToAllColumn}, std::pair{std::size_t{3}, kToTeamColumn}}) {
        HUDuiWidget& heading = *getControls()[control];
        heading.setFontSize(kNoticeFont * height, kNoticeFont * height);
        heading.setPosition(column * width, headingY);
    }
    // The two columns of fields start on one base line, one field's font height apart.
    const float columnTop = headingY - 0.6f * title.getFont().getHeight();
    const float rowHeight = kFieldFont * height;
    layoutStepRows(getControls(), kFirstField, kFieldStyles, kToAllColumn * width, columnTop, rowHeight,
                   newHeight);
    layoutStepRows(getControls(), kFirstField + kMessages, kFieldStyles, kToTeamColumn * width, columnTop,
                   rowHeight, newHeight);
}

} // namespace vorlak
