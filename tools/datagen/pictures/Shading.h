#pragma once

/// The shared palette and the shading helpers that every picture is painted with: mixing, ramps,
/// height fields lit by one sun, bevels and wear.
///
/// All pictures take their colours from the one palette below, so that the ground, the buildings,
/// the tanks and the effects look as if they belong to the same world. The sun comes from the upper
/// left in every picture.

#include "Picture.h"
#include "base/Vec.h"

#include <functional>
#include <vector>

namespace vorlak::datagen {

namespace palette {
inline const Vec3 grassDark{0.16f, 0.27f, 0.07f};
inline const Vec3 grass{0.30f, 0.45f, 0.13f};
inline const Vec3 grassLight{0.50f, 0.60f, 0.22f};
inline const Vec3 earth{0.38f, 0.30f, 0.19f};
inline const Vec3 concrete{0.86f, 0.85f, 0.81f};
inline const Vec3 brick{0.56f, 0.24f, 0.16f};
inline const Vec3 mortar{0.72f, 0.69f, 0.62f};
inline const Vec3 slate{0.25f, 0.27f, 0.30f};
inline const Vec3 stoneBlue{0.33f, 0.42f, 0.64f};
inline const Vec3 hazardYellow{0.95f, 0.74f, 0.10f};
inline const Vec3 hazardBlack{0.09f, 0.09f, 0.08f};
inline const Vec3 mountainFar{0.44f, 0.50f, 0.62f};
inline const Vec3 mountainNear{0.26f, 0.33f, 0.36f};
inline const Vec3 hills{0.17f, 0.27f, 0.15f};
inline const Vec3 snow{0.93f, 0.95f, 0.98f};
inline const Vec3 cloth{0.95f, 0.94f, 0.90f};
inline const Vec3 fireWhite{1.00f, 0.97f, 0.85f};
inline const Vec3 fireYellow{1.00f, 0.78f, 0.28f};
inline const Vec3 fireOrange{0.98f, 0.42f, 0.08f};
inline const Vec3 fireRed{0.60f, 0.10f, 0.03f};
inline const Vec3 smoke{0.18f, 0.16f, 0.15f};
} // namespace palette

inline float clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
inline float mixf(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 mix3(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
float smoothstep(float edge0, float edge1, float x);

/// The centre of pixel (x, y) in unit coordinates of a picture of the given size.
inline Vec2 unitPosition(int x, int y, int width, int height) {
    return Vec2((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
}

/// Changes a colour's brightness while keeping its hue: a factor below 1 darkens, above 1 lightens.
Vec3 shade(const Vec3& colour, float factor);

/// Moves a colour towards a team colour by `amount`, keeping its brightness pattern.
Vec3 tint(const Vec3& grey, const Vec3& colour, float amount);

/// A repeating field of heights, one per pixel, row 0 at the bottom.
class HeightField {
public:
    HeightField(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    float& at(int x, int y) { return values_[static_cast<std::size_t>(y) * width_ + x]; }
    float at(int x, int y) const { return values_[static_cast<std::size_t>(y) * width_ + x]; }
    float wrapped(int x, int y) const;

    /// Fills every pixel from a function of its unit position.
    void fill(const std::function<float(Vec2)>& height);

    /// The surface normal at a pixel, with the slopes multiplied by `relief`.
    Vec3 normal(int x, int y, float relief) const;

    /// How much light the surface catches at a pixel from the picture's sun: 1 on flat ground,
    /// more on slopes facing the sun, less on those turned away.
    float light(int x, int y, float relief) const;

    /// How far the pixel lies below its surroundings (a box blur of the given radius), as 0 to 1:
    /// crevices and joints collect dirt and shadow.
    std::vector<float> cavity(int radius) const;

private:
    int width_;
    int height_;
    std::vector<float> values_;
};

/// The distance from a point inside a rectangle to its nearest edge, in the units of the arguments.
float insetDistance(Vec2 p, Vec2 low, Vec2 high);

/// A bevel profile: 0 at the edge, rising smoothly to 1 at `width` inside.
float bevel(float distanceInside, float width);

} // namespace vorlak::datagen
