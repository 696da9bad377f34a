/*
 * Checks draw states at three levels: the opacity rule and the builder as plain data, the GL
 * switches after a state is applied or reverted, and the pixels and drawing order that result. A
 * builder collects settings, getState makes a state of them, and setState sends it to GL relative
 * to the state that was current before. That current state and the drawing queues are shared by
 * the whole process, so the tests reset them or clear them around their own work.
 */
#include "ogl/DrawState.h"
#include "GlTestWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vorlak {
namespace {

using testing_support::countPixels;
using testing_support::GlTest;
using testing_support::kGlWindowSize;
using testing_support::Pixel;
using testing_support::startPixelFrame;

// The expected levels are the opacity in eighths, rounded to the nearest: 0.93 gives 7.44 and so
// 7, while 0.9375 gives exactly 7.5 and goes up to 8. Values outside 0 to 1 end at the nearer
// limit, and a NaN counts as 0.
TEST(StippleLevel, FollowsTheOpacityRule) {
    struct Case {
        float opacity;
        int level;
    };
    for (const auto& [opacity, level] :
         {Case{0.0f, 0}, Case{0.1f, 1}, Case{0.5f, 4}, Case{0.9f, 7}, Case{0.93f, 7}, Case{0.9375f, 8},
          Case{0.95f, 8}, Case{1.0f, 8}, Case{-3.0f, 0}, Case{7.0f, 8}, Case{std::nanf(""), 0}})
        EXPECT_EQ(stippleLevelFor(opacity), level) << opacity;
}

TEST(DrawStateBuilder, SettersTurnFeaturesOnAndOff) {
    DrawStateBuilder builder;
    // 0.95 rounds to level 8, which is solid, so no stippling is needed; 0.9 gives 7.2, hence
    // level 7 and a pattern.
    builder.setStipplePattern(0.95f);
    EXPECT_FALSE(builder.getData().stippling);
    builder.setStipplePattern(0.9f);
    EXPECT_TRUE(builder.getData().stippling);
    EXPECT_EQ(builder.getData().stippleLevel, 7);
    builder.setStipplePattern(0.0f);
    EXPECT_TRUE(builder.getData().stippling); // on, and draws nothing
    EXPECT_EQ(builder.getData().stippleLevel, 0);

    builder.setCullFace(0);
    EXPECT_FALSE(builder.getData().culling);
    // The factors one and zero just overwrite the destination, so this pair means blending off.
    builder.setBlend(GL_ONE, GL_ZERO);
    EXPECT_FALSE(builder.getData().blending);
    builder.setBlend(GL_SRC_ALPHA, GL_ONE);
    EXPECT_TRUE(builder.getData().blending);
    builder.setAlphaTest(GL_GREATER, 0.5f);
    EXPECT_TRUE(builder.getData().alphaTest);
    builder.setTexture(Texture());
    EXPECT_FALSE(builder.getData().textured); // an empty texture cannot be on
    builder.useTextureReplace(true);

    builder.reset();
    EXPECT_FALSE(builder.getData().alphaTest);
    EXPECT_FALSE(builder.getData().blending);
    // Culling was switched off above, so this shows that reset restores back-face culling rather
    // than clearing every flag.
    EXPECT_TRUE(builder.getData().culling);
    EXPECT_EQ(builder.getData().cullFace, static_cast<GLenum>(GL_BACK));
}

/// What GL says about every feature a draw state controls.
struct GlFeatures {
    bool texture, lighting, colorMaterial, blend, lineSmooth, pointSmooth, lineStipple, polygonStipple, cull,
        alphaTest;
    GLint blendSource, blendDestination, cullFace, shadeModel;
    // Compares all fourteen values, so one stray switch anywhere makes the whole comparison fail.
    bool operator==(const GlFeatures&) const = default;
};

GlFeatures readFeatures() {
    GlFeatures features{};
    features.texture = glIsEnabled(GL_TEXTURE_2D);
    features.lighting = glIsEnabled(GL_LIGHTING);
    features.colorMaterial = glIsEnabled(GL_COLOR_MATERIAL);
    features.blend = glIsEnabled(GL_BLEND);
    features.lineSmooth = glIsEnabled(GL_LINE_SMOOTH);
    features.pointSmooth = glIsEnabled(GL_POINT_SMOOTH);
    features.lineStipple = glIsEnabled(GL_LINE_STIPPLE);
    features.polygonStipple = glIsEnabled(GL_POLYGON_STIPPLE);
    features.cull = glIsEnabled(GL_CULL_FACE);
    features.alphaTest = glIsEnabled(GL_ALPHA_TEST);
    glGetIntegerv(GL_BLEND_SRC, &features.blendSource);
    glGetIntegerv(GL_BLEND_DST, &features.blendDestination);
    glGetIntegerv(GL_CULL_FACE_MODE, &features.cullFace);
    glGetIntegerv(GL_SHADE_MODEL, &features.shadeModel);
    return features;
}

// The values stand in the order of the members, so a new member in the middle of GlFeatures shifts
// them. Culling is the one switch that is on. The blend factors count even though blending is off,
// and they and the flat shading differ from what a fresh GL context has.
constexpr GlFeatures kDefaults{false,   false,  false, false, false,        false,
                               false,   false,  true,  false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                               GL_BACK, GL_FLAT};

// Two calls give two textures with equal pixels but different handles; the batching test relies on
// that.
Texture whiteTexture() {
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 255);
    return Texture(4, 4, pixels, 1, true, 0);
}

// Turns on all ten switches that readFeatures looks at. The opacity must stay below 0.9375, or the
// level would be 8 and stippling would stay off. The texture and material passed in are
// temporaries, so the state depends on what the builder kept of them.
DrawState everythingOn() {
    DrawStateBuilder builder;
    builder.setTexture(whiteTexture());
    builder.setMaterial(Material({0.5f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, 20.0f));
    builder.setBlend(GL_SRC_ALPHA, GL_ONE);
    builder.setStipplePattern(0.5f);
    builder.setSmooth(true);
    builder.setCullFace(GL_FRONT);
    builder.setShadeModel(GL_SMOOTH);
    builder.setAlphaTest(GL_GREATER, 0.25f);
    return builder.getState();
}

using DrawStateGl = GlTest;

TEST_F(DrawStateGl, AppliedAndRevertedLeavesNoStrayState) {
    setGlDefaults();
    // Stops here on a mismatch, because the later comparisons with kDefaults would then prove
    // nothing about reverting.
    ASSERT_EQ(readFeatures(), kDefaults);
    const DrawState state = everythingOn();
    state.setState();
    const GlFeatures on{true, true, true, true,         true,   true,     true,
                        true, true, true, GL_SRC_ALPHA, GL_ONE, GL_FRONT, GL_SMOOTH};
    EXPECT_EQ(readFeatures(), on);
    DrawState::resetAll();
    EXPECT_EQ(readFeatures(), kDefaults);

    // Culling off is reverted to back-face culling on.
    DrawStateBuilder builder;
    builder.setCullFace(0);
    const DrawState noCulling = builder.getState();
    noCulling.setState();
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    DrawState::resetAll();
    EXPECT_EQ(readFeatures(), kDefaults);
}

TEST_F(DrawStateGl, SendsOnlyWhatDiffers) {
    DrawStateBuilder builder;
    builder.setBlend(GL_SRC_ALPHA, GL_ONE);
    const DrawState blended = builder.getState();
    // Without the reset the second state would inherit the blending, and the switch between the
    // two would not have to turn it off.
    builder.reset();
    builder.setAlphaTest(GL_GREATER, 0.5f);
    const DrawState alphaTested = builder.getState();

    blended.setState();
    glDisable(GL_CULL_FACE); // behind the state's back: a second setState must send nothing
    blended.setState();
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    // Puts GL back to what the current state stands for. Both states cull, so the change to the
    // next one sends nothing about culling and would leave it off.
    glEnable(GL_CULL_FACE);

    alphaTested.setState();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    GLint function = 0;
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &function);
    EXPECT_EQ(function, GL_GREATER);
}

TEST_F(DrawStateGl, DestroyingTheCurrentStateRevertsIt) {
    {
        // Still the current state when the block ends, so its destructor has to do the reverting;
        // no resetAll is called here.
        const DrawState state = everythingOn();
        state.setState();
    }
    EXPECT_EQ(readFeatures(), kDefaults);
    // No state is current: the next one is sent whole even where GL was changed meanwhile.
    glDisable(GL_CULL_FACE);
    const DrawState plain;
    plain.setState();
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

/// Records the order of drawing and whether blending was on at the time.
class RecordingDrawable : public Drawable {
public:
    // Keeps a reference, so the string must outlive the drawable.
    RecordingDrawable(std::string& log, char name) : log(log), name(name) {}
    void draw() override {
        log += name;
        if (glIsEnabled(GL_BLEND)) log += '*';
    }

private:
    std::string& log;
    char name;
};

TEST_F(DrawStateGl, BatchesGroupByTextureAndMaterialInBatchOrder) {
    const Texture texture = whiteTexture();
    DrawStateBuilder builder;
    builder.setTexture(texture);
    const DrawState textured = builder.getState();
    // The builder still holds the texture, so this state differs from the one before in blending
    // alone.
    builder.setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const DrawState texturedBlended = builder.getState();
    builder.useTexture(false); // holds the texture, flag off
    const DrawState textureOff = builder.getState();
    const DrawState plain;

    EXPECT_TRUE(DrawState::shareGroup(textured, texturedBlended));
    // The same texture handle is in both, but a state with its texture flag off does not join the
    // group of one with it on.
    EXPECT_FALSE(DrawState::shareGroup(textureOff, textured));
    EXPECT_FALSE(DrawState::shareGroup(textureOff, plain)); // a different texture handle
    // The answer is true with the flag off, so it tells of the held texture, not of whether
    // texturing is in use.
    EXPECT_TRUE(textureOff.isTextured());

    DrawStateBuilder litBuilder;
    litBuilder.setMaterial(Material({0.3f, 0.3f, 0.3f}, {0.0f, 0.0f, 0.0f}, 8.0f));
    const DrawState lit = litBuilder.getState();
    const Texture otherTexture = whiteTexture();
    builder.reset();
    builder.setTexture(otherTexture);
    const DrawState otherTextured = builder.getState();
    // Which of the two handles sorts first is not fixed, so the expected string is chosen from the
    // comparison.
    const bool textureFirst = texture < otherTexture;

    std::string log;
    RecordingDrawable a(log, 'a'), b(log, 'b'), c(log, 'c'), d(log, 'd'), e(log, 'e'), f(log, 'f');
    // Drawables left queued from elsewhere would add their own output to the log.
    DrawState::clearQueues();
    // Queued first, yet drawn after b and e, which shows that the groups decide before the order
    // of queueing does. Within the group of the first texture, a, c and d keep their order:
    // blending goes on for c, giving "c*", and off again for d.
    otherTextured.enqueue(f);
    textured.enqueue(a);
    lit.enqueue(e);
    plain.enqueue(b);
    texturedBlended.enqueue(c);
    textured.enqueue(d);
    DrawState::drawQueues();
    // Unlit before lit before textured, textures by name; one batch a texture, in the order queued.
    EXPECT_EQ(log, textureFirst ? "beac*df" : "befac*d");
    DrawState::clearQueues();
    log.clear();
    DrawState::drawQueues();
    EXPECT_EQ(log, "");
}

TEST_F(DrawStateGl, StippleLevelsDrawTheirShareOfPixels) {
    for (const auto& [opacity, share] :
         {std::pair{0.0f, 0.0}, std::pair{0.5f, 0.5}, std::pair{0.25f, 0.25}, std::pair{1.0f, 1.0}}) {
        startPixelFrame();
        DrawStateBuilder builder;
        builder.setStipplePattern(opacity);
        // With culling off, the count does not depend on which way round the rectangle is wound.
        builder.setCullFace(0);
        const DrawState state = builder.getState();
        state.setState();
        glRectf(0.0f, 0.0f, 64.0f, 64.0f);
        DrawState::resetAll();
        const int lit = countPixels(0, 0, 64, 64, [](const Pixel& p) { return p[0] > 128; });
        // The tolerance is about 40 of the 4096 pixels. Opacity 0.25 is level 2, so 1024 pixels
        // are expected.
        EXPECT_NEAR(lit / (64.0 * 64.0), share, 0.01) << opacity;
    }
}

TEST_F(DrawStateGl, StippleOutsideAStateUsesTheSameLevels) {
    startPixelFrame();
    DrawState::setStipplePattern(0.5f);
    // These switches bypass the current state, so the test must set both back itself; later states
    // are sent as differences and would not notice the change.
    glEnable(GL_POLYGON_STIPPLE);
    glDisable(GL_CULL_FACE);
    glRectf(0.0f, 0.0f, 32.0f, 32.0f);
    glDisable(GL_POLYGON_STIPPLE);
    glEnable(GL_CULL_FACE);
    const int lit = countPixels(0, 0, 32, 32, [](const Pixel& p) { return p[0] > 128; });
    EXPECT_EQ(lit, 32 * 32 / 2);
}

} // namespace
} // namespace vorlak
