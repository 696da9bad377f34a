/*
 * Draws the mouse box and the heading and altitude tapes around the middle of the picture. The
 * plan and placement functions work out steps, offsets and shapes as plain numbers without
 * touching OpenGL, and the drawing methods then turn these into lines, labels and markers.
 * drawTapes is the entry: it draws the box, then the heading tape, its markers and, when shown,
 * the altitude tape. These share the layout sizes, the heading font and the current colour, and
 * each tape or marker pass sets its own scissor box before drawing.
 */
#include "vorlak/hud/HudTapes.h"

#include "config/VariableDatabase.h"
#include "ogl/DrawState.h"
#include "ogl/GlPrimitive.h"
#include "ogl/OpenGl.h"
#include "render/MainView.h"
#include "vorlak/hud/HUDRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace vorlak {
namespace {

// One label per 10 degrees, so the index times 10 is the heading. headingLabelHalfWidths is read
// with the same index and must keep this order.
constexpr std::array<std::string_view, 36> kHeadingLabels{
    "0",   "10",  "20",  "30",  "40",  "50",  "60",  "70",  "80",  "90",  "100", "110",
    "120", "130", "140", "150", "160", "170", "180", "190", "200", "210", "220", "230",
    "240", "250", "260", "270", "280", "290", "300", "310", "320", "330", "340", "350"};
// One label per 5 units. planAltitudeTape stops at step 19, the last entry here; a longer or
// shorter table needs that limit changed too.
constexpr std::array<std::string_view, 20> kAltitudeLabels{"0",  "5",  "10", "15", "20", "25", "30",
                                                           "35", "40", "45", "50", "55", "60", "65",
                                                           "70", "75", "80", "85", "90", "95"};

/// Tick lengths in pixels.
constexpr int kLongTick = 8;
constexpr int kShortTick = 4;
// The centre tick points from the box edge inwards, while the tapes' own ticks point outwards.
constexpr int kCentreTick = 5;

void line(int x0, int y0, int x1, int y1) {
    beginPrimitive(GL_LINES, "HudTapes", __LINE__);
    glVertex2i(x0, y0);
    glVertex2i(x1, y1);
    endPrimitive("HudTapes", __LINE__);
}

/// Draws a tape's ticks moved by (x, y); smooth ticks are blended, smoothed lines.
template <class DrawTicks>
void drawTapeTicks(float x, float y, bool smooth, const DrawTicks& drawTicks) {
    // The ticks are given relative to the tape's first step, and the translation puts them in
    // place. It may carry a fraction of a pixel, which is how smooth ticks glide although their
    // own coordinates are whole numbers. The pushed matrix keeps the shift from reaching the
    // labels, which add the offset themselves.
    glPushMatrix();
    if (smooth) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_BLEND);
    }
    glTranslatef(x, y, 0.0f);
    drawTicks();
    if (smooth) {
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_BLEND);
    }
    glPopMatrix();
}

/// Draws a tape's labels from where they start along the tape. Smooth labels are drawn twice, half
/// a pixel either side, with weights that put them between the two pixels: the tape's offset past
/// a whole pixel is the weight of the first.
template <class Weigh, class DrawLabels>
void drawTapeLabels(float start, float offset, bool smooth, const Weigh& weigh,
                    const DrawLabels& drawLabels) {
    // The plain path does not call weigh, so the labels take the colour that is current, and the
    // caller must have set it.
    if (!smooth) {
        drawLabels(start);
        return;
    }
    // With an offset of 12.25 the copy half a pixel before the start gets weight 0.25 and the one
    // half a pixel after it 0.75. The weights add up to 1, so the label's total strength stays the
    // same while the tape moves. The colour of the second weight is still current on return.
    const float fraction = offset - std::floor(offset);
    weigh(fraction);
    drawLabels(start - 0.5f);
    weigh(1.0f - fraction);
    drawLabels(start + 0.5f);
}

} // namespace

// Picks the ten-degree steps around the heading and the distance from the first step to the
// heading. Heading 93 with range 22 and edge 44 gives base 9 and reach 3, so steps 6 to 12, and an
// offset of 44 * 33 / 22 = 66 pixels. Steps are not wrapped here: near north they run below 0 or
// above 35, which keeps the positions evenly rising.
HeadingTapePlan planHeadingTape(float heading, float range, int edge, int tickSpacing, bool smooth) {
    HeadingTapePlan plan;
    // Written as a negated test so that a NaN range is turned away along with 0 and negative ones;
    // the range is a divisor below.
    if (!(range > 0.0f) || !std::isfinite(heading)) return plan;
    const int base = truncatePixels(heading) / 10;
    // The extra step covers the part of the range beyond whole tens, and the scissor box cuts off
    // what sticks out.
    const int reach = truncatePixels(range / 10.0f) + 1;
    plan.first = base - reach;
    plan.last = base + reach;
    plan.offset = static_cast<float>(edge) * (heading - 10.0f * static_cast<float>(plan.first)) / range;
    // Without smoothing the tape moves by whole pixels.
    if (!smooth) plan.offset = std::floor(plan.offset);
    float x = smooth ? 0.0f : -0.5f;
    // Two ticks go in for each step, the ten-degree one first, so even indexes are the tens and
    // odd ones the fives between them. drawHeadingTape relies on this for the tick lengths.
    for (int i = plan.first; i <= plan.last; ++i) {
        plan.tickX.push_back(truncatePixels(x));
        x += static_cast<float>(tickSpacing);
        plan.tickX.push_back(truncatePixels(x));
        x += static_cast<float>(tickSpacing);
    }
    return plan;
}

// The remainder of a negative number is negative in C++, so 36 is added before the second one:
// step -3 gives 33, the label 330, and step 37 gives 1, the label 10.
int headingLabelIndex(int step) { return ((step % 36) + 36) % 36; }

// Works on the angle from the heading to the marker, taken clockwise in [0, 360). Both headings
// must lie in [0, 360) themselves, as adding 360 then keeps the dividend of fmod positive. Marker
// 350 seen from heading 10 gives 340; with range 22 that is not below 338, so it is a diamond at
// -20 degrees, which for edge 44 is x = -40. Marker 100 gives 90, outside the range, so it becomes
// a right arrow.
MarkerPlacement placeHeadingMarker(float markerHeading, float heading, float range, int edge) {
    const float d = std::fmod(markerHeading + 360.0f - heading, 360.0f);
    // Both comparisons are strict, so a marker exactly at the end of the range is still a diamond,
    // sitting on the edge.
    if (range < d && d < 360.0f - range)
        return {d > 180.0f ? MarkerShape::LeftArrow : MarkerShape::RightArrow, 0.0f};
    const float e = d < 180.0f ? d : d - 360.0f;
    return {MarkerShape::Diamond, range > 0.0f ? static_cast<float>(edge) / range * e : 0.0f};
}

AltitudeTapePlan planAltitudeTape(float altitude, int edge, float tickSpacing, bool smooth) {
    AltitudeTapePlan plan;
    if (!std::isfinite(altitude)) return plan;
    // Five steps above the altitude are 25 units, a little past the 20 that the half-length stands
    // for. Altitude 42 gives step 13; altitude 90 would give 23 and is held at 19, the last label.
    plan.last = std::min(truncatePixels(altitude) / 5 + 5, 19);
    // The edge stands for 20 units, so the offset is the pixel distance from the first step up to
    // the altitude.
    plan.offset = static_cast<float>(edge) * (altitude - 5.0f * static_cast<float>(plan.first)) / 20.0f;
    if (!smooth) plan.offset = std::floor(plan.offset);
    float y = smooth ? 0.0f : -0.5f;
    for (int i = plan.first; i <= plan.last; ++i) {
        plan.tickY.push_back(truncatePixels(y));
        y += tickSpacing;
    }
    return plan;
}

void HUDRenderer::drawTapes() {
    DrawState::resetAll();
    // Read again on each call, so a change of the setting shows at the next drawing.
    const bool smooth = VariableDatabase::instance().isTrue("smooth");
    const int cx = halfPixels(mainView.getWidth());
    const int cy = halfPixels(mainView.getViewHeight());
    applyColor(hudColor);

    // The mouse box: the dead zone and the edge of full motion, each with its corners as points.
    for (const int k : {sizes.noMotionSize, sizes.maxMotionSize}) {
        const std::array<std::array<int, 2>, 4> corners{
            {{cx - k, cy - k}, {cx + k, cy - k}, {cx + k, cy + k}, {cx - k, cy + k}}};
        beginPrimitive(GL_LINE_LOOP, "HudTapes", __LINE__);
        for (const auto& corner : corners) glVertex2i(corner[0], corner[1]);
        endPrimitive("HudTapes", __LINE__);
        beginPrimitive(GL_POINTS, "HudTapes", __LINE__);
        for (const auto& corner : corners) glVertex2i(corner[0], corner[1]);
        endPrimitive("HudTapes", __LINE__);
    }

    drawHeadingTape(cx, cy, smooth);
    drawHeadingMarkers(cx, cy);
    if (altitudeTapeShown) drawAltitudeTape(cx, cy, smooth);
}

void HUDRenderer::drawHeadingTape(int cx, int cy, bool smooth) {
    const int edge = sizes.maxMotionSize;
    // glScissor counts from the window's lower edge, while the drawing's y starts at the
    // picture's. A view 768 high with a picture of 600 above the panel has its picture start 168
    // pixels up from the view's origin.
    const int bottom = mainView.getOriginY() + mainView.getHeight() - mainView.getViewHeight();
    // Starts 5 pixels below the top of the mouse box so that the centre tick is not cut, and is as
    // wide as the box, which trims the outer steps of the plan.
    glScissor(mainView.getOriginX() + cx - edge, bottom + cy + edge - kCentreTick, 2 * edge,
              truncatePixels(headingFont.letterSpacing() + 0.5f) + 15);
    line(cx, cy + edge, cx, cy + edge - kCentreTick);

    const HeadingTapePlan plan =
        planHeadingTape(heading, sizes.headingRange, edge, sizes.headingTickSpacing, smooth);
    // Moving the first step left by the offset brings the current heading to cx, under the centre
    // tick.
    drawTapeTicks(static_cast<float>(cx) - plan.offset, static_cast<float>(cy + edge), smooth, [&] {
        for (std::size_t i = 0; i < plan.tickX.size(); ++i)
            line(plan.tickX[i], 0, plan.tickX[i], i % 2 == 0 ? kLongTick : kShortTick);
    });

    // Lifts the labels above the 8-pixel ticks; the floor keeps the text on a whole pixel row.
    const float y = std::floor(headingFont.getDescent() + 8.0f) + static_cast<float>(cy + edge);
    const auto drawLabels = [&](float x) {
        for (int i = plan.first; i <= plan.last; ++i) {
            const auto j = static_cast<std::size_t>(headingLabelIndex(i));
            headingFont.draw(kHeadingLabels[j], x - headingLabelHalfWidths[j], y, 0.0f);
            // A label stands at every second tick, so it moves on by two spacings to stay level
            // with the ticks.
            x += 2.0f * static_cast<float>(sizes.headingTickSpacing);
        }
    };
    const auto weigh = [this](float weight) { applyColor(hudColor, weight); };
    drawTapeLabels(static_cast<float>(cx) - plan.offset, plan.offset, smooth, weigh, drawLabels);
    DrawState::resetAll();
}

void HUDRenderer::drawHeadingMarkers(int cx, int cy) {
    const int edge = sizes.maxMotionSize;
    const float e = static_cast<float>(edge);
    const int bottom = mainView.getOriginY() + mainView.getHeight() - mainView.getViewHeight();
    // Wider than the tape by 8 pixels on both sides, because arrows reach 4 pixels past the edge
    // and a diamond at the edge does too. The height of 10 leaves room for the 8-pixel shapes.
    glScissor(mainView.getOriginX() + cx - edge - 8, bottom + cy + edge, 2 * edge + 16, 10);
    glPushMatrix();
    glTranslatef(static_cast<float>(cx), static_cast<float>(cy + edge), 0.0f);
    for (const HeadingMarker& marker : headingMarkers) {
        const MarkerPlacement place = placeHeadingMarker(marker.heading, heading, sizes.headingRange, edge);
        applyColor(marker.color);
        switch (place.shape) {
        case MarkerShape::LeftArrow:
            beginPrimitive(GL_TRIANGLES, "HudTapes", __LINE__);
            glVertex2f(-e, 0.0f);
            glVertex2f(-e, 8.0f);
            glVertex2f(-e - 4.0f, 4.0f);
            endPrimitive("HudTapes", __LINE__);
            break;
        case MarkerShape::RightArrow:
            beginPrimitive(GL_TRIANGLES, "HudTapes", __LINE__);
            glVertex2f(e, 0.0f);
            glVertex2f(e + 4.0f, 4.0f);
            glVertex2f(e, 8.0f);
            endPrimitive("HudTapes", __LINE__);
            break;
        case MarkerShape::Diamond:
            beginPrimitive(GL_QUADS, "HudTapes", __LINE__);
            glVertex2f(place.x, 0.0f);
            glVertex2f(place.x + 4.0f, 4.0f);
            glVertex2f(place.x, 8.0f);
            glVertex2f(place.x - 4.0f, 4.0f);
            endPrimitive("HudTapes", __LINE__);
            break;
        }
    }
    // Markers last for one drawing and must be added again for the next. The clearing has to
    // follow the loop that reads them.
    headingMarkers.clear();
    glPopMatrix();
}

void HUDRenderer::drawAltitudeTape(int cx, int cy, bool smooth) {
    const int edge = sizes.maxMotionSize;
    const int bottom = mainView.getOriginY() + mainView.getHeight() - mainView.getViewHeight();
    glScissor(mainView.getOriginX() + cx + edge - kCentreTick, bottom + cy - edge,
              truncatePixels(widestAltitudeLabel) + 15, 2 * edge);
    // The marker pass before this leaves the last marker's colour current, so the display colour
    // is set again for the centre tick and the tape.
    applyColor(hudColor);
    line(cx + edge, cy, cx + edge - kCentreTick, cy);

    const AltitudeTapePlan plan = planAltitudeTape(altitude, edge, sizes.altitudeTickSpacing, smooth);
    // The shift is downwards here: the first step goes below the middle by the offset, which
    // brings the current altitude level with the centre tick.
    drawTapeTicks(static_cast<float>(cx + edge), static_cast<float>(cy) - plan.offset, smooth, [&] {
        for (const int y : plan.tickY) line(0, y, kLongTick, y);
    });

    const float x = static_cast<float>(cx + edge + 10);
    const auto drawLabels = [&](float y) {
        for (int i = plan.first; i <= plan.last; ++i) {
            // Keeps a negative step from indexing the table; the upper end is already limited by
            // the plan. The position below still advances for a skipped step, so the other labels
            // stay beside their ticks.
            if (i >= 0) headingFont.draw(kAltitudeLabels[static_cast<std::size_t>(i)], x, y, 0.0f);
            y += sizes.altitudeTickSpacing;
        }
    };
    // The font's offset is floored apart from the tape's, so the labels keep the same fraction of
    // a pixel as the ticks.
    const float start = std::floor(headingFont.baselineOffset()) + static_cast<float>(cy) - plan.offset;
    const auto weigh = [this](float weight) { applyColor(hudColor, weight); };
    drawTapeLabels(start, plan.offset, smooth, weigh, drawLabels);
}

} // namespace vorlak
