// Every effect node drawn in a real window through the view renderer, with the game's own pictures,
// with and without blending: where the picture is lit and how its parts compare. Each picture is
// also written to the working directory to be looked at.

#include "EffectsFixture.h"

#include "geometry/effects/BillboardSceneNode.h"
#include "geometry/effects/BoltSceneNode.h"
#include "geometry/effects/EighthDimSceneNode.h"
#include "geometry/effects/FlagSceneNode.h"
#include "geometry/effects/FlagWarpSceneNode.h"
#include "geometry/effects/LaserSceneNode.h"
#include "geometry/effects/SphereSceneNode.h"
#include "ogl/DrawState.h"
#include "ogl/OpenGl.h"
#include "render/BspSceneIndex.h"
#include "render/ZBufferSceneIndex.h"

#include <algorithm>
#include <cmath>

namespace vorlak::effects_test {
namespace {

using EffectPictures = EffectsTest;

bool isRedMostly(const Pixel& p) { return p[0] > 60 && p[0] > 2 * p[1] && p[0] > 2 * p[2]; }

/// Whatever a node switched behind its draw state's back is still on once every bundle is undone.
void expectNothingLeftSwitchedOn() {
    DrawState::resetAll();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_STIPPLE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
}

TEST_F(EffectPictures, FlagWavesRightOfItsPoleTexturedOrStippled) {
    FlagSceneNode flag({0, 0, 0});
    flag.setColorRGBA(1.0f, 0.1f, 0.1f, 1.0f);
    flag.setTexture(gamePicture("flag"));
    const Point eye{0.6f, -5.0f, 1.2f}, target{0.6f, 0.0f, 1.2f};

    const Picture textured = drawFrame({&flag}, eye, target);
    textured.save("effects-flag-textured");
    const int cloth = textured.count(130, 0, 200, kHeight, isRedMostly);
    EXPECT_GT(cloth, 1200);
    EXPECT_EQ(textured.count(0, 0, 110, kHeight, isLit), 0) << "nothing left of the pole";

    setBlend(false);
    const Picture solid = drawFrame({&flag}, eye, target);
    solid.save("effects-flag-solid");
    const int solidCloth = solid.count(130, 0, 200, kHeight, isRedMostly);
    EXPECT_NEAR(solidCloth, cloth, cloth / 5);

    flag.setColorRGBA(1.0f, 0.1f, 0.1f, 0.5f);
    const Picture stippled = drawFrame({&flag}, eye, target);
    stippled.save("effects-flag-stippled");
    const int stippledCloth = stippled.count(130, 0, 200, kHeight, isRedMostly);
    EXPECT_GT(stippledCloth, solidCloth / 3);
    EXPECT_LT(stippledCloth, solidCloth * 2 / 3);
    expectNothingLeftSwitchedOn();

    // Carried flat along the heading (+y), seen from the side; a flag without a picture leaves no
    // texturing on for the nodes after it.
    setBlend(true);
    FlagSceneNode carried({0, 0, 0});
    carried.setFacesViewer(false);
    carried.setHeading(1.5707964f);
    carried.setColorRGBA(0.1f, 0.1f, 1.0f, 1.0f);
    const Picture side = drawFrame({&carried}, {-5.0f, -0.6f, 1.2f}, {0.0f, -0.6f, 1.2f});
    side.save("effects-flag-carried");
    EXPECT_GT(side.count([](const Pixel& p) { return p[2] > 60 && p[2] > 2 * p[0]; }), 1000);
    expectNothingLeftSwitchedOn();
}

TEST_F(EffectPictures, TranslucentSphereLooksTheSameUnderBothIndexes) {
    // Never queued itself: under the ordering index only its pieces are, and they must bring its
    // state up to date.
    SphereSceneNode sphere({0, 10, 3}, 2.0f);
    sphere.setColorRGBA(1.0f, 0.0f, 0.0f, 0.5f);
    const Point eye{0, 0, 3}, target{0, 10, 3};
    BspSceneIndex bsp;
    const Picture ordered = drawFrame({&sphere}, eye, target, &bsp);
    ordered.save("effects-sphere-bsp");
    EXPECT_TRUE(sphere.getState().isBlended());
    const Pixel centre = ordered.at(kWidth / 2, kHeight / 2 + 10);
    EXPECT_GT(centre[0], 60);
    EXPECT_LT(centre[0], 200) << "half red over black, not opaque";

    const Picture buffered = drawFrame({&sphere}, eye, target);
    buffered.save("effects-sphere-zbuffer");
    const auto reddish = [](const Pixel& p) { return p[0] > 40; };
    const int area = buffered.count(reddish);
    EXPECT_GT(area, 2000);
    EXPECT_NEAR(ordered.count(reddish), area, area / 10);

    // Without blending the sphere is a screen door at its alpha.
    setBlend(false);
    const Picture stippled = drawFrame({&sphere}, eye, target, &bsp);
    stippled.save("effects-sphere-stippled");
    EXPECT_GT(stippled.count(reddish), area / 3);
    EXPECT_LT(stippled.count(reddish), area * 2 / 3);

    // Cut off at the ground: a sphere on it shows only its upper half.
    setBlend(true);
    SphereSceneNode dome({0, 10, 0}, 2.0f);
    dome.setColorRGBA(0.0f, 1.0f, 0.0f, 1.0f);
    const Picture half = drawFrame({&dome}, {0, 0, 0.5f}, {0, 10, 0.5f});
    half.save("effects-sphere-dome");
    // A dome is half as high as it is wide; a whole sphere would be as high.
    int left = kWidth, right = -1, low = kHeight, high = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (half.at(x, y)[1] > 60) {
                left = std::min(left, x);
                right = std::max(right, x);
                low = std::min(low, y);
                high = std::max(high, y);
            }
    ASSERT_GT(right - left, 40);
    EXPECT_LT(high - low, (right - left) * 2 / 3);
    EXPECT_GT(high - low, (right - left) / 3);
    expectNothingLeftSwitchedOn();
}

TEST_F(EffectPictures, ExplosionSpriteShowsAFrameAndHidesWithoutBlend) {
    BillboardSceneNode sprite({0, 10, 2});
    sprite.setTexture(gamePicture("explode1"));
    sprite.setFrameGrid(8, 8);
    sprite.setDuration(1.0f);
    sprite.setSizeSquare(4.0f);
    sprite.setLit(true);
    sprite.advanceTime(0.3f);
    const Point eye{0, 0, 2}, target{0, 10, 2};
    const Picture fire = drawFrame({&sprite}, eye, target);
    fire.save("effects-billboard");
    EXPECT_GT(fire.count(kWidth / 2 - 40, kHeight / 2 - 40, kWidth / 2 + 40, kHeight / 2 + 40, isLit), 800);
    EXPECT_EQ(fire.count(0, 0, 40, kHeight, isLit), 0);

    // An eye at the sprite's centre has no direction to pull it along.
    drawFrame({&sprite}, {0, 10, 2}, {0, 20, 2});

    setBlend(false);
    EXPECT_EQ(drawFrame({&sprite}, eye, target).count(isLit), 0) << "its picture needs blending";
    expectNothingLeftSwitchedOn();
}

TEST_F(EffectPictures, BoltGlowsTexturedAsCoronaOrStippled) {
    BoltSceneNode bolt({0, 6, 1.5f});
    bolt.setColorRGB(1.0f, 0.1f, 0.1f);
    bolt.setTexture(gamePicture("red_bolt"));
    const Point eye{0, 0, 1.5f}, target{0, 6, 1.5f};
    const int cx = kWidth / 2, cy = kHeight / 2 + 10;

    const Picture textured = drawFrame({&bolt}, eye, target);
    textured.save("effects-bolt-textured");
    EXPECT_GT(textured.count(cx - 40, cy - 50, cx + 40, cy + 50, isLit), 300);
    EXPECT_EQ(textured.count(0, 0, 60, kHeight, isLit), 0);

    setTexture(false);
    bolt.setFlares(true);
    const Picture corona = drawFrame({&bolt}, eye, target);
    corona.save("effects-bolt-corona");
    const int glow = corona.count(isRedMostly);
    EXPECT_GT(glow, 300);
    expectNothingLeftSwitchedOn();

    setBlend(false);
    const Picture stippled = drawFrame({&bolt}, eye, target);
    stippled.save("effects-bolt-stippled");
    EXPECT_GT(stippled.count(isRedMostly), 200);
    expectNothingLeftSwitchedOn();

    // Textured flares, with no picture: texturing goes back on only where the state had it.
    setBlend(true);
    setTexture(true);
    BoltSceneNode plain({0, 6, 1.5f});
    plain.setFlares(true);
    const Picture square = drawFrame({&plain}, eye, target);
    square.save("effects-bolt-plain-square");
    EXPECT_GT(square.count([](const Pixel& p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }), 200);
    expectNothingLeftSwitchedOn();
}

TEST_F(EffectPictures, BoltFlaresAndFramesChangeOncePerFrame) {
    BoltSceneNode bolt({0, 6, 1.5f});
    bolt.setFlares(true);
    bolt.setFrameGrid(4, 2);
    const auto frame = bolt.getFrame();
    ZBufferSceneIndex index;
    index.insertMoving(bolt);
    renderer->setSceneIndex(&index);
    view->setViewportMode(0);
    renderer->getViewVolume().setLens(1.0f, 0.2f, 1200.0f, view->getWidth(), view->getHeight(),
                                      view->getViewHeight());
    renderer->getViewVolume().placeEye({0, 0, 1.5f}, {0, 6, 1.5f});
    renderer->render(false, false, false);
    const float azimuth = bolt.getFlareAzimuth(0);
    const int flares = bolt.getFlareCount();
    EXPECT_EQ(bolt.getFrame(), frame) << "not after the first eye";
    renderer->render(true, true, false);
    EXPECT_EQ(bolt.getFlareAzimuth(0), azimuth) << "the second eye sees the same flares";
    EXPECT_EQ(bolt.getFlareCount(), flares);
    const int next = frame[0] + 1 + frame[1] * 4;
    EXPECT_EQ(bolt.getFrame(), (std::array<int, 2>{next % 4, (next / 4) % 2}));
    renderer->setSceneIndex(nullptr);
    index.clearMoving();
    glFinish();
}

TEST_F(EffectPictures, LaserRunsAcrossThePicture) {
    LaserSceneNode laser({-8, 10, 1.5f}, {16, 0, 0});
    laser.setTexture(gamePicture("thief"));
    const Point eye{0, 0, 1.5f}, target{0, 10, 1.5f};
    const Picture textured = drawFrame({&laser}, eye, target);
    textured.save("effects-laser-textured");
    // A band from the left edge to the right edge, in the middle only.
    int rows = 0;
    for (int y = 0; y < kHeight; ++y)
        if (textured.count(0, y, kWidth, y + 1, isLit) > kWidth * 3 / 4) ++rows;
    EXPECT_GT(rows, 3);
    EXPECT_LT(rows, kHeight / 3);

    setBlend(false);
    const Picture tube = drawFrame({&laser}, eye, target);
    tube.save("effects-laser-tube");
    const auto orange = [](const Pixel& p) { return p[0] > 150 && p[1] > 30 && p[1] < p[0] && p[2] < 40; };
    EXPECT_GT(tube.count(orange), kWidth);
    expectNothingLeftSwitchedOn();
}

TEST_F(EffectPictures, FlagWarpIsGreenAtItsRimAndWhiteAtItsHeart) {
    FlagWarpSceneNode warp({0, 10, 0});
    const Point eye{0, -6, 14}, target{0, 10, 0};
    const Picture blended = drawFrame({&warp}, eye, target);
    blended.save("effects-warp");
    const auto greenish = [](const Pixel& p) { return p[1] > 60 && p[1] > p[0] + 30 && p[1] > p[2] + 30; };
    // The white top layer over the yellow one below it.
    const auto whitish = [](const Pixel& p) { return p[0] > 180 && p[1] > 180 && p[2] > 90; };
    EXPECT_GT(blended.count(greenish), 100);
    // The white layer lies in the middle of the stack.
    int whiteX = 0, whites = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (whitish(blended.at(x, y))) {
                whiteX += x;
                ++whites;
            }
    ASSERT_GT(whites, 100);
    EXPECT_NEAR(whiteX / whites, kWidth / 2, 10);

    // Seen from below the stack still faces the viewer.
    const Picture below = drawFrame({&warp}, {0, 0, -4}, {0, 10, 0});
    below.save("effects-warp-below");
    EXPECT_GT(below.count(whitish), 50);

    setBlend(false);
    const Picture stippled = drawFrame({&warp}, eye, target);
    stippled.save("effects-warp-stippled");
    EXPECT_GT(stippled.count(isLit), blended.count(isLit) / 3);
    EXPECT_LT(stippled.count(isLit), blended.count(isLit) * 3 / 4);
    expectNothingLeftSwitchedOn();
}

TEST_F(EffectPictures, InsideABuildingTheCloudFillsTheView) {
    EighthDBoxSceneNode box({0, 8, 0}, {10, 10, 10}, 0.3f);
    const Point eye{0, 0, 5}, target{0, 10, 5};
    const Picture blended = drawFrame({&box}, eye, target);
    blended.save("effects-eighthd-box");
    EXPECT_GT(blended.count(isLit), kWidth * kHeight / 12);
    // The outline: white, where no colour of the cloud reaches.
    EXPECT_GT(blended.count([](const Pixel& p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; }), 40);

    setBlend(false);
    const Picture stippled = drawFrame({&box}, eye, target);
    stippled.save("effects-eighthd-stippled");
    EXPECT_GT(stippled.count(isLit), kWidth * kHeight / 20);

    // Drawn even with its sphere wholly behind the viewer.
    EighthDPyrSceneNode behind({0, -30, 0}, {8, 8, 10}, 0.0f);
    drawFrame({&behind}, eye, target);
    expectNothingLeftSwitchedOn();
}

} // namespace
} // namespace vorlak::effects_test
