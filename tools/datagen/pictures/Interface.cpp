// The pictures of the menus: the animated arrow beside the chosen item and the game's title.
//
// Both are drawn from distance fields, so their outlines stay clean at any size: the distance to
// the shape's edge gives its coverage, a dark outline, a bevel and a soft outer glow.

#include "Noise.h"
#include "PictureSet.h"
#include "Shading.h"
#include "base/Angles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace vorlak::datagen {

namespace {

constexpr int kArrowFrame = 64;
constexpr int kArrowFrames = 8;
constexpr int kTitleWidth = 512;
constexpr int kTitleHeight = 256;

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 edge = b - a;
    const float t = std::clamp(glm::dot(p - a, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
    return glm::length(p - a - edge * t);
}

/// The arrow: a shaft and a head pointing right, as a signed distance (negative inside).
float arrowDistance(Vec2 p) {
    const float shaft = std::max(std::max(-0.62f - p.x, p.x - 0.05f), std::fabs(p.y) - 0.17f);
    // The head is the triangle (0.05 +- 0.52) to (0.7, 0), built from its three edge planes.
    const Vec2 tip(0.7f, 0.0f);
    const Vec2 upper = glm::normalize(Vec2(0.52f, 0.65f));
    const Vec2 lower(upper.x, -upper.y);
    const float head = std::max(std::max(glm::dot(p - tip, upper), glm::dot(p - tip, lower)), 0.02f - p.x);
    return std::min(shaft, head);
}

/// Paints a shape from its distance field (in pixels): a dark outline, a metal face whose bevel
/// slopes down to the edge and is lit from the upper left, a glint, and a soft glow of
/// `glowColour` outside. `gradient` is the direction in which the distance grows.
Vec4 bevelledShape(float distance, Vec2 gradient, float bevelWidth, float sheen, float glint,
                   const Vec3& face, const Vec3& glowColour, float glowWidth) {
    const float outline = 3.0f;
    const float inside = smoothstep(0.5f, -0.5f, distance);
    const float covered = smoothstep(outline + 0.5f, outline - 0.5f, distance);
    const float rim = 1.0f - clamp01(-distance / bevelWidth);
    // On the bevel the surface tilts outwards; on the face it is flat.
    const Vec3 normal = glm::normalize(Vec3(gradient * (rim * 1.4f), 1.0f));
    const Vec3 sun = glm::normalize(Vec3(-0.5f, 0.7f, 0.6f));
    const float lit = std::max(0.0f, glm::dot(normal, sun)) / sun.z;
    const float specular =
        std::pow(std::max(0.0f, glm::dot(glm::reflect(-sun, normal), Vec3(0.0f, 0.0f, 1.0f))), 24.0f);
    Vec3 metal = shade(face, (0.55f + 0.5f * sheen) * (0.45f + 0.6f * lit));
    metal = mix3(metal, Vec3(1.0f), clamp01(specular * 0.8f + glint));
    const Vec3 rgb = mix3(Vec3(0.04f, 0.03f, 0.02f), metal, inside);
    const float glow = std::exp(-std::max(0.0f, distance - outline) / glowWidth) * 0.55f;
    if (covered > 0.0f)
        return Vec4(mix3(glowColour, rgb, covered), clamp01(covered + (1.0f - covered) * glow));
    return Vec4(glowColour, glow * smoothstep(glowWidth * 6.0f, glowWidth * 3.0f, distance));
}

/// The distance field's outward direction at a point, from its differences one pixel apart.
Vec2 distanceGradient(const std::function<float(Vec2)>& distance, Vec2 p, float pixel) {
    const float dx = distance(p + Vec2(pixel, 0.0f)) - distance(p - Vec2(pixel, 0.0f));
    const float dy = distance(p + Vec2(0.0f, pixel)) - distance(p - Vec2(0.0f, pixel));
    const float length = std::hypot(dx, dy);
    return length > 0.0f ? Vec2(dx, dy) / length : Vec2(0.0f);
}

Picture paintMenuArrow() {
    Picture picture(kArrowFrame * kArrowFrames, kArrowFrame, Vec4(0.0f));
    const Vec3 gold(0.98f, 0.68f, 0.18f);
    const Vec3 glow(1.0f, 0.55f, 0.1f);
    for (int frame = 0; frame < kArrowFrames; ++frame) {
        const float phase = static_cast<float>(frame) / static_cast<float>(kArrowFrames);
        const float nudge = 0.06f * std::sin(phase * 2.0f * kPi); // the arrow pushes forward and back
        const float sweep = -1.2f + 2.6f * phase;                 // a glint runs along it
        for (int y = 0; y < kArrowFrame; ++y) {
            for (int x = 0; x < kArrowFrame; ++x) {
                const Vec2 p = unitPosition(x, y, kArrowFrame, kArrowFrame) * 2.2f - Vec2(1.1f + nudge, 1.1f);
                const float distance = arrowDistance(p) * (kArrowFrame / 2.2f);
                const Vec2 gradient = distanceGradient(arrowDistance, p, 2.2f / kArrowFrame);
                const float across = clamp01(0.5f + p.y * 1.2f);
                const float glint = std::exp(-std::pow((p.x - sweep) / 0.12f, 2.0f)) * 0.7f;
                Vec4 pixel = bevelledShape(distance, gradient, 5.0f, across, glint, gold, glow, 2.0f);
                pixel.a *= smoothstep(0.0f, 3.0f, static_cast<float>(std::min(x, kArrowFrame - 1 - x)));
                picture.at(frame * kArrowFrame + x, y) = pixel;
            }
        }
    }
    return picture;
}

// The title's letters, in logo units: the baseline at 0, the tall letters 1 high, strokes drawn as
// lines of width kStroke around their centre lines.

constexpr float kStroke = 0.2f;

float ringDistance(Vec2 p, Vec2 centre, float radius) { return std::fabs(glm::length(p - centre) - radius); }

/// The part of a ring between two angles (radians, counter-clockwise from +x, from < to).
float arcDistance(Vec2 p, Vec2 centre, float radius, float from, float to) {
    const Vec2 offset = p - centre;
    const float angle = std::atan2(offset.y, offset.x);
    if (angle >= from && angle <= to) return std::fabs(glm::length(offset) - radius);
    const Vec2 start = centre + Vec2(std::cos(from), std::sin(from)) * radius;
    const Vec2 end = centre + Vec2(std::cos(to), std::sin(to)) * radius;
    return std::min(glm::length(p - start), glm::length(p - end));
}

/// A union of two strokes that fills the corner where they meet, so joints read as one casting.
float blend(float a, float b) {
    constexpr float kRadius = 0.06f;
    const float h = clamp01(0.5f + 0.5f * (b - a) / kRadius);
    return mixf(b, a, h) - kRadius * h * (1.0f - h);
}

float titleDistance(Vec2 p) {
    const float xHeight = 0.68f;
    const float bowl = (xHeight - kStroke) * 0.5f;
    const float midline = xHeight * 0.5f;
    const float stemTop = xHeight - kStroke * 0.5f;
    // Strokes of one letter blend into each other; letters only touch where they overlap.
    const float v = blend(segmentDistance(p, Vec2(0.0f, 1.0f), Vec2(0.34f, 0.0f)),
                          segmentDistance(p, Vec2(0.68f, 1.0f), Vec2(0.34f, 0.0f)));
    const float o = ringDistance(p, Vec2(1.02f, midline), bowl);
    const float r = blend(segmentDistance(p, Vec2(1.52f, 0.0f), Vec2(1.52f, stemTop)),
                          arcDistance(p, Vec2(1.52f + bowl, midline), bowl, 1.0f, kPi));
    const float l = segmentDistance(p, Vec2(2.25f, 0.0f), Vec2(2.25f, 1.0f));
    const float a = blend(ringDistance(p, Vec2(2.8f, midline), bowl),
                          segmentDistance(p, Vec2(2.8f + bowl, 0.0f), Vec2(2.8f + bowl, stemTop)));
    const float k = blend(blend(segmentDistance(p, Vec2(3.35f, 0.0f), Vec2(3.35f, 1.0f)),
                                segmentDistance(p, Vec2(3.37f, 0.26f), Vec2(3.72f, xHeight))),
                          segmentDistance(p, Vec2(3.5f, 0.36f), Vec2(3.76f, 0.0f)));
    return std::min({v, o, r, l, a, k}) - kStroke * 0.5f;
}

Picture paintTitle() {
    Picture picture(kTitleWidth, kTitleHeight, Vec4(0.0f));
    // The logo spans 3.86 units across, centred; units are pixels / scale.
    constexpr float kScale = 116.0f;
    const Vec2 origin((kTitleWidth - 3.86f * kScale) * 0.5f + 0.1f * kScale,
                      (kTitleHeight - 1.0f * kScale) * 0.5f);
    const Vec3 steel(0.78f, 0.80f, 0.84f);
    const Vec3 glow(1.0f, 0.45f, 0.08f);
    for (int y = 0; y < kTitleHeight; ++y) {
        for (int x = 0; x < kTitleWidth; ++x) {
            const Vec2 pixel(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const Vec2 p = (pixel - origin) / kScale;
            const float distance = titleDistance(p) * kScale;
            // Brushed steel: bright above, a dark band across the middle, warm light from below.
            const float band = p.y;
            float across = 0.5f + 0.5f * std::cos(std::clamp(band, 0.0f, 1.0f) * kPi * 1.6f);
            across = mixf(across, 0.4f, 0.3f);
            const float brushed = fractalNoise(Vec2(p.x * 0.02f, p.y * 0.6f), 16, 3, 0.5f, 301u) * 0.1f;
            Vec3 face = steel;
            face = mix3(face, Vec3(1.0f, 0.62f, 0.3f), smoothstep(0.35f, 0.0f, band) * 0.7f);
            const Vec2 gradient = distanceGradient(titleDistance, p, 1.0f / kScale);
            Vec4 value =
                bevelledShape(distance, gradient, 10.0f, clamp01(across + brushed), 0.0f, face, glow, 6.0f);
            picture.at(x, y) = value;
        }
    }
    return picture;
}

} // namespace

std::vector<PictureEntry> interfacePictures() {
    return {
        {"menu_arrow", PictureFormat::rgba, paintMenuArrow},
        {"title", PictureFormat::rgba, paintTitle},
    };
}

} // namespace vorlak::datagen
