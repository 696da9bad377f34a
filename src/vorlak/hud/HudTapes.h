#pragma once

/// The heading tape along the top of the mouse box and the altitude tape along its right edge:
/// which ticks and labels are on them and how far they slide under the fixed centre tick, and
/// where a heading marker goes.
///
/// Positions are pixels relative to the tape's own origin, the way the display draws them.

#include <vector>

namespace vorlak {

struct HeadingTapePlan {
    /// Ten-degree steps: label i reads 10 x i degrees, wrapped into 0 to 350.
    int first = 0;
    int last = -1;
    /// How far the tape is slid left; whole pixels unless drawn smooth.
    float offset = 0.0f;
    /// Long ticks every ten degrees, short ones half-way: x of each tick, alternating long and short.
    std::vector<int> tickX;
};

/// For a heading in [0, 360), the half-span `range` in degrees, the tape's half-length `edge` and
/// the pixels per 5 degrees. A range that is not positive gives an empty tape.
HeadingTapePlan planHeadingTape(float heading, float range, int edge, int tickSpacing, bool smooth);

/// The heading label for step i of the tape: i wrapped into 0 to 35.
int headingLabelIndex(int step);

enum class MarkerShape { Diamond, LeftArrow, RightArrow };

struct MarkerPlacement {
    MarkerShape shape = MarkerShape::Diamond;
    /// The diamond's centre; the arrows stand at the tape's ends.
    float x = 0.0f;
};

/// A marker at `markerHeading` on a tape showing `heading`: a diamond where it is on the tape, else
/// an arrow at the end nearer to it.
MarkerPlacement placeHeadingMarker(float markerHeading, float heading, float range, int edge);

struct AltitudeTapePlan {
    /// Steps of 5 units: label i reads 5 x i.
    int first = 0;
    int last = -1;
    /// How far the tape is slid down.
    float offset = 0.0f;
    /// y of each tick, one per step.
    std::vector<int> tickY;
};

AltitudeTapePlan planAltitudeTape(float altitude, int edge, float tickSpacing, bool smooth);

} // namespace vorlak
