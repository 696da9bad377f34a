/*
 * Offers the display settings as a column of lists and sliders and keeps them in step with the
 * variable database and the view renderer. The constructor makes one control for each row of a
 * constant table. The row's tag is the key by which onListChange finds where a new index goes and
 * showCurrentValues finds where to read it back, so a setting has to be known to both. Apart from
 * the locale, the lists get their current values in onResize, not at construction.
 */
#include "vorlak/menus/GuiOptionsMenu.h"

#include "config/TranslationCatalog.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "ogl/OpenGLTexFont.h"
#include "render/ViewRenderer.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiChoice.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuKeyHandler.h"
#include "vorlak/menus/MenuLayout.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/menus/OptionsMenu.h"
#include "vorlak/play/PlayingState.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>

namespace vorlak {

namespace {

constexpr AccessLevel kProgram = AccessLevel::Program;
// Counted from 0, eleven steps reach index 10, which panelOpacityOfStep maps to full opacity, 1.0.
constexpr int kSliderSteps = 11;

VariableDatabase& variables() { return VariableDatabase::instance(); }

constexpr std::array<std::string_view, 2> kOffOn{"Off", "On"};
constexpr std::array<std::string_view, 2> kLowerOffOn{"off", "on"};
constexpr std::array<std::string_view, 2> kFontSizes{"normal", "bigger"};
constexpr std::array<std::string_view, 3> kUnderlineColors{"cyan", "grey", "text"};
// The index into this list is what gets stored, so reordering the entries would change the meaning
// of values already saved.
constexpr std::array<std::string_view, 3> kKillerHighlights{"Blinking", "Underline", "None"};

/// One list of the menu; the locale list's entries are found when the menu is made.
struct GuiOptionsRow {
    std::string_view label;
    char tag;
    std::span<const std::string_view> entries;
    int sliderSteps = 0;
};

// The rows appear on the screen in this order. A tag that neither the setting tables nor the
// branches of onListChange know would give a list that changes nothing.
constexpr std::array kGuiOptionsRows{
    GuiOptionsRow{"Enhanced radar:", GuiOptionsTag::EnhancedRadar, kOffOn},
    GuiOptionsRow{"Controlpanel & Score FontSize:", GuiOptionsTag::BigFont, kFontSizes},
    GuiOptionsRow{"Radar & Panel Opacity:", GuiOptionsTag::PanelOpacity, {}, kSliderSteps},
    GuiOptionsRow{"Colored shots on radar:", GuiOptionsTag::ColoredShots, kOffOn},
    GuiOptionsRow{"Radar Shot Length:", GuiOptionsTag::ShotLength, {}, kSliderSteps},
    GuiOptionsRow{"Radar Shot Size:", GuiOptionsTag::ShotSize, {}, kSliderSteps},
    GuiOptionsRow{"Radar & Panel Size:", GuiOptionsTag::RadarSize, {}, kSliderSteps},
    GuiOptionsRow{"Mouse Box Size:", GuiOptionsTag::MouseBoxSize, {}, kSliderSteps},
    GuiOptionsRow{"Locale:", GuiOptionsTag::Locale, {}},
    GuiOptionsRow{"Control panel coloring:", GuiOptionsTag::Coloring, kLowerOffOn},
    GuiOptionsRow{"Underline color:", GuiOptionsTag::UnderlineColor, kUnderlineColors},
    GuiOptionsRow{"Killer Highlight:", GuiOptionsTag::KillerHighlight, kKillerHighlights},
};

/// The "on" flags, each a setting of its own.
struct FlagSetting {
    // The tag has to match that of the list's row; the name is the variable that is written and
    // read.
    char tag;
    std::string_view name;
};
constexpr std::array kFlagSettings{
    FlagSetting{GuiOptionsTag::EnhancedRadar, "enhancedradar"},
    FlagSetting{GuiOptionsTag::BigFont, "bigfont"},
    FlagSetting{GuiOptionsTag::ColoredShots, "coloredradarshots"},
    FlagSetting{GuiOptionsTag::Coloring, "colorful"},
};

/// The settings that hold the list's index as a number.
constexpr std::array kNumberSettings{
    FlagSetting{GuiOptionsTag::ShotLength, "linedradarshots"},
    FlagSetting{GuiOptionsTag::ShotSize, "sizedradarshots"},
    FlagSetting{GuiOptionsTag::KillerHighlight, "killerhighlight"},
};

template <std::size_t N>
std::optional<std::string_view> settingOf(const std::array<FlagSetting, N>& table, char tag) {
    // An empty result means that the tag belongs to another table or to a branch of its own, and
    // the callers go on to try those.
    for (const FlagSetting& entry : table)
        if (entry.tag == tag) return entry.name;
    return std::nullopt;
}

/// "default", then every installed catalogue's locale.
std::vector<std::string> localeChoices() {
    // The default comes first and is there even when no catalogue set exists, so the list is never
    // empty.
    std::vector<std::string> locales{std::string(GuiOptionsMenu::kDefaultLocale)};
    if (const TranslationCatalogSet* catalogues = getTranslationCatalogSet())
        catalogues->listInstalledLocales(locales);
    return locales;
}

void chooseLocale(const std::string& locale) {
    // The locale and its catalogue are set before the layout runs again, since measuring earlier
    // would use the widths of the old language.
    setLocale(locale);
    variables().set("locale", locale, kProgram);
    if (TranslationCatalogSet* catalogues = getTranslationCatalogSet()) catalogues->getCatalog(locale, true);
    // Every text of the menu is measured again in the new language.
    if (MenuDialog* top = MenuStack::instance().top()) top->onResize(top->getWidth(), top->getHeight());
}

int underlineColorMode() {
    const std::string text = getUnderlineColorMode();
    // from_chars leaves the mode at 0 when the text does not start with a number or the number
    // does not fit, so such a text selects the first colour.
    int mode = 0;
    std::from_chars(text.data(), text.data() + text.size(), mode);
    return mode;
}

} // namespace

float panelOpacityOfStep(int step) { return static_cast<float>(step) / 10.0f; }

// Adding a half before truncating rounds to the nearest step, so that a float slightly under a
// tenth does not slip down: 0.7 gives about 7.5 and so 7, and 0.69 gives 7.4 and also 7.
int panelOpacityStep(float opacity) { return truncateToInt32(opacity * 10.0f + 0.5f); }

GuiOptionsMenu::GuiOptionsMenu() {
    // The title has to be the first control: onResize looks for the caption at index 0 and places
    // the rows from index 1.
    auto& title = addControl<HUDuiCaption>();
    title.setString(kTitle);
    if (const OpenGLTexFont* font = MainMenu::getMenuFont()) title.setFont(*font);

    for (const GuiOptionsRow& row : kGuiOptionsRows) {
        HUDuiChoice& choice =
            addOptionList(*this, row.label, row.entries, row.sliderSteps, onListChange, row.tag);
        // Remembers each list under its tag, so that showCurrentValues and list() can find it
        // without relying on the order of the controls.
        lists.emplace_back(row.tag, &choice);
        if (row.tag != GuiOptionsTag::Locale) continue;
        const std::vector<std::string> locales = localeChoices();
        choice.getList().assign(locales.begin(), locales.end());
        const std::string current = getLocale();
        // If the current locale is not among the choices, no index is set here.
        for (std::size_t i = 0; i < locales.size(); ++i)
            if (locales[i] == current) {
                choice.setIndex(static_cast<int>(i));
                break;
            }
    }
    // Starts at 1 to leave the title out of the linked controls.
    linkControls(1, getControls().size() - 1);
}

MenuKeyHandler* GuiOptionsMenu::keyHandler() { return &MenuDefaultKeyHandler::getInstance(); }

// Gives null for a tag that has no list, so callers have to check.
HUDuiChoice* GuiOptionsMenu::list(char tag) const {
    for (const auto& [listTag, choice] : lists)
        if (listTag == tag) return choice;
    return nullptr;
}

void GuiOptionsMenu::onListChange(HUDuiWidget* control, void* tag) {
    // Tells which setting changed by the tag, not by the control; a control that is not a choice
    // list is ignored.
    const auto* choice = dynamic_cast<const HUDuiChoice*>(control);
    if (choice == nullptr) return;
    const char which = optionTagOf(tag);
    const int index = choice->getIndex();
    ViewRenderer* renderer = getViewRenderer();

    if (const auto flag = settingOf(kFlagSettings, which)) {
        // Saved as "1" or "0", which showCurrentValues reads back through isTrue.
        variables().set(*flag, index != 0 ? "1" : "0", kProgram);
    } else if (const auto number = settingOf(kNumberSettings, which)) {
        variables().set(*number, std::to_string(index), kProgram);
    } else if (which == GuiOptionsTag::PanelOpacity) {
        // The panel opacity and the two sizes go to the renderer rather than to a variable here;
        // without a renderer the change is dropped.
        if (renderer != nullptr) renderer->setPanelOpacity(panelOpacityOfStep(index));
    } else if (which == GuiOptionsTag::RadarSize) {
        if (renderer != nullptr) renderer->setRadarSize(index);
    } else if (which == GuiOptionsTag::MouseBoxSize) {
        if (renderer != nullptr) renderer->setMouseBoxSize(index);
    } else if (which == GuiOptionsTag::Locale) {
        // The check keeps a negative index, or one past the end, from reaching into the list of
        // locales.
        if (index >= 0 && index < static_cast<int>(choice->getList().size()))
            chooseLocale(choice->getList()[static_cast<std::size_t>(index)]);
    } else if (which == GuiOptionsTag::UnderlineColor) {
        setUnderlineColorMode(index);
    }
}

void GuiOptionsMenu::onResize(int newWidth, int newHeight) {
    MenuDialog::onResize(newWidth, newHeight);
    auto& controls = getControls();
    auto& title = captionAt(0);
    // The title is placed before the rows because their top is reckoned from its position and font
    // height.
    const TitlePlacement placed = placeHeading(title, nullptr, MenuHeading{}, newWidth, newHeight);

    // One column whose labels end a little right of the middle, under the title, its rows one font
    // height apart.
    const std::array<std::size_t, 1> rows{controls.size() - 1};
    // For a width of 800 and a title 200 wide this is (800 + 100) / 2 = 450, which is 50 right of
    // the middle.
    const std::array<float, 1> columnX{(static_cast<float>(newWidth) + 0.5f * placed.textWidth) / 2.0f};
    placeRowColumns(controls, 1, rows, columnX, 1.0f / 30.0f,
                    RowColumn{.top = title.getY() - 0.6f * placed.fontHeight}, newHeight);

    // showCurrentValues dereferences the renderer unchecked, so it must not be called without one.
    if (getViewRenderer() != nullptr) showCurrentValues();
}

void GuiOptionsMenu::showCurrentValues() {
    const ViewRenderer& renderer = *getViewRenderer();
    // The lookups follow the order used in onListChange: flags, then numbers, then the tags with
    // code of their own. Each layout reads the values anew, so changes made elsewhere show up
    // after a resize.
    for (const auto& [tag, choice] : lists) {
        if (const auto flag = settingOf(kFlagSettings, tag)) {
            choice->setIndex(variables().isTrue(*flag) ? 1 : 0);
            continue;
        }
        if (const auto number = settingOf(kNumberSettings, tag)) {
            // The variable is evaluated as a number and cut to an integer, which gives back the
            // index that onListChange stored as text.
            choice->setIndex(truncateToInt32(variables().eval(*number)));
            continue;
        }
        switch (tag) {
        case GuiOptionsTag::PanelOpacity:
            choice->setIndex(panelOpacityStep(renderer.panelOpacity()));
            break;
        case GuiOptionsTag::RadarSize:
            choice->setIndex(renderer.radarSize());
            break;
        case GuiOptionsTag::MouseBoxSize:
            choice->setIndex(renderer.mouseBoxSize());
            break;
        case GuiOptionsTag::UnderlineColor:
            choice->setIndex(underlineColorMode());
            break;
        default:
            break; // the locale stays as chosen
        }
    }
}

} // namespace vorlak
