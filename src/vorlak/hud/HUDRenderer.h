#pragma once

/// The heads-up display over the 3-D view: the status line, alerts, the heading and altitude
/// tapes, the score sheet, the player labels, the cracked glass, the flag help and the typed line.
///
/// It draws in one of three layouts: playing, roaming (observing) and not playing. The game sets
/// what it shows; the display decides where and how.

#include <string>
#include <string_view>

namespace vorlak {

class DisplayDevice;
class FlagKind;
class ViewRenderer;

class HUDRenderer {
public:
    HUDRenderer(DisplayDevice& display, ViewRenderer& renderer);
    ~HUDRenderer();
    HUDRenderer(const HUDRenderer&) = delete;
    HUDRenderer& operator=(const HUDRenderer&) = delete;

    void render(ViewRenderer& renderer);

    void setPlayingMode(bool on);
    void setRoamingMode(bool on);
    void setDimmed(bool dimmed);
    void setUserLeads(bool leads);
    void setTeamLeads(bool leads);
    void showAltitudeTape(bool show);
    /// Switching the cracks on makes new ones.
    void showCracks(bool show);
    void setColor(float red, float green, float blue);
    /// Radians; the tape shows 90 - azimuth in degrees, wrapped into [0, 360).
    void setHeading(float azimuth);
    /// -1 for none.
    void setAltitude(float height);
    /// Not shown while not above 0.
    void setFrameRate(float framesPerSecond);
    void setFrameDrawTime(float seconds);
    /// One tick on the heading tape for the next frame.
    void addHeadingMarker(float azimuth, float red, float green, float blue);
    /// Seconds counted down from now; -1 for no limit.
    void setRemainingTime(int seconds);
    /// Shows the translated text on alert line 0 to 2 for the duration, red as a warning; an empty
    /// text clears the line.
    void showAlert(int line, std::string_view text, float duration, bool warning);
    /// The kind's help for that long; the null kind with 0 seconds clears it.
    void showFlagHelp(const FlagKind& flag, float duration);
    /// Half-sizes in pixels of the mouse box's dead zone and of its full-motion edge.
    int getMouseDeadZone() const;
    int getMouseBoxEdge() const;

    // The typed line at the bottom.
    /// A non-empty prompt opens the line with an empty field that takes the keyboard; an empty one
    /// closes it.
    void setComposePrompt(std::string_view prompt, bool allowTyping);
    void beginCompose(std::string_view prompt) { setComposePrompt(prompt, true); }
    std::string getComposeText() const;
    void setComposeText(std::string_view text);

    void setObserverLabel(std::string_view text);
    /// "Press %s to start" with the key's name.
    void setRestartKeyName(std::string_view name);

    // The hunt selection on the score sheet.
    void setHuntMode(bool on);
    bool isHuntMode() const;
    /// Kept within the sheet.
    void setHuntCursor(int row);
    int getHuntCursor() const;
    void setHuntChosen(bool chosen);
    void setHuntTargetChosen(bool chosen);
    bool hasHuntTarget() const;
};

} // namespace vorlak
