#pragma once

/// How the heads-up display, the radar and the control panel look, and the language of every
/// text: a column of lists that take effect at once, each tagged by a letter that the one change
/// callback dispatches on.
///
/// Some choices are settings of their own; the panel opacity, the radar and mouse box sizes and
/// the underline colour live in the view renderer and the fonts, and the game writes them into
/// the configuration when the program ends. The locales are listed once, when the menu is made.

#include "vorlak/menus/MenuDialog.h"

#include <string_view>
#include <utility>
#include <vector>

namespace vorlak {

class HUDuiChoice;

/// The lists of the GUI options menu by tag.
namespace GuiOptionsTag {
inline constexpr char EnhancedRadar = 'e';
inline constexpr char BigFont = 'w';
inline constexpr char PanelOpacity = 'y';
inline constexpr char ColoredShots = 'z';
inline constexpr char ShotLength = 'l';
inline constexpr char ShotSize = 's';
inline constexpr char RadarSize = 'R';
inline constexpr char MouseBoxSize = 'M';
inline constexpr char Locale = 'L';
inline constexpr char Coloring = 'c';
inline constexpr char UnderlineColor = 'u';
inline constexpr char KillerHighlight = 'k';
} // namespace GuiOptionsTag

class GuiOptionsMenu : public MenuDialog {
public:
    static constexpr std::string_view kTitle = "GUI Options";
    static constexpr std::string_view kDefaultLocale = "default";

    GuiOptionsMenu();

    MenuKeyHandler* keyHandler() override;
    /// Nothing to do: every row is a list.
    void onEnter() override {}
    void onResize(int newWidth, int newHeight) override;

    /// The callback of every list: applies the list whose tag the data holds.
    static void onListChange(HUDuiWidget* control, void* tag);

    /// The list of a tag, or null when the menu has none.
    HUDuiChoice* list(char tag) const;

private:
    /// Reads the current settings into the lists without running their callbacks.
    void showCurrentValues();

    std::vector<std::pair<char, HUDuiChoice*>> lists;
};

/// The panel opacity of a slider step (0 to 10) and the step that shows an opacity.
float panelOpacityOfStep(int step);
int panelOpacityStep(float opacity);

} // namespace vorlak
