#pragma once

/// The chat lines that one key sends during play: Alt and a function key send the line to
/// everybody, Ctrl and a function key to the player's own team.
///
/// Twenty fields edit the settings "quickMessage1" to "quickMessage10" and "quickTeamMessage1" to
/// "quickTeamMessage10". They show the settings afresh each time the menu opens and store them
/// when it is left, not at each key stroke; an emptied field removes its setting.

#include "vorlak/menus/MenuDialog.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlak {

class QuickKeysMenu : public MenuDialog {
public:
    static constexpr std::string_view kTitle = "Define Quick Keys";
    static constexpr std::string_view kNotice = "Notice: depending on platform not all keys might work";
    static constexpr std::string_view kToAllHeading = "Send to All";
    static constexpr std::string_view kToTeamHeading = "Send to Team";
    /// Messages per column, one for each of F1 to F10.
    static constexpr int kMessages = 10;
    static constexpr int kMaxMessageLength = 40;
    /// The index of the first field among the controls; the team column follows the first.
    static constexpr std::size_t kFirstField = 4;

    QuickKeysMenu();

    MenuKeyHandler* keyHandler() override;
    void onShow() override;
    /// Enter only sounds.
    void onEnter() override {}
    void onHide() override;
    void onResize(int newWidth, int newHeight) override;

    /// The setting that the field `index` (0 to 19, the everybody column first) edits.
    static std::string settingName(std::size_t index);
};

} // namespace vorlak
