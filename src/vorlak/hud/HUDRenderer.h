#pragma once

/// The heads-up display over the 3-D view: the status line, alerts, the heading and altitude
/// tapes, the score sheet, the player labels, the cracked glass, the flag help and the typed line.
///
/// It draws in one of three layouts: playing, roaming (observing) and not playing. The game sets
/// what it shows; the display decides where and how. Everything is drawn in a projection whose x
/// runs over the view's width and whose y is 0 at the lower edge of the 3-D picture (the part of
/// the view above an opaque control panel) and the picture's height at its top; drawing is clipped
/// to the picture. Each frame the display reads the game through a snapshot (`HudFrame`), so the
/// drawing can also be given one directly. There is one instance, made by the playing start.
/// Main thread only.

#include "base/Timestamp.h"
#include "base/Vec.h"
#include "ogl/OpenGLTexFont.h"
#include "vorlak/hud/BlinkTimer.h"
#include "vorlak/hud/CrackedGlass.h"
#include "vorlak/hud/HudLayout.h"
#include "vorlak/hud/ScoreSheet.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

class DisplayDevice;
class FlagKind;
class HUDuiTextField;
class MainView;
class ViewRenderer;
struct HudFrame;

class HUDRenderer {
public:
    HUDRenderer(DisplayDevice& display, ViewRenderer& renderer);
    ~HUDRenderer();
    HUDRenderer(const HUDRenderer&) = delete;
    HUDRenderer& operator=(const HUDRenderer&) = delete;

    /// One frame of the display, from what the game holds now.
    void render(ViewRenderer& renderer);
    /// One frame from a snapshot; the score sheet's hunted-state changes are added to it.
    void renderFrame(ViewRenderer& renderer, HudFrame& frame);

    /// Sizes and fonts for the 256 x 192 reference, or for the main view's picture. A window resize
    /// lays the display out again at once, a change of "bigfont" at the next frame.
    void layout(bool reference);
    const HudLayout& getLayout() const { return sizes; }

    void setPlayingMode(bool on);
    void setRoamingMode(bool on);
    void setDimmed(bool dimmed);
    void setUserLeads(bool leads);
    void setTeamLeads(bool leads);
    void showAltitudeTape(bool show);
    /// Switching the cracks on makes new ones.
    void showCracks(bool show);
    void setColor(float red, float green, float blue);
    /// Radians; the tape shows 90 - azimuth in degrees, wrapped into [0, 360). An azimuth that
    /// gives no heading (not finite, or too large) leaves the heading as it was.
    void setHeading(float azimuth);
    float getHeading() const { return heading; }
    /// -1 for none; a value that is not finite leaves the altitude as it was.
    void setAltitude(float height);
    /// Not shown while not above 0.
    void setFrameRate(float framesPerSecond);
    void setFrameDrawTime(float seconds);
    /// One tick on the heading tape for the next frame. Only the markers of the latest frame are
    /// kept: those of a frame that drew no display are dropped. An azimuth that gives no heading
    /// adds none.
    void addHeadingMarker(float azimuth, float red, float green, float blue);
    std::size_t getHeadingMarkerCount() const { return headingMarkers.size(); }
    /// Seconds counted down from now; -1 for no limit.
    void setRemainingTime(int seconds);
    /// Shows the translated text on alert line 0 to 2 for the duration, red as a warning; an empty
    /// text clears the line.
    void showAlert(int line, std::string_view text, float duration, bool warning);
    /// The text that alert line 0 to 2 shows now, or empty when it is not lit.
    std::string getAlertText(int line);
    /// The kind's help for that long; the null kind with 0 seconds clears it.
    void showFlagHelp(const FlagKind& flag, float duration);
    /// The kind's help translated and wrapped to the view's width; empty for no help.
    std::string wrapFlagHelp(const char* help) const;
    const std::string& getFlagHelpText() const { return flagHelpText; }
    int getFlagHelpLineCount() const { return flagHelpLines; }
    /// Half-sizes in pixels of the mouse box's dead zone and of its full-motion edge.
    int getMouseDeadZone() const;
    int getMouseBoxEdge() const;

    const CrackPattern& getCrackPattern() const { return cracks; }

    // The typed line at the bottom.
    /// A non-empty prompt opens the line with an empty field that takes the keyboard; an empty one
    /// closes it.
    void setComposePrompt(std::string_view prompt, bool allowTyping);
    void beginCompose(std::string_view prompt) { setComposePrompt(prompt, true); }
    std::string getComposeText() const;
    void setComposeText(std::string_view text);
    bool isComposing() const { return composing; }
    HUDuiTextField& getComposeField() { return *composeField; }

    void setObserverLabel(std::string_view text);
    /// "Press %s to start" with the key's name.
    void setRestartKeyName(std::string_view name);
    const std::string& getRestartLabel() const { return restartLabel; }

    // The hunt selection on the score sheet.
    void setHuntMode(bool on);
    bool isHuntMode() const;
    /// Kept within the sheet.
    void setHuntCursor(int row);
    int getHuntCursor() const;
    void setHuntChosen(bool chosen);
    void setHuntTargetChosen(bool chosen);
    bool hasHuntTarget() const;

private:
    struct Alert {
        BlinkTimer clock;
        std::string text;
        float width = 0.0f;
        bool warning = false;
    };
    struct HeadingMarker {
        float heading = 0.0f;
        Vec3 color{1.0f, 1.0f, 1.0f};
    };

    static void resizeCallback(void* self);
    static void bigFontCallback(const std::string& name, void* self);
    void measureCentreMessages();

    // The three layouts.
    void beginLayout() const;
    void endLayout() const;
    void drawPlayingLayout(ViewRenderer& renderer, HudFrame& frame);
    void drawNotPlayingLayout(HudFrame& frame);
    void drawRoamingLayout(ViewRenderer& renderer, HudFrame& frame);

    // The elements.
    void drawUndergroundTint(const HudFrame& frame) const;
    void drawAlerts();
    void drawCentreMessage(std::string_view text, float width) const;
    void drawFrameStatistics() const;
    void drawCompose();
    void drawStatusLine(const HudFrame& frame);
    void drawScoreSheet(HudFrame& frame);
    void drawTankLine(const ScoreSheetLine& line, bool rabbitChase, float scoreX, float killsX, float nameX,
                      float y) const;
    void drawTeamLine(TeamId team, const TeamRecord& record, float x, float y) const;
    void drawCallsignLabels(ViewRenderer& renderer, const HudFrame& frame) const;
    void drawTapes();
    void drawHeadingTape(int cx, int cy, bool smooth);
    void drawHeadingMarkers(int cx, int cy);
    void drawAltitudeTape(int cx, int cy, bool smooth);
    void drawCrackedGlass() const;
    void drawFlagHelp() const;

    /// Colours through the dimming rule: dimmed, red, green and blue are a fifth as bright.
    void applyColor(float red, float green, float blue, float alpha = 1.0f) const;
    void applyColor(const Vec3& color, float alpha = 1.0f) const;

    ViewRenderer& renderer;
    MainView& mainView;
    bool needsLayout = true;
    HudLayout sizes;

    Vec3 hudColor{1.0f, 0.625f, 0.125f};
    Vec3 messageColor{1.0f, 1.0f, 1.0f};
    Vec3 warningColor{1.0f, 0.0f, 0.0f};

    OpenGLTexFont bigFont;
    OpenGLTexFont alertFont;
    OpenGLTexFont statusFont;
    OpenGLTexFont scoreFont;
    OpenGLTexFont headingFont;
    OpenGLTexFont composeFont;
    OpenGLTexFont labelFont;

    bool playing = false;
    bool roaming = false;
    bool dimmed = false;
    int remainingTime = -1;
    Timestamp remainingTimeStart;
    bool userLeads = false;
    bool teamLeads = false;
    /// Degrees in [0, 360).
    float heading = 0.0f;
    float altitude = 0.0f;
    bool altitudeTapeShown = false;
    float frameRate = -1.0f;
    float frameDrawTime = -1.0f;

    std::array<float, 36> headingLabelHalfWidths{};
    float widestAltitudeLabel = 0.0f;
    float scoreColumnWidth = 0.0f;
    float teamColumnWidth = 0.0f;
    float restartLabelWidth = 0.0f;
    float resumeLabelWidth = 0.0f;
    float autoPilotLabelWidth = 0.0f;
    float gameOverLabelWidth = 0.0f;
    std::string restartLabel{"Press %s to start"};
    std::string observerLabel{"observing"};

    BlinkTimer centreBlink;
    BlinkTimer scoreBlink;
    std::array<Alert, 3> alerts;

    BlinkTimer flagHelpClock;
    std::string flagHelpText;
    int flagHelpLines = 0;

    bool composing = false;
    std::unique_ptr<HUDuiTextField> composeField;

    CrackPattern cracks{};
    Timestamp crackStart;
    bool cracksShown = true;

    std::vector<HeadingMarker> headingMarkers;
    /// The frame whose markers the list holds.
    Timestamp markerFrame;

    HuntSelection hunt;
};

} // namespace vorlak
