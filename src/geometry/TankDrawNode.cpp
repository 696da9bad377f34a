/*
 * Compiles tank parts into OpenGL display lists and replays them with each tank's own place,
 * colour and explosion motion. A level's lists sit in one block at file scope, so any tank's draw
 * node may build, reuse or delete what the others draw from; draw therefore asks buildLists for
 * the base name each time and does not trust the one it kept. Colour, alpha and the exploding
 * transform stay outside the lists and are issued by drawPart just before a list is called. The
 * owning scene node must outlive its draw nodes, and it must set the sort flags before a draw that
 * orders parts by eye position.
 */
#include "geometry/TankDrawNode.h"

#include "base/Random.h"
#include "config/VariableCache.h"
#include "geometry/TankSceneNode.h"
#include "geometry/models/tank/TankModel.h"
#include "ogl/ContextHooks.h"
#include "ogl/CurrentContext.h"
#include "ogl/GlPrimitive.h"
#include "render/SceneColors.h"

#include <cmath>

namespace vorlak {

namespace {

constexpr const char* kSource = "geometry/TankDrawNode";

// Indexed by TankPart, so the rows must stay in the enum's order: body, barrel, turret, left
// tread, right tread. Row 1 puts the barrel's pivot well ahead of the body's, at x = 3.252.
constexpr std::array<std::array<float, 3>, kTankPartCount> tankPartCentres{{
    {0.0f, 0.0f, 1.02f},
    {3.252f, 0.0f, 1.532f},
    {0.125f, 0.0f, 1.7f},
    {0.0f, 0.7f, 0.34f},
    {0.0f, -0.7f, 0.34f},
}};

struct TurretLight {
    std::array<float, 3> color;
    std::array<float, 3> position;
};

// Positions are for the unscaled model. The lights are not in the display lists, so
// drawTurretLights has to apply the size variant's scale itself.
constexpr std::array tankTurretLights{
    TurretLight{{1.0f, 1.0f, 1.0f}, {-1.53f, 0.0f, 2.1f}},
    TurretLight{{1.0f, 0.0f, 0.0f}, {0.1f, 0.75f, 2.1f}},
    TurretLight{{0.0f, 1.0f, 0.0f}, {0.1f, -0.75f, 2.1f}},
};

// The order must match TankPart here and in the two tables below: buildBlock compiles routine i
// into list base + i, and drawPart calls base + part. Swapping two entries would draw one part in
// the other's colour and about its pivot.
constexpr std::array<TankDrawNode::PartRoutine, kTankPartCount> kLowRoutines{low_body, low_barrel, low_turret,
                                                                             low_ltread, low_rtread};
constexpr std::array<TankDrawNode::PartRoutine, kTankPartCount> kMediumRoutines{
    medium_body, medium_barrel, medium_turret, medium_ltread, medium_rtread};
constexpr std::array<TankDrawNode::PartRoutine, kTankPartCount> kHighRoutines{
    high_body, high_barrel, high_turret, high_ltread, high_rtread};

// One block per level for the whole program. A scene node's shadow node is a low detail node too,
// so it shares lowBlocks with the visible tanks.
TankListBlocks lowBlocks;
TankListBlocks mediumBlocks;
TankListBlocks highBlocks;

std::size_t indexOf(TankPart part) { return static_cast<std::size_t>(part); }
std::size_t indexOf(TankSize size) { return static_cast<std::size_t>(size); }

float centred() { return randomFraction() - 0.5f; }

} // namespace

TankDrawNode::TankDrawNode(const TankSceneNode& tank) : tank(tank) {
    for (int part = 0; part < kTankPartCount; ++part) {
        auto& spin = spins[static_cast<std::size_t>(part)];
        // A uniformly random direction, by rejection from the ball of radius 0.5.
        float length = 0.0f;
        // Vectors longer than 0.5 come from the corners of the cube and would favour diagonal
        // axes: (0.4, 0.4, 0.4) has length 0.69 and is drawn again. Very short ones are refused
        // because the division below would magnify their rounding or divide by zero.
        do {
            spin.axis = {centred(), centred(), centred()};
            length = std::sqrt(spin.axis[0] * spin.axis[0] + spin.axis[1] * spin.axis[1] +
                               spin.axis[2] * spin.axis[2]);
        } while (length < 0.001f || length > 0.5f);
        for (float& c : spin.axis) c /= length;
        // Between two and seven full turns over the whole explosion; a fraction of 0.5 gives 4.5
        // turns, or 1620 degrees.
        spin.degrees = (randomFraction() * 5.0f + 2.0f) * 360.0f;
        auto& offset = offsets[static_cast<std::size_t>(part)];
        // Up to 40 units either way along the tank's own x and y axes. There is no z offset, which
        // is why the pivots keep their height.
        offset[0] = centred() * 80.0f;
        offset[1] = centred() * 80.0f;
    }
    // The hook holds a bare pointer to this object, so the destructor must remove the same pair of
    // callback and pointer.
    addContextHook(freeListsCallback, this);
}

// Freeing the lists is left to the derived destructors, because at this point a virtual call no
// longer reaches their freeLists.
TankDrawNode::~TankDrawNode() { removeContextHook(freeListsCallback, this); }

const float* TankDrawNode::anchorPoint() const { return sceneNodeAnchor(tank); }

void TankDrawNode::setSortFlags(bool below, bool inFront) {
    eyeBelow = below;
    eyeInFront = inFront;
}

const std::array<float, 3>& TankDrawNode::partCentre(TankPart part) { return tankPartCentres[indexOf(part)]; }

// The pointer registered was a TankDrawNode pointer, so the cast back from void is exact; the
// virtual call then picks the block of the right level.
void TankDrawNode::freeListsCallback(void* self) { static_cast<TankDrawNode*>(self)->forgetLists(); }

// Returns the first of five consecutive list names, compiling only when the stored block is absent
// or out of date. A base of -1 marks an absent block, and then its two generation numbers mean
// nothing.
int TankDrawNode::buildBlock(TankListBlocks& blocks, TankSize size,
                             const std::array<PartRoutine, kTankPartCount>& routines) {
    const std::size_t i = indexOf(size);
    // This test must come before the scale test. A name from an old context may belong to
    // something else in the new one, so it is dropped here and never reaches glDeleteLists.
    if (blocks.bases[i] != -1 && blocks.contextGenerations[i] != contextGeneration()) {
        blocks.bases[i] = -1; // a name of a context that is gone
    }
    if (blocks.bases[i] != -1 && blocks.scaleGenerations[i] != tankScaleGeneration(size)) {
        glDeleteLists(static_cast<GLuint>(blocks.bases[i]), kTankPartCount);
        blocks.bases[i] = -1;
    }
    if (blocks.bases[i] == -1) {
        // The part routines take no arguments, so the scale has to be in place before they run; it
        // is baked into the compiled vertices.
        setTankModelScale(size);
        const GLuint base = glGenLists(kTankPartCount);
        for (std::size_t part = 0; part < routines.size(); ++part) {
            glNewList(base + static_cast<GLuint>(part), GL_COMPILE);
            routines[part]();
            glEndList();
        }
        // The generations are recorded along with the base, so the next call can tell whether the
        // context or the scale has moved on.
        blocks.bases[i] = static_cast<int>(base);
        blocks.scaleGenerations[i] = tankScaleGeneration(size);
        blocks.contextGenerations[i] = contextGeneration();
    }
    return blocks.bases[i];
}

// Empties the block for every size. Other tanks of the level may still be in use; they recover
// because their next draw calls buildLists again.
void TankDrawNode::freeBlocks(TankListBlocks& blocks) {
    const bool current = isGlContextCurrent();
    for (std::size_t i = 0; i < blocks.bases.size(); ++i) {
        // Deleting needs a current context, and it must be the one that made the lists. Otherwise
        // the name is only forgotten.
        if (blocks.bases[i] != -1 && current && blocks.contextGenerations[i] == contextGeneration()) {
            glDeleteLists(static_cast<GLuint>(blocks.bases[i]), kTankPartCount);
        }
        blocks.bases[i] = -1;
    }
}

// Each node of the level has its own hook, so this may run many times for one context change;
// filling with -1 again does no harm.
void TankDrawNode::forgetBlocks(TankListBlocks& blocks) { blocks.bases.fill(-1); }

void TankDrawNode::draw() {
    listBase = buildLists(tank.getSize());
    explosionProgress = tank.getExplosionProgress();
    exploding = explosionProgress != 0.0f;
    // Without blending, a translucent tank is shown by a stipple pattern that follows its alpha.
    const bool stippledByAlpha = !VariableCache::blend && tank.isTransparent();
    if (stippledByAlpha) sceneStipple(tank.getAlpha());
    // OpenGL transforms a clip plane by the modelview matrix in force at the call, so it is set
    // before the tank's own translation and rotation. Moved below them, the plane would turn with
    // the tank.
    if (tank.isClipping()) {
        glClipPlane(GL_CLIP_PLANE0, tank.getClipPlane().data());
        glEnable(GL_CLIP_PLANE0);
    }

    glPushMatrix();
    const float* centre = tank.boundingSphere();
    glTranslatef(centre[0], centre[1], centre[2]);
    glRotatef(tank.getAzimuth(), 0.0f, 0.0f, 1.0f);
    // Vertices meet these calls in reverse order: pitch first, then heading, then position. A
    // positive angle about y tips the nose down, which is why TankSceneNode stores elevation
    // negated.
    glRotatef(tank.getElevation(), 0.0f, 1.0f, 0.0f);

    // Culling is put back as it was found, so the state bundles stay true to the GL.
    const bool wasCulling = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    GLint cullMode = GL_BACK;
    if (exploding) glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
    // The depth buffer settles what hides what for opaque tanks, so a fixed order will do. Shadows
    // need no order among their parts either.
    if (shadow || (tank.hasDepthBuffer() && !tank.isTransparent())) {
        // Draws both sides of the tumbling parts in a single pass.
        if (exploding) glDisable(GL_CULL_FACE);
        for (const TankPart part : {TankPart::LeftTread, TankPart::RightTread, TankPart::Body,
                                    TankPart::Turret, TankPart::Barrel}) {
            drawPart(part);
        }
    } else if (exploding) {
        // All back faces first, then all front faces.
        glCullFace(GL_FRONT);
        drawPartsSorted();
        glCullFace(GL_BACK);
        drawPartsSorted();
    } else {
        drawPartsSorted();
    }
    // The cull settings are touched only while exploding, so only then was the mode read and only
    // then is it written back.
    if (exploding) {
        if (wasCulling)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        glCullFace(static_cast<GLenum>(cullMode));
    }

    glPopMatrix();
    glShadeModel(GL_FLAT);
    // Returns to the stipple of the tank's state, whose level counts eighths: a level of 4 is
    // passed as 0.5.
    if (stippledByAlpha) sceneStipple(static_cast<float>(tank.getState().getData().stippleLevel) / 8.0f);
    if (tank.isClipping()) glDisable(GL_CLIP_PLANE0);
}

// Draws from far to near, so that nearer parts cover or blend over farther ones. From above the
// order is treads, body, then turret and barrel; from below it is turned round. With the eye in
// front, the barrel comes after the turret.
void TankDrawNode::drawPartsSorted() {
    const TankPart first = eyeInFront ? TankPart::Turret : TankPart::Barrel;
    const TankPart second = eyeInFront ? TankPart::Barrel : TankPart::Turret;
    if (!eyeBelow) {
        drawPart(TankPart::LeftTread);
        drawPart(TankPart::RightTread);
        drawPart(TankPart::Body);
        drawPart(first);
        drawPart(second);
    } else {
        drawPart(first);
        drawPart(second);
        drawPart(TankPart::Body);
        drawPart(TankPart::LeftTread);
        drawPart(TankPart::RightTread);
    }
}

void TankDrawNode::drawPart(TankPart part) {
    if (exploding) {
        const float p = explosionProgress;
        const auto& c = partCentre(part);
        const auto& offset = offsets[indexOf(part)];
        const auto& spin = spins[indexOf(part)];
        glPushMatrix();
        // Read from the last call to the first: move the pivot to the origin, spin, then put it
        // back with the slide added. With p = 0.5, offset (20, -10) and the turret's pivot (0.125,
        // 0, 1.7), the turret spins about (10.125, -5, 1.7).
        glTranslatef(p * offset[0] + c[0], p * offset[1] + c[1], c[2]);
        glRotatef(p * spin.degrees, spin.axis[0], spin.axis[1], spin.axis[2]);
        glTranslatef(-c[0], -c[1], -c[2]);
    }
    const auto& rgb = tank.getColor();
    const float a = tank.getAlpha();
    switch (part) {
    case TankPart::Body:
        sceneColor4f(rgb[0], rgb[1], rgb[2], a);
        break;
    case TankPart::Barrel:
        sceneColor4f(0.25f, 0.25f, 0.25f, a);
        break;
    case TankPart::Turret:
        sceneColor4f(0.9f * rgb[0], 0.9f * rgb[1], 0.9f * rgb[2], a);
        break;
    case TankPart::LeftTread:
    case TankPart::RightTread:
        sceneColor4f(0.5f * rgb[0], 0.5f * rgb[1], 0.5f * rgb[2], a);
        break;
    }
    glCallList(static_cast<GLuint>(listBase + static_cast<int>(part)));
    // The lights belong to a whole, visible tank. They follow the turret's list at once, so any
    // part drawn later can still cover them.
    if (part == TankPart::Turret && !exploding && !shadow) drawTurretLights();
    if (exploding) glPopMatrix();
}

void TankDrawNode::drawTurretLights() {
    tank.getLightsState().setState();
    glPointSize(2.0f);
    const auto& scale = tankScale(tank.getSize());
    beginPrimitive(GL_POINTS, kSource, __LINE__);
    for (const auto& light : tankTurretLights) {
        sceneColor3fv(light.color.data());
        glVertex3f(light.position[0] * scale[0], light.position[1] * scale[1], light.position[2] * scale[2]);
    }
    endPrimitive(kSource, __LINE__);
    glPointSize(1.0f);
    // Other parts may still follow, such as the barrel after the turret, and they need the tank's
    // state back, not that of the lights.
    tank.getState().setState();
}

// Clears the level for every tank, not just this one. The call is made here because this class's
// override is still in force in its own destructor.
LowDetailTankDrawNode::~LowDetailTankDrawNode() { freeLists(); }
int LowDetailTankDrawNode::buildLists(TankSize size) { return buildBlock(lowBlocks, size, kLowRoutines); }
void LowDetailTankDrawNode::freeLists() { freeBlocks(lowBlocks); }
void LowDetailTankDrawNode::forgetLists() { forgetBlocks(lowBlocks); }
const TankListBlocks& LowDetailTankDrawNode::listBases() { return lowBlocks; }

MediumDetailTankDrawNode::~MediumDetailTankDrawNode() { freeLists(); }
int MediumDetailTankDrawNode::buildLists(TankSize size) {
    return buildBlock(mediumBlocks, size, kMediumRoutines);
}
void MediumDetailTankDrawNode::freeLists() { freeBlocks(mediumBlocks); }
void MediumDetailTankDrawNode::forgetLists() { forgetBlocks(mediumBlocks); }
const TankListBlocks& MediumDetailTankDrawNode::listBases() { return mediumBlocks; }

HighDetailTankDrawNode::~HighDetailTankDrawNode() { freeLists(); }
int HighDetailTankDrawNode::buildLists(TankSize size) { return buildBlock(highBlocks, size, kHighRoutines); }
void HighDetailTankDrawNode::freeLists() { freeBlocks(highBlocks); }
void HighDetailTankDrawNode::forgetLists() { forgetBlocks(highBlocks); }
const TankListBlocks& HighDetailTankDrawNode::listBases() { return highBlocks; }

} // namespace vorlak
