#pragma once

/// The radar: the world seen from above around the user's tank, with buildings shaded by height,
/// tanks, flags and shots, and the noise of jamming.

namespace vorlak {

class GameWorld;
class ViewRenderer;

class RadarRenderer {
public:
    RadarRenderer(ViewRenderer& renderer, const GameWorld& world);
    ~RadarRenderer();
    RadarRenderer(const RadarRenderer&) = delete;
    RadarRenderer& operator=(const RadarRenderer&) = delete;

    /// Blank draws only the backdrop.
    void render(ViewRenderer& renderer, bool blank);
    /// Null for black.
    void setOutlineColor(const float* color);
    /// Turns the noise on or off and resets its level.
    void setJamming(bool on);
};

} // namespace vorlak
