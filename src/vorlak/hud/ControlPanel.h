#pragma once

/// The panel below the 3-D view: the radar's square and the message area with its four tabs,
/// All, Chat, Server and Misc. Every message goes to All as well as to its own tab.

#include <string_view>

namespace vorlak {

class MainView;
class RadarRenderer;
class ViewRenderer;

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
};

} // namespace vorlak
