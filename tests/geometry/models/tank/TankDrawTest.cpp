// The tank drawn in a real GL context from every side at each level of detail: its outline, its
// colours, no see-through or inside-out faces, the size variants, and a context made anew.
//
// With VORLAK_TANK_PICTURES naming a folder, every view is also written there as a PNG to look at.

#include "GlTestWindow.h"

#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "geometry/TankCrossingSceneNode.h"
#include "geometry/TankSceneNode.h"
#include "media/PngWriter.h"
#include "ogl/TextureLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vorlak {
namespace {

using testing_support::countPixels;
using testing_support::kGlWindowSize;
using testing_support::Pixel;

// The direction need not be of unit length; startView multiplies it by kDistance as it stands.
struct View {
    const char* name;
    std::array<float, 3> direction; // from the tank towards the eye
    std::array<float, 3> up;
};

// The tests pick views by position (0 front, 2 left, 3 right, 4 above), so a new view belongs at
// the end. The two vertical views take +y as up, because an up vector along the line of sight
// would leave gluLookAt without a sideways axis.
constexpr std::array kViews{
    View{"front", {1.0f, 0.0f, 0.15f}, {0.0f, 0.0f, 1.0f}},
    View{"back", {-1.0f, 0.0f, 0.15f}, {0.0f, 0.0f, 1.0f}},
    View{"left", {0.0f, 1.0f, 0.15f}, {0.0f, 0.0f, 1.0f}},
    View{"right", {0.0f, -1.0f, 0.15f}, {0.0f, 0.0f, 1.0f}},
    View{"above", {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}},
    View{"below", {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}},
};

// With kDistance this gives the front view an eye at (16.9, 0, 3.4).
constexpr std::array<float, 3> kLookAt{0.9f, 0.0f, 1.0f};
constexpr float kDistance = 16.0f;

// The number of lit pixels and the size of the box around them; all three stay 0 for a black
// picture.
struct Outline {
    int pixels = 0;
    int width = 0;
    int height = 0;
};

// One channel above 8 is enough, so dim faces still count while the black clear colour does not.
bool isLit(const Pixel& p) { return p[0] > 8 || p[1] > 8 || p[2] > 8; }

Outline outline() {
    std::vector<Pixel> pixels(static_cast<std::size_t>(kGlWindowSize * kGlWindowSize));
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kGlWindowSize, kGlWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The bounds start out crossed, so the first lit pixel sets all four of them.
    int x0 = kGlWindowSize, x1 = -1, y0 = kGlWindowSize, y1 = -1;
    Outline result;
    for (int y = 0; y < kGlWindowSize; ++y) {
        for (int x = 0; x < kGlWindowSize; ++x) {
            if (!isLit(pixels[static_cast<std::size_t>(y * kGlWindowSize + x)])) continue;
            ++result.pixels;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    // With nothing lit the crossed bounds would give a negative width and height, so the zeros are
    // kept.
    if (result.pixels > 0) {
        result.width = x1 - x0 + 1;
        result.height = y1 - y0 + 1;
    }
    return result;
}

// Reads the frame as it stands, so it has to be called after drawing and before the next
// startView. It does nothing unless the environment variable is set.
void savePicture(const std::string& name) {
    const char* folder = std::getenv("VORLAK_TANK_PICTURES");
    if (!folder) return;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kGlWindowSize * kGlWindowSize * 3));
    // Rows of three-byte pixels need not be a multiple of four bytes long; with GL's default
    // alignment of 4 such rows would be padded and overrun the tightly sized vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kGlWindowSize, kGlWindowSize, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    writePngFile(std::filesystem::path(folder) / (name + ".png"),
                 {kGlWindowSize, kGlWindowSize, PngColourType::rgb, rgb});
}

// Gives each test a fresh tank at the origin heading along +x, with lighting and smoothing off so
// that colours depend on team colour and texture alone.
class TankDrawTest : public testing_support::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip in the base fixture does not leave this function by itself; without the return
        // the tank would be made with no GL context to draw in.
        if (IsSkipped()) return;
        auto& variables = VariableDatabase::instance();
        for (const auto& [name, value] :
             {std::pair{"_tankLength", "6"}, std::pair{"_tankWidth", "2.8"}, std::pair{"_tankHeight", "2.05"},
              std::pair{"zbuffer", "1"}, std::pair{"texture", "1"}, std::pair{"lighting", "0"},
              std::pair{"smooth", "0"}}) {
            variables.set(name, value, AccessLevel::Program);
        }
        variables.set("directory", VORLAK_DATA_DIRECTORY, AccessLevel::Program);
        tank = std::make_unique<TankSceneNode>(std::array{0.0f, 0.0f, 0.0f}, std::array{1.0f, 0.0f, 0.0f});
        tank->setColorRGBA(1.0f, 0.35f, 0.3f, 1.0f);
    }
    void TearDown() override {
        // The tank goes first, while what the base fixture set up is still there.
        tank.reset();
        GlTest::TearDown();
    }

    // Sets both matrices and clears colour and depth, so every call begins an independent picture.
    // The eye is about 16 from the look-at point, well within the near and far planes at 1 and
    // 100.
    static void startView(const View& view) {
        glViewport(0, 0, kGlWindowSize, kGlWindowSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(40.0, 1.0, 1.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const auto& d = view.direction;
        gluLookAt(kLookAt[0] + kDistance * d[0], kLookAt[1] + kDistance * d[1], kLookAt[2] + kDistance * d[2],
                  kLookAt[0], kLookAt[1], kLookAt[2], view.up[0], view.up[1], view.up[2]);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        // Equal depth passes, so along an edge shared by a back and a front face the later green
        // pass of seeThroughPixels can cover the magenta one.
        glDepthFunc(GL_LEQUAL);
    }

    // Applies the tank's own state around the draw and resets it afterwards, so that nothing leaks
    // into the next view. A test that inspects the state left by draw() must therefore not go
    // through here.
    void drawTank(TankDrawNode& node) {
        tank->getState().setState();
        node.draw();
        DrawState::resetAll();
    }

    /// The model's lists in flat colours: back faces magenta first, then front faces green over
    /// them. Magenta left over is a face seen from inside: a hole or a face turned the wrong way.
    int seeThroughPixels(int listBase) {
        // The display lists are called without the tank's state, so texture and lighting are
        // switched off here; either would alter the two flat colours.
        DrawState::resetAll();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glEnable(GL_CULL_FACE);
        // The first element names the faces that are culled, not those drawn: culling GL_FRONT
        // leaves the back faces, in magenta.
        for (const auto& [face, colour] : {std::pair{GL_FRONT, std::array{1.0f, 0.0f, 1.0f}},
                                           std::pair{GL_BACK, std::array{0.0f, 1.0f, 0.0f}}}) {
            glCullFace(face);
            for (int part = 0; part < kTankPartCount; ++part) {
                // Set anew for each part, so a colour left current by one list cannot tint the
                // next.
                glColor3fv(colour.data());
                glCallList(static_cast<GLuint>(listBase + part));
            }
        }
        glCullFace(GL_BACK);
        glShadeModel(GL_FLAT);
        // Pure magenta (255, 0, 255) passes the test; green (0, 255, 0) and the black background
        // fail it.
        return countPixels(0, 0, kGlWindowSize, kGlWindowSize,
                           [](const Pixel& p) { return p[0] > 128 && p[2] > 128 && p[1] < 64; });
    }

    // The order matches levelNames in the test below. The pointers refer to nodes reached through
    // the tank and must not be used after it is reset.
    std::array<TankDrawNode*, 3> levels() {
        return {&tank->lowDetail(), &tank->mediumDetail(), &tank->highDetail()};
    }

    std::unique_ptr<TankSceneNode> tank;
};

TEST_F(TankDrawTest, EveryLevelLooksLikeATankFromEverySide) {
    const Texture* texture = TextureLibrary::instance().getTexture("red_tank", false);
    // An ASSERT rather than an EXPECT, since the pointer is dereferenced next.
    ASSERT_TRUE(texture && texture->isValid()) << "the data directory's tank texture";
    tank->setTexture(*texture);
    tank->rebuildStates();
    const std::array<const char*, 3> levelNames{"low", "medium", "high"};
    for (std::size_t level = 0; level < 3; ++level) {
        std::array<Outline, kViews.size()> outlines{};
        for (std::size_t v = 0; v < kViews.size(); ++v) {
            const View& view = kViews[v];
            SCOPED_TRACE(std::string(levelNames[level]) + " " + view.name);
            startView(view);
            drawTank(*levels()[level]);
            savePicture(std::string("tank-") + levelNames[level] + "-" + view.name);
            outlines[v] = outline();
            EXPECT_GT(outlines[v].pixels, 600);
            // Red team colour over the armour texture: most of the tank is reddish.
            const int reddish = countPixels(0, 0, kGlWindowSize, kGlWindowSize, [](const Pixel& p) {
                // The sums are int, so adding 8 to a byte cannot wrap. A pixel (100, 40, 30)
                // counts; a grey (100, 100, 100) does not.
                return p[0] > 24 && p[0] > p[1] + 8 && p[0] > p[2] + 8;
            });
            EXPECT_GT(reddish, outlines[v].pixels / 3);

            // The tank just drawn is still in the colour and depth buffers and would hide the
            // magenta, so the view is started over.
            startView(view);
            const int base = levels()[level]->buildLists(TankSize::Normal);
            // Two stray pixels are let through, as rasterised edges may leave a few.
            EXPECT_LE(seeThroughPixels(base), 2);
            EXPECT_EQ(testing_support::takeGlError(), static_cast<GLenum>(GL_NO_ERROR));
        }
        // Seen from a side or from above the tank is long; from the front it is about as wide as high.
        const auto& front = outlines[0];
        const auto& left = outlines[2];
        const auto& above = outlines[4];
        EXPECT_GT(left.width, 2 * left.height);
        EXPECT_GT(above.width, 2 * above.height);
        EXPECT_LT(front.width, left.width / 2);
        EXPECT_GT(left.pixels, front.pixels);
        // The barrel sticks out forwards: from the left the front of the tank is the right side.
        EXPECT_NEAR(outlines[2].width, outlines[3].width, 3);
    }
}

// Watches the drawn width follow the size in use, and a changed factor reach the picture when the
// size is chosen again.
TEST_F(TankDrawTest, SizeFactorsTakeEffectAndRebuildTheLists) {
    auto& variables = VariableDatabase::instance();
    variables.set("_obeseFactor", "2", AccessLevel::Server);
    tank->rebuildStates();
    const View& above = kViews[4];
    // Seen from above with +y up, the tank's length runs across the picture and its width runs up
    // it, so the outline's height is the tank's width.
    auto widthFromAbove = [&] {
        startView(above);
        drawTank(tank->lowDetail());
        return outline().height;
    };
    const int normal = widthFromAbove();
    tank->useObeseSize();
    const int obese = widthFromAbove();
    // The factor is 2, and the bound of 1.7 leaves room for rounding to pixels: a normal width of
    // 50 asks for more than 85.
    EXPECT_GT(obese, normal * 17 / 10) << "obese at the factor set before the tank was made";
    variables.set("_obeseFactor", "1.5", AccessLevel::Server);
    tank->useObeseSize();
    const int smaller = widthFromAbove();
    // Going from 2 to 1.5 should leave three quarters of the width, so nine tenths is a loose
    // upper bound; the next line asks for at least 1.3 of the true 1.5.
    EXPECT_LT(smaller, obese * 9 / 10);
    EXPECT_GT(smaller, normal * 13 / 10);
    tank->useNormalSize();
}

TEST_F(TankDrawTest, AContextMadeAnewGetsFreshLists) {
    tank->rebuildStates();
    const View& view = kViews[2];
    startView(view);
    drawTank(tank->highDetail());
    const Outline before = outline();
    testing_support::remakeGlContext();
    // A base of -1 stands for no lists. The old numbers mean nothing in the new context, so they
    // must be dropped before anything draws; the next draw then builds new ones.
    EXPECT_EQ(HighDetailTankDrawNode::listBases().bases[0], -1);
    // The new context has none of the old matrices or enables, so the view is set up again.
    startView(view);
    drawTank(tank->highDetail());
    EXPECT_NE(HighDetailTankDrawNode::listBases().bases[0], -1);
    const Outline after = outline();
    EXPECT_EQ(after.pixels, before.pixels);
}

TEST_F(TankDrawTest, ExplodingAndTranslucentDrawsRestoreTheState) {
    VariableDatabase::instance().set("blend", "0", AccessLevel::Program);
    tank->setColorRGBA(1.0f, 0.35f, 0.3f, 0.3f);
    tank->rebuildStates();
    tank->setExplosionProgress(0.5f);
    startView(kViews[4]);
    drawTank(tank->mediumDetail());
    // Done by hand instead of through drawTank, whose closing resetAll would hide what draw()
    // leaves behind. Culling is switched on first so that a draw that turns it off, or leaves
    // front faces culled, is noticed.
    tank->getState().setState();
    glEnable(GL_CULL_FACE);
    tank->mediumDetail().draw();
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLint face = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &face);
    EXPECT_EQ(face, GL_BACK);
    DrawState::resetAll();
    // Back to an unexploded tank, so that the whole and the cut outline differ by the clip plane
    // alone.
    tank->setExplosionProgress(0.0f);
    startView(kViews[2]);
    drawTank(tank->mediumDetail());
    const Outline whole = outline();
    // What lies under z = 1 is cut away: the tracks and the lower hull.
    const float plane[4] = {0.0f, 0.0f, 1.0f, -1.0f};
    // The plane keeps points where z - 1 is not negative: z = 1.5 gives 0.5 and stays, z = 0.5
    // gives -0.5 and goes.
    tank->setClipPlane(plane);
    startView(kViews[2]);
    drawTank(tank->mediumDetail());
    // The draw has to switch the plane off again, or it would cut whatever is drawn next.
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    const Outline cut = outline();
    EXPECT_GT(cut.pixels, 0);
    EXPECT_LT(cut.height, whole.height * 3 / 4);
    EXPECT_NEAR(cut.width, whole.width, 3) << "the barrel still reaches forwards";
    tank->setClipPlane(nullptr);
}

TEST_F(TankDrawTest, TheCrossingGlowsOnTheTanksSideOfTheWall) {
    // A wall through the tank's middle facing +x: the glow fans out towards +x, fading.
    const float plane[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    TankCrossingSceneNode crossing(*tank);
    crossing.setCrossingPlane(plane);
    const View& above = kViews[4];
    startView(above);
    // The glow's quads may face either way from above, so neither side is culled.
    glDisable(GL_CULL_FACE);
    // The glow's own state, with blending as the "blend" setting gives it.
    VariableCache::blend = true;
    crossing.rebuildState();
    crossing.getState().setState();
    crossing.getDrawNode().draw();
    savePicture("tank-crossing");
    DrawState::resetAll();
    const int half = kGlWindowSize / 2;
    // The tank centre is at x 0, the look-at point 0.9 ahead: the glow lies right of the middle.
    const int rightOfWall = countPixels(half - 4, 0, kGlWindowSize, kGlWindowSize, isLit);
    // The twelve columns from half - 16 up to half - 4 belong to neither count, which leaves room
    // for the glow's edge.
    const int leftOfWall = countPixels(0, 0, half - 16, kGlWindowSize, isLit);
    EXPECT_GT(rightOfWall, 100);
    EXPECT_EQ(leftOfWall, 0);
    // The flag is static and outlives the test, so it is put back for those that follow.
    VariableCache::blend = false;
}

} // namespace
} // namespace vorlak
