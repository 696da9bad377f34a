/*
 * Turns heights into light and dirt, and holds the ramps and colour steps that go with them. A
 * painter creates a HeightField, writes its heights with fill, and only then asks light for a
 * pixel's brightness and cavity for its dirt, since both read the stored heights. Neighbours are
 * found with wrapped indices, so slopes and blur carry on across the borders and the picture can
 * repeat without a seam.
 */
#include "Shading.h"

#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace vorlak::datagen {

namespace {

/// The sun of every picture: from the upper left, fairly high.
const Vec3 kSun = glm::normalize(Vec3(-0.55f, 0.55f, 0.63f));

} // namespace

float smoothstep(float edge0, float edge1, float x) {
    // The edges may come in falling order, which reverses the ramp: with edges 1.0 and 0.6, x =
    // 0.6 gives 1 and x = 1.0 gives 0. They must differ, or this divides by zero.
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

Vec3 shade(const Vec3& colour, float factor) {
    if (factor <= 1.0f) return colour * factor;
    return mix3(colour, Vec3(1.0f), clamp01(factor - 1.0f));
}

Vec3 tint(const Vec3& grey, const Vec3& colour, float amount) {
    // Doubling makes mid grey neutral: at luminance 0.5 and amount 1 the result is the team colour
    // itself.
    const float luminance = 0.3f * grey.r + 0.59f * grey.g + 0.11f * grey.b;
    return mix3(grey, colour * (luminance * 2.0f), amount);
}

HeightField::HeightField(int width, int height)
    : width_(width), height_(height), values_(static_cast<std::size_t>(width) * height, 0.0f) {}

float HeightField::wrapped(int x, int y) const { return at(wrapIndex(x, width_), wrapIndex(y, height_)); }

void HeightField::fill(const std::function<float(Vec2)>& height) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) at(x, y) = height(unitPosition(x, y, width_, height_));
    }
}

Vec3 HeightField::normal(int x, int y, float relief) const {
    const float dx = (wrapped(x + 1, y) - wrapped(x - 1, y)) * 0.5f * relief;
    const float dy = (wrapped(x, y + 1) - wrapped(x, y - 1)) * 0.5f * relief;
    return glm::normalize(Vec3(-dx, -dy, 1.0f));
}

float HeightField::light(int x, int y, float relief) const {
    const float lit = glm::dot(normal(x, y, relief), kSun);
    // Dividing by the sun's height brings flat ground to 1; a slope facing the sun squarely
    // reaches about 1.59.
    return std::max(0.0f, lit) / kSun.z;
}

std::vector<float> HeightField::cavity(int radius) const {
    // Separable box blur on the repeating field.
    std::vector<float> rows(values_.size());
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int y = 0; y < height_; ++y) {
        float sum = 0.0f;
        for (int k = -radius; k <= radius; ++k) sum += wrapped(k, y);
        for (int x = 0; x < width_; ++x) {
            rows[static_cast<std::size_t>(y) * width_ + x] = sum * scale;
            // Slides the window by adding the pixel that enters and dropping the one that leaves,
            // so the cost per pixel does not grow with the radius.
            sum += wrapped(x + radius + 1, y) - wrapped(x - radius, y);
        }
    }
    std::vector<float> result(values_.size());
    for (int x = 0; x < width_; ++x) {
        float sum = 0.0f;
        for (int k = -radius; k <= radius; ++k) {
            sum += rows[static_cast<std::size_t>(wrapIndex(k, height_)) * width_ + x];
        }
        for (int y = 0; y < height_; ++y) {
            const float blurred = sum * scale;
            result[static_cast<std::size_t>(y) * width_ + x] = std::max(0.0f, blurred - at(x, y));
            sum += rows[static_cast<std::size_t>(wrapIndex(y + radius + 1, height_)) * width_ + x] -
                   rows[static_cast<std::size_t>(wrapIndex(y - radius, height_)) * width_ + x];
        }
    }
    return result;
}

float insetDistance(Vec2 p, Vec2 low, Vec2 high) {
    return std::min(std::min(p.x - low.x, high.x - p.x), std::min(p.y - low.y, high.y - p.y));
}

float bevel(float distanceInside, float width) { return smoothstep(0.0f, width, distanceInside); }

} // namespace vorlak::datagen
