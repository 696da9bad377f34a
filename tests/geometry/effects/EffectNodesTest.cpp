// The rules of the effect nodes: shapes, timing, frames and the draw states that the settings give.

#include "EffectsFixture.h"

#include "config/VariableCache.h"
#include "geometry/effects/BillboardSceneNode.h"
#include "geometry/effects/BoltSceneNode.h"
#include "geometry/effects/EighthDimSceneNode.h"
#include "geometry/effects/FlagSceneNode.h"
#include "geometry/effects/FlagWarpSceneNode.h"
#include "geometry/effects/LaserSceneNode.h"
#include "geometry/effects/SphereSceneNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorlak::effects_test {
namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using EffectNodes = EffectsTest;

TEST_F(EffectNodes, FlagWavesWrapOnceAndTheStripCountStaysUsable) {
    FlagSceneNode flag({0, 0, 0});
    const float start1 = flag.getPhase1();
    EXPECT_GE(start1, 0.0f);
    EXPECT_LT(start1, kTwoPi);
    flag.advanceWave(0.1f);
    // The wave advances by 7.539823 a second, which is 1.2 turns. The start is below one turn and
    // the step is 0.75, so a single subtraction gives the same as fmod.
    EXPECT_NEAR(flag.getPhase1(), std::fmod(start1 + 0.7539823f, kTwoPi), 1e-4f);
    // One subtraction only: a step of three turns leaves the phase above a turn.
    flag.advanceWave(3.0f * kTwoPi / 7.539823f);
    // Three turns are added and one is taken off, so at least two remain; code that reads the
    // phase cannot rely on it being below a turn after a long step.
    EXPECT_GE(flag.getPhase1(), kTwoPi);

    struct Case {
        float setting;
        int quality;
        int chunks;
    };
    // A number is cut to a whole one and held within 1 to 64, whatever the quality: 12.7 gives 12,
    // and 0 gives 1 instead of a preset. Only NaN, the value of an unset variable, turns to the
    // quality, where 0 and below give 8, 2 gives 12 and 3 gives 32.
    for (const Case& c : {Case{8, 2, 8}, Case{12.7f, 0, 12}, Case{-4, 2, 1}, Case{0, 2, 1}, Case{1e9f, 2, 64},
                          Case{kNaN, 0, 8}, Case{kNaN, 2, 12}, Case{kNaN, 3, 32}, Case{kNaN, -5, 8}})
        EXPECT_EQ(FlagSceneNode::chunksFromSetting(c.setting, c.quality), c.chunks)
            << c.setting << " at quality " << c.quality;
}

TEST_F(EffectNodes, FlagStateFollowsBlendTransparencyAndFacing) {
    FlagSceneNode flag({0, 0, 0});
    // Both variables must be set before applyRenderSettings, which reads them into the strip count
    // and pole style that all flags share.
    setVariable("flagChunks", "12");
    setVariable("useQuality", "3");

    setTexture(false);
    flag.applyRenderSettings(*renderer);
    EXPECT_FALSE(flag.getState().isBlended()) << "an opaque plain flag never blends";
    EXPECT_TRUE(flag.getState().getData().culling);
    EXPECT_EQ(flag.getState().getData().cullFace, static_cast<GLenum>(GL_BACK));
    EXPECT_EQ(FlagSceneNode::chunkCount(), 12);
    EXPECT_TRUE(FlagSceneNode::hasSolidPole());

    flag.setColorRGBA(1, 0, 0, 0.5f);
    flag.setFacesViewer(false);
    // A translucent flag that may not blend is stippled instead; once blending returns below, the
    // stipple has to go off again, or the flag would be thinned twice.
    setBlend(false);
    flag.applyRenderSettings(*renderer);
    EXPECT_FALSE(flag.getState().isBlended());
    EXPECT_TRUE(flag.getState().getData().stippling);
    EXPECT_EQ(flag.getState().getData().stippleLevel, 4);
    EXPECT_FALSE(flag.getState().getData().culling) << "a flat flag shows both sides";

    setBlend(true);
    flag.applyRenderSettings(*renderer);
    EXPECT_TRUE(flag.getState().isBlended());
    EXPECT_FALSE(flag.getState().getData().stippling);

    // A flag made later keeps the other flags' solid poles.
    FlagSceneNode later({1, 1, 0});
    EXPECT_TRUE(FlagSceneNode::hasSolidPole());
    setVariable("useQuality", "2");
    setVariable("flagChunks", "");
    // Applying the settings to one flag changes the shared values, so the checks below ask the
    // class and not this flag.
    later.applyRenderSettings(*renderer);
    EXPECT_FALSE(FlagSceneNode::hasSolidPole());
    EXPECT_EQ(FlagSceneNode::chunkCount(), 12) << "an unset strip count takes the preset of quality 2";
}

TEST_F(EffectNodes, SphereHandsOutTheBandsAboveTheGround) {
    struct Case {
        float z, radius;
        int pieces;
    };
    // With the centre at height 0 half of the 36 pieces lie above the ground; a centre at -6 with
    // radius 5 has its top at -1 and gives none. NaN in either value gives none as well, and a
    // sphere of 1e30 resting on the ground still gives all.
    for (const Case& c : {Case{0, 5, 18}, Case{-6, 5, 0}, Case{100, 5, 36}, Case{kNaN, 5, 0},
                          Case{0, kNaN, 0}, Case{1e30f, 1e30f, 36}}) {
        SphereSceneNode sphere({0, 0, c.z}, c.radius);
        EXPECT_EQ(sphere.visiblePieces().size(), static_cast<std::size_t>(c.pieces))
            << c.z << " " << c.radius;
    }

    SphereSceneNode sphere({0, 0, 20}, 2);
    int count = 0;
    // The pointers are kept across moveTo below, which must update the same pieces and not replace
    // them.
    const auto pieces = sphere.pieces(count);
    ASSERT_EQ(pieces.size(), 36u);
    // Pieces follow the sphere: the top band's first piece sits at the north pole.
    sphere.moveTo({10, 0, 20}, 4);
    EXPECT_FLOAT_EQ(pieces[0]->getSphere()[0], 10.0f);
    EXPECT_NEAR(pieces[0]->getSphere()[2], 24.0f, 1e-4f);
    // The fourth value of a sphere is the squared radius. 39.47842 is (2 pi) squared, so this is
    // (2 pi * 4 / 6) squared: a radius of a sixth of the circumference, about 4.19.
    EXPECT_NEAR(pieces[0]->getSphere()[3], 16.0f * 39.47842f / 36.0f, 1e-3f);
}

TEST_F(EffectNodes, BillboardFramesTimingAndLight) {
    BillboardSceneNode sprite({0, 0, 0});
    sprite.setFrameGrid(8, 8);
    sprite.setDuration(2.0f);
    struct FrameCase {
        float time;
        std::array<float, 2> origin;
    };
    // The frame number is time / duration * 64, cut to a whole number. At 0.99 s that is 31.68, so
    // frame 31: row 3, column 7, origin (7/8, 3/8). At the very end it would be 64, past the grid,
    // and is held at 63.
    for (const FrameCase& c : {FrameCase{0, {0, 0}}, FrameCase{1, {0, 0.5f}},
                               FrameCase{0.99f, {0.875f, 0.375f}}, FrameCase{2, {0.875f, 0.875f}}}) {
        // advanceTime adds to the current time, so each case has to start from 0.
        sprite.resetTime();
        sprite.advanceTime(c.time);
        EXPECT_FLOAT_EQ(sprite.getFrame()[0], c.origin[0]) << c.time;
        EXPECT_FLOAT_EQ(sprite.getFrame()[1], c.origin[1]) << c.time;
    }
    EXPECT_FLOAT_EQ(sprite.getFrame()[2], 0.125f);

    sprite.advanceTime(5.0f);
    EXPECT_TRUE(sprite.isAtEnd()) << "a plain animation stops at its end";

    struct LoopCase {
        float start, step, time;
    };
    sprite.setLooping(true);
    // Looping wraps both ways: 1.5 + 1 = 2.5 becomes 0.5, and 0.5 - 1 = -0.5 becomes 1.5. A step
    // of two whole rounds comes back to 0.
    for (const LoopCase& c :
         {LoopCase{1.5f, 1.0f, 0.5f}, LoopCase{0.5f, -1.0f, 1.5f}, LoopCase{0.0f, 4.0f, 0.0f}}) {
        sprite.resetTime();
        sprite.advanceTime(c.start);
        sprite.advanceTime(c.step);
        EXPECT_FLOAT_EQ(sprite.getTime(), c.time) << c.start << " + " << c.step;
    }

    // A still picture, looping or not, stays at time 0 and is at its end at once.
    sprite.setDuration(0.0f);
    sprite.advanceTime(0.7f);
    EXPECT_EQ(sprite.getTime(), 0.0f);
    EXPECT_TRUE(sprite.isAtEnd());
    EXPECT_EQ(sprite.getFrame()[0], 0.0f);

    BillboardSceneNode lamp({0, 0, 0});
    lamp.setDuration(2.0f);
    lamp.setLightColor(1.0f, 0.5f, 0.25f);
    lamp.setLightScale(2.0f);
    lamp.setLightFadeStart(1.5f);
    lamp.advanceTime(1.75f);
    // At 1.75 s the fade from 1.5 to 2 is half done, so red is 1 * 2 * 0.5 = 1 and blue 0.25 * 2 *
    // 0.5 = 0.25. Switching the light on must work this out itself, as no further advanceTime
    // follows.
    lamp.setLit(true);
    EXPECT_FLOAT_EQ(lamp.getLight().getColor()[0], 1.0f) << "lit late, the light is faded at once";
    EXPECT_FLOAT_EQ(lamp.getLight().getColor()[2], 0.25f);
    // Full light until the fade starts, half way down at 1.75 s, none at the end.
    BillboardSceneNode flash({0, 0, 0});
    flash.setDuration(2.0f);
    flash.setLightScale(2.0f);
    flash.setLightFadeStart(1.5f);
    flash.setLit(true);
    struct FadeCase {
        float step, red;
    };
    // The steps add up to 1, 1.5, 1.75 and 2 seconds.
    for (const FadeCase& c :
         {FadeCase{1.0f, 2.0f}, FadeCase{0.5f, 2.0f}, FadeCase{0.25f, 1.0f}, FadeCase{0.25f, 0.0f}}) {
        flash.advanceTime(c.step);
        EXPECT_NEAR(flash.getLight().getColor()[0], c.red, 1e-5f) << flash.getTime();
    }
    // The fade now starts where the animation ends and has no length. The light changes with the
    // setting itself, without a new advanceTime.
    lamp.setLightFadeStart(2.0f);
    EXPECT_FLOAT_EQ(lamp.getLight().getColor()[0], 2.0f) << "a fade from the end keeps full light";

    // A copy keeps its settings, light switch and place but begins its animation anew.
    auto copy = lamp.clone();
    EXPECT_EQ(copy->getTime(), 0.0f);
    EXPECT_EQ(copy->getDuration(), 2.0f);
    EXPECT_TRUE(copy->isLit());
    EXPECT_EQ(copy->getSphere(), lamp.getSphere());
}

TEST_F(EffectNodes, BillboardNeedingBlendIsHiddenWithoutIt) {
    BillboardSceneNode sprite({0, 0, 0});
    // isShown gives the outcome of the last applyRenderSettings, so the call is repeated after
    // every change of texture or blending.
    sprite.applyRenderSettings(*renderer);
    EXPECT_FALSE(sprite.isShown()) << "no texture";
    sprite.setTexture(gamePicture("explode1"));
    sprite.applyRenderSettings(*renderer);
    EXPECT_TRUE(sprite.isShown());
    setBlend(false);
    sprite.applyRenderSettings(*renderer);
    EXPECT_FALSE(sprite.isShown()) << "its picture has alpha";
}

TEST_F(EffectNodes, BoltFramesRunAlongRowsAndTheStateFollowsBlend) {
    BoltSceneNode bolt({0, 0, 0});
    EXPECT_FLOAT_EQ(bolt.getLight().getColor()[0], 1.5f);
    bolt.setColorRGB(1.0f, 0.2f, 0.0f);
    // The light is 1.5 times the bolt's colour: 0.2 * 1.5 = 0.3. It follows setColorRGB at once.
    EXPECT_FLOAT_EQ(bolt.getLight().getColor()[1], 0.3f);

    setBlend(false);
    bolt.applyRenderSettings(*renderer);
    EXPECT_FALSE(bolt.isTexturing()) << "never textured without blending";
    EXPECT_FALSE(bolt.getState().isBlended());
    EXPECT_EQ(bolt.getState().getData().stippleLevel, 4);
    setBlend(true);
    bolt.applyRenderSettings(*renderer);
    EXPECT_TRUE(bolt.isTexturing()) << "even without a valid texture";
    EXPECT_TRUE(bolt.getState().isBlended());
    EXPECT_TRUE(bolt.getState().getData().alphaTest);

    // Zero and negative counts are both taken as 1, which leaves (0, 0) as the only frame.
    bolt.setFrameGrid(0, -3);
    EXPECT_EQ(bolt.getFrame(), (std::array<int, 2>{0, 0})) << "a grid without frames counts as one";
}

TEST_F(EffectNodes, LaserTurnsAlongItsSegment) {
    struct Case {
        Point vector;
        float azimuth, elevation, length;
    };
    // Azimuth is atan2(y, x) in degrees, and elevation is negative upwards: (0, 0, 5) gives -90,
    // while (-2, 0, -2) points down and gives 45. A segment of no length gives zero angles and not
    // NaN.
    for (const Case& c : {Case{{0, 0, 5}, 0, -90, 5}, Case{{0, 0, 0}, 0, 0, 0},
                          Case{{3, 4, 0}, 53.130102f, 0, 5}, Case{{-2, 0, -2}, 180, 45, 2.828427f}}) {
        LaserSceneNode laser({1, 2, 3}, c.vector);
        EXPECT_NEAR(laser.getAzimuth(), c.azimuth, 1e-4f);
        EXPECT_NEAR(laser.getElevation(), c.elevation, 1e-4f);
        EXPECT_NEAR(laser.getLength(), c.length, 1e-5f);
        // The squared radius uses the full length, so the sphere covers the segment from any
        // centre on it.
        EXPECT_NEAR(laser.getSphere()[3], c.length * c.length, 1e-4f);
    }
}

TEST_F(EffectNodes, FlagWarpLayersShrinkBySteps) {
    struct Case {
        float factor;
        int layers;
    };
    // A factor of exactly 0 still has one layer; a negative one or NaN has none.
    for (const Case& c : {Case{1.0f, 7}, Case{0.12f, 3}, Case{0.0f, 1}, Case{-0.1f, 0}, Case{kNaN, 0}})
        EXPECT_EQ(FlagWarpSceneNode::layerCount(c.factor), c.layers) << c.factor;
    FlagWarpSceneNode warp({1, 2, 3});
    EXPECT_FLOAT_EQ(warp.squaredDistanceFrom({1, 2, 3}), 0.04f);
}

/// The turned building's own coordinates of a world point.
Point intoBuilding(const Point& world, const Point& position, float rotation) {
    // Undoes the turn about the vertical axis, after which the walls are parallel to the axes and
    // plain bounds will do. With a rotation of 90 degrees the world offset (0, 1) becomes (1, 0).
    const float c = std::cos(rotation), s = std::sin(rotation);
    const float x = world[0] - position[0], y = world[1] - position[1];
    return {c * x + s * y, -s * x + c * y, world[2] - position[2]};
}

TEST_F(EffectNodes, EighthDimensionCloudsStayInsideTheirBuildings) {
    const Point position{30, -20, 2};
    const float rotation = 0.6f;
    const EighthDBoxSceneNode box(position, {10, 10, 10}, rotation);
    const EighthDPyrSceneNode pyramid(position, {8, 8, 12}, rotation);
    const EighthDBaseSceneNode base(position, {10, 6, 1}, rotation);
    // The loops below run over fixed counts, so a wrong count must end the test here.
    ASSERT_EQ(box.triangleCount(), 60);
    ASSERT_EQ(pyramid.triangleCount(), 20);
    for (int i = 0; i < 60; ++i)
        for (const Point& v : box.getTriangle(i)) {
            // The first two sizes are half widths, so x and y reach from -10 to 10, while the
            // third is the full height. The extra 0.001 sideways allows for rounding in the
            // rotation; height is not turned and needs none.
            const Point local = intoBuilding(v, position, rotation);
            EXPECT_LE(std::fabs(local[0]), 10.001f);
            EXPECT_LE(std::fabs(local[1]), 10.001f);
            EXPECT_GE(local[2], 0.0f);
            EXPECT_LE(local[2], 10.0f);
        }
    for (int i = 0; i < 20; ++i)
        for (const Point& v : pyramid.getTriangle(i)) {
            const Point local = intoBuilding(v, position, rotation);
            EXPECT_GE(local[2], 0.0f);
            // The height allowed falls with the distance from the axis: 12 at the axis, 6 at a
            // distance of 4, 0 at 8. Further out the formula goes negative, so it is held at 0.
            const float slope = 12.0f - std::hypot(local[0], local[1]) * 12.0f / 8.0f;
            EXPECT_LE(local[2], std::max(slope, 0.0f) + 1e-3f);
        }
    for (int i = 0; i < 60; ++i) {
        const auto& color = box.getTriangleColor(i);
        EXPECT_GE(color[3], 0.2f);
        EXPECT_LT(color[3], 0.8f);
        // Triangles of the base may reach one unit below its position, unlike those of the box and
        // pyramid.
        for (const Point& v : base.getTriangle(i)) EXPECT_GE(v[2] - position[2], -1.0f);
    }
    EXPECT_FLOAT_EQ(box.getSphere()[3], 75.0f);
}

TEST_F(EffectNodes, EighthDimensionStateNeverBlendsAndStipplesAtOnce) {
    EighthDBoxSceneNode box({0, 0, 0}, {5, 5, 5}, 0);
    // While blending is on the cloud blends and is not stippled; only with blending off does it
    // turn to a stipple, of level 6.
    box.applyRenderSettings(*renderer);
    EXPECT_TRUE(box.getState().isBlended());
    EXPECT_FALSE(box.getState().getData().stippling);
    EXPECT_TRUE(box.getOutlineState().getData().smoothing);
    setBlend(false);
    // The outline's smoothing comes from this variable, and the outline blends neither with it at
    // 0 nor with blending off.
    setVariable("smooth", "0");
    box.applyRenderSettings(*renderer);
    EXPECT_FALSE(box.getState().isBlended());
    EXPECT_EQ(box.getState().getData().stippleLevel, 6);
    EXPECT_FALSE(box.getOutlineState().isBlended());
    EXPECT_FALSE(box.getState().getData().culling);
}

} // namespace
} // namespace vorlak::effects_test
