/*
 * Checks how Texture picks a storage format, limits the global filter to a texture's own cap,
 * scales sizes and draws. The plain tests cover answers that need no GL window; the TextureGl
 * tests upload real textures and ask GL what it stored. Such a query concerns the bound texture,
 * so the helpers call execute() first and unbind afterwards. The filter is static and outlives a
 * test, which is why tests that change it finish with 6.
 */
#include "ogl/Texture.h"
#include "GlTestWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vorlak {
namespace {

using testing_support::drawTexturedSquare;
using testing_support::GlTest;
using testing_support::Pixel;
using testing_support::readPixel;
using testing_support::startPixelFrame;

std::vector<std::uint8_t> filled(int width, int height, std::array<std::uint8_t, 4> rgba) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    return pixels;
}

TEST(TextureFormat, ChosenFromThePixels) {
    struct Case {
        std::vector<std::uint8_t> pixels;
        bool intensityAllowed;
        GLenum format;
        bool alpha;
    };
    // Grey pixels whose alpha equals their grey become intensity if that is allowed, otherwise
    // luminance with alpha. Opaque grey needs luminance alone, and grey 10 with alpha 40 needs
    // both. Any colour leads to RGB, and a single alpha of 254 is enough to turn that into RGBA.
    const std::vector<Case> cases{
        {{10, 10, 10, 10, 200, 200, 200, 200}, true, GL_INTENSITY, true},
        {{10, 10, 10, 10, 200, 200, 200, 200}, false, GL_LUMINANCE_ALPHA, true},
        {{10, 10, 10, 255, 200, 200, 200, 255}, true, GL_LUMINANCE, false},
        {{10, 10, 10, 40}, true, GL_LUMINANCE_ALPHA, true},
        {{255, 0, 0, 255, 0, 255, 0, 255}, true, GL_RGB, false},
        {{255, 0, 0, 255, 0, 255, 0, 254}, true, GL_RGBA, true},
    };
    for (const auto& c : cases) {
        const GLenum format = chooseTextureFormat(c.pixels, c.intensityAllowed);
        EXPECT_EQ(format, c.format);
        EXPECT_EQ(formatHasAlpha(format), c.alpha);
    }
    EXPECT_TRUE(formatHasAlpha(0x8043)); // the font atlas's four-bit luminance and alpha
}

TEST(TextureFilter, IsBroughtDownToTheCapKeepingItsKind) {
    // The cap's own index when allowed; else the finest of the same magnification kind.
    EXPECT_EQ(Texture::filterForCap(6, 2), 2);
    EXPECT_EQ(Texture::filterForCap(6, 0), 0);
    // Even filters stay even and odd ones stay odd. Filter 5 under cap 4 cannot become 4, which is
    // of the other kind, and so drops to 3. A filter already below its cap, such as 1 under 6, is
    // left alone.
    for (const int filter : {2, 4, 6}) EXPECT_EQ(Texture::filterForCap(filter, 1), 0);
    for (const int filter : {3, 5}) EXPECT_EQ(Texture::filterForCap(filter, 1), 1);
    EXPECT_EQ(Texture::filterForCap(5, 4), 3);
    EXPECT_EQ(Texture::filterForCap(1, 6), 1);
}

TEST(TextureFilter, OnlyExactNamesSelectAFilter) {
    Texture::setFilter(6);
    // The capital letter makes the name unknown, so filter 6 stays in force.
    Texture::setFilterByName("Linear");
    EXPECT_EQ(Texture::getFilterName(), "linearmipmaplinear");
    Texture::setFilterByName("nearest");
    EXPECT_EQ(Texture::getFilter(), 1);
    Texture::setFilter(6);
}

TEST(Texture, EmptyTextureAnswersSafely) {
    const Texture empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_FALSE(empty.hasAlpha());
    EXPECT_EQ(empty.getAspectRatio(), 1.0f);
    // A strict order must not put a value before itself, not even an empty one.
    EXPECT_FALSE(empty < empty);
}

using TextureGl = GlTest;

std::array<GLint, 2> levelSize(const Texture& texture, int level) {
    texture.execute();
    // Starts at zero so that a failed query cannot leave stray numbers that look like a size.
    std::array<GLint, 2> size{};
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &size[0]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &size[1]);
    glBindTexture(GL_TEXTURE_2D, 0);
    return size;
}

TEST_F(TextureGl, SizesBecomePowersOfTwoWithinTheLimit) {
    // The stored image grows to 128 x 64, but getWidth() and the aspect ratio, height over width,
    // still describe the 100 x 60 original: 60 / 100 = 0.6.
    const Texture odd(100, 60, filled(100, 60, {9, 9, 9, 255}), 2, true, 0);
    EXPECT_EQ(levelSize(odd, 0), (std::array<GLint, 2>{128, 64}));
    EXPECT_EQ(odd.getWidth(), 100);
    EXPECT_FLOAT_EQ(odd.getAspectRatio(), 0.6f);

    const Texture large(1024, 1024, filled(1024, 1024, {9, 9, 9, 255}), 2, true, 0);
    // 1024 is a power of two already, so only the size limit can explain 512.
    EXPECT_EQ(levelSize(large, 0), (std::array<GLint, 2>{512, 512}));

    const Texture mipmapped(8, 2, filled(8, 2, {200, 10, 10, 255}), 6, true, 0);
    // Each level halves both sides, but a side never drops below 1: 8 x 2, 4 x 1, 2 x 1, 1 x 1.
    EXPECT_EQ(levelSize(mipmapped, 1), (std::array<GLint, 2>{4, 1}));
    EXPECT_EQ(levelSize(mipmapped, 2), (std::array<GLint, 2>{2, 1}));
    EXPECT_EQ(levelSize(mipmapped, 3), (std::array<GLint, 2>{1, 1}));
    EXPECT_EQ(mipmapped.getInternalFormat(), static_cast<GLenum>(GL_RGB));

    // A 4 x 4 picture needs 4 * 4 * 4 = 64 bytes, and only 10 are given.
    const Texture short_(4, 4, std::vector<std::uint8_t>(10), 2, true, 0);
    EXPECT_FALSE(short_.isValid()); // too few pixels for its size
}

GLint minFilterOf(const Texture& texture) {
    texture.execute();
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    glBindTexture(GL_TEXTURE_2D, 0);
    return filter;
}

TEST_F(TextureGl, GlobalFilterFollowsEachCap) {
    // Both textures exist before the filter changes, so the new setting has to reach textures
    // already made. Under filter 6 the one with cap 2 gets filter 2, plain GL_LINEAR.
    const Texture capped(4, 4, filled(4, 4, {1, 2, 3, 255}), 2, true, 0);
    const Texture full(4, 4, filled(4, 4, {1, 2, 3, 255}), 6, true, 0);
    Texture::setFilter(6);
    EXPECT_EQ(minFilterOf(capped), GL_LINEAR);
    EXPECT_EQ(minFilterOf(full), GL_LINEAR_MIPMAP_LINEAR);
    Texture::setFilter(3);
    EXPECT_EQ(minFilterOf(capped), GL_NEAREST); // nearest kind under cap 2: filter 1
    EXPECT_EQ(minFilterOf(full), GL_NEAREST_MIPMAP_NEAREST);

    // The binding is restored to the texture last bound.
    full.execute();
    // Changing the filter must not disturb a caller that has a texture bound, so the binding is
    // compared with the name of `full`.
    Texture::setFilter(6);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), full.getName());
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(TextureGl, DrawsItsPixelsInPlace) {
    // Four quadrants: red, green (bottom row), blue, white (top row).
    const std::vector<std::uint8_t> pixels{255, 0, 0,   255, 0,   255, 0,   255,
                                           0,   0, 255, 255, 255, 255, 255, 255};
    // Cap 1 and filter 1 sample the nearest pixel, so the quadrants do not blend. On the 64-pixel
    // square each is 32 pixels wide, and 16 and 48 are their middles; (80, 80) lies outside the
    // square.
    const Texture texture(2, 2, pixels, 1, false, 0);
    Texture::setFilter(1);
    startPixelFrame();
    glEnable(GL_TEXTURE_2D);
    texture.execute();
    drawTexturedSquare(64);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    Texture::setFilter(6);
    EXPECT_EQ(readPixel(16, 16), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(readPixel(48, 16), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(readPixel(16, 48), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(readPixel(48, 48), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(readPixel(80, 80)[0], 0);
}

} // namespace
} // namespace vorlak
