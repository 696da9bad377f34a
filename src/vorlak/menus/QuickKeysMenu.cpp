/*
 * Builds the dialog in which the player edits the messages behind the quick keys, and moves the
 * texts between the fields and the VariableDatabase. The constructor adds four captions and then
 * the fields, and the methods that reach a control later find it by that position. onShow fills
 * each field from the setting that settingName gives for its index, onHide writes the same fields
 * back by the same index, and onResize places headings and columns without touching the texts.
 */
#include "vorlak/menus/QuickKeysMenu.h"

#include "config/VariableDatabase.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiTextField.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuKeyHandler.h"
#include "vorlak/menus/MenuLayout.h"

#include <array>

namespace vorlak {

namespace {

constexpr std::size_t kFields = 2 * QuickKeysMenu::kMessages;

/// The title, the notice clear of it, the two column headings in the notice's font and the two
/// columns of fields under them.
constexpr MenuHeading kHeading{
    .titleFont = 1.0f / 10.0f, .hintFont = 1.0f / 28.0f, .hintLines = 1.1f, .clearOfTitle = true};
constexpr float kFieldFont = 1.0f / 32.0f;
constexpr float kToAllColumn = 0.1f;
constexpr float kToTeamColumn = 0.6f;

// The cast is unchecked: field must lie below kFields, and the controls from kFirstField on must
// be text fields, as the constructor's order makes them.
HUDuiTextField& fieldAt(MenuDialog& menu, std::size_t field) {
    return static_cast<HUDuiTextField&>(*menu.getControls()[QuickKeysMenu::kFirstField + field]);
}

/// The key that sends a field's message: "Alt-F1" ... for everybody, "Ctrl-F1" ... for the team.
std::string fieldLabel(std::size_t field) {
    const bool toTeam = field >= QuickKeysMenu::kMessages;
    // Field 12 is in the team column, and 12 % 10 + 1 = 3 labels it "Ctrl-F3".
    const std::size_t number = field % QuickKeysMenu::kMessages + 1;
    return std::string(toTeam ? "Ctrl-F" : "Alt-F") + std::to_string(number);
}

} // namespace

std::string QuickKeysMenu::settingName(std::size_t index) {
    const bool toTeam = index >= kMessages;
    // The same split as in fieldLabel, so that a label and its setting agree: index 12 gives
    // "quickTeamMessage3", index 9 "quickMessage10".
    const std::size_t number = index % kMessages + 1;
    return std::string(toTeam ? "quickTeamMessage" : "quickMessage") + std::to_string(number);
}

QuickKeysMenu::QuickKeysMenu() {
    // These take indexes 0 to 3, which is why kFirstField is 4; onResize relies on this order for
    // the title, the notice and the two headings.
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
        // unset is called only for a setting that exists; a field left empty with no setting
        // behind it changes nothing.
        if (!text.empty())
            variables.set(name, text, AccessLevel::Program);
        else if (variables.isSet(name))
            variables.unset(name, AccessLevel::Program);
    }
}

void QuickKeysMenu::onResize(int newWidth, int newHeight) {
    MenuDialog::onResize(newWidth, newHeight);
    const auto width = static_cast<float>(newWidth);
    HUDuiCaption& notice = captionAt(1);
    const TitlePlacement title = placeHeading(captionAt(0), &notice, kHeading, newWidth, newHeight);

    // The column headings stand over the first letters of the messages, whose labels end there.
    const std::array<float, 2> columnX{kToAllColumn * width, kToTeamColumn * width};
    const float headingY = notice.getY() - 1.5f * notice.getFont().getHeight();
    for (std::size_t column = 0; column < columnX.size(); ++column) {
        // Controls 2 and 3 are the headings, in the same order as columnX.
        HUDuiWidget& heading = *getControls()[2 + column];
        sizeFont(heading, kHeading.hintFont, newHeight);
        heading.setPosition(columnX[column], headingY);
    }
    // The two columns of fields start on one base line, one field's font size apart.
    const std::array<std::size_t, 2> rows{kMessages, kMessages};
    const RowColumn fields{.top = headingY - 0.6f * title.fontHeight,
                           .step = kFieldFont * static_cast<float>(newHeight)};
    placeRowColumns(getControls(), kFirstField, rows, columnX, kFieldFont, fields, newHeight);
}

} // namespace vorlak
