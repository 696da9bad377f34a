/*
 * Builds, times and draws the cracks over the picture. HUDRenderer::showCracks makes a whole
 * random pattern when the cracks go from hidden to shown, and notes the time. From then on
 * drawCrackedGlass turns the time passed into a growth level and draws the segments of that level,
 * the same ones for each crack. Growth therefore moves no points; it only reveals more of a tree
 * that is already complete.
 */
#include "vorlak/hud/CrackedGlass.h"

#include "base/Angles.h"
#include "base/Random.h"
#include "ogl/GlPrimitive.h"
#include "ogl/OpenGl.h"
#include "render/MainView.h"
#include "vorlak/hud/HUDRenderer.h"

#include <algorithm>
#include <cmath>

namespace vorlak {
namespace {

struct CrackGrower {
    CrackPoints& points;
    float edge;
    float (*random)();

    /// Adds the two forks of point k and grows each before the next, depth first.
    void grow(int k, float angle) {
        // Points 8 to 15 are the tips: forking point 8 would need points 16 and 17, past the end
        // of the array. k must be at least 1, since the logarithm below has no finite value at 0.
        if (k >= 8) return;
        // Forks shorten as the point number rises: the factor is 1 for k = 1, about 0.72 for 2 and
        // 0.52 for 4.
        const float shrink = std::pow(0.5f, 0.69f * std::log(static_cast<float>(k)));
        fork(k, 2 * k, angle, shrink, 1.0f);
        fork(k, 2 * k + 1, angle, shrink, -1.0f);
    }

    void fork(int from, int to, float angle, float shrink, float side) {
        // The length is a quarter to three quarters of edge * shrink, and the turn is less than
        // 22.5 degrees to the given side. Drawing the two fractions in separate statements keeps
        // their order fixed.
        const float distance = (random() + 0.5f) * 0.5f * edge * shrink;
        const float direction = angle + side * random() * kPi / 8.0f;
        const Vec2& start = points[static_cast<std::size_t>(from)];
        points[static_cast<std::size_t>(to)] = {start.x + distance * std::cos(direction),
                                                start.y + distance * std::sin(direction)};
        grow(to, direction);
    }
};

} // namespace

CrackPattern makeCrackPattern(float edge, float (*random)()) {
    CrackPattern pattern{};
    for (int i = 0; i < kCrackCount; ++i) {
        CrackPoints& points = pattern[static_cast<std::size_t>(i)];
        const float length = (random() + 0.9f) * 0.9f * edge;
        // Each crack stays in its own sector of 45 degrees: crack 2 with a fraction of 0.5 points
        // to 112.5 degrees.
        const float angle = (static_cast<float>(i) + random()) * 2.0f * kPi / 8.0f;
        points[0] = {0.0f, 0.0f};
        points[1] = {length * std::cos(angle), length * std::sin(angle)};
        CrackGrower{points, edge, random}.grow(1, angle);
    }
    return pattern;
}

int crackGrowthLevels(float elapsed) {
    const float grown = std::min(5.0f * elapsed, 1.0f);
    // The negated test also sends a NaN time to 0. After 0.1 seconds grown is 0.5, which gives
    // level 2.
    if (!(grown > 0.0f)) return 0;
    return static_cast<int>(4.0f * grown);
}

std::vector<std::pair<int, int>> crackSegments(int levels) {
    std::vector<std::pair<int, int>> segments{{0, 1}};
    // Levels 0 and 1 both leave just the trunk. Level 3 adds the forks of points 1, 2 and 3, seven
    // segments in all, and level 4 reaches the last point, 15.
    for (int j = 0; j <= levels - 2; ++j)
        for (int k = 0; k < (1 << j); ++k) {
            const int n = (1 << j) + k;
            segments.emplace_back(n, 2 * n);
            segments.emplace_back(n, 2 * n + 1);
        }
    return segments;
}

void HUDRenderer::showCracks(bool show) {
    // Showing cracks that are already shown keeps their pattern and start time; otherwise they
    // would change shape and grow anew.
    if (show && !cracksShown) {
        cracks = makeCrackPattern(static_cast<float>(sizes.maxMotionSize), &randomFraction);
        crackStart = Timestamp::getCurrent();
    }
    cracksShown = show;
}

void HUDRenderer::drawCrackedGlass() const {
    const int levels = crackGrowthLevels(Timestamp::getCurrent() - crackStart);
    const auto segments = crackSegments(levels);
    glPushMatrix();
    glTranslatef(static_cast<float>(halfPixels(mainView.getWidth())),
                 static_cast<float>(halfPixels(mainView.getViewHeight())), 0.0f);
    glLineWidth(3.0f);
    applyColor(1.0f, 1.0f, 1.0f);
    beginPrimitive(GL_LINES, "CrackedGlass", __LINE__);
    for (const CrackPoints& points : cracks)
        for (const auto& [from, to] : segments) {
            glVertex2f(points[static_cast<std::size_t>(from)].x, points[static_cast<std::size_t>(from)].y);
            glVertex2f(points[static_cast<std::size_t>(to)].x, points[static_cast<std::size_t>(to)].y);
        }
    endPrimitive("CrackedGlass", __LINE__);
    glLineWidth(1.0f);
    glPopMatrix();
}

} // namespace vorlak
