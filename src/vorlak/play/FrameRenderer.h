#pragma once

/// Draws one frame of play: the camera from the user's tank or the roaming view, the scene of
/// tanks, shots, flags and explosions, the views of the configured view mode with the head-up
/// display, panel, radar and menus over them, then the swap. The view mode, the zoom and the fake
/// cursor are read once, when play starts.

#include "base/Angles.h"

#include <array>
#include <span>

namespace vorlak {

class AudioDevice;
class ControlPanel;
class MenuDialog;
class SceneIndex;
struct MenuTextRow;
struct PanelClearance;
struct PlayingState;

class FrameRenderer {
public:
    /// The camera of one frame.
    struct Camera {
        std::array<float, 3> eye{0.0f, 0.0f, 0.0f};
        std::array<float, 3> target{1.0f, 0.0f, 0.0f};
        /// Radians.
        float fov = 60.0f * kRadiansPerDegree;
    };

    FrameRenderer();
    /// Draws the frame of a pass of dt seconds; nothing without a renderer and a view.
    void draw(float dt);

private:
    void countFrameRate(float dt);
    Camera cameraFromLocalTank() const;
    void applyRoamingCamera(Camera& camera) const;
    void placeLens(const Camera& camera) const;
    void fillScene();
    void setRenderModes();
    void renderViews(Camera camera);
    void renderZoomed(const Camera& camera);
    void drawFakeCursor();

    PlayingState& state;
    AudioDevice& audio;
    int viewMode = 0;
    int zoom = 1;
    bool fakeCursor = false;
    int frameCount = 0;
    float frameTime = 0.0f;
};

/// Whether a menu's lines of text meet what the panel draws over them: a line whose letters reach
/// down into the panel's own text (the tab labels, the message lines, the radar) where it lies
/// across it, or one that the raised tabs' top edge would strike through.
bool menuMeetsPanel(std::span<const MenuTextRow> rows, const PanelClearance& panel);
/// The same for the menu's rows and the panel's layout; false without a menu or a panel.
bool menuMeetsPanelText(const MenuDialog* menu, ControlPanel* panel);
/// The overlays of one pass, in window pixels: the heads-up display, the top menu, the panel and,
/// while a game is joined, the radar. Under a menu whose text meets the panel's, the panel and
/// the radar wait until it closes.
void renderOverlays();
/// Every explosion into this frame's scene.
void queueExplosions(SceneIndex& scene);
/// Draws the top menu over the 3-D view while one is open.
void renderMenus();
/// "displayZoom" as a whole number within 1 and 8; 1 when it is unset or no number.
int getZoomFactor();

} // namespace vorlak
