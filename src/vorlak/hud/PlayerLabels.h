#pragma once

/// The callsign labels drawn over other tanks while the user observes: where on the window a tank's
/// position falls.

#include "base/Vec.h"

#include <array>
#include <optional>

namespace vorlak {

/// The window position of a world point through the view and projection matrices (column-major, as
/// GL takes them) and the viewport (x, y, width, height), worked in double precision; none for a
/// point on the eye's plane.
std::optional<Vec3> projectToWindow(const Vec3& point, const std::array<float, 16>& view,
                                    const std::array<float, 16>& projection,
                                    const std::array<int, 4>& viewport);

} // namespace vorlak
