#pragma once

/// The first run's speed test: it draws one wall through the view renderer with ever cheaper
/// settings until a frame takes no more than a twentieth of a second, and leaves the drawing
/// settings at the first that is fast enough.
///
/// The choice is apart from the drawing: it asks a QualityTrial to time frames and to change the
/// renderer's quality level and the texture filter, so that it can be followed without a window.

#include <functional>
#include <string>

namespace vorlak {

class ViewRenderer;

/// What the choice needs of the renderer.
struct QualityTrial {
    /// Seconds of one frame drawn with or without the depth buffer; sets "zbuffer" to match.
    std::function<float(bool depthBuffer)> timeFrame;
    std::function<void(int level)> setQualityLevel;
    /// Gives the name of the filter now in force.
    std::function<std::string(int filter)> setTextureFilter;
    /// Tells the scene nodes that their drawing states are stale.
    std::function<void()> markSettingsChanged;
};

/// One frame above this many seconds is too slow.
inline constexpr float kFrameTimeLimit = 0.05f;

/// Builds the test scene in the renderer, chooses the settings and removes the scene again.
void runPerformanceTest(ViewRenderer& renderer);

/// The choice: from the lowest settings up to the full ones and down the ladder of reductions.
void chooseRenderQuality(const QualityTrial& trial);

/// Draws one frame untimed, so that the driver has compiled what it needs, then times one.
float timeTestFrame(ViewRenderer& renderer, bool depthBuffer);

} // namespace vorlak
