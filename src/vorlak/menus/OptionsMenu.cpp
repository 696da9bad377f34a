/*
 * Builds the menu from a table of rows, shows the live settings in its lists and applies a list's
 * change at once. The constructor makes one control per row that the machine can offer and files
 * it by tag or item, so later code finds it without counting rows. onListChange goes from index to
 * setting and showCurrentValues from setting to index, so both must agree on what each index
 * means. The sub-menus belong to this menu, while the stack merely points at them.
 */
#include "vorlak/menus/OptionsMenu.h"

#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "ogl/CurrentContext.h"
#include "ogl/Texture.h"
#include "render/MainView.h"
#include "render/ViewRenderer.h"
#include "system/AppWindow.h"
#include "system/DisplayDevice.h"
#include "system/sound/Sound.h"
#include "vorlak/browser/KnownServerCache.h"
#include "vorlak/hud/ControlPanel.h"
#include "vorlak/menus/GuiOptionsMenu.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiChoice.h"
#include "vorlak/menus/KeyMappingMenu.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuKeyHandler.h"
#include "vorlak/menus/MenuLayout.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/menus/SaveWorldMenu.h"
#include "vorlak/menus/VideoFormatMenu.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/startup/ClientSettings.h"
#include "vorlak/startup/LaunchOptions.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

namespace vorlak {

namespace {

constexpr AccessLevel kProgram = AccessLevel::Program;

VariableDatabase& variables() { return VariableDatabase::instance(); }

// The position is the value: index 0 is stored as "0" and index 1 as "1".
constexpr std::array<std::string_view, 2> kOffOn{"Off", "On"};
// The index goes unchanged to Texture::setFilter and comes back from Texture::getFilter, so the
// order must match the filter numbers there.
constexpr std::array<std::string_view, 7> kTextureFilters{"Off",
                                                          "Nearest",
                                                          "Linear",
                                                          "Nearest Mipmap Nearest",
                                                          "Linear Mipmap Nearest",
                                                          "Nearest Mipmap Linear",
                                                          "Linear Mipmap Linear"};
// The index is the renderer's quality level; textureReplaceSetting draws its line between Medium
// (1) and High (2).
constexpr std::array<std::string_view, 4> kQualityLevels{"Low", "Medium", "High", "Experimental"};
// The index is the volume itself, 0 to 10.
constexpr std::array<std::string_view, 11> kVolumeSteps{"Off", "1", "2", "3", "4", "5",
                                                        "6",   "7", "8", "9", "10"};
// Pairs by position with kServerCacheAges: entry 4, "1 Hour", stands for 60 minutes. A change to
// one list needs the same change in the other.
constexpr std::array<std::string_view, 10> kCacheAgeNames{
    "Off / Backup Mode", "5 Minutes", "15 Minutes", "30 Minutes", "1 Hour",
    "5 Hours",           "15 Hours",  "1 day",      "15 days",    "30 days"};
constexpr std::array<std::string_view, 1> kNotAvailable{"Not available"};
constexpr std::array<std::string_view, 1> kUnavailable{"Unavailable"};
constexpr int kBrightnessSteps = 15;
/// The entry, "1 Hour", that shows a cache age the list does not hold.
constexpr int kUnlistedAgeEntry = 4;
/// The control panel's "Misc" tab.
constexpr int kMiscMessages = 3;

/// What a row needs of the machine to offer its choices.
enum class Needs : int { Nothing, DepthBuffer, TwoVideoFormats, Gamma, Sound };

/// One row of the menu: a list with its tag, or an item that acts on Enter.
struct OptionsRow {
    std::string_view label;
    char tag = 0;
    // Decides the kind of row: set makes it an item, empty makes it a list.
    std::optional<OptionsItem> item;
    // Empty for a slider, whose choices come from sliderSteps instead.
    std::span<const std::string_view> entries;
    int sliderSteps = 0;
    Needs needs = Needs::Nothing;
    /// The single entry while the need is not met; an item without it is left out.
    std::span<const std::string_view> without;
};

constexpr OptionsRow listRow(std::string_view label, char tag, std::span<const std::string_view> entries) {
    return OptionsRow{label, tag, std::nullopt, entries, 0, Needs::Nothing, {}};
}
constexpr OptionsRow itemRow(std::string_view label, OptionsItem item, Needs needs = Needs::Nothing) {
    return OptionsRow{label, 0, item, {}, 0, needs, {}};
}

// The order here is the order on screen, and onResize splits the rows by count, so an added row
// can move others to the other column.
const std::array kOptionsRows{
    listRow("Dithering:", OptionsTag::Dithering, kOffOn),
    listRow("Blending:", OptionsTag::Blending, kOffOn),
    listRow("Smoothing:", OptionsTag::Smoothing, kOffOn),
    listRow("Lighting:", OptionsTag::Lighting, kOffOn),
    listRow("Texturing:", OptionsTag::Texturing, kTextureFilters),
    listRow("Quality:", OptionsTag::Quality, kQualityLevels),
    listRow("Shadows:", OptionsTag::Shadows, kOffOn),
    OptionsRow{"Depth Buffer:", OptionsTag::DepthBuffer, std::nullopt, kOffOn, 0, Needs::DepthBuffer,
               kNotAvailable},
    itemRow("Change Video Format", OptionsItem::VideoFormat, Needs::TwoVideoFormats),
    OptionsRow{"Brightness:",
               OptionsTag::Brightness,
               std::nullopt,
               {},
               kBrightnessSteps,
               Needs::Gamma,
               kUnavailable},
    OptionsRow{"Sound Volume:", OptionsTag::SoundVolume, std::nullopt, kVolumeSteps, 0, Needs::Sound,
               kUnavailable},
    listRow("UDP network connection:", OptionsTag::Udp, kOffOn),
    listRow("Server List Cache:", OptionsTag::ServerCache, kCacheAgeNames),
    itemRow("Clear Server List Cache", OptionsItem::ClearCache),
    itemRow("Change Key Mapping", OptionsItem::KeyMapping),
    itemRow("GUI Options", OptionsItem::GuiOptions),
    itemRow("Save World", OptionsItem::SaveWorld),
};

/// The "on" flags, each a setting of its own.
struct FlagSetting {
    char tag;
    std::string_view name;
};
// A tag listed here is both written by onListChange and read by showCurrentValues with no further
// code, and takes precedence over their branches for single tags.
constexpr std::array kFlagSettings{
    FlagSetting{OptionsTag::Dithering, "dither"}, FlagSetting{OptionsTag::Blending, "blend"},
    FlagSetting{OptionsTag::Smoothing, "smooth"}, FlagSetting{OptionsTag::Lighting, "lighting"},
    FlagSetting{OptionsTag::Shadows, "shadows"},  FlagSetting{OptionsTag::DepthBuffer, "zbuffer"},
};

std::optional<std::string_view> flagSettingOf(char tag) {
    for (const FlagSetting& flag : kFlagSettings)
        if (flag.tag == tag) return flag.name;
    return std::nullopt;
}

AppWindow* mainWindow() {
    MainView* view = currentMainView();
    return view != nullptr ? &view->getWindow() : nullptr;
}

bool canSetGamma() {
    const AppWindow* window = mainWindow();
    return window != nullptr && window->canSetGamma();
}

// Without a display the count is 0, which leaves the video format item out.
int videoFormatCount() {
    const DisplayDevice* display = getDisplay();
    return display != nullptr ? display->getResolutionCount() : 0;
}

bool isNeedMet(Needs needs) {
    switch (needs) {
    case Needs::Nothing:
        return true;
    case Needs::DepthBuffer:
        // The context is checked first, so the depth bits are asked for just when one is current.
        return isGlContextCurrent() && contextDepthBits() != 0;
    case Needs::TwoVideoFormats:
        return videoFormatCount() >= 2;
    case Needs::Gamma:
        return canSetGamma();
    case Needs::Sound:
        return isSoundStarted();
    }
    return false;
}

// Reads its two inputs back from where they are kept, so a new lighting value or quality level
// must be stored before this runs. Without a renderer the level counts as 0, which gives "1" when
// unlit.
void applyTextureReplaceRule() {
    const ViewRenderer* renderer = getViewRenderer();
    const int quality = renderer != nullptr ? renderer->qualityLevel() : 0;
    variables().set("_texturereplace", textureReplaceSetting(variables().isTrue("lighting"), quality),
                    kProgram);
    // The value follows from lighting and quality, so it is not marked to be kept for itself.
    variables().setPersistent("_texturereplace", false);
}

/// Pushes a sub-menu, made on first use and kept.
template <class Menu>
void openSubMenu(std::unique_ptr<Menu>& menu) {
    // The stack gets a plain pointer, so the menu that holds this unique_ptr must live on while
    // the sub-menu is up.
    if (!menu) menu = std::make_unique<Menu>();
    MenuStack::instance().push(menu.get());
}

// Relies on the render tags running from '1' to '8' without a gap. A render list tagged outside
// that range would not mark the renderer's settings as changed.
bool isRenderTag(char tag) { return tag >= OptionsTag::Dithering && tag <= OptionsTag::DepthBuffer; }

} // namespace

void* optionTagData(char tag) {
    // The tag travels in the pointer's own value, so there is nothing to free and the pointer must
    // not be dereferenced. Going through unsigned char keeps a negative char from being
    // sign-extended.
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(static_cast<unsigned char>(tag)));
}

char optionTagOf(const void* userData) {
    return static_cast<char>(static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(userData)));
}

HUDuiChoice& addOptionList(MenuDialog& menu, std::string_view label,
                           std::span<const std::string_view> entries, int sliderSteps,
                           HUDuiWidget::Callback callback, char tag) {
    auto& list = menu.addControl<HUDuiChoice>();
    // Without a menu font the list keeps the font it has.
    if (const OpenGLTexFont* font = MainMenu::getMenuFont()) list.setFont(*font);
    list.setLabel(label);
    list.setCallback(callback, optionTagData(tag));
    for (const std::string_view entry : entries) list.getList().emplace_back(entry);
    if (sliderSteps > 0) list.fillSliderSteps(sliderSteps);
    // Comes last, once the entries or slider steps are in place.
    list.update();
    return list;
}

std::string_view textureReplaceSetting(bool lighting, int qualityLevel) {
    if (lighting) return "0";
    return qualityLevel < 2 ? "1" : "0";
}

// The inverse of gammaOfStep; adding 0.5 before truncating rounds to the nearest step. Gamma 1
// gives (0 + 1) * 5 + 0.5 = 5.5, so step 5, and gamma 2 gives 10.5, so step 10.
int gammaStep(float gamma) { return truncateToInt32((std::log2(gamma) + 1.0f) * 5.0f + 0.5f); }

// Five steps double the gamma: step 0 is 0.5, step 5 is 1, step 10 is 2 and step 14 about 3.48.
float gammaOfStep(int step) { return std::pow(2.0f, static_cast<float>(step) / 5.0f - 1.0f); }

// Matches exactly instead of taking the nearest: 30 gives entry 3, while 45 is not listed and
// gives entry 4.
int serverCacheAgeEntry(int minutes) {
    for (std::size_t entry = 0; entry < std::size(kServerCacheAges); ++entry)
        if (kServerCacheAges[entry] == minutes) return static_cast<int>(entry);
    return kUnlistedAgeEntry;
}

OptionsMenu::OptionsMenu() {
    // The title must be the first control: onResize takes caption 0 for it and counts the rows
    // from 1.
    auto& title = addControl<HUDuiCaption>();
    title.setString(kTitle);
    if (const OpenGLTexFont* font = MainMenu::getMenuFont()) title.setFont(*font);

    for (const OptionsRow& row : kOptionsRows) {
        // Asked once, while the menu is built. A need that is met or lost later does not change
        // the rows.
        const bool met = isNeedMet(row.needs);
        if (row.item) {
            if (!met) continue;
            auto& caption = addControl<HUDuiCaption>();
            if (const OpenGLTexFont* font = MainMenu::getMenuFont()) caption.setFont(*font);
            caption.setLabel(row.label);
            items.emplace_back(*row.item, &caption);
            continue;
        }
        // Unlike an item, a list stays when its need is not met, with its tag and callback but a
        // single entry that says so.
        HUDuiChoice& choice =
            met ? addOptionList(*this, row.label, row.entries, row.sliderSteps, onListChange, row.tag)
                : addOptionList(*this, row.label, row.without, 0, onListChange, row.tag);
        lists.emplace_back(row.tag, &choice);
    }
    // Starts at 1 to leave the title out.
    linkControls(1, getControls().size() - 1);
}

// Defined here, where the sub-menus' headers are included, because unique_ptr needs their complete
// types to delete them.
OptionsMenu::~OptionsMenu() = default;

MenuKeyHandler* OptionsMenu::keyHandler() { return &MenuDefaultKeyHandler::getInstance(); }

HUDuiChoice* OptionsMenu::list(char tag) const {
    for (const auto& [listTag, choice] : lists)
        if (listTag == tag) return choice;
    return nullptr;
}

HUDuiWidget* OptionsMenu::item(OptionsItem which) const {
    for (const auto& [kind, caption] : items)
        if (kind == which) return caption;
    return nullptr;
}

void OptionsMenu::onEnter() {
    const HUDuiWidget* focus = HUDui::getFocus();
    // Must come before the comparisons: item() returns null for an absent row, and a null focus
    // would match it.
    if (focus == nullptr) return;
    if (focus == item(OptionsItem::VideoFormat)) {
        openSubMenu(videoFormatMenu);
    } else if (focus == item(OptionsItem::KeyMapping)) {
        openSubMenu(keyMappingMenu);
    } else if (focus == item(OptionsItem::GuiOptions)) {
        openSubMenu(guiOptionsMenu);
    } else if (focus == item(OptionsItem::SaveWorld)) {
        openSubMenu(saveWorldMenu);
    } else if (focus == item(OptionsItem::ClearCache)) {
        // The message appears just when clear() reports success and there is a control panel to
        // show it.
        if (KnownServerCache::instance().clear())
            if (ControlPanel* panel = currentControlPanel())
                panel->addMessage("Cache Cleared", kMiscMessages);
    }
}

// Static, so all it knows comes from the control and the tag. It finds the renderer, window and
// settings anew on each call, and the renderer or window may be null.
void OptionsMenu::onListChange(HUDuiWidget* control, void* tag) {
    const auto* choice = dynamic_cast<const HUDuiChoice*>(control);
    if (choice == nullptr) return;
    const char which = optionTagOf(tag);
    const int index = choice->getIndex();
    ViewRenderer* renderer = getViewRenderer();

    if (const auto flag = flagSettingOf(which)) {
        variables().set(*flag, index != 0 ? "1" : "0", kProgram);
        // Runs after the set above, since the rule reads "lighting" back from the database.
        if (which == OptionsTag::Lighting) applyTextureReplaceRule();
        if (which == OptionsTag::DepthBuffer) chooseSceneIndex();
    } else if (which == OptionsTag::Texturing) {
        Texture::setFilter(index);
        // Stores the filter's name as Texture gives it after the change, not the label shown in
        // the list.
        variables().set("texture", Texture::getFilterName(), kProgram);
    } else if (which == OptionsTag::Quality) {
        // The level is set first because the rule below asks the renderer for it.
        if (renderer != nullptr) renderer->setQualityLevel(index);
        applyTextureReplaceRule();
    } else if (which == OptionsTag::Brightness) {
        // Checked again because an unavailable brightness list still has an entry at index 0,
        // which would otherwise set a gamma of 0.5.
        if (AppWindow* window = mainWindow(); window != nullptr && window->canSetGamma())
            window->setGamma(gammaOfStep(index));
    } else if (which == OptionsTag::SoundVolume) {
        // While sound is off the list only says so: the saved volume stays as it is.
        if (!isSoundStarted()) return;
        variables().set("volume", std::to_string(index), kProgram);
        setEffectsVolume(index);
    } else if (which == OptionsTag::Udp) {
        // Kept in the launch options, not in the variable database.
        currentLaunchOptions().useUDP = index != 0;
    } else if (which == OptionsTag::ServerCache) {
        // Guards the table lookup against an index outside the ten ages.
        if (index >= 0 && index < static_cast<int>(std::size(kServerCacheAges)))
            KnownServerCache::instance().setMaxAgeMinutes(kServerCacheAges[index]);
    }

    // Done after the branches, so the new value is in place when the renderer is told. Brightness,
    // tagged 'g', is not among the render tags.
    if (isRenderTag(which) && renderer != nullptr) renderer->markSettingsChanged();
}

void OptionsMenu::onResize(int newWidth, int newHeight) {
    MenuDialog::onResize(newWidth, newHeight);
    const auto width = static_cast<float>(newWidth);
    auto& controls = getControls();
    auto& title = captionAt(0);
    // The default heading sizes the title to a tenth of the window height, and the null hint means
    // no help line.
    const TitlePlacement placed = placeHeading(title, nullptr, MenuHeading{}, newWidth, newHeight);

    // Two columns one font height apart: the first half of the rows at 0.3 of the width, the rest
    // at 0.8.
    const std::size_t half = controls.size() / 2;
    // The title is counted in half but is not a row. With all 17 rows there are 18 controls, split
    // into 9 and 8; without the video format item there are 17, split into 8 and 8, so Brightness
    // heads the second column either way.
    const std::array<std::size_t, 2> rows{half, controls.size() - 1 - half};
    const std::array<float, 2> columnX{0.3f * width, 0.8f * width};
    // The step is left at 0, so rows stand one font height apart. In a window 720 high the row
    // font size is 20.
    placeRowColumns(controls, 1, rows, columnX, 1.0f / 36.0f,
                    RowColumn{.top = title.getY() - 0.6f * placed.fontHeight}, newHeight);

    // showCurrentValues dereferences the renderer without a check, so this test is its
    // precondition.
    if (getViewRenderer() != nullptr) showCurrentValues();
}

void OptionsMenu::showCurrentValues() {
    const ViewRenderer& renderer = *getViewRenderer();
    for (const auto& [tag, choice] : lists) {
        // Flags are settled here and skip the switch, which handles the lists whose values are
        // kept in other forms or places.
        if (const auto flag = flagSettingOf(tag)) {
            choice->setIndex(variables().isTrue(*flag) ? 1 : 0);
            continue;
        }
        switch (tag) {
        case OptionsTag::Texturing:
            // A "texture" setting that is off shows entry 0, whatever filter Texture holds.
            choice->setIndex(variables().isTrue("texture") ? Texture::getFilter() : 0);
            break;
        case OptionsTag::Quality:
            choice->setIndex(renderer.qualityLevel());
            break;
        case OptionsTag::Brightness:
            // canSetGamma is true just when there is a main window, so the pointer can be used
            // directly. Otherwise the list stays on its single entry.
            if (canSetGamma()) choice->setIndex(gammaStep(mainWindow()->getGamma()));
            break;
        case OptionsTag::SoundVolume:
            choice->setIndex(getEffectsVolume());
            break;
        case OptionsTag::Udp:
            choice->setIndex(currentLaunchOptions().useUDP ? 1 : 0);
            break;
        case OptionsTag::ServerCache:
            // An age that is not listed is merely displayed as "1 Hour"; the cache keeps its own
            // value until the list is moved.
            choice->setIndex(serverCacheAgeEntry(KnownServerCache::instance().getMaxAgeMinutes()));
            break;
        default:
            break;
        }
    }
}

} // namespace vorlak
