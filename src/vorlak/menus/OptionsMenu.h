#pragma once

/// The options menu: rendering, brightness, sound, network and server-cache settings as lists
/// that take effect at once, and the doors to the video format, key mapping, GUI options and save
/// world menus and to clearing the server list cache.
///
/// Every list carries its one-letter tag as the callback's data, and one callback applies
/// whichever list moved. Settings go into the variable database at the program's own access
/// level, so that the configuration file keeps them. The lists show the current values anew each
/// time the menu is laid out; values that are kept elsewhere (gamma, quality, the cache age) are
/// written into the configuration when the program ends.

#include "vorlak/menus/MenuDialog.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

class GuiOptionsMenu;
class HUDuiChoice;
class KeyMappingMenu;
class SaveWorldMenu;
class VideoFormatMenu;

// What the option menus share: lists tagged by one letter.

/// A list's tag as a control's user data, and back.
void* optionTagData(char tag);
char optionTagOf(const void* userData);

/// Appends a list with the menu font, its label, its entries (or slider steps) and the tag that
/// the callback dispatches on; it selects the first entry.
HUDuiChoice& addOptionList(MenuDialog& menu, std::string_view label,
                           std::span<const std::string_view> entries, int sliderSteps,
                           HUDuiWidget::Callback callback, char tag);

/// The value "_texturereplace" takes: textures replace the colour only when unlit and below High.
std::string_view textureReplaceSetting(bool lighting, int qualityLevel);
/// The brightness step (0 to 14) that shows a gamma, and the gamma of a step: 2^(step / 5 - 1).
int gammaStep(float gamma);
float gammaOfStep(int step);
/// The server list cache's ages in minutes by list entry, and the entry that shows an age; an age
/// that is not listed shows an hour.
inline constexpr int kServerCacheAges[] = {0, 5, 15, 30, 60, 300, 900, 1440, 21600, 43200};
int serverCacheAgeEntry(int minutes);

/// The lists of the options menu by tag.
namespace OptionsTag {
inline constexpr char Dithering = '1';
inline constexpr char Blending = '2';
inline constexpr char Smoothing = '3';
inline constexpr char Lighting = '4';
inline constexpr char Texturing = '5';
inline constexpr char Quality = '6';
inline constexpr char Shadows = '7';
inline constexpr char DepthBuffer = '8';
inline constexpr char Brightness = 'g';
inline constexpr char SoundVolume = 's';
inline constexpr char Udp = 'U';
inline constexpr char ServerCache = 'S';
} // namespace OptionsTag

/// The items that act on Enter.
enum class OptionsItem : int { VideoFormat, ClearCache, KeyMapping, GuiOptions, SaveWorld };

class OptionsMenu : public MenuDialog {
public:
    static constexpr std::string_view kTitle = "Options";

    OptionsMenu();
    ~OptionsMenu() override;

    MenuKeyHandler* keyHandler() override;
    void onEnter() override;
    void onResize(int newWidth, int newHeight) override;

    /// The callback of every list: applies the list whose tag the data holds.
    static void onListChange(HUDuiWidget* control, void* tag);

    /// The list of a tag, or null when the menu has none.
    HUDuiChoice* list(char tag) const;
    /// The caption of an item, or null when it is absent (the video formats need two or more).
    HUDuiWidget* item(OptionsItem which) const;
    VideoFormatMenu* getVideoFormatMenu() const { return videoFormatMenu.get(); }
    KeyMappingMenu* getKeyMappingMenu() const { return keyMappingMenu.get(); }
    GuiOptionsMenu* getGuiOptionsMenu() const { return guiOptionsMenu.get(); }
    SaveWorldMenu* getSaveWorldMenu() const { return saveWorldMenu.get(); }

private:
    /// Reads the current settings into the lists without running their callbacks.
    void showCurrentValues();

    std::vector<std::pair<char, HUDuiChoice*>> lists;
    std::vector<std::pair<OptionsItem, HUDuiWidget*>> items;
    std::unique_ptr<VideoFormatMenu> videoFormatMenu;
    std::unique_ptr<KeyMappingMenu> keyMappingMenu;
    std::unique_ptr<GuiOptionsMenu> guiOptionsMenu;
    std::unique_ptr<SaveWorldMenu> saveWorldMenu;
};

} // namespace vorlak
