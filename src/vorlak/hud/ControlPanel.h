#pragma once

/// The panel below the 3-D view: the radar's square and the message area with its four tabs,
/// All, Chat, Server and Misc. Every message goes to All as well as to its own tab.
///
/// Messages are broken into lines by count of visible characters, not at words, and listed newest
/// at the bottom; each list keeps four times as many messages as the area has lines. An opaque
/// panel sits below the picture, a translucent one over it; either is drawn every frame, since
/// the back buffer holds nothing certain after a swap. The deciding parts (layout, wrapping, the
/// lists and their scrolling, the console echo) are plain functions and classes, so that they can
/// be tried without a window. Main thread only.

#include "ogl/OpenGLTexFont.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

class MainView;
class RadarRenderer;
class ViewRenderer;

/// A rectangle in window pixels from the lower left corner.
struct PanelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PanelRect&) const = default;
};

/// Where the radar and the messages go for one window shape.
struct PanelLayout {
    PanelRect radar;
    PanelRect messages;
    /// The message font's size: 11 for the bold fixed font, 7 for the small one.
    int fontSize = 7;
    /// Text lines that the message area holds; at least 1.
    int lineCapacity = 1;
};

/// A part of what the panel draws: from left to right across, and from the bottom up to its top,
/// in pixels from the view's lower left.
struct PanelArea {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    /// Whether anything between the two edges given lies across the area.
    bool spans(float from, float to) const { return from < right && to > left; }
};

/// What the panel draws that a menu's text, drawn before it, must keep clear of.
struct PanelClearance {
    /// Where the panel's own text stands: the radar and the message lines up to their area's top
    /// and, over a translucent panel, the tab labels up to their glyphs' tops; the raised tabs'
    /// empty top above the labels only darkens what it covers. An opaque panel clears its whole
    /// strip below the 3-D view, across the whole width.
    std::vector<PanelArea> text;
    /// The top edge of a translucent panel's raised tabs, whose outline runs along it; spanning
    /// nothing for an opaque panel.
    PanelArea tabsEdge;
};

/// Lays the panel out in a view of width x height whose 3-D picture is viewHeight high. An opaque
/// panel takes the strip below the picture; a translucent one is sized from the radar size step
/// and sits inside margins. Sizes that a narrow or flat window would make negative are 0.
PanelLayout layoutControlPanel(int width, int height, int viewHeight, float opacity, int radarSizeStep,
                               bool bigFont);

/// The console copy of a message. With colours kept only colour sequences (ESC '[' digits and ';'
/// 'm') survive, followed by the reset to bright; without them every escape sequence goes. Other
/// control bytes never reach the terminal.
std::string consoleEchoText(std::string_view text, bool keepColors);

/// The lines a message takes at charsPerLine characters each: its visible length rounded up.
int panelLineCount(int visibleLength, int charsPerLine);

/// The pieces of a message, top line first: each holds charsPerLine visible characters except the
/// last. Escape sequences count for nothing and stay with the piece before them; other control
/// bytes count for nothing.
std::vector<std::string_view> splitPanelLines(std::string_view text, int charsPerLine);

/// One message as the panel keeps it.
struct PanelMessage {
    explicit PanelMessage(std::string_view text);
    std::string text;
    /// Characters outside escape sequences.
    int visibleLength = 0;
};

/// One line of the message area: its text, its row (0 at the bottom), and whether it is the first
/// shown of its message, where the colour starts white again.
struct PanelLine {
    std::string_view text;
    int row = 0;
    bool startsMessage = false;
    bool operator==(const PanelLine&) const = default;
};

/// The four lists, the tab shown and the scroll offset.
class PanelMessageLog {
public:
    static constexpr int kTabCount = 4;

    /// Adds to All and, for tabs 1 to 3, to that list too; a full list first drops its oldest.
    void add(std::string_view text, int tab);
    /// The list of a tab; All for a tab outside 0 to 3.
    const std::vector<PanelMessage>& list(int tab) const;
    const std::vector<PanelMessage>& shownList() const { return list(shownTab); }

    /// The limit of each list is four times this.
    void setLineCapacity(int lines) { lineCapacity = lines; }

    void setShownTab(int tab) { shownTab = tab; }
    int getShownTab() const { return shownTab; }

    /// Mode 0 sets the offset, mode 1 moves it by the amount, within the shown list; one offset
    /// serves every tab.
    void scroll(int amount, int mode);
    /// Messages back from the newest; -1 after scrolling an empty list, which shows as 0.
    int getScrollOffset() const { return scrollOffset; }

    /// The lines of the shown list in the area, newest message on the bottom row; lines that do not
    /// fit are left out at the top.
    std::vector<PanelLine> visibleLines(int charsPerLine) const;

private:
    std::array<std::vector<PanelMessage>, kTabCount> lists;
    int lineCapacity = 30;
    int shownTab = 0;
    int scrollOffset = 0;
};

class ControlPanel {
public:
    ControlPanel(MainView& view, ViewRenderer& renderer);
    ~ControlPanel();
    ControlPanel(const ControlPanel&) = delete;
    ControlPanel& operator=(const ControlPanel&) = delete;

    /// Lays out the radar square and the message area for the window's size.
    void layout();
    void render(ViewRenderer& renderer);
    /// How many frames the panel is drawn anew after a change.
    void setRedrawFrameCount(int frames);
    /// Adds the text to All and, for tabs 1 to 3, to that tab too; echoes it to the console when
    /// asked.
    void addMessage(std::string_view text, int tab);
    void setMessageTab(int tab);
    /// Mode 1 moves the shown list by the amount, mode 0 sets its offset.
    void scrollMessages(int amount, int mode);
    void setRadarRenderer(RadarRenderer* radar);
    /// Null for black.
    void setOutlineColor(const float* color);

    /// The window hooks: a resize lays the panel out again, an expose redraws it.
    static void resizeCallback(void* self);
    static void exposeCallback(void* self);
    /// A change of "bigfont" lays the panel out again at its next frame.
    static void bigFontCallback(const std::string& name, void* self);
    void invalidate();

    const PanelMessageLog& messages() const { return log; }
    const PanelLayout& getLayout() const { return placement; }
    /// What a menu's text keeps clear of while the panel is drawn over it. Lays the panel out first
    /// when it has not been yet.
    PanelClearance clearance();
    /// What stands in for the panel while a menu's rows cover it: an opaque panel's strip, which
    /// the 3-D view does not clear, is cleared to black, so that the rows do not stand on the
    /// panel of an earlier frame.
    void renderCovered(const ViewRenderer& renderer) const;
    /// Frames still to be drawn since the last change.
    int framesToRedraw() const { return redrawRemaining; }

private:
    void clearOpaqueStrip() const;
    void drawBackdropAndTabs(float opacity, float raise) const;
    /// Where the tab labels stand, the tabs raised by the height given.
    float tabLabelBaseline(float raise) const;
    void drawTabLabels(float raise) const;
    void drawMessages(float raise) const;
    void drawMessageOutline(float raise) const;
    void drawRadarOutline() const;
    void scissor(int x, int y, int width, int height) const;

    MainView& view;
    ViewRenderer& renderer;
    bool laidOut = false;
    int redrawFrameCount = 2;
    int redrawRemaining = 0;
    RadarRenderer* radar = nullptr;
    OpenGLTexFont font;
    PanelLayout placement;
    PanelMessageLog log;
    std::array<float, 3> outlineColor{0.0f, 0.0f, 0.0f};
};

} // namespace vorlak
