/*
 * Draws one straight beam segment, modelled along +x from its start and rotated into place. The
 * constructor works out angles, length and a first draw state once; applyRenderSettings then
 * refits blending, smoothing and texturing to the settings, and queueDrawNodes hands over the
 * piece with that state. The draw node keeps no copy, but reads the start, angles and texturing
 * flag from its owner. That flag starts false and is set in applyRenderSettings, so a draw before
 * it gives the untextured tube.
 */
#include "geometry/effects/LaserSceneNode.h"

#include "base/Angles.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "ogl/GlPrimitive.h"
#include "render/SceneColors.h"
#include "render/ViewRenderer.h"

#include <cmath>

namespace vorlak {

namespace {

constexpr const char* kSource = "geometry/LaserSceneNode";

/// The tube's cross-section: six points of radius 0.1 around the beam, as (y, z).
const std::array<std::array<float, 2>, 6>& hexagon() {
    static const auto table = [] {
        std::array<std::array<float, 2>, 6> points{};
        for (std::size_t k = 0; k < 6; ++k) {
            const float a = static_cast<float>(k) * (kPi / 3.0f);
            points[k] = {-0.1f * std::cos(a), 0.1f * std::sin(a)};
        }
        return points;
    }();
    return table;
}

} // namespace

// A vector of (0, 3, 4) gives azimuth 90, elevation about -53.13 and length 5. The elevation is
// negated because a positive turn about +y tips +x downwards.
LaserSceneNode::LaserSceneNode(const std::array<float, 3>& start, const std::array<float, 3>& vector)
    : azimuth(std::atan2(vector[1], vector[0]) * kDegreesPerRadian),
      elevation(-std::atan2(vector[2], std::hypot(vector[0], vector[1])) * kDegreesPerRadian),
      length(std::hypot(vector[0], std::hypot(vector[1], vector[2]))) {
    setCenterFromVector(start);
    // The sphere is centred on the start, not the middle, so its radius has to be the whole length
    // to reach the far end.
    setRadiusSquared(length * length);
    DrawStateBuilder builder;
    builder.setCullFace(0);
    state = builder.getState();
    // Builds the shared table now rather than in the middle of the first untextured draw.
    hexagon();
}

void LaserSceneNode::setTexture(const Texture& texture) {
    // Starting from the present state keeps its culling and blending choices.
    DrawStateBuilder builder(state);
    builder.setTexture(texture);
    builder.useTexture(texture.isValid());
    state = builder.getState();
    forceSettingsRefresh();
}

void LaserSceneNode::applyRenderSettings(ViewRenderer&) {
    auto& variables = VariableDatabase::instance();
    texturing = variables.isTrue("texture") && VariableCache::blend;
    DrawStateBuilder builder(state);
    builder.useTexture(texturing);
    if (!VariableCache::blend) {
        builder.clearBlending();
        builder.setSmooth(false);
    } else {
        // Additive: the beam glows over whatever lies behind it.
        builder.setBlend(GL_SRC_ALPHA, GL_ONE);
        builder.setSmooth(variables.isTrue("smooth"));
    }
    state = builder.getState();
}

void LaserSceneNode::queueDrawNodes(ViewRenderer& renderer) { renderer.queueDrawNode(piece, state); }

void LaserSceneNode::LaserDrawNode::draw() {
    const auto& start = laser.getSphere();
    const float l = laser.length;
    glPushMatrix();
    glTranslatef(start[0], start[1], start[2]);
    // GL applies the last rotation first: the beam is tipped about y, then swung about z. Swapped,
    // the tip would no longer lie in the beam's own vertical plane.
    glRotatef(laser.azimuth, 0.0f, 0.0f, 1.0f);
    glRotatef(laser.elevation, 0.0f, 1.0f, 0.0f);

    if (laser.texturing) {
        sceneColor3f(1.0f, 1.0f, 1.0f);
        beginPrimitive(GL_TRIANGLE_FAN, kSource, __LINE__);
        glTexCoord2f(0.5f, 0.5f);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glTexCoord2f(0.0f, 0.0f);
        // The rim vertices share one texture coordinate, since GL keeps the last one sent;
        // repeating the first closes the diamond.
        glVertex3f(0.0f, 0.0f, 1.0f);
        glVertex3f(0.0f, 1.0f, 0.0f);
        glVertex3f(0.0f, 0.0f, -1.0f);
        glVertex3f(0.0f, -1.0f, 0.0f);
        glVertex3f(0.0f, 0.0f, 1.0f);
        endPrimitive(kSource, __LINE__);

        // The texture's t axis runs along the beam, its s axis across it.
        beginPrimitive(GL_QUADS, kSource, __LINE__);
        glTexCoord2f(0.0f, 0.0f);
        glVertex3f(0.0f, 0.0f, 1.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex3f(l, 0.0f, 1.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex3f(l, 0.0f, -1.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex3f(0.0f, 0.0f, -1.0f);
        glTexCoord2f(0.0f, 0.0f);
        glVertex3f(0.0f, 1.0f, 0.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex3f(l, 1.0f, 0.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex3f(l, -1.0f, 0.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex3f(0.0f, -1.0f, 0.0f);
        endPrimitive(kSource, __LINE__);
    } else {
        sceneColor4f(1.0f, 0.25f, 0.0f, 0.85f);
        const auto& points = hexagon();
        beginPrimitive(GL_QUAD_STRIP, kSource, __LINE__);
        // Seven pairs make six sides: n = 6 wraps to point 0 and closes the tube.
        for (std::size_t n = 0; n <= 6; ++n) {
            const auto& p = points[n % 6];
            glVertex3f(0.0f, p[0], p[1]);
            glVertex3f(l, p[0], p[1]);
        }
        endPrimitive(kSource, __LINE__);
        beginPrimitive(GL_LINES, kSource, __LINE__);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glVertex3f(l, 0.0f, 0.0f);
        endPrimitive(kSource, __LINE__);
    }
    glPopMatrix();
}

} // namespace vorlak
