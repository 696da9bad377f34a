// Team colours on the battlefield: the bases' landing pads and walls, and the tanks' armour.
//
// Teams must be told apart at a glance, also by players who see colours poorly, so each team
// has its own emblem shape besides its colour.

#include "Noise.h"
#include "PictureSet.h"
#include "Shading.h"
#include "base/Angles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorlak::datagen {

namespace {

// The shapes below are laid out in unit coordinates and scale with this size, but the cavity
// radius counts pixels and the slopes behind the light are measured from pixel to pixel. A larger
// picture therefore needs more relief and a wider radius to look the same.
constexpr int kBaseSize = 256;
constexpr int kTankSize = 256;

enum class Emblem { star, chevrons, target, diamond };

struct TeamLook {
    const char* prefix;
    Vec3 colour;
    Emblem emblem;
    bool hasBase;
    // The painters add 0 to 7 to this, so that a team's mottling, wear, scratches and camouflage
    // do not all follow the same noise.
    std::uint32_t seed;
};

// The prefix starts the file name, as in "red_tank.png". The emblem is drawn only on the base top,
// so the star given to the teams without a base has no effect.
constexpr std::array kTeams{
    TeamLook{"red_", Vec3(0.78f, 0.13f, 0.10f), Emblem::star, true, 101u},
    TeamLook{"green_", Vec3(0.17f, 0.60f, 0.17f), Emblem::chevrons, true, 102u},
    TeamLook{"blue_", Vec3(0.14f, 0.30f, 0.86f), Emblem::target, true, 103u},
    TeamLook{"purple_", Vec3(0.58f, 0.19f, 0.74f), Emblem::diamond, true, 104u},
    TeamLook{"rogue_", Vec3(0.17f, 0.17f, 0.19f), Emblem::star, false, 105u},
    TeamLook{"rabbit_", Vec3(0.90f, 0.90f, 0.88f), Emblem::star, false, 106u},
    TeamLook{"hunter_", Vec3(0.95f, 0.45f, 0.06f), Emblem::star, false, 107u},
};

// Signed distances (negative inside) of the emblem shapes, in unit coordinates about the centre.

float polygonDistance(Vec2 p, const std::vector<Vec2>& corners) {
    float best = 1e9f;
    bool inside = false;
    // Starting j at the last corner closes the outline. Neighbouring corners must differ, since
    // the division below uses the squared edge length.
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Vec2 a = corners[j];
        const Vec2 b = corners[i];
        const Vec2 edge = b - a;
        const float t = std::clamp(glm::dot(p - a, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - a - edge * t));
        // Each edge crossed by a ray to the right of p flips the state, so an odd number of
        // crossings means inside. Comparing both ends with the same strict test counts a shared
        // corner once and skips level edges, which would otherwise divide by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * edge.x) inside = !inside;
    }
    return inside ? -best : best;
}

std::vector<Vec2> starCorners(float outer, float inner) {
    std::vector<Vec2> corners;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and steps by 36 degrees, so the even corners are the five points and
        // the odd ones the notches between them.
        const float angle = kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
        const float radius = i % 2 == 0 ? outer : inner;
        corners.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return corners;
}

// An upward-pointing chevron with its apex at `y`, listed along the upper edge and back along the
// lower. For y = 0.27, thickness 0.09 and depth 0.15 the middle spans 0.18 to 0.27 and the arm
// ends span 0.03 to 0.12.
std::vector<Vec2> chevronCorners(float y, float width, float thickness, float depth) {
    return {Vec2(-width, y - depth),   Vec2(0.0f, y),
            Vec2(width, y - depth),    Vec2(width, y - depth - thickness),
            Vec2(0.0f, y - thickness), Vec2(-width, y - depth - thickness)};
}

float emblemDistance(Emblem emblem, Vec2 p) {
    switch (emblem) {
    case Emblem::star: {
        // Built on first use and then shared. The language guarantees a single initialisation even
        // when several of the painting threads arrive here together.
        static const std::vector<Vec2> star = starCorners(0.30f, 0.125f);
        return polygonDistance(p, star);
    }
    case Emblem::chevrons: {
        static const std::array<std::vector<Vec2>, 3> chevrons{chevronCorners(0.27f, 0.26f, 0.09f, 0.15f),
                                                               chevronCorners(0.10f, 0.26f, 0.09f, 0.15f),
                                                               chevronCorners(-0.07f, 0.26f, 0.09f, 0.15f)};
        float distance = 1e9f;
        for (const auto& chevron : chevrons) distance = std::min(distance, polygonDistance(p, chevron));
        return distance;
    }
    case Emblem::target: {
        const float radius = glm::length(p);
        // The ring covers radii 0.195 to 0.285. The upright bar reaches 0.31 and so sticks out a
        // little beyond it at top and bottom. Taking the smallest of the three distances joins the
        // shapes.
        const float ring = std::fabs(radius - 0.24f) - 0.045f;
        const float core = radius - 0.1f;
        const float bar = std::max(std::fabs(p.x) - 0.03f, std::fabs(p.y) - 0.31f);
        return std::min(std::min(ring, core), bar);
    }
    case Emblem::diamond: {
        // Dividing by 1.6, about the length of (1.25, 1), makes this grow by roughly one per unit
        // of distance, so the ramps used on it keep the same width as on the other emblems. The
        // outer tips lie at y = 0.304 and x = 0.243.
        const float outer = (std::fabs(p.x) * 1.25f + std::fabs(p.y)) / 1.6f - 0.19f;
        // The larger of two distances cuts one shape out of another: here the inner diamond is
        // removed and only a frame remains.
        const float frame = std::max(outer, -((std::fabs(p.x) * 1.25f + std::fabs(p.y)) / 1.6f - 0.13f));
        const float centre = (std::fabs(p.x) * 1.25f + std::fabs(p.y)) / 1.6f - 0.07f;
        return std::min(frame, centre);
    }
    }
    return 1.0f;
}

/// Painted metal in a team colour, chipped to bare steel in places and dirty in the crevices.
Vec3 paintedMetal(const TeamLook& team, Vec2 p, float light, float dirt, float wearAmount) {
    const float mottle = fractalNoise(p, 8, 5, 0.55f, team.seed) * 0.5f + 0.5f;
    Vec3 colour = shade(team.colour, 0.85f + 0.25f * mottle);
    const float wear = fractalNoise(p, 12, 5, 0.6f, team.seed + 1u);
    const Vec3 steel =
        shade(Vec3(0.50f, 0.51f, 0.52f), 0.8f + 0.4f * fractalNoise(p, 96, 2, 0.5f, team.seed + 2u));
    // A higher `wearAmount` lowers the threshold and bares more steel: at 0.06 the ramp runs from
    // 0.36 to 0.41 instead of 0.42 to 0.47.
    colour = mix3(colour, steel, smoothstep(0.42f - wearAmount, 0.47f - wearAmount, wear) * 0.85f);
    const float scratch = ridgedNoise(Vec2(p.x + p.y, p.y), 48, 12, 2, 0.5f, team.seed + 3u);
    colour = mix3(colour, steel, smoothstep(0.95f, 0.995f, scratch) * 0.6f);
    colour = shade(colour, 0.68f + 0.34f * light);
    // The cap keeps even the deepest crevice at 45 percent of its brightness; it is reached at a
    // dirt value of 0.1375.
    return shade(colour, 1.0f - std::min(0.55f, dirt * 4.0f));
}

float rivet(Vec2 p, Vec2 centre, float radius) {
    const float d = glm::length(p - centre) / radius;
    // A dome profile: 1 at the centre, about 0.87 halfway out and 0 at the rim. The point, centre
    // and radius must share one unit, whichever the caller picks.
    return d < 1.0f ? std::sqrt(1.0f - d * d) : 0.0f;
}

// The base top: a landing pad with the team's emblem once across it.

Picture paintBaseTop(const TeamLook& team) {
    HeightField heights(kBaseSize, kBaseSize);
    heights.fill([&team](Vec2 uv) {
        const Vec2 p = uv - Vec2(0.5f);
        const float radius = glm::length(p);
        float height = 0.4f + 0.015f * fractalNoise(uv, 32, 3, 0.5f, team.seed + 4u);
        height += 0.25f * bevel(0.45f - radius, 0.02f);                              // the raised pad
        // The bevel is 0 within 0.008 of radius 0.40, where the groove has its full depth, and
        // reaches 1 at 0.014, where it ends. The groove thus spans radii 0.386 to 0.414, and the
        // bolts at 0.425 begin just outside it.
        height -= 0.1f * (1.0f - bevel(std::fabs(radius - 0.40f) - 0.008f, 0.006f)); // its groove
        // Emblem distances are negative inside while bevel expects them positive, hence the sign.
        height += 0.2f * bevel(-emblemDistance(team.emblem, p), 0.012f);             // the emblem
        // Bolts around the pad and in the corners.
        for (int i = 0; i < 12; ++i) {
            const float angle = static_cast<float>(i) * kPi / 6.0f;
            height += 0.06f * rivet(p, Vec2(std::cos(angle), std::sin(angle)) * 0.425f, 0.011f);
        }
        for (int i = 0; i < 4; ++i) {
            const Vec2 corner((i & 1) ? 0.44f : -0.44f, (i & 2) ? 0.44f : -0.44f);
            height += 0.08f * rivet(p, corner, 0.02f);
        }
        const float rim = insetDistance(uv, Vec2(0.0f), Vec2(1.0f));
        // Sinks everything towards 0 at the border, including the noise. The light and the cavity
        // look across to the opposite side there, so both sides have to meet at a like height.
        return height * bevel(rim, 0.02f);
    });
    Picture picture(kBaseSize, kBaseSize);
    const std::vector<float> cavity = heights.cavity(3);
    for (int y = 0; y < kBaseSize; ++y) {
        for (int x = 0; x < kBaseSize; ++x) {
            const Vec2 uv = unitPosition(x, y, kBaseSize, kBaseSize);
            const Vec2 p = uv - Vec2(0.5f);
            const float light = heights.light(x, y, 14.0f);
            const float dirt = cavity[static_cast<std::size_t>(y) * kBaseSize + x];
            const float radius = glm::length(p);
            Vec3 colour = paintedMetal(team, uv, light, dirt, radius < 0.45f ? 0.0f : 0.06f);
            // Hazard ring between the groove and the pad's edge.
            if (radius > 0.41f && radius < 0.45f) {
                const float angle = std::atan2(p.y, p.x);
                // One turn spans 24 units, so the 2-unit period gives 12 yellow and 12 black
                // stripes of 15 degrees each. Adding 24 keeps the value positive for fmod, as
                // atan2 also returns negative angles; being a multiple of the period, it does not
                // shift the pattern. At 20 degrees the value is 25.33, the remainder 1.33 and the
                // stripe black.
                const bool stripe = std::fmod(angle / kPi * 12.0f + 24.0f, 2.0f) < 1.0f;
                const Vec3 band = stripe ? palette::hazardYellow : palette::hazardBlack;
                colour = mix3(colour, shade(band, 0.7f + 0.3f * light), 0.85f);
            }
            const float emblem = emblemDistance(team.emblem, p);
            const Vec3 white = shade(Vec3(0.94f, 0.93f, 0.88f), 0.72f + 0.3f * light);
            const Vec3 outline = shade(team.colour, 0.35f);
            // Both ramps fall with distance. The outline also fills the whole inside, so the white
            // has to be laid over it afterwards; what stays dark is a rim from about 0.004 to
            // 0.012 outside the emblem, some two pixels wide.
            colour = mix3(colour, outline, smoothstep(0.02f, 0.012f, emblem));
            colour = mix3(colour, white, smoothstep(0.004f, -0.002f, emblem));
            picture.at(x, y) = Vec4(colour, 1.0f);
        }
    }
    return picture;
}

// The base walls: one armoured panel with a sunken field of diamond tread plate. A base's sides
// repeat the picture once per unit of their length and height, so a single panel fills it: more
// would shrink to a fine mesh on a wide base.

float treadPlate(Vec2 uv) {
    // Raised diamonds on a slanted grid, alternating in direction: 8 across the picture.
    const Vec2 grid(uv.x * 8.0f, uv.y * 8.0f);
    const Vec2 cell(grid.x - std::floor(grid.x) - 0.5f, grid.y - std::floor(grid.y) - 0.5f);
    // Eight cells is an even number, so the alternation carries on unbroken where the picture
    // repeats.
    const bool flip = (static_cast<int>(std::floor(grid.x)) + static_cast<int>(std::floor(grid.y))) % 2 != 0;
    const Vec2 axis = flip ? Vec2(0.7071f, 0.7071f) : Vec2(0.7071f, -0.7071f);
    const float along = glm::dot(cell, axis);
    const float across = glm::dot(cell, Vec2(-axis.y, axis.x));
    // The diamond ends where this reaches 1, at 0.36 along its axis or 0.09 across it, and is at
    // full height below 0.6. It fits inside its own cell, so neighbouring cells need no check.
    const float d = std::fabs(along) / 0.36f + std::fabs(across) / 0.09f;
    return smoothstep(1.0f, 0.6f, d);
}

Picture paintBaseWall(const TeamLook& team) {
    HeightField heights(kBaseSize, kBaseSize);
    heights.fill([&team](Vec2 uv) {
        const Vec2 cell = uv;
        // Halved, so the limits below stand for twice that distance in the picture: the frame is
        // at full height from 0.048 inside the edge, and the field begins to sink at 0.12. The
        // rivet rows, centred at 0.06 with radius 0.028, stay on the frame between the two.
        const float inset = insetDistance(cell, Vec2(0.0f), Vec2(1.0f)) * 0.5f;
        float height = 0.3f + 0.4f * bevel(inset - 0.004f, 0.02f);
        // The sunken field inside the frame.
        height -= 0.15f * bevel(inset - 0.06f, 0.01f);
        height += 0.06f * treadPlate(uv) * smoothstep(0.065f, 0.075f, inset);
        height += 0.01f * fractalNoise(uv, 32, 3, 0.5f, team.seed + 5u);
        for (int i = 0; i < 6; ++i) {
            const float along = (static_cast<float>(i) + 0.5f) / 6.0f;
            height += 0.07f * rivet(cell, Vec2(along, 0.06f), 0.028f);
            height += 0.07f * rivet(cell, Vec2(along, 0.94f), 0.028f);
        }
        return height;
    });
    Picture picture(kBaseSize, kBaseSize);
    const std::vector<float> cavity = heights.cavity(3);
    for (int y = 0; y < kBaseSize; ++y) {
        for (int x = 0; x < kBaseSize; ++x) {
            const Vec2 uv = unitPosition(x, y, kBaseSize, kBaseSize);
            const float light = heights.light(x, y, 14.0f);
            const float dirt = cavity[static_cast<std::size_t>(y) * kBaseSize + x];
            Vec3 colour = paintedMetal(team, uv, light, dirt, 0.04f);
            // The tread plate is worn brighter on its raised diamonds.
            const Vec2 cell = uv;
            const float inset = insetDistance(cell, Vec2(0.0f), Vec2(1.0f)) * 0.5f;
            // The same ramp as in the height function above; the two must change together, or the
            // colours of the field and its diamonds no longer line up with their relief.
            const float field = smoothstep(0.065f, 0.075f, inset);
            colour = mix3(colour, shade(colour, 0.75f), field * 0.5f);
            colour = mix3(colour, shade(mix3(team.colour, Vec3(0.8f), 0.4f), 0.7f + 0.4f * light),
                          treadPlate(uv) * field * 0.5f);
            picture.at(x, y) = Vec4(colour, 1.0f);
        }
    }
    return picture;
}

// Tank armour: welded plates of several sizes under a two-tone pattern of the team colour.

struct Plate {
    float inset;
    std::uint32_t id;
};

Plate armourPlate(Vec2 uv, std::uint32_t seed) {
    // Three rows of two or three plates each, their joints wandering from row to row. The rows are
    // shifted so that no joint lies on the picture's edge, where the copies meet.
    float y = uv.y * 3.0f + 0.4f;
    // Wraps the shifted rows back into 0 to 3. At uv.y = 0.9 the value 3.1 becomes 0.1, which is
    // row 0 again, the row that also covers uv.y = 0, so one plate row runs across the border. The
    // joints fall at about 0.2, 0.533 and 0.867.
    y -= std::floor(y / 3.0f) * 3.0f;
    // The limit catches a value that rounding has left at exactly 3; the column below is limited
    // for the same reason.
    const int row = std::min(2, static_cast<int>(y));
    const float local = y - static_cast<float>(row);
    const int plates = 2 + static_cast<int>(hashPoint(row, 2, seed) % 2u);
    const float count = static_cast<float>(plates);
    float x = uv.x * count + hashFraction(row, 1, seed);
    x -= std::floor(x / count) * count;
    const int column = std::min(plates - 1, static_cast<int>(x));
    const float across = x - static_cast<float>(column);
    Plate plate;
    // Divides by the number of plates and rows to return to picture units, so that a joint is
    // equally wide in both directions. With two plates, 0.1 across and 0.2 up give 0.05 and 0.067,
    // and the nearer joint wins.
    plate.inset = std::min(std::min(across, 1.0f - across) / count, std::min(local, 1.0f - local) / 3.0f);
    plate.id = hashPoint(row, column, seed);
    return plate;
}

Picture paintTank(const TeamLook& team) {
    HeightField heights(kTankSize, kTankSize);
    heights.fill([&team](Vec2 uv) {
        const Plate plate = armourPlate(uv, team.seed);
        float height = 0.35f + 0.35f * bevel(plate.inset - 0.003f, 0.012f);
        height += 0.012f * fractalNoise(uv, 24, 4, 0.55f, team.seed + 6u);
        // Rivets in a line beside each joint.
        const Vec2 grid(uv.x * 16.0f, uv.y * 12.0f);
        const Vec2 nearest(std::floor(grid.x) + 0.5f, std::floor(grid.y) + 0.5f);
        // The rivets sit on a fixed grid of 16 by 12 that knows nothing of the plates; this band
        // along the joints selects which parts of it show.
        if (plate.inset > 0.012f && plate.inset < 0.03f) {
            height += 0.06f * rivet(grid, nearest, 0.22f);
        }
        return height;
    });
    Picture picture(kTankSize, kTankSize);
    const std::vector<float> cavity = heights.cavity(2);
    const Vec3 dark = shade(team.colour, 0.62f);
    for (int y = 0; y < kTankSize; ++y) {
        for (int x = 0; x < kTankSize; ++x) {
            const Vec2 uv = unitPosition(x, y, kTankSize, kTankSize);
            const float light = heights.light(x, y, 16.0f);
            const float dirt = cavity[static_cast<std::size_t>(y) * kTankSize + x];
            Vec3 colour = paintedMetal(team, uv, light, dirt, 0.05f);
            // Two-tone disruptive pattern in the team's own colour.
            const float camo = fractalNoise(uv + Vec2(0.13f, 0.71f), 3, 5, 0.5f, team.seed + 7u);
            const float pattern = smoothstep(0.08f, 0.12f, camo);
            // Repeats the light and dirt factors from paintedMetal, because the dark tone starts
            // from the plain colour and would otherwise hide the joints and shadows. Keep the two
            // in step. At 0.7 strength some of the wear still shows through.
            colour = mix3(colour, shade(dark, 0.68f + 0.34f * light) * (1.0f - std::min(0.55f, dirt * 4.0f)),
                          pattern * 0.7f);
            const Plate plate = armourPlate(uv, team.seed);
            // The id is the same all over a plate, so each gets one even tone. The lookup needs
            // the same seed as in the height function, or the tones would not end at the joints.
            colour = shade(colour, 0.94f + 0.1f * hashFraction(static_cast<int>(plate.id), 3, team.seed));
            picture.at(x, y) = Vec4(colour, 1.0f);
        }
    }
    return picture;
}

} // namespace

std::vector<PictureEntry> teamPictures() {
    std::vector<PictureEntry> entries;
    for (const TeamLook& team : kTeams) {
        const std::string prefix = team.prefix;
        if (team.hasBase) {
            // Nothing is painted yet: writePictures calls these functions later, from several
            // threads, so each holds its own copy of the team.
            entries.push_back(
                {prefix + "basetop", PictureFormat::rgb, [team] { return paintBaseTop(team); }});
            entries.push_back(
                {prefix + "basewall", PictureFormat::rgb, [team] { return paintBaseWall(team); }});
        }
        entries.push_back({prefix + "tank", PictureFormat::rgb, [team] { return paintTank(team); }});
    }
    return entries;
}

} // namespace vorlak::datagen
