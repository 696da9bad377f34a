/*
 * Writes the callsign of each living tank at its place in the window, by taking the tank's
 * position through the view and projection matrices to pixels and skipping it when its depth is
 * out of range.
 */
#include "vorlak/hud/PlayerLabels.h"

#include "render/MainView.h"
#include "render/ViewRenderer.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/hud/HudFrame.h"

namespace vorlak {
namespace {

using Column = std::array<double, 4>;

// Element (row, column) sits at column * 4 + row; swapping the two would apply the transposed
// matrix.
Column transform(const std::array<float, 16>& matrix, const Column& in) {
    Column out{};
    for (std::size_t row = 0; row < 4; ++row)
        for (std::size_t column = 0; column < 4; ++column)
            out[row] += static_cast<double>(matrix[column * 4 + row]) * in[column];
    return out;
}

} // namespace

std::optional<Vec3> projectToWindow(const Vec3& point, const std::array<float, 16>& view,
                                    const std::array<float, 16>& projection,
                                    const std::array<int, 4>& viewport) {
    const Column eye = transform(view, {point.x, point.y, point.z, 1.0});
    const Column clip = transform(projection, eye);
    // Only w = 0 is refused here. A point behind the eye has a negative w and still gets a
    // position, so callers must check the depth.
    if (clip[3] == 0.0) return std::nullopt;
    const double x = clip[0] / clip[3];
    const double y = clip[1] / clip[3];
    const double z = clip[2] / clip[3];
    // Maps -1..1 onto the viewport: with x = 0.5 and a viewport 800 wide from 0, the result is 1.5
    // * 800 / 2 = 600.
    return Vec3{static_cast<float>(viewport[0] + (1.0 + x) * viewport[2] / 2.0),
                static_cast<float>(viewport[1] + (1.0 + y) * viewport[3] / 2.0),
                static_cast<float>((1.0 + z) / 2.0)};
}

void HUDRenderer::drawCallsignLabels(ViewRenderer& viewRenderer, const HudFrame& frame) const {
    if (!frame.hasWorld) return;
    const std::array<int, 4> viewport{mainView.getOriginX(), mainView.getOriginY(), mainView.getWidth(),
                                      mainView.getHeight()};
    const ViewVolume& volume = viewRenderer.getViewVolume();
    const float lift =
        static_cast<float>(mainView.getViewHeight() - mainView.getHeight()) - labelFont.getHeight();
    for (const HudTank& tank : frame.tanks) {
        if (!tank.alive) continue;
        const auto window =
            projectToWindow(tank.position, volume.getViewMatrix(), volume.getProjectionMatrix(), viewport);
        // In a perspective view a point behind the eye comes out deeper than 1 and is dropped
        // here. The negated test also drops NaN.
        if (!window || !(window->z >= 0.0f && window->z <= 1.0f)) continue;
        applyColor(teamRadarColor(tank.team));
        labelFont.draw(tank.callsign, window->x - labelFont.getStringWidth(tank.callsign) / 2.0f,
                       window->y + lift, 0.0f);
    }
}

} // namespace vorlak
