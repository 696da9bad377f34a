#pragma once

/// The camera of the 3-D view: the eye and its frame, the lens, the GL matrices made from them, and
/// the five planes by which scene nodes are culled.
///
/// The lens keeps the field of view horizontal and centres the horizon of a level view in the part
/// of the viewport above the control panel. The far projection reaches ten times farther, for the
/// sky and ground. The right vector is always horizontal; an eye whose target lies straight above,
/// below or on it keeps the frame it had, since no horizontal right vector follows from it.

#include <array>

namespace vorlak {

class ViewVolume {
public:
    using Plane = std::array<float, 4>;
    using Matrix = std::array<float, 16>;

    ViewVolume();

    /// fov in radians; width, height and viewHeight in pixels.
    void setLens(float fov, float nearDistance, float farDistance, int width, int height, int viewHeight);
    void placeEye(const std::array<float, 3>& eye, const std::array<float, 3>& target);
    /// Shifts both projections for one eye; a negative separation gives the other eye.
    void setStereoShift(float eyeSeparation, float focalDistance);

    void loadProjection() const;
    void loadFarProjection() const;
    void applyView() const;
    /// The view's rotation alone, for geometry centred on the eye.
    void applyRotationOnly() const;
    /// The inverse rotation, for sprites that turn to face the viewer.
    void applyFacingRotation() const;

    const std::array<float, 3>& getEye() const { return eye; }
    const std::array<float, 3>& getDirection() const { return direction; }
    const std::array<float, 3>& getRight() const { return right; }
    const std::array<float, 3>& getUp() const { return up; }
    const Matrix& getViewMatrix() const { return viewMatrix; }
    const Matrix& getProjectionMatrix() const { return projectionMatrix; }
    /// 0 the near plane, 1 to 4 the left, right, bottom and top planes; normals point inwards.
    const Plane& sidePlane(int index) const { return planes[static_cast<std::size_t>(index)]; }
    float getFov() const { return fov; }
    /// Times r^2 / d^2, the apparent size of a sphere of radius r at distance d.
    float areaFactor() const { return area; }

private:
    void makePlanes();

    std::array<float, 3> eye{};
    std::array<float, 3> right{1.0f, 0.0f, 0.0f};
    std::array<float, 3> up{0.0f, 0.0f, 1.0f};
    std::array<float, 3> direction{0.0f, 1.0f, 0.0f};
    std::array<Plane, 5> planes{};
    Matrix viewMatrix{};
    Matrix facingMatrix{};
    float nearDistance = 1.0f;
    float farDistance = 100.0f;
    float fov = 0.0f;
    float area = 0.0f;
    Matrix projectionMatrix{};
    Matrix farProjectionMatrix{};
};

} // namespace vorlak
