// Light and fire: the glowing shots of every team, the thief's beam, the guided missile's flare,
// the explosions and the cloth of the flags.
//
// Shots and explosions are drawn without being tinted, so their colours are painted in; their
// coverage fades to nothing before the edge of the picture, which is never seen.

#include "Noise.h"
#include "PictureSet.h"
#include "Shading.h"
#include "base/Angles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorlak::datagen {

namespace {

constexpr int kBoltSize = 128;
constexpr int kBeamSize = 128;
constexpr int kMissileSize = 256;
constexpr int kMissileFrames = 4;
constexpr int kExplosionSize = 512;
constexpr int kExplosionFrames = 8;
constexpr int kFlagSize = 256;

struct ShotLook {
    const char* prefix;
    Vec3 colour;
    std::uint32_t seed;
};

// The shots take the colours that the radar shows for each team.
constexpr std::array kShots{
    ShotLook{"red_", Vec3(1.0f, 0.18f, 0.12f), 201u},   ShotLook{"green_", Vec3(0.25f, 0.95f, 0.22f), 202u},
    ShotLook{"blue_", Vec3(0.15f, 0.38f, 1.0f), 203u},  ShotLook{"purple_", Vec3(1.0f, 0.38f, 1.0f), 204u},
    ShotLook{"rogue_", Vec3(1.0f, 0.92f, 0.12f), 205u}, ShotLook{"rabbit_", Vec3(0.85f, 0.92f, 1.0f), 206u},
    ShotLook{"", Vec3(1.0f, 0.85f, 0.6f), 207u},
};

/// A glowing ball: white-hot core, coloured halo, energy streaks, and no coverage at the rim.
Vec4 glow(Vec2 p, const Vec3& colour, float coreRadius, float haloRadius, std::uint32_t seed, float spikes) {
    const float radius = glm::length(p);
    const float angle = std::atan2(p.y, p.x) / (2.0f * kPi) + 0.5f;
    const float streaks = fractalNoise(Vec2(angle, radius * 0.15f), 12, 3, 0.5f, seed) * 0.5f + 0.5f;
    const float core = std::exp(-std::pow(radius / coreRadius, 2.0f) * 2.0f);
    float halo = std::exp(-std::pow(radius / haloRadius, 2.0f) * 3.0f) * (0.75f + 0.5f * streaks);
    if (spikes > 0.0f) {
        const float star = std::pow(std::fabs(std::cos(std::atan2(p.y, p.x) * 2.0f)), 40.0f);
        halo += spikes * star * std::exp(-radius * 3.0f);
    }
    const float rim = smoothstep(1.0f, 0.82f, radius);
    const float alpha = clamp01((core + halo * 0.9f) * rim);
    const Vec3 rgb = mix3(colour, palette::fireWhite, clamp01(core * core * 1.3f));
    return Vec4(rgb, alpha);
}

Picture paintBolt(const ShotLook& shot, bool super) {
    Picture picture(kBoltSize, kBoltSize);
    for (int y = 0; y < kBoltSize; ++y) {
        for (int x = 0; x < kBoltSize; ++x) {
            const Vec2 p = unitPosition(x, y, kBoltSize, kBoltSize) * 2.0f - Vec2(1.0f);
            Vec4 pixel = super ? glow(p, shot.colour, 0.3f, 0.62f, shot.seed + 50u, 0.9f)
                               : glow(p, shot.colour, 0.27f, 0.6f, shot.seed, 0.0f);
            if (super) {
                // A thin shock ring around the super bullet.
                const float ring = std::exp(-std::pow((glm::length(p) - 0.72f) / 0.05f, 2.0f));
                pixel = Vec4(mix3(Vec3(pixel), mix3(shot.colour, Vec3(1.0f), 0.5f), ring * 0.6f),
                             clamp01(pixel.a + ring * 0.55f));
            }
            picture.at(x, y) = pixel;
        }
    }
    return picture;
}

/// The thief's beam: s runs across it and t along the whole segment, so two strands twist round a
/// bright core a whole number of times along t and the ends meet.
Picture paintThief() {
    Picture picture(kBeamSize, kBeamSize);
    const Vec3 colour(0.35f, 1.0f, 0.75f);
    for (int y = 0; y < kBeamSize; ++y) {
        for (int x = 0; x < kBeamSize; ++x) {
            const Vec2 uv = unitPosition(x, y, kBeamSize, kBeamSize);
            const float across = uv.x * 2.0f - 1.0f;
            const float core = std::exp(-std::pow(across / 0.12f, 2.0f));
            const float glowing = std::exp(-std::pow(across / 0.45f, 2.0f)) * 0.55f;
            // Two strands wind round the core; the half of each turn in front of the core is brighter.
            float strands = 0.0f;
            for (int k = 0; k < 2; ++k) {
                const float turn = 2.0f * kPi * (uv.y * 3.0f + static_cast<float>(k) / 3.0f);
                const float centre = 0.42f * std::sin(turn);
                const float front = 0.55f + 0.45f * std::cos(turn);
                strands += front * std::exp(-std::pow((across - centre) / (0.04f + 0.03f * front), 2.0f));
            }
            const float crackle = fractalNoise(uv, 8, 3, 0.5f, 211u) * 0.5f + 0.5f;
            const float alpha = clamp01((core + glowing * (0.7f + 0.6f * crackle) + strands * 0.7f) *
                                        smoothstep(1.0f, 0.85f, std::fabs(across)));
            const Vec3 rgb = mix3(colour, Vec3(0.95f, 1.0f, 0.97f), clamp01(core + strands * 0.4f));
            picture.at(x, y) = Vec4(rgb, alpha);
        }
    }
    return picture;
}

/// The missile's rocket flare, 16 frames that loop: the flame tongues turn and flicker.
Picture paintMissile() {
    Picture picture(kMissileSize, kMissileSize);
    const int frameSize = kMissileSize / kMissileFrames;
    constexpr int kCount = kMissileFrames * kMissileFrames;
    for (int frame = 0; frame < kCount; ++frame) {
        const int originX = (frame % kMissileFrames) * frameSize;
        const int originY = (frame / kMissileFrames) * frameSize;
        const float phase = static_cast<float>(frame) / static_cast<float>(kCount);
        for (int y = 0; y < frameSize; ++y) {
            for (int x = 0; x < frameSize; ++x) {
                const Vec2 p = unitPosition(x, y, frameSize, frameSize) * 2.0f - Vec2(1.0f);
                const float radius = glm::length(p);
                const float angle = std::atan2(p.y, p.x) / (2.0f * kPi) + 0.5f;
                // Noise over (angle, time) repeats in both, so the tongues go round and the loop closes.
                const float tongues =
                    fractalNoise(Vec2(angle + phase, phase), 6, 3, 0.55f, 221u) * 0.5f + 0.5f;
                const float flicker = 0.85f + 0.15f * std::sin(phase * 2.0f * kPi * 3.0f);
                const float reach = (0.45f + 0.42f * tongues) * flicker;
                const float flame = smoothstep(reach, reach * 0.3f, radius);
                const float core = std::exp(-std::pow(radius / 0.18f, 2.0f) * 2.0f);
                const float heat = clamp01(core + flame * 0.75f);
                Vec3 rgb = mix3(palette::fireRed, palette::fireOrange, smoothstep(0.0f, 0.4f, heat));
                rgb = mix3(rgb, palette::fireYellow, smoothstep(0.35f, 0.7f, heat));
                rgb = mix3(rgb, palette::fireWhite, smoothstep(0.7f, 1.0f, heat));
                const float alpha = clamp01((flame * 1.3f + core) * smoothstep(1.0f, 0.85f, radius));
                picture.at(originX + x, originY + y) = Vec4(rgb, alpha);
            }
        }
    }
    return picture;
}

/// Heat to colour for fire and smoke: 0 is cold smoke, 1 white-hot.
Vec3 fireColour(float heat) {
    Vec3 colour = mix3(palette::smoke, palette::fireRed, smoothstep(0.05f, 0.3f, heat));
    colour = mix3(colour, palette::fireOrange, smoothstep(0.3f, 0.55f, heat));
    colour = mix3(colour, palette::fireYellow, smoothstep(0.55f, 0.8f, heat));
    return mix3(colour, palette::fireWhite, smoothstep(0.8f, 1.0f, heat));
}

/// Sparks thrown out in the first moments of an explosion: short bright streaks flying outwards,
/// slowing, and gone before they reach the frame's edge.
Vec4 sparkPixel(Vec2 p, float time, std::uint32_t seed) {
    constexpr int kSparks = 16;
    constexpr float kLife = 0.45f;
    if (time >= kLife) return Vec4(0.0f);
    float brightness = 0.0f;
    for (int k = 0; k < kSparks; ++k) {
        const float angle = hashFraction(k, 0, seed) * 2.0f * kPi;
        const float speed = 0.6f + 0.4f * hashFraction(k, 1, seed);
        const Vec2 direction(std::cos(angle), std::sin(angle));
        const float head = 0.2f + 0.6f * speed * std::sqrt(time / kLife);
        const float tail = std::max(0.1f, head - 0.22f);
        const float along = std::clamp(glm::dot(p, direction), tail, head);
        const float distance = glm::length(p - direction * along);
        brightness += std::exp(-std::pow(distance / 0.035f, 2.0f)) * (along - tail) / (head - tail);
    }
    const float alpha =
        clamp01(brightness * 1.5f) * (1.0f - time / kLife) * smoothstep(1.0f, 0.82f, glm::length(p));
    return Vec4(mix3(palette::fireYellow, palette::fireWhite, clamp01(brightness - 0.5f)), alpha);
}

/// An explosion of 64 frames: a fireball that swells, cools to smoke and fades away.
Picture paintExplosion(int variant) {
    Picture picture(kExplosionSize, kExplosionSize, Vec4(0.0f));
    const int frameSize = kExplosionSize / kExplosionFrames;
    constexpr int kCount = kExplosionFrames * kExplosionFrames;
    const std::uint32_t seed = 231u + static_cast<std::uint32_t>(variant) * 17u;
    const float burn = 0.9f + 0.15f * static_cast<float>(variant); // how long the fire lasts
    for (int frame = 0; frame < kCount; ++frame) {
        const int originX = (frame % kExplosionFrames) * frameSize;
        const int originY = (frame / kExplosionFrames) * frameSize;
        const float time = static_cast<float>(frame) / static_cast<float>(kCount - 1);
        const float grow = 1.0f - std::pow(1.0f - time, 3.0f);
        const float radius = 0.25f + 0.6f * grow;
        for (int y = 0; y < frameSize; ++y) {
            for (int x = 0; x < frameSize; ++x) {
                const Vec2 p = unitPosition(x, y, frameSize, frameSize) * 2.0f - Vec2(1.0f);
                const Vec2 q = p / radius;
                const float distance = glm::length(q);
                // Billows roll outwards: the noise is sampled further out as the ball grows.
                const Vec2 flow = q * (0.35f - 0.1f * grow) + Vec2(0.5f);
                const float billows =
                    fractalNoise(flow + Vec2(time * 0.07f, 0.0f), 4, 5, 0.55f, seed) * 0.5f + 0.5f;
                const float detail =
                    fractalNoise(flow * 1.0f + Vec2(0.0f, time * 0.1f), 12, 3, 0.5f, seed + 1u);
                const float density = (1.0f - distance) * 1.3f + (billows - 0.5f) * 0.9f + detail * 0.15f;
                const Vec4 spark =
                    variant == kExplosionPictures - 1 ? sparkPixel(p, time, seed + 3u) : Vec4(0.0f);
                if (density <= 0.0f) {
                    if (spark.a > 0.0f) picture.at(originX + x, originY + y) = spark;
                    continue;
                }
                const float heat = clamp01(density * 1.3f + 0.55f - time * 1.35f / burn);
                const float fade = 1.0f - smoothstep(0.62f, 1.0f, time);
                const float edge = smoothstep(1.0f, 0.82f, glm::length(p));
                const float alpha =
                    clamp01(smoothstep(0.0f, 0.25f, density) * fade * (0.6f + 0.4f * heat) * 1.5f) * edge;
                const float folds =
                    fractalNoise(flow * 1.5f + Vec2(0.3f, time * 0.05f), 6, 4, 0.5f, seed + 2u);
                const Vec3 rgb =
                    shade(fireColour(clamp01(heat - 0.25f * std::max(0.0f, folds))), 0.65f + 0.7f * billows);
                picture.at(originX + x, originY + y) =
                    Vec4(mix3(rgb, Vec3(spark), spark.a), std::max(alpha, spark.a));
            }
        }
    }
    return picture;
}

/// The flag's cloth, whitish so that the flag's own colour tints it: a woven weave with soft folds,
/// a hem along the pole with two grommets, and a slightly frayed free end.
Picture paintFlag() {
    Picture picture(kFlagSize, kFlagSize);
    for (int y = 0; y < kFlagSize; ++y) {
        for (int x = 0; x < kFlagSize; ++x) {
            const Vec2 uv = unitPosition(x, y, kFlagSize, kFlagSize);
            const float warp = std::sin(static_cast<float>(x) * kPi * 0.5f) * 0.5f + 0.5f;
            const float weft = std::sin(static_cast<float>(y) * kPi * 0.5f) * 0.5f + 0.5f;
            const float weave = ((x / 2 + y / 2) % 2 == 0) ? warp : weft;
            const float folds =
                std::sin(uv.x * 2.0f * kPi * 2.0f + 0.8f * std::sin(uv.y * 2.0f * kPi)) * 0.5f + 0.5f;
            const float mottle = fractalNoise(uv, 6, 4, 0.5f, 241u) * 0.5f + 0.5f;
            float brightness = 0.8f + 0.08f * weave + 0.1f * folds + 0.05f * mottle;
            // The doubled hem along the pole, stitched, with two grommets.
            const float hem = smoothstep(0.085f, 0.075f, uv.x);
            brightness *= 1.0f - 0.12f * hem;
            const float stitch =
                smoothstep(0.006f, 0.0f, std::fabs(uv.x - 0.09f)) * ((y / 4) % 2 == 0 ? 1.0f : 0.0f);
            brightness *= 1.0f - 0.25f * stitch;
            Vec3 colour = shade(palette::cloth, brightness);
            for (const float gy : {0.12f, 0.88f}) {
                const float d = glm::length(uv - Vec2(0.04f, gy));
                if (d < 0.028f) colour = Vec3(0.55f, 0.52f, 0.45f) * (d < 0.014f ? 0.3f : 1.0f);
            }
            const float fray = 0.965f + 0.03f * hashFraction(0, y, 242u);
            const float alpha = smoothstep(fray + 0.01f, fray, uv.x);
            picture.at(x, y) = Vec4(colour, alpha);
        }
    }
    return picture;
}

} // namespace

std::vector<PictureEntry> effectPictures() {
    std::vector<PictureEntry> entries;
    for (const ShotLook& shot : kShots) {
        const std::string prefix = shot.prefix;
        entries.push_back({prefix + "bolt", PictureFormat::rgba, [shot] { return paintBolt(shot, false); }});
        entries.push_back(
            {prefix + "super_bolt", PictureFormat::rgba, [shot] { return paintBolt(shot, true); }});
    }
    entries.push_back({"thief", PictureFormat::rgba, paintThief});
    entries.push_back({"missile", PictureFormat::rgba, paintMissile});
    for (int variant = 0; variant < kExplosionPictures; ++variant) {
        entries.push_back({"explode" + std::to_string(variant + 1), PictureFormat::rgba,
                           [variant] { return paintExplosion(variant); }});
    }
    entries.push_back({"flag", PictureFormat::rgba, paintFlag});
    return entries;
}

} // namespace vorlak::datagen
