#include "GlTestWindow.h"
#include "ogl/CurrentContext.h"
#include "ogl/DisplayList.h"
#include "ogl/DrawState.h"
#include "ogl/Light.h"
#include "ogl/Material.h"
#include "ogl/OpenGLTexFont.h"
#include "ogl/Texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vorlak {
namespace {

using testing_support::countPixels;
using testing_support::drawTexturedSquare;
using testing_support::Pixel;
using testing_support::readPixel;
using testing_support::remakeGlContext;
using testing_support::startPixelFrame;

using ContextRebuild = testing_support::GlTest;

/// A textured, stippled quad: both the texture and the stipple lists must exist to draw it right.
void drawTexturedStippledQuad(const DrawState& state) {
    startPixelFrame();
    state.setState();
    drawTexturedSquare(64);
    DrawState::resetAll();
}

TEST_F(ContextRebuild, ObjectsComeBackAndOldNamesAreForgotten) {
    const std::vector<std::uint8_t> red{255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    const Texture texture(2, 2, red, 1, true, 0);
    const Material material({0.2f, 0.3f, 0.4f}, {0.0f, 0.0f, 0.0f}, 5.0f);
    material.execute();
    Light light;
    light.execute(1);
    DisplayList list;
    list.begin();
    glColor3f(0.0f, 1.0f, 0.0f);
    list.end();

    DrawStateBuilder builder;
    builder.setTexture(texture);
    builder.setStipplePattern(0.5f);
    builder.setCullFace(0);
    const DrawState state = builder.getState();
    drawTexturedStippledQuad(state);
    const auto isRed = [](const Pixel& p) { return p[0] > 200 && p[1] < 50; };
    const int litBefore = countPixels(0, 0, 64, 64, isRed);
    EXPECT_EQ(litBefore, 64 * 64 / 2);

    // A font whose atlas is a solid block: its text covers the same pixels before and after.
    const int pictureWidth = 64, pictureHeight = 28 + 8;
    std::vector<std::uint8_t> picture(pictureWidth * pictureHeight * 4, 0);
    const auto metric = [&](int glyph, int index, int value) {
        picture[(2 * index * pictureWidth + glyph) * 4] = static_cast<std::uint8_t>(value >> 8);
        picture[((2 * index + 1) * pictureWidth + glyph) * 4] = static_cast<std::uint8_t>(value);
    };
    metric(0, 0, 6);
    metric(0, 1, 2);
    for (const auto& [index, value] : {std::pair{0, 6}, {1, 6}, {4, 8}}) metric('#' - 31, index, value);
    std::fill(picture.begin() + 28 * pictureWidth * 4, picture.end(), 255);
    OpenGLTexFont font(pictureWidth, pictureHeight, picture);
    font.setSize(16, 16);
    const auto drawText = [&] {
        startPixelFrame();
        font.draw("###", 70.0f, 70.0f, 0.0f);
        DrawState::resetAll();
        return countPixels(64, 64, 128, 128, [](const Pixel& p) { return p[0] > 128; });
    };
    const int textBefore = drawText();
    EXPECT_EQ(textBefore, 3 * 12 * 12);

    state.setState();  // current across the rebuild
    texture.execute(); // last bound across the rebuild
    remakeGlContext();

    // The rebuild leaves the documented clear values, matrices, scissor test and hint.
    std::array<float, 4> clear{1, 1, 1, 1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
    EXPECT_EQ(clear, (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint hint = 0, mode = 0;
    glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &hint);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(hint, GL_NICEST);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    // The same picture: the state is sent whole again, the texture and the stipple lists exist.
    drawTexturedStippledQuad(state);
    EXPECT_EQ(countPixels(0, 0, 64, 64, isRed), litBefore);
    EXPECT_TRUE(glIsTexture(texture.getName()));
    EXPECT_EQ(drawText(), textBefore);

    // The material and the light compile into lists of the new context.
    EXPECT_FALSE(material.isCompiled());
    material.execute();
    EXPECT_TRUE(material.isCompiled());
    EXPECT_TRUE(glIsList(material.getListName()));
    light.setColor(0.5f, 0.5f, 0.5f);
    light.execute(1);
    EXPECT_TRUE(glIsList(light.getListBase() + 1));

    // The display list's old name is not called or deleted in the new context; its owner compiles
    // it again under a new name.
    EXPECT_EQ(list.getName(), 0u);
    glColor3f(1.0f, 1.0f, 1.0f);
    list.execute();
    std::array<float, 4> color{};
    glGetFloatv(GL_CURRENT_COLOR, color.data());
    EXPECT_EQ(color[0], 1.0f);
    list.begin();
    glColor3f(0.0f, 1.0f, 0.0f);
    list.end();
    EXPECT_TRUE(glIsList(list.getName()));
}

TEST_F(ContextRebuild, HandlesDroppedWithoutAContextAreForgotten) {
    const std::vector<std::uint8_t> grey(2 * 2 * 4, 90);
    auto texture = std::make_unique<Texture>(2, 2, grey, 1, true, 0);
    auto material = std::make_unique<Material>(std::array<float, 3>{0.7f, 0.1f, 0.1f},
                                               std::array<float, 3>{0.0f, 0.0f, 0.0f}, 3.0f);
    DrawStateBuilder builder;
    builder.setTexture(*texture);
    builder.setMaterial(*material);
    auto state = std::make_unique<DrawState>(builder.getState());
    state->setState();

    testing_support::loseGlContext();
    EXPECT_FALSE(isGlContextCurrent());
    state.reset(); // the current state, released with no context to send its reverting to
    material.reset();
    texture.reset();
    testing_support::regainGlContext();
    ASSERT_TRUE(isGlContextCurrent());

    // Nothing is current any more: the next state is sent whole.
    glDisable(GL_CULL_FACE);
    const DrawState plain;
    plain.setState();
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));

    // The first pattern used in the new context is the empty one: it draws nothing.
    startPixelFrame();
    DrawStateBuilder empty;
    empty.setStipplePattern(0.0f);
    empty.setCullFace(0);
    const DrawState invisible = empty.getState();
    invisible.setState();
    glRectf(0.0f, 0.0f, 64.0f, 64.0f);
    DrawState::resetAll();
    EXPECT_EQ(countPixels(0, 0, 64, 64, [](const Pixel& p) { return p[0] > 0; }), 0);
}

} // namespace
} // namespace vorlak
