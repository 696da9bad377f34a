/*
 * Draws a sphere whole, as quad strips from a fine or coarse unit table, or as separate coarse
 * quads that can be sorted singly. Both ways translate and scale the shared tables at draw time,
 * so moving or growing the sphere rebuilds no geometry. Pieces read colour, radius and state from
 * their parent, but hold their own bounding spheres, which moveTo has to renew. The queue methods
 * store the resolution and start longitude that the body's draw reads later, so the last one
 * called decides what is drawn.
 */
#include "geometry/effects/SphereSceneNode.h"

#include "base/Angles.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "ogl/GlPrimitive.h"
#include "render/RenderSettings.h"
#include "render/SceneColors.h"
#include "render/ViewRenderer.h"

#include <cmath>

namespace vorlak {

namespace {

constexpr const char* kSource = "geometry/SphereSceneNode";

/// A unit sphere of bands from the north pole down and slices counter-clockwise from +x.
template <int Rings, int Slices>
struct UnitSphere {
    static constexpr int rings = Rings;
    static constexpr int slices = Slices;
    std::array<std::array<std::array<float, 3>, Slices>, Rings + 1> points{};

    UnitSphere() {
        for (int i = 0; i <= Rings; ++i) {
            // The latitude runs from +90 degrees at i = 0 to -90 at i = Rings, hence Rings + 1
            // rows. With six rings, row 1 lies at 60 degrees and row 3 on the equator.
            const float c = (0.5f - static_cast<float>(i) / Rings) * kPi;
            for (int j = 0; j < Slices; ++j) {
                // The angle stops one slice short of a full turn; the first column is not
                // repeated, so users of the table wrap the longitude themselves.
                const float a = static_cast<float>(j) * 2.0f * kPi / Slices;
                points[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = {
                    std::cos(c) * std::cos(a), std::cos(c) * std::sin(a), std::sin(c)};
            }
        }
    }
    const std::array<float, 3>& at(int i, int j) const {
        return points[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    }
};

using FineSphere = UnitSphere<8, 16>;
using CoarseSphere = UnitSphere<6, 6>;

const FineSphere& fineSphere() {
    static const FineSphere table;
    return table;
}

const CoarseSphere& coarseSphere() {
    static const CoarseSphere table;
    return table;
}

void vertexWithNormal(const std::array<float, 3>& point, bool normals) {
    // A point on a unit sphere about the origin is also its outward normal there.
    if (normals) glNormal3fv(point.data());
    glVertex3fv(point.data());
}

// Sends each band as one closed strip beginning at column start, which must lie from 0 to slices -
// 1. With six slices and start 4 the columns run 4, 5, 0, 1, 2, 3, 4: the second loop includes
// start again to close the seam.
template <typename Table>
void drawBands(const Table& table, int start, bool normals) {
    for (int band = 0; band < Table::rings; ++band) {
        beginPrimitive(GL_QUAD_STRIP, kSource, __LINE__);
        for (int j = start; j < Table::slices; ++j) {
            vertexWithNormal(table.at(band, j), normals);
            vertexWithNormal(table.at(band + 1, j), normals);
        }
        for (int j = 0; j <= start; ++j) {
            vertexWithNormal(table.at(band, j), normals);
            vertexWithNormal(table.at(band + 1, j), normals);
        }
        endPrimitive(kSource, __LINE__);
    }
}

/// The longitude, 0 to slices - 1, that faces the eye; 0 when the bearing is not a number.
int facingLongitude(float bearing, int slices) {
    // The added full turn keeps bearings from -pi to pi positive. With six slices, a bearing of
    // -pi/2 gives 4.5 and so 4; pi/2 gives 7.5, cut to 7 and wrapped to 1.
    const float turns = static_cast<float>(slices) * (0.5f * bearing / kPi + 1.0f);
    // Written as a negated range test because a value that is not a number fails both comparisons;
    // converting it to int would be undefined.
    if (!(turns >= 0.0f && turns < static_cast<float>(4 * slices))) return 0;
    return static_cast<int>(turns) % slices;
}

} // namespace

const std::array<float, 3>& SphereSceneNode::coarsePoint(int latitude, int longitude) {
    return coarseSphere().at(latitude, longitude);
}

// -------------------------------------------------------------------------------------------------

SphereSceneNode::SphereSceneNode(const std::array<float, 3>& position, float sphereRadius) {
    DrawStateBuilder builder;
    builder.setCullFace(0);
    state = builder.getState();
    setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    moveTo(position, sphereRadius);
}

SphereSceneNode::~SphereSceneNode() = default;

void SphereSceneNode::moveTo(const std::array<float, 3>& position, float sphereRadius) {
    radius = sphereRadius;
    setCenterFromVector(position);
    setRadiusSquared(sphereRadius * sphereRadius);
    // The pieces come last, as place reads the centre and radius just stored. Before the first
    // call of pieces there are none, and a new piece places itself.
    for (auto& piece : pieceNodes) piece->place();
}

void SphereSceneNode::setColorRGBA(float red, float green, float blue, float alpha) {
    color = {red, green, blue, alpha};
    const bool wasTransparent = transparent;
    transparent = alpha != 1.0f;
    // A new colour alone needs no new state, because draw reads it directly; just the step between
    // opaque and translucent does.
    if (transparent != wasTransparent) {
        forceSettingsRefresh();
        // Marks the state as out of date for the pieces too, so that refreshFromPiece rebuilds it.
        appliedCounter = -1;
    }
}

void SphereSceneNode::setColorArray(const float* rgba) { setColorRGBA(rgba[0], rgba[1], rgba[2], rgba[3]); }

std::span<SpherePieceSceneNode* const> SphereSceneNode::pieces(int& count) {
    if (pieceNodes.empty()) {
        pieceNodes.reserve(kPieceCount);
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) {
                // The constructor takes the longitude first, hence j before i. Storing by i * 6 +
                // j puts whole bands in order from the top, so a leading run of the list is a set
                // of upper bands.
                pieceNodes.push_back(std::make_unique<SpherePieceSceneNode>(j, i, *this));
                const auto index = static_cast<std::size_t>(i * 6 + j);
                pieceList[index] = pieceNodes.back().get();
                // A second list is needed because an array of derived pointers cannot be viewed as
                // a span of base pointers.
                pieceBases[index] = pieceNodes.back().get();
            }
    }
    // Bands from the top down while their upper edge stands clear of the ground; a centre or radius
    // that is not a number gives none.
    const auto& sphere = getSphere();
    // With centre height 0 and radius 5 the upper edges lie at 5, 4.33, 2.5 and 0; the fourth
    // fails the test, leaving three bands and a count of 18.
    int bands = 0;
    while (bands < 6 && sphere[2] + radius * coarsePoint(bands, 0)[2] >= 0.01f) ++bands;
    count = 6 * bands;
    return pieceList;
}

std::span<SceneNode* const> SphereSceneNode::visiblePieces() {
    int count = 0;
    pieces(count);
    // The span points into this object and its length holds for the present position; moving the
    // sphere can change it.
    return std::span<SceneNode* const>(pieceBases).first(static_cast<std::size_t>(count));
}

void SphereSceneNode::applyRenderSettings(ViewRenderer&) {
    lighting = VariableDatabase::instance().isTrue("lighting");
    DrawStateBuilder builder(state);
    builder.setTranslucency(VariableCache::blend && transparent, transparent ? 0.5f : 1.0f);
    state = builder.getState();
    appliedCounter = RenderSettings::counter();
}

void SphereSceneNode::refreshFromPiece(ViewRenderer& renderer) {
    // Once one piece has brought the counter up to date, its siblings skip the rebuild.
    if (appliedCounter != RenderSettings::counter()) applyRenderSettings(renderer);
}

void SphereSceneNode::queueDrawNodes(ViewRenderer& renderer) {
    const ViewVolume& view = renderer.getViewVolume();
    const auto& eye = view.getEye();
    const float d2 = squaredDistanceFrom(eye);
    // Element 3 of the sphere is the squared radius, so this compares apparent area: doubling the
    // distance quarters it.
    highResolution = view.areaFactor() * getSphere()[3] / d2 >= 100.0f;
    if (VariableCache::blend) {
        // Each band starts on the far side, so that a translucent strip overlaps itself back to
        // front.
        const int slices = highResolution ? FineSphere::slices : CoarseSphere::slices;
        const auto& sphere = getSphere();
        startLongitude = facingLongitude(std::atan2(sphere[1] - eye[1], eye[0] - sphere[0]), slices);
    }
    renderer.queueDrawNode(body, state);
}

void SphereSceneNode::queueShadowNodes(ViewRenderer& renderer) {
    // The shadow uses the same body node as the view, so both fields are set here; column 0 is
    // valid in either table.
    highResolution = false;
    startLongitude = 0;
    renderer.queueShadowNode(body);
}

void SphereSceneNode::SphereDrawNode::draw() {
    // Nothing of the sphere shows under the ground.
    static constexpr GLdouble ground[4] = {0.0, 0.0, 1.0, 0.0};
    // GL transforms the plane by the matrix current at this call, so it must come before the
    // translation and scaling, or the cut would move with the sphere.
    glClipPlane(GL_CLIP_PLANE0, ground);
    glEnable(GL_CLIP_PLANE0);

    const auto& centre = sphere.getSphere();
    glPushMatrix();
    glTranslatef(centre[0], centre[1], centre[2]);
    glScalef(sphere.radius, sphere.radius, sphere.radius);
    // Stippling stands in for translucency when the state does not blend.
    const bool stippled = sphere.transparent && !sphere.state.isBlended();
    sceneColor4fv(sphere.color.data());
    if (stippled) sceneStipple(sphere.color[3]);
    if (sphere.highResolution)
        drawBands(fineSphere(), sphere.startLongitude, sphere.lighting);
    else
        drawBands(coarseSphere(), sphere.startLongitude, sphere.lighting);
    if (stippled) sceneStipple(0.5f);
    glPopMatrix();
    glDisable(GL_CLIP_PLANE0);
}

// -------------------------------------------------------------------------------------------------

SpherePieceSceneNode::SpherePieceSceneNode(int longitude, int latitude, SphereSceneNode& parent)
    : parent(parent), longitude(longitude), latitude(latitude), piece(parent, longitude, latitude) {
    place();
}

void SpherePieceSceneNode::place() {
    const auto& centre = parent.getSphere();
    const auto& point = SphereSceneNode::coarsePoint(latitude, longitude);
    const float r = parent.radius;
    // The centre is the quad's upper corner at its first longitude, not its middle.
    setCenterXYZ(centre[0] + r * point[0], centre[1] + r * point[1], centre[2] + r * point[2]);
    // The factor is about 1.097 on the squared radius: a sphere of radius 10 gives pieces a
    // bounding radius of about 10.47.
    setRadiusSquared(centre[3] * 39.47842f / 36.0f);
}

void SpherePieceSceneNode::queueDrawNodes(ViewRenderer& renderer) {
    // Must precede the queueing, which passes on the parent's state.
    parent.refreshFromPiece(renderer);
    renderer.queueDrawNode(piece, parent.state);
}

void SpherePieceSceneNode::queueShadowNodes(ViewRenderer& renderer) { renderer.queueShadowNode(piece); }

const float* SpherePieceSceneNode::SpherePieceDrawNode::anchorPoint() const {
    return sphere.boundingSphere();
}

void SpherePieceSceneNode::SpherePieceDrawNode::draw() {
    const auto& centre = sphere.getSphere();
    glPushMatrix();
    glTranslatef(centre[0], centre[1], centre[2]);
    glScalef(sphere.radius, sphere.radius, sphere.radius);
    sceneColor4fv(sphere.color.data());
    const bool stippled = sphere.transparent && !sphere.state.isBlended();
    if (stippled) sceneStipple(sphere.color[3]);
    // Longitude 5 joins back to 0, as the table has no seventh column.
    const int nextLongitude = (longitude + 1) % 6;
    const bool normals = sphere.lighting;
    beginPrimitive(GL_QUADS, kSource, __LINE__);
    // The corners run counter-clockwise seen from outside. In the top and bottom bands two of them
    // meet at the pole, so the quad shrinks to a triangle.
    vertexWithNormal(SphereSceneNode::coarsePoint(latitude, longitude), normals);
    vertexWithNormal(SphereSceneNode::coarsePoint(latitude + 1, longitude), normals);
    vertexWithNormal(SphereSceneNode::coarsePoint(latitude + 1, nextLongitude), normals);
    vertexWithNormal(SphereSceneNode::coarsePoint(latitude, nextLongitude), normals);
    endPrimitive(kSource, __LINE__);
    // Back to the pattern that the state holds, which the state itself would not send again.
    if (stippled) sceneStipple(0.5f);
    glPopMatrix();
}

} // namespace vorlak
