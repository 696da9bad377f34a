// Ground, clouds and mountains: the landscape that every game is played in.

#include "Noise.h"
#include "PictureSet.h"
#include "Shading.h"
#include "base/Angles.h"

#include <algorithm>
#include <cmath>

namespace vorlak::datagen {

namespace {

constexpr int kGroundSize = 512;
constexpr int kCloudSize = 512;
constexpr int kMountainWidth = 512;
constexpr int kMountainHeight = 256;

/// One layer of grass blades seen from above: short strokes in every direction, one per cell.
struct BladeHit {
    float coverage = 0.0f; ///< 0 to 1
    float tip = 0.0f;      ///< 0 at the root, 1 at the tip
    float shade = 1.0f;    ///< the blade's own brightness
};

BladeHit grassBlades(Vec2 p, int cells, float length, float width, std::uint32_t seed) {
    const float x = p.x * static_cast<float>(cells);
    const float y = p.y * static_cast<float>(cells);
    BladeHit best;
    float bestOrder = -1.0f;
    forEachNearbyCell(x, y, cells, [&](const NearbyCell& cell) {
        const int cx = cell.wrappedX;
        const int cy = cell.wrappedY;
        const float centreX = static_cast<float>(cell.x) + hashFraction(cx, cy, seed);
        const float centreY = static_cast<float>(cell.y) + hashFraction(cx, cy, seed + 1u);
        const float angle = hashFraction(cx, cy, seed + 2u) * kPi;
        const float half = length * (0.6f + 0.4f * hashFraction(cx, cy, seed + 3u));
        const Vec2 along(std::cos(angle), std::sin(angle));
        const Vec2 offset(x - centreX, y - centreY);
        const float t = std::clamp(glm::dot(offset, along) / half, -1.0f, 1.0f);
        const float distance = glm::length(offset - along * (t * half));
        const float taper = width * (1.0f - 0.7f * (t * 0.5f + 0.5f));
        const float coverage = smoothstep(taper, taper * 0.35f, distance);
        const float order = hashFraction(cx, cy, seed + 4u);
        if (coverage > 0.0f && order > bestOrder) {
            bestOrder = order;
            best.coverage = coverage;
            best.tip = t * 0.5f + 0.5f;
            best.shade = 0.8f + 0.4f * hashFraction(cx, cy, seed + 5u);
        }
    });
    return best;
}

/// Tufts of grass seen from above: blades fanning out from a root, tips lighter than the base.
BladeHit grassTufts(Vec2 p, int cells, std::uint32_t seed) {
    constexpr int kBlades = 6;
    const float x = p.x * static_cast<float>(cells);
    const float y = p.y * static_cast<float>(cells);
    BladeHit best;
    float bestOrder = -1.0f;
    forEachNearbyCell(x, y, cells, [&](const NearbyCell& cell) {
        const int cx = cell.wrappedX;
        const int cy = cell.wrappedY;
        const Vec2 root(static_cast<float>(cell.x) + hashFraction(cx, cy, seed),
                        static_cast<float>(cell.y) + hashFraction(cx, cy, seed + 1u));
        const Vec2 offset = Vec2(x, y) - root;
        if (glm::dot(offset, offset) > 1.0f) return;
        for (int blade = 0; blade < kBlades; ++blade) {
            const std::uint32_t key = seed + 10u + static_cast<std::uint32_t>(blade) * 7u;
            const float angle = hashFraction(cx, cy, key) * 2.0f * kPi;
            const float length = 0.45f + 0.45f * hashFraction(cx, cy, key + 1u);
            const Vec2 along(std::cos(angle), std::sin(angle));
            const float t = std::clamp(glm::dot(offset, along) / length, 0.0f, 1.0f);
            const float distance = glm::length(offset - along * (t * length));
            const float width = 0.09f * (1.0f - 0.8f * t);
            const float coverage = smoothstep(width, width * 0.3f, distance);
            const float order = hashFraction(cx, cy, key + 2u) + t * 0.5f; // tips lie on top
            if (coverage > 0.0f && order > bestOrder) {
                bestOrder = order;
                best.coverage = coverage;
                best.tip = t;
                best.shade = 0.75f + 0.45f * hashFraction(cx, cy, key + 3u);
            }
        }
    });
    return best;
}

Vec3 grassColour(Vec2 p) {
    // Broad, gentle changes of hue, so that the repeats do not show from afar.
    const float hue = fractalNoise(p, 8, 3, 0.5f, 11u) * 0.5f + 0.5f;
    const float patch = fractalNoise(p, 16, 4, 0.55f, 12u) * 0.5f + 0.5f;
    Vec3 soil = mix3(palette::earth, palette::grassDark, 0.55f);
    Vec3 colour = mix3(palette::grassDark, palette::grass, 0.35f + 0.4f * patch);
    colour = mix3(colour, Vec3(0.38f, 0.42f, 0.15f), 0.3f * smoothstep(0.4f, 0.8f, hue));

    // Bare earth shows through in a few worn patches.
    const float wear = fractalNoise(p + Vec2(0.31f, 0.77f), 20, 4, 0.55f, 13u);
    const float bare = smoothstep(0.3f, 0.55f, wear) * 0.7f;
    const float pebbles = cellNoise(p, 160, 14u).nearest;
    soil = shade(soil, 0.85f + 0.3f * smoothstep(0.35f, 0.1f, pebbles));
    colour = mix3(colour, soil, bare * 0.75f);

    // Two layers of blades: fine and dense, then longer ones on top.
    const BladeHit fine = grassBlades(p, 150, 0.9f, 0.16f, 15u);
    const Vec3 fineColour =
        shade(mix3(palette::grassDark, palette::grass, 0.4f + 0.6f * fine.tip), fine.shade);
    colour = mix3(shade(colour, 0.85f), fineColour, fine.coverage * (1.0f - bare * 0.7f));
    const BladeHit tuft = grassTufts(p, 40, 16u);
    const Vec3 tuftColour =
        shade(mix3(mix3(palette::grassDark, palette::grass, 0.5f), palette::grassLight, tuft.tip * 0.8f),
              tuft.shade);
    colour =
        mix3(shade(colour, 1.0f - 0.25f * tuft.coverage), tuftColour, tuft.coverage * (1.0f - bare * 0.8f));

    // Tiny clover flowers, few and far between.
    const CellSample flower = cellNoise(p, 70, 17u);
    if ((flower.id & 31u) == 0u && bare < 0.2f) {
        const float petal = smoothstep(0.09f, 0.04f, flower.nearest);
        colour = mix3(colour, Vec3(0.93f, 0.92f, 0.78f), petal * 0.8f);
    }
    // Swathes of lusher and drier turf over the whole, a few units across.
    const float lush = fractalNoise(p + Vec2(0.21f, 0.43f), 6, 3, 0.5f, 19u);
    const float dry = smoothstep(0.1f, 0.5f, fractalNoise(p + Vec2(0.67f, 0.12f), 5, 3, 0.5f, 20u));
    colour = mix3(colour, colour * Vec3(1.18f, 1.05f, 0.8f), dry * 0.5f);
    const float grain = hashFraction(static_cast<int>(p.x * 4096.0f), static_cast<int>(p.y * 4096.0f), 18u);
    return shade(colour, (0.92f + 0.16f * lush) * (0.96f + 0.08f * grain));
}

/// The zone ground is the same turf in magenta: green and red change places.
Vec3 zoneColour(const Vec3& grass) {
    return Vec3(grass.g * 1.05f, grass.r * 0.55f + grass.b * 0.3f, grass.g * 0.9f);
}

Picture paintGrass() {
    Picture picture(kGroundSize, kGroundSize);
    for (int y = 0; y < kGroundSize; ++y) {
        for (int x = 0; x < kGroundSize; ++x) {
            picture.at(x, y) = Vec4(grassColour(unitPosition(x, y, kGroundSize, kGroundSize)), 1.0f);
        }
    }
    return picture;
}

/// Both grounds come from one turf, painted once.
const Picture& grass() {
    static const Picture turf = paintGrass();
    return turf;
}

Picture paintZoneGround() {
    Picture picture = grass();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.at(x, y) = Vec4(zoneColour(Vec3(picture.at(x, y))), 1.0f);
    }
    return picture;
}

float cloudDensity(Vec2 p) {
    const Vec2 warp(fractalNoise(p, 3, 3, 0.5f, 21u), fractalNoise(p + Vec2(0.4f, 0.1f), 3, 3, 0.5f, 22u));
    const float billows = fractalNoise(p + warp * 0.1f, 4, 6, 0.47f, 23u);
    const float detail = ridgedNoise(p, 16, 3, 0.5f, 24u);
    return billows + 0.06f * (detail - 0.5f) * smoothstep(0.35f, 0.05f, billows);
}

Picture paintClouds() {
    Picture picture(kCloudSize, kCloudSize);
    const Vec2 towardsSun(-1.5f / kCloudSize, 1.5f / kCloudSize);
    for (int y = 0; y < kCloudSize; ++y) {
        for (int x = 0; x < kCloudSize; ++x) {
            const Vec2 p = unitPosition(x, y, kCloudSize, kCloudSize);
            const float density = cloudDensity(p);
            const float coverage = smoothstep(-0.04f, 0.42f, density);
            // Thick parts are a little grey underneath; edges facing the sun stay white.
            const float lit = clamp01((density - cloudDensity(p + towardsSun * 4.0f)) * 6.0f + 0.5f);
            const float grey = 0.8f + 0.2f * lit - 0.1f * smoothstep(0.3f, 0.7f, density);
            picture.at(x, y) = Vec4(Vec3(clamp01(grey)), coverage * 0.92f);
        }
    }
    return picture;
}

// The mountains are one panorama around the ring, cut into pictures. Unit u runs 0..kMountainPictures
// around it; heights are fractions of the picture height.

float ringNoise(float u, int period, int octaves, float gain, std::uint32_t seed, bool ridged) {
    const Vec2 p(u / static_cast<float>(kMountainPictures), 0.37f);
    const int cells = period * kMountainPictures;
    return ridged ? ridgedNoise(p, cells, octaves, gain, seed) : fractalNoise(p, cells, octaves, gain, seed);
}

float farRidge(float u) { return 0.40f + 0.55f * ringNoise(u, 1, 8, 0.5f, 31u, true); }
float midRidge(float u) { return 0.2f + 0.3f * ringNoise(u, 2, 7, 0.5f, 32u, true); }
float hillRidge(float u) { return 0.08f + 0.1f * (ringNoise(u, 5, 6, 0.5f, 33u, false) * 0.5f + 0.5f); }

/// How a range's face catches the light. Spurs and gullies run down from the crest and outwards
/// along each flank, so the noise is sampled along those slanting lines; flanks rising to the right
/// face the sun on the left.
float rockFace(float u, float v, float (*ridge)(float), std::uint32_t seed) {
    constexpr float kStep = 0.05f;
    const float slope = (ridge(u + kStep) - ridge(u - kStep)) / (2.0f * kStep);
    const float side = std::tanh(slope * 1.5f);
    // The slant follows the broad shape of the crest, not its every notch.
    float broad = 0.0f;
    for (int k = -2; k <= 2; ++k) broad += ridge(u + static_cast<float>(k) * 0.04f) * 0.2f;
    const float depth = std::max(0.0f, broad - v);
    const float along = u + side * depth * 0.9f;
    const Vec2 p(along / static_cast<float>(kMountainPictures), depth * 0.7f + v * 0.05f);
    const int cells = 10 * kMountainPictures;
    constexpr float kDelta = 0.0006f;
    const float here = ridgedNoise(p, cells, 6, 0.55f, seed);
    const float east = ridgedNoise(p + Vec2(kDelta, 0.0f), cells, 6, 0.55f, seed);
    const float gullies = std::clamp((here - east) * 6.0f, -0.5f, 0.5f);
    const float facing = side * 0.25f;
    return std::clamp(0.82f + facing + gullies * smoothstep(0.0f, 0.06f, std::max(0.0f, ridge(u) - v)), 0.4f,
                      1.35f);
}

Vec4 mountainPixel(float u, float v) {
    const Vec3 haze(0.68f, 0.75f, 0.86f);
    const float far = farRidge(u);
    const float mid = midRidge(u);
    const float hill = hillRidge(u);
    const float pixel = 1.0f / kMountainHeight;
    const float top = std::max(far, std::max(mid, hill));
    const float alpha = clamp01((top - v) / pixel + 0.5f);

    Vec3 colour;
    if (v <= hill) {
        // Wooded foothills, mottled by tree crowns about four pixels across.
        const CellSample trees = cellNoise(Vec2(u / kMountainPictures, v / 16.0f), 1024, 34u);
        const float crown =
            smoothstep(0.75f, 0.15f, trees.nearest) * (0.8f + 0.4f * hashFraction(0, 0, trees.id));
        colour = shade(palette::hills, 0.7f + 0.45f * crown);
        colour = mix3(colour, haze, 0.15f + 0.35f * smoothstep(hill - 0.02f, hill - 0.1f, v));
        colour = mix3(shade(colour, 1.2f), colour, smoothstep(hill, hill - 2.0f * pixel, v));
    } else if (v <= mid) {
        const float face = rockFace(u, v, midRidge, 35u);
        colour =
            shade(mix3(palette::mountainNear, palette::hills, smoothstep(mid - 0.08f, mid - 0.25f, v)), face);
        colour = mix3(colour, haze, 0.25f + 0.4f * smoothstep(mid - 0.06f, hill, v));
    } else {
        const float face = rockFace(u, v, farRidge, 36u);
        colour = shade(palette::mountainFar, face * 0.92f);
        // Snow on the high peaks, lying in the gullies and thinning on the steep faces.
        const float snowLine = 0.72f + 0.06f * ringNoise(u, 6, 4, 0.5f, 37u, false);
        const float snow = smoothstep(snowLine - 0.02f, snowLine + 0.06f, v + 0.1f * (0.9f - face));
        colour = mix3(colour, shade(palette::snow, 0.78f + 0.28f * face), snow);
        float broad = 0.0f;
        for (int k = -2; k <= 2; ++k) broad += farRidge(u + static_cast<float>(k) * 0.04f) * 0.2f;
        colour = mix3(colour, haze, 0.3f + 0.3f * smoothstep(broad - 0.2f, mid, v));
    }
    return Vec4(colour, alpha);
}

Picture paintMountain(int index) {
    Picture picture(kMountainWidth, kMountainHeight);
    // The ring shows each picture from s = 1/H to (H - 1)/H, H being the picture height.
    const float inset = 1.0f / kMountainHeight;
    for (int x = 0; x < kMountainWidth; ++x) {
        const float s = (static_cast<float>(x) + 0.5f) / kMountainWidth;
        float u = static_cast<float>(index) + (s - inset) / (1.0f - 2.0f * inset);
        if (u < 0.0f) u += kMountainPictures;
        if (u >= kMountainPictures) u -= kMountainPictures;
        for (int y = 0; y < kMountainHeight; ++y) {
            const float v = (static_cast<float>(y) + 0.5f) / kMountainHeight;
            picture.at(x, y) = mountainPixel(u, v);
        }
    }
    return picture;
}

} // namespace

std::vector<PictureEntry> terrainPictures() {
    std::vector<PictureEntry> entries{
        {"std_ground", PictureFormat::rgb, [] { return grass(); }},
        {"zone_ground", PictureFormat::rgb, paintZoneGround},
        {"clouds", PictureFormat::greyAlpha, paintClouds},
    };
    for (int index = 0; index < kMountainPictures; ++index) {
        entries.push_back({"mountain" + std::to_string(index + 1), PictureFormat::rgba,
                           [index] { return paintMountain(index); }});
    }
    return entries;
}

} // namespace vorlak::datagen
