#pragma once

/// A half-line for intersection tests: an origin and a direction, the direction not normalised.
///
/// Times that the ray tests answer are parameters of `pointAt`; a shot segment's ray has the
/// segment's length per unit of time as its direction, so a time of 1 is the segment's end.

#include "base/Vec.h"

namespace vorlak {

class Ray {
public:
    Ray() = default;
    Ray(const Vec3& origin, const Vec3& direction) : origin_(origin), direction_(direction) {}

    const Vec3& getOrigin() const { return origin_; }
    const Vec3& getDirection() const { return direction_; }

    /// origin + t x direction, component by component.
    Vec3 pointAt(float t) const {
        return Vec3(origin_.x + t * direction_.x, origin_.y + t * direction_.y, origin_.z + t * direction_.z);
    }

private:
    Vec3 origin_{0.0f, 0.0f, 0.0f};
    Vec3 direction_{0.0f, 0.0f, 0.0f};
};

} // namespace vorlak
