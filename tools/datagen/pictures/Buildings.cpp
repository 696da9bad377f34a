// The surfaces of the world's buildings: concrete walls, brick boxes with roofs, stone pyramids and
// the striped frames of teleporters. Every one repeats without a seam.

#include "Noise.h"
#include "PictureSet.h"
#include "Shading.h"

#include <algorithm>
#include <cmath>

namespace vorlak::datagen {

namespace {

constexpr int kSize = 256;

/// One block of a coursed wall (bricks, stones, shingles) as seen from a pixel.
struct Block {
    Vec2 local;           ///< position inside the block, 0 to 1 on both axes
    Vec2 size;            ///< the block's size in unit coordinates of the picture
    float inset = 0.0f;   ///< distance to the block's nearest edge, in unit coordinates
    std::uint32_t id = 0; ///< names the block
};

/// Courses of blocks, `courses` rows across the picture; each row is split into `perCourse` blocks
/// whose joints wander by up to `jitter` of a block when it is above 0, and are staggered by half a
/// block from row to row otherwise.
Block coursedBlock(Vec2 p, int courses, int perCourse, float jitter, std::uint32_t seed) {
    const float rowF = p.y * static_cast<float>(courses);
    const int row = std::min(courses - 1, static_cast<int>(rowF));
    const float n = static_cast<float>(perCourse);
    const float shift = jitter > 0.0f ? hashFraction(row, 0, seed) : (row % 2 == 0 ? 0.0f : 0.5f);
    float x = p.x * n + shift;
    x -= std::floor(x / n) * n;
    int column = static_cast<int>(x);
    if (column >= perCourse) column = perCourse - 1;
    auto joint = [&](int k) {
        const int wrapped = ((k % perCourse) + perCourse) % perCourse;
        const float wander =
            jitter > 0.0f ? (hashFraction(row, wrapped, seed + 7u) - 0.5f) * 2.0f * jitter : 0.0f;
        return static_cast<float>(k) + wander;
    };
    float left = joint(column);
    float right = joint(column + 1);
    if (x < left) {
        --column;
        right = left;
        left = joint(column);
    } else if (x >= right) {
        ++column;
        left = right;
        right = joint(column + 1);
    }
    Block block;
    const float width = (right - left) / n;
    const float height = 1.0f / static_cast<float>(courses);
    block.local = Vec2((x - left) / (right - left), rowF - static_cast<float>(row));
    block.size = Vec2(width, height);
    block.inset = std::min(std::min(block.local.x, 1.0f - block.local.x) * width,
                           std::min(block.local.y, 1.0f - block.local.y) * height);
    block.id = hashPoint(row, ((column % perCourse) + perCourse) % perCourse, seed + 13u);
    return block;
}

float idFraction(std::uint32_t id, std::uint32_t salt) { return hashFraction(static_cast<int>(id), 5, salt); }

/// Lights a height field and lets `colour` paint each pixel from its position, its light and the
/// dirt collected in its crevices.
Picture paintLit(const HeightField& heights, float relief, int cavityRadius,
                 const std::function<Vec3(int x, int y, Vec2 p, float light, float cavity)>& colour) {
    Picture picture(heights.width(), heights.height());
    const std::vector<float> cavity = heights.cavity(cavityRadius);
    for (int y = 0; y < heights.height(); ++y) {
        for (int x = 0; x < heights.width(); ++x) {
            const float light = heights.light(x, y, relief);
            const float dirt = cavity[static_cast<std::size_t>(y) * heights.width() + x];
            picture.at(x, y) =
                Vec4(colour(x, y, unitPosition(x, y, heights.width(), heights.height()), light, dirt), 1.0f);
        }
    }
    return picture;
}

// Concrete: cast panels with tie holes, board marks, pores and rain streaks.

float concreteHeight(Vec2 p, std::uint32_t seed) {
    // Air pockets: a few small pits, not a pore in every cell.
    const CellSample pore = cellNoise(p, 70, seed);
    float height = 0.6f + 0.04f * fractalNoise(p, 16, 4, 0.5f, seed + 1u);
    if (pore.id % 5u == 0u) height -= 0.14f * smoothstep(0.16f, 0.06f, pore.nearest);
    height += 0.015f * fractalNoise(p, 64, 2, 0.5f, seed + 5u);
    // Panel joints through the middle of the picture, one panel to each repeat; the tie holes
    // keep off them.
    const float jx = std::fabs(p.x - 0.5f);
    const float jy = std::fabs(p.y - 0.5f);
    const float joint = std::min(jx, jy);
    height -= 0.5f * (1.0f - bevel(joint, 0.018f));
    // Board marks of the formwork, faint horizontal lines.
    const float board = std::fabs(std::fmod(p.y * 8.0f + 0.5f, 1.0f) - 0.5f);
    height -= 0.05f * smoothstep(0.46f, 0.5f, board);
    // Hairline cracks wandering across the panel.
    const float crack = ridgedNoise(p, 5, 5, 0.55f, seed + 4u);
    height -= 0.12f * smoothstep(0.9f, 0.985f, crack);
    // Tie holes in a four by four grid.
    const float tx = std::fmod(p.x * 4.0f, 1.0f) - 0.5f;
    const float ty = std::fmod(p.y * 4.0f, 1.0f) - 0.5f;
    const float tie = std::hypot(tx, ty) * 4.0f;
    height -= 0.45f * smoothstep(0.075f, 0.05f, tie);
    return height;
}

Picture paintConcrete(float brightness, std::uint32_t seed) {
    HeightField heights(kSize, kSize);
    heights.fill([seed](Vec2 p) { return concreteHeight(p, seed); });
    return paintLit(heights, 18.0f, 3, [&](int, int, Vec2 p, float light, float dirt) {
        const float mottle = fractalNoise(p, 6, 5, 0.55f, seed + 2u) * 0.5f + 0.5f;
        // Rain streaks: long vertical stains, stretched noise.
        const float streak = fractalNoise(p, 24, 3, 3, 0.5f, seed + 3u);
        Vec3 colour = shade(palette::concrete, brightness * (0.9f + 0.16f * mottle));
        colour = mix3(colour, shade(colour, 0.78f), smoothstep(0.1f, 0.6f, streak) * 0.6f);
        colour = shade(colour, 0.72f + 0.28f * light);
        return shade(colour, 1.0f - std::min(0.6f, dirt * 5.0f));
    });
}

// Bricks in running bond.

Picture paintBricks() {
    constexpr int kCourses = 8;
    constexpr int kPerCourse = 4;
    constexpr std::uint32_t kSeed = 41u;
    HeightField heights(kSize, kSize);
    heights.fill([](Vec2 p) {
        const Block brick = coursedBlock(p, kCourses, kPerCourse, 0.0f, kSeed);
        const float chip = fractalNoise(p, 32, 3, 0.5f, kSeed + 1u) * 0.004f;
        const float face = bevel(brick.inset + chip - 0.006f, 0.01f);
        const float rough = 0.05f * fractalNoise(p, 48, 3, 0.5f, kSeed + 2u);
        return face * (0.7f + rough) + 0.05f * fractalNoise(p, 96, 2, 0.5f, kSeed + 3u);
    });
    return paintLit(heights, 22.0f, 4, [](int, int, Vec2 p, float light, float dirt) {
        const Block brick = coursedBlock(p, kCourses, kPerCourse, 0.0f, kSeed);
        const bool isMortar = brick.inset < 0.006f;
        const float tone = idFraction(brick.id, 1u);
        Vec3 colour = mix3(palette::brick, Vec3(0.46f, 0.20f, 0.15f), tone);
        colour = mix3(colour, Vec3(0.62f, 0.36f, 0.24f), idFraction(brick.id, 2u) * 0.5f);
        // Burnt ends and speckles.
        const float burn =
            smoothstep(0.75f, 1.0f, std::fabs(brick.local.x - 0.5f) * 2.0f) * idFraction(brick.id, 3u);
        colour = mix3(colour, shade(colour, 0.55f), burn * 0.6f);
        const float speck = fractalNoise(p, 128, 2, 0.5f, kSeed + 4u);
        colour = shade(colour, 0.92f + 0.16f * speck);
        if (isMortar) colour = shade(palette::mortar, 0.85f + 0.15f * speck);
        colour = shade(colour, 0.7f + 0.3f * light);
        return shade(colour, 1.0f - std::min(0.5f, dirt * 3.0f));
    });
}

// A flat roof: gravel bedded in tar.

Picture paintRoof() {
    constexpr int kPebbles = 24;
    constexpr std::uint32_t kSeed = 51u;
    // Round pebbles of several sizes; smaller grit fills the gaps between them.
    const auto pebble = [](Vec2 p, int cells, std::uint32_t seed) {
        const CellSample stone = cellNoise(p, cells, seed);
        const float radius = 0.32f + 0.2f * idFraction(stone.id, 9u);
        const float dome = clamp01(1.0f - stone.nearest / radius);
        return std::sqrt(dome);
    };
    HeightField heights(kSize, kSize);
    heights.fill([&pebble](Vec2 p) {
        return std::max(0.7f * pebble(p, kPebbles, kSeed), 0.35f * pebble(p, kPebbles * 3, kSeed + 1u)) +
               0.03f * fractalNoise(p, 8, 3, 0.5f, kSeed + 2u);
    });
    return paintLit(heights, 9.0f, 3, [&pebble](int, int, Vec2 p, float light, float dirt) {
        const CellSample stone = cellNoise(p, kPebbles, kSeed);
        const CellSample grit = cellNoise(p, kPebbles * 3, kSeed + 1u);
        const bool large = 0.7f * pebble(p, kPebbles, kSeed) >= 0.35f * pebble(p, kPebbles * 3, kSeed + 1u);
        const std::uint32_t id = large ? stone.id : grit.id;
        Vec3 colour = mix3(Vec3(0.52f, 0.50f, 0.47f), Vec3(0.64f, 0.57f, 0.47f), idFraction(id, 1u));
        colour = mix3(colour, palette::slate, idFraction(id, 2u) * 0.6f);
        colour = shade(colour, 0.8f + 0.35f * idFraction(id, 3u));
        const float covered = smoothstep(
            0.0f, 0.15f, std::max(pebble(p, kPebbles, kSeed), pebble(p, kPebbles * 3, kSeed + 1u)));
        colour = mix3(Vec3(0.13f, 0.13f, 0.14f), colour, covered);
        // Weathering: paler patches where the sun bleaches it, darker where water stands.
        colour = shade(colour, 0.9f + 0.2f * fractalNoise(p, 4, 4, 0.5f, kSeed + 4u));
        colour = shade(colour, 0.72f + 0.42f * light);
        return shade(colour, 1.0f - std::min(0.5f, dirt * 3.0f));
    });
}

// Dressed blue stone in courses of uneven blocks.

Picture paintBlueStone() {
    constexpr int kCourses = 5;
    constexpr int kPerCourse = 3;
    constexpr std::uint32_t kSeed = 61u;
    HeightField heights(kSize, kSize);
    heights.fill([](Vec2 p) {
        const Block stone = coursedBlock(p, kCourses, kPerCourse, 0.3f, kSeed);
        const float chip = fractalNoise(p, 24, 4, 0.55f, kSeed + 1u) * 0.008f;
        const float face = bevel(stone.inset + chip - 0.008f, 0.022f);
        const float tooling = 0.05f * ridgedNoise(p, 20, 4, 0.5f, kSeed + 2u + stone.id % 7u);
        return face * (0.75f + tooling);
    });
    return paintLit(heights, 16.0f, 5, [](int, int, Vec2 p, float light, float dirt) {
        const Block stone = coursedBlock(p, kCourses, kPerCourse, 0.3f, kSeed);
        const float tone = idFraction(stone.id, 1u);
        Vec3 colour = mix3(palette::stoneBlue, Vec3(0.24f, 0.30f, 0.55f), tone);
        colour = mix3(colour, Vec3(0.42f, 0.50f, 0.78f), idFraction(stone.id, 2u) * 0.4f);
        // Pale veins running through the stone.
        const float vein =
            ridgedNoise(p + Vec2(0.0f, static_cast<float>(stone.id % 13u) * 0.07f), 6, 5, 0.5f, kSeed + 3u);
        colour = mix3(colour, Vec3(0.66f, 0.72f, 0.90f), smoothstep(0.82f, 0.97f, vein) * 0.5f);
        colour = shade(colour, 0.9f + 0.18f * fractalNoise(p, 64, 3, 0.5f, kSeed + 4u));
        if (stone.inset < 0.008f) colour = Vec3(0.16f, 0.17f, 0.24f);
        colour = shade(colour, 0.7f + 0.32f * light);
        return shade(colour, 1.0f - std::min(0.55f, dirt * 3.0f));
    });
}

// Yellow and black warning stripes on worn metal.

Picture paintCaution() {
    constexpr std::uint32_t kSeed = 71u;
    HeightField heights(kSize, kSize);
    heights.fill([](Vec2 p) {
        const float chips = fractalNoise(p, 16, 5, 0.6f, kSeed);
        return 0.5f + 0.08f * smoothstep(0.36f, 0.3f, chips) +
               0.02f * fractalNoise(p, 64, 2, 0.5f, kSeed + 1u);
    });
    return paintLit(heights, 14.0f, 2, [](int, int, Vec2 p, float light, float dirt) {
        // Four stripe pairs at 45 degrees repeat exactly across the picture.
        const float band = std::fmod(p.x + p.y, 0.5f) / 0.5f;
        const float edge = 0.004f / 0.5f;
        const float yellowness = smoothstep(0.0f, edge, band) * smoothstep(0.5f + edge, 0.5f, band);
        Vec3 colour = mix3(palette::hazardBlack, palette::hazardYellow, yellowness);
        const float chips = fractalNoise(p, 16, 5, 0.6f, kSeed);
        const Vec3 metal =
            shade(Vec3(0.42f, 0.42f, 0.42f), 0.8f + 0.4f * fractalNoise(p, 96, 2, 0.5f, kSeed + 2u));
        colour = mix3(colour, metal, smoothstep(0.3f, 0.36f, chips));
        const float grime = smoothstep(-0.1f, 0.6f, fractalNoise(p, 6, 5, 0.55f, kSeed + 3u));
        colour = mix3(colour, shade(colour, 0.6f), grime * 0.35f);
        const float scratch = ridgedNoise(Vec2(p.x + p.y, p.y), 40, 8, 2, 0.5f, kSeed + 4u);
        colour = mix3(colour, metal, smoothstep(0.93f, 0.99f, scratch) * 0.7f);
        colour = shade(colour, 0.75f + 0.28f * light);
        return shade(colour, 1.0f - std::min(0.5f, dirt * 4.0f));
    });
}

} // namespace

std::vector<PictureEntry> buildingPictures() {
    return {
        // "wall" is drawn at half brightness, so it is light; "std_wall" is drawn as it is.
        {"wall", PictureFormat::rgb, [] { return paintConcrete(1.0f, 81u); }},
        {"std_wall", PictureFormat::rgb, [] { return paintConcrete(0.62f, 82u); }},
        {"boxwall", PictureFormat::rgb, paintBricks},
        {"roof", PictureFormat::rgb, paintRoof},
        {"pyrwall", PictureFormat::rgb, paintBlueStone},
        {"caution", PictureFormat::rgb, paintCaution},
    };
}

} // namespace vorlak::datagen
