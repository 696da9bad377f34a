/*
 * Draws small staged scenes through the real view and renderer and checks the outcome by reading
 * pixels back, by asking GL for its state and by querying the renderer. Settings reach the
 * renderer partly through the variable database and partly through its setters, so a test changes
 * both between frames. Scene indexes, nodes and almanacs belong to the test bodies, and moving
 * nodes are inserted by reference: they must outlive the frames that draw them, and a test that
 * reuses an index clears its moving nodes first.
 */
#include "ViewsFixtures.h"

#include "GlTestWindow.h"
#include "SceneViewFixture.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "ogl/OpenGl.h"
#include "render/BspSceneIndex.h"
#include "render/MainView.h"
#include "render/ZBufferSceneIndex.h"
#include "support/AllocationCounter.h"
#include "system/AppWindow.h"
#include "system/ContextRebuild.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace vorlak::views_test {
namespace {

using testing_support::countPixels;
using testing_support::Pixel;
using testing_support::takeGlError;

void setVariable(const char* name, const char* value) {
    VariableDatabase::instance().set(name, value, AccessLevel::Program);
}

/// A sky whose sun and moon stand where the test puts them.
class FixedAlmanac : public SkyAlmanac {
public:
    // Ignores the time and the place, so a test steers the sky just by writing to the field before
    // the next update.
    SkyState compute(double, float, float) const override { return sky; }
    SkyState sky;
};

using LightNode = testing_support::PointLightNode;

// Fixes the settings that the pictures depend on, then leaves the window, view and renderer to the
// base fixture. Lighting starts off, so the tests about collected lights switch it on themselves.
class ViewRendererTest : public testing_support::SceneViewTest {
protected:
    ViewRendererTest() : SceneViewTest(kViewsWindowWidth, kViewsWindowHeight) {}
    void SetUp() override {
        // These come before the base SetUp because the renderer takes settings at the moment it is
        // made; written afterwards they could miss it.
        setVariable("maxQuality", "3");
        setVariable("zbuffer", "1");
        setVariable("lighting", "0");
        setVariable("_worldSize", "800");
        // This flag is static and outlives a test. Some tests here turn it off, so it is put back
        // before each one.
        VariableCache::blend = true;
        SceneViewTest::SetUp();
    }

    /// One pass the way the game draws a frame, over a cleared picture, looking from the eye.
    void drawFrame(const Point& eye, const Point& target, bool lastPass = true, bool sameFrame = false) {
        // The lens is filled in order: nearest distance 1.1, farthest 1200, and the clear colour
        // left at its default, opaque black. Tests that count non-black pixels build on that
        // black.
        renderFrame({1.1f, 1200.0f}, eye, target, lastPass, sameFrame);
    }

    // Copies the whole back buffer as RGBA, one entry for each pixel of the window, so two
    // pictures can be compared index by index.
    std::vector<Pixel> readPicture() const {
        std::vector<Pixel> pixels(static_cast<std::size_t>(kViewsWindowWidth) * kViewsWindowHeight);
        testing_support::readBackBuffer(0, 0, kViewsWindowWidth, kViewsWindowHeight, GL_RGBA, pixels.data());
        return pixels;
    }
};

/// A few boxes on the ground, in front of and beside each other.
template <typename Index>
std::unique_ptr<Index> stagedScene() {
    auto index = std::make_unique<Index>();
    const std::array<std::pair<Point, Point>, 4> boxes{{
        {{-6, 20, 0}, {6, 26, 8}},
        {{-14, 34, 0}, {-2, 40, 14}},
        {{2, 30, 0}, {12, 44, 5}},
        {{-3, 12, 0}, {1, 14, 3}},
    }};
    const std::array<Color, 4> colors{
        {{1, 0.2f, 0.2f, 1}, {0.2f, 1, 0.2f, 1}, {0.3f, 0.3f, 1, 1}, {1, 1, 0.2f, 1}}};
    // Each box becomes six separate faces, 24 in all, whose ownership moves into the index. They
    // are fixed nodes, so clearMoving in a test leaves the boxes standing.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (auto& face : boxFaces(boxes[i].first, boxes[i].second, colors[i]))
            index->insertFixed(std::move(face));
    return index;
}

// Allows each of red, green and blue to be off by up to 24 and ignores alpha: 200 against 224
// still counts as equal, 200 against 225 does not. The result is an int so that callers can sum it
// over a picture.
int differs(const Pixel& a, const Pixel& b) {
    for (std::size_t i = 0; i < 3; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > 24) return 1;
    return 0;
}

TEST(FrameFade, FogsWhereTheGlFogsWellAndCoversThePictureElsewhere) {
    constexpr std::array<float, 4> black{0, 0, 0, 1}, yellow{1, 1, 0, 1}, none{};
    struct Case {
        bool dimmed, observer;
        float proximity;
        bool version11;
        int quality;
        FrameFade expected;
    };
    for (const auto& c : {
             Case{true, false, 0.0f, true, 2, {true, 0.75f, black}},
             Case{true, false, 0.0f, false, 2, {false, 0.75f, black}},
             Case{true, false, 0.0f, true, 1, {false, 0.75f, black}},
             Case{true, true, 0.5f, true, 2, {false, 0.0f, none}},
             Case{false, false, 0.3f, true, 2, {true, 0.4f, yellow}},
             Case{false, false, 0.9f, true, 3, {true, 1.0f, yellow}},
             Case{false, false, 0.3f, false, 2, {false, 0.4f, yellow}},
             Case{false, false, 0.0f, true, 2, {true, 0.0f, none}},
         }) {
        const FrameFade fade = chooseFrameFade(c.dimmed, c.observer, c.proximity, c.version11, c.quality);
        EXPECT_EQ(fade.byFog, c.expected.byFog);
        EXPECT_FLOAT_EQ(fade.density, c.expected.density);
        EXPECT_EQ(fade.color, c.expected.color);
    }
}

// Draws the same boxes from three eyes, once sorted by the tree and once by the depth buffer. The
// order in which the tree yields its faces has to hide the same surfaces that the depth test
// hides, or whole patches of the pictures differ.
TEST_F(ViewRendererTest, TreeAndDepthBufferDrawNearlyTheSamePicture) {
    auto depthIndex = stagedScene<ZBufferSceneIndex>();
    auto treeIndex = stagedScene<BspSceneIndex>();
    for (const auto& [eye, target] :
         {std::pair{Point{0, -5, 6}, Point{0, 30, 3}}, std::pair{Point{25, 5, 10}, Point{-2, 30, 2}},
          std::pair{Point{-20, 60, 4}, Point{0, 25, 2}}}) {
        // The setting and the index change together before each draw: the setting selects how the
        // renderer draws, the index supplies the nodes in the matching way.
        setVariable("zbuffer", "1");
        renderer->setSceneIndex(depthIndex.get());
        drawFrame(eye, target);
        const auto depthPicture = readPicture();

        setVariable("zbuffer", "0");
        renderer->setSceneIndex(treeIndex.get());
        drawFrame(eye, target);
        const auto treePicture = readPicture();

        int drawn = 0;
        int different = 0;
        for (std::size_t i = 0; i < depthPicture.size(); ++i) {
            // The picture is cleared to black, so a pixel that is not black was drawn by a box.
            // This guards against two empty pictures passing as equal.
            drawn += testing_support::isBlack(depthPicture[i]) ? 0 : 1;
            different += differs(depthPicture[i], treePicture[i]);
        }
        const int total = static_cast<int>(depthPicture.size());
        EXPECT_GT(drawn, total / 10) << "the boxes fill a good part of the picture";
        // One pixel in a hundred may differ, which leaves room for edges that the two ways of
        // drawing settle differently.
        EXPECT_LT(different, total / 100) << "from " << eye[0] << ", " << eye[1] << ", " << eye[2];
    }
}

// Replaces the GL context under a living renderer and expects the next frame to match the last one
// from the old context. The view, the renderer and the index are kept, so whatever they hold in GL
// has to be made again by the rebuild.
TEST_F(ViewRendererTest, ThePictureAndTheSkyLightComeBackInANewContext) {
    FixedAlmanac almanac;
    almanac.sky.ambientColor = {0.1f, 0.2f, 0.3f};
    renderer->setSkyAlmanac(&almanac);
    auto index = stagedScene<ZBufferSceneIndex>();
    renderer->setSceneIndex(index.get());
    drawFrame({25, 5, 10}, {-2, 30, 2});
    const auto before = readPicture();

    // The order matters: the rebuild creates GL objects and so needs the new context to exist, and
    // the frame needs the rebuild done.
    window->destroyContext();
    window->createContext();
    runContextRebuild();
    drawFrame({25, 5, 10}, {-2, 30, 2});
    const auto after = readPicture();

    int different = 0;
    for (std::size_t i = 0; i < before.size(); ++i) different += differs(before[i], after[i]);
    EXPECT_EQ(different, 0);
    // A new context starts with an ambient light of 0.2 in each colour. Finding 0.1, 0.2, 0.3 here
    // shows that the almanac's colour was set again and not just left at GL's default.
    std::array<GLfloat, 4> ambient{};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
    EXPECT_EQ(ambient, (std::array<GLfloat, 4>{0.1f, 0.2f, 0.3f, 1.0f}));
    // The almanac is a local of this test and ends before TearDown runs, so the renderer must let
    // go of it here.
    renderer->setSkyAlmanac(nullptr);
}

// Asks for levels inside and outside the range and checks the level that is kept, along with the
// variables and the tank detail that follow from it. The kept level lies between 0 and the smaller
// of 3 and maxQuality. A fractional limit is cut down to a whole number, so 2 under "1.7" gives 1,
// and a negative limit still allows 0, so 3 under "-4" gives 0.
TEST_F(ViewRendererTest, QualityLevelStaysWithinItsLimitAndSetsThePresets) {
    struct Case {
        int asked;
        const char* maxQuality;
        int stored;
        const char* flagChunks;
        const char* moonSegments;
        int tankDetail;
    };
    for (const auto& c :
         {Case{5, "3", 3, "32", "64", -1}, Case{-1, "3", 0, "8", "12", 2}, Case{2, "3", 2, "12", "24", 3},
          Case{2, "1.7", 1, "8", "12", 3}, Case{3, "-4", 0, "8", "12", 2}, Case{9, "", 3, "32", "64", -1}}) {
        if (*c.maxQuality)
            setVariable("maxQuality", c.maxQuality);
        else
            VariableDatabase::instance().unset("maxQuality", AccessLevel::Program);
        renderer->setQualityLevel(c.asked);
        EXPECT_EQ(renderer->qualityLevel(), c.stored) << c.asked << " under " << c.maxQuality;
        EXPECT_EQ(VariableDatabase::instance().get("flagChunks"), c.flagChunks);
        EXPECT_EQ(VariableDatabase::instance().get("moonSegments"), c.moonSegments);
        // The kept level is written back to the database, not the one asked for: after asking for
        // 5 the variable reads 3.
        EXPECT_EQ(VariableDatabase::instance().get("useQuality"), std::to_string(c.stored));
        EXPECT_EQ(renderer->tankDetailMode(), c.tankDetail);
    }
}

// The factor depends on useQuality: level 2 takes groundTexRepeat, level 3 takes
// groundHighResTexRepeat. With the former unset the factor is 0.01, so 100 becomes 1 and -50
// becomes -0.5. A changed variable shows in the very next call, with no frame drawn in between.
TEST_F(ViewRendererTest, GroundTextureRepeatFollowsItsSettings) {
    auto& variables = VariableDatabase::instance();
    variables.unset("groundTexRepeat", AccessLevel::Program);
    setVariable("useQuality", "2");
    setVariable("groundHighResTexRepeat", "0.2");
    EXPECT_EQ(renderer->scaleGroundTexCoords({100, -50}), (std::array<float, 2>{1.0f, -0.5f}));
    // At 0.05 the same point gives 5 and -2.5. The high resolution value of 0.2 is already set but
    // has no effect until the level becomes 3, where it gives 20 and -10.
    setVariable("groundTexRepeat", "0.05");
    EXPECT_EQ(renderer->scaleGroundTexCoords({100, -50}), (std::array<float, 2>{5.0f, -2.5f}));
    setVariable("useQuality", "3");
    EXPECT_EQ(renderer->scaleGroundTexCoords({100, -50}), (std::array<float, 2>{20.0f, -10.0f}));
}

// At opacities of 0.5 and 0.8 the picture keeps the full window height; at 1.0 it gives up the
// part behind the panel. That part grows with the radar step: in a window 480 high, the starting
// step leaves 336 rows and step 10 leaves 288.
TEST_F(ViewRendererTest, AnOpaquePanelConfinesThePictureAndTheRadarStepSizesIt) {
    EXPECT_EQ(view->getViewHeight(), kViewsWindowHeight);
    renderer->setPanelOpacity(0.5f);
    EXPECT_TRUE(view->isFullHeight());
    renderer->setPanelOpacity(1.0f);
    EXPECT_EQ(view->getViewHeight(), kViewsWindowHeight * 42 / 60);
    renderer->setRadarSize(10);
    EXPECT_EQ(view->getViewHeight(), kViewsWindowHeight * 36 / 60);
    // A step far beyond the range is held at 45, and the view must still keep some height there.
    renderer->setRadarSize(1000000);
    EXPECT_EQ(renderer->radarSize(), 45);
    EXPECT_GT(view->getViewHeight(), 0);
    renderer->setPanelOpacity(0.8f);
    EXPECT_EQ(view->getViewHeight(), kViewsWindowHeight);
}

TEST_F(ViewRendererTest, SunOrMoonLightsTheSceneWhileAboveTheHorizon) {
    FixedAlmanac almanac;
    renderer->setSkyAlmanac(&almanac);
    struct Case {
        float sunZ, moonZ;
        bool up;
        float lightZ;
    };
    // The order of these cases matters. The third has both bodies down and expects the light to
    // keep the height of 0.3 that the moon gave it in the second.
    for (const auto& c : {Case{-0.005f, -0.5f, true, -0.005f}, Case{-0.01f, 0.3f, true, 0.3f},
                          Case{-0.01f, -0.01f, false, 0.3f}}) {
        // The other component fills the direction up to unit length: for a height of 0.3 it is the
        // root of 0.91, about 0.954.
        almanac.sky.sunDirection = {0.0f, std::sqrt(1.0f - c.sunZ * c.sunZ), c.sunZ};
        almanac.sky.moonDirection = {std::sqrt(1.0f - c.moonZ * c.moonZ), 0.0f, c.moonZ};
        renderer->updateSunAndMoon(2451545.0);
        EXPECT_EQ(renderer->isSunUp(), c.up) << c.sunZ << ", " << c.moonZ;
        EXPECT_FLOAT_EQ(renderer->getSunLight().getPosition()[2], c.lightZ) << "the last direction stays";
    }
    almanac.sky.sunColor = {0.5f, 0.25f, 0.1f};
    // A brightness below zero is raised to 0. The scaled colour keeps the ratios of the channels
    // and brings the strongest to 1, so 0.5, 0.25, 0.1 becomes 1, 0.5, 0.2.
    almanac.sky.sunBrightness = -0.2f;
    renderer->updateSunAndMoon(2451545.0);
    EXPECT_EQ(renderer->getSunBrightness(), 0.0f);
    EXPECT_EQ(renderer->getSunScaledColor(), (std::array<float, 3>{1.0f, 0.5f, 0.2f}));
    renderer->setSkyAlmanac(nullptr);
}

// With the depth buffer only the blended face needs sorting, so the ordered list holds one entry.
// With the tree the order of drawing decides what hides what, so both faces go there.
TEST_F(ViewRendererTest, BlendedPiecesAndEveryPieceOfATreeGoToTheOrderedList) {
    FaceNode opaque({{-1, 10, 0}, {1, 10, 0}, {1, 10, 1}}, {1, 1, 1, 1});
    FaceNode clear({{-1, 12, 0}, {1, 12, 0}, {1, 12, 1}}, {1, 1, 1, 0.5f});
    // FaceNode's constructor only stores the colour and does not turn its alpha into a draw state,
    // so the blending is set by hand.
    DrawStateBuilder blended;
    blended.setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    clear.setState(blended.getState());

    ZBufferSceneIndex depthIndex;
    BspSceneIndex treeIndex;
    for (SceneIndex* index : {static_cast<SceneIndex*>(&depthIndex), static_cast<SceneIndex*>(&treeIndex)}) {
        // The same two nodes go into both indexes, which works because moving nodes are passed by
        // reference and stay owned by the test.
        index->insertMoving(opaque);
        index->insertMoving(clear);
    }
    renderer->setSceneIndex(&depthIndex);
    drawFrame({0, 0, 0.5f}, {0, 1, 0.5f});
    EXPECT_EQ(renderer->orderedList().size(), 1);
    renderer->setSceneIndex(&treeIndex);
    drawFrame({0, 0, 0.5f}, {0, 1, 0.5f});
    // An assertion and not an expectation, because the next check reads an entry that must exist.
    // The eye is at y = 0, so the clear face at y = 12 comes before the opaque one at y = 10.
    ASSERT_EQ(renderer->orderedList().size(), 2);
    EXPECT_EQ(renderer->orderedList().entry(0).node->anchorPoint(), clear.boundingSphere())
        << "farther first";
}

// Fills the index with more lights than the renderer can use and checks which ones remain and in
// what order. Lights are compared by address: getLight gives back the node's own Light, so the
// nodes must stay alive while the renderer is asked about them.
TEST_F(ViewRendererTest, KeepsTheMostImportantLightsWhenMoreAreCollectedThanFit) {
    setVariable("lighting", "1");
    const int capacity = Light::getMaxLights() - 1;
    ZBufferSceneIndex index;
    std::vector<std::unique_ptr<LightNode>> lights;
    // Collected farthest first, so the nearest, most important ones must move forward.
    const int count = capacity + 3;
    // With a capacity of 7, for example, ten lights stand at y = 100 down to 10. The nearest
    // seven, at 70 and less, are collected last and must displace the three before them.
    for (int i = count; i > 0; --i) lights.push_back(std::make_unique<LightNode>(Point{0, 10.0f * i, 0}));
    for (auto& node : lights) index.insertMoving(*node);
    renderer->setSceneIndex(&index);
    drawFrame({0, 0, 0}, {0, 1, 0});
    ASSERT_EQ(renderer->usedLightCount(), capacity);
    for (int i = 0; i < capacity; ++i)
        EXPECT_LE(renderer->getLight(i).getPosition()[1], 10.0f * capacity) << "light " << i;

    // Among equally important lights the one collected first keeps its place.
    index.clearMoving();
    std::vector<std::unique_ptr<LightNode>> equal;
    // The lights alternate between x = -30 and x = 30 at y = 40, all at a distance of 50 from the
    // eye, so only the order of collection can decide between them.
    for (int i = 0; i < count; ++i)
        equal.push_back(std::make_unique<LightNode>(Point{float(i % 2 ? 30 : -30), 40, 0}));
    for (auto& node : equal) index.insertMoving(*node);
    drawFrame({0, 0, 0}, {0, 1, 0});
    for (int i = 0; i < capacity; ++i)
        EXPECT_EQ(&renderer->getLight(i), &equal[static_cast<std::size_t>(i)]->light);

    // As many as fit stay in collection order.
    index.clearMoving();
    // These are the three farthest lights. Nothing has to be dropped, so they stay as collected
    // and are not sorted by distance.
    for (int i = 0; i < 3; ++i) index.insertMoving(*lights[static_cast<std::size_t>(i)]);
    drawFrame({0, 0, 0}, {0, 1, 0});
    ASSERT_EQ(renderer->usedLightCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(&renderer->getLight(i), &lights[static_cast<std::size_t>(i)]->light);

    // A blank view collects no lights and queues nothing.
    MovingNode visible({0, 20, 0});
    index.insertMoving(visible);
    // The node's counter is never reset, so a total of 1 after the later, visible frame also
    // confirms that the blank frame added nothing.
    renderer->setBlank(true);
    drawFrame({0, 0, 0}, {0, 1, 0});
    EXPECT_EQ(renderer->lightCount(), 0);
    EXPECT_EQ(visible.queued, 0);
    renderer->setBlank(false);
    drawFrame({0, 0, 0}, {0, 1, 0});
    EXPECT_EQ(visible.queued, 1);
}

// A white wall fills the picture, so each pixel shows the fade directly. The same dimming is
// checked with blending, without it, and for an observer, followed by the yellow fade near a
// teleporter.
TEST_F(ViewRendererTest, DimmingDarkensThePictureUnlessTheViewerObserves) {
    ZBufferSceneIndex index;
    FaceNode wall({{-50, 10, -50}, {50, 10, -50}, {50, 10, 50}, {-50, 10, 50}}, {1, 1, 1, 1});
    index.insertMoving(wall);
    renderer->setSceneIndex(&index);
    const auto brightness = [](const Pixel& p) { return int(p[0]); };
    const int w = kViewsWindowWidth, h = kViewsWindowHeight;
    const int pixels = w * h;

    drawFrame({0, 0, 0}, {0, 1, 0});
    EXPECT_EQ(countPixels(0, 0, w, h, [&](const Pixel& p) { return brightness(p) > 240; }), pixels);

    renderer->setDimmed(true);
    drawFrame({0, 0, 0}, {0, 1, 0});
    // Dimming has a density of 0.75, which leaves a quarter of 255, about 64.
    EXPECT_EQ(countPixels(0, 0, w, h, [&](const Pixel& p) { return std::abs(brightness(p) - 64) < 12; }),
              pixels)
        << "a quarter of the light is left when blended";

    VariableCache::blend = false;
    drawFrame({0, 0, 0}, {0, 1, 0});
    const int dark = countPixels(0, 0, w, h, [&](const Pixel& p) { return brightness(p) < 8; });
    // Without blending a pattern covers three pixels in four completely, so pixels are either dark
    // or untouched. The margin of a fiftieth allows for a pattern that does not fit the window
    // evenly.
    EXPECT_NEAR(dark, pixels * 3 / 4, pixels / 50) << "stippled: three pixels of four dark";

    // Dimming is still switched on here; being an observer alone brings back the full white.
    renderer->setViewer(true, 0.0f);
    drawFrame({0, 0, 0}, {0, 1, 0});
    EXPECT_EQ(countPixels(0, 0, w, h, [&](const Pixel& p) { return brightness(p) > 240; }), pixels);

    // A proximity of 0.9 gives the full density of 1, as in the FrameFade cases, so nothing of the
    // white is left.
    renderer->setViewer(false, 0.9f);
    renderer->setDimmed(false);
    VariableCache::blend = true;
    drawFrame({0, 0, 0}, {0, 1, 0});
    EXPECT_EQ(countPixels(0, 0, w, h, [](const Pixel& p) { return p[0] > 240 && p[1] > 240 && p[2] < 16; }),
              pixels)
        << "close to a teleporter the picture turns yellow";
}

// Looks level across a wide green ground from a height of 2, so the boundary between green and
// black marks the horizon. It sets up the frame by itself because renderFrame would put the
// viewport back into its first mode.
TEST_F(ViewRendererTest, TheHorizonStaysInTheMiddleOfAZoomedPicture) {
    ZBufferSceneIndex index;
    FaceNode ground({{-2000, -2000, 0}, {2000, -2000, 0}, {2000, 2000, 0}, {-2000, 2000, 0}}, {0, 1, 0, 1});
    index.insertMoving(ground);
    renderer->setSceneIndex(&index);
    view->setZoomFactor(2);
    view->setViewportMode(static_cast<int>(ViewportMode::Zoomed));
    // Read after the zoomed mode is set, so that the scissor box, the lens and the counts all use
    // the size of that mode.
    const int w = view->getWidth(), h = view->getHeight();
    ViewVolume& volume = renderer->getViewVolume();
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    volume.setLens(1.0f, 1.1f, 1200.0f, w, h, view->getViewHeight());
    volume.placeEye({0, 0, 2}, {0, 1, 2});
    renderer->render(true, false, false);
    const auto isGreen = [](const Pixel& p) { return p[1] > 200; };
    // Four rows on either side of the middle are left out. The ground ends at the far plane, 1200
    // away and 2 below the eye, so its edge lies just under the exact middle.
    EXPECT_EQ(countPixels(0, 0, w, h / 2 - 4, isGreen), w * (h / 2 - 4)) << "ground below";
    EXPECT_EQ(countPixels(0, h / 2 + 4, w, h, isGreen), 0) << "sky above";
    view->setZoomFactor(1);
}

// Each frame draws into its own slice of the depth range, from the farthest slice to the nearest,
// and then starts over. A depth buffer of 24 bits gives 1 << 6, or 64 slices, and one of 18 bits
// or fewer gives a single slice.
TEST_F(ViewRendererTest, SteppingThroughTheDepthSlicesClearsOnceARound) {
    renderer->setDepthSplit(true);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    const int slices = renderer->depthSliceCount();
    EXPECT_EQ(slices, depthBits > 18 ? 1 << (depthBits - 18) : 1);
    std::vector<int> sequence;
    // Two frames more than a full round, so that the wrap is seen: with 64 slices the sequence is
    // 63, 62 and so on to 0, then 63 and 62 again.
    for (int frame = 0; frame < slices + 2; ++frame) {
        drawFrame({0, 0, 0}, {0, 1, 0});
        sequence.push_back(renderer->depthSlice());
        std::array<GLdouble, 2> range{};
        glGetDoublev(GL_DEPTH_RANGE, range.data());
        EXPECT_NEAR(range[0], sequence.back() * renderer->depthSliceSize(), 1e-6);
    }
    for (int frame = 0; frame < slices + 2; ++frame)
        EXPECT_EQ(sequence[static_cast<std::size_t>(frame)], slices - 1 - frame % slices);
    // The loop ended partway through a round when there are several slices; the request makes the
    // next frame start again at the farthest one.
    renderer->requestDepthClear();
    drawFrame({0, 0, 0}, {0, 1, 0});
    EXPECT_EQ(renderer->depthSlice(), slices - 1);
    drawFrame({0, 0, 0}, {0, 1, 0});
    const int firstEye = renderer->depthSlice();
    drawFrame({0.1f, 0, 0}, {0.1f, 1, 0}, true, true);
    EXPECT_EQ(renderer->depthSlice(), firstEye) << "the other eye draws into the same slice";
    renderer->setDepthSplit(false);
    EXPECT_EQ(renderer->depthSliceCount(), 1);
}

// Runs four quality levels with 32 combinations of switches. The bits of the mask are depth
// buffer, lighting, blank, dimmed and, sharing the last bit, blending with the depth split.
TEST_F(ViewRendererTest, NoModeLeavesAGlError) {
    auto depthIndex = stagedScene<ZBufferSceneIndex>();
    auto treeIndex = stagedScene<BspSceneIndex>();
    LightNode lamp({0, 15, 4});
    FaceNode clear({{-1, 12, 0}, {1, 12, 0}, {1, 12, 1}}, {1, 1, 1, 0.5f});
    DrawStateBuilder blended;
    blended.setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    clear.setState(blended.getState());
    for (int quality = 0; quality <= 3; ++quality)
        for (int mask = 0; mask < 32; ++mask) {
            const bool depth = mask & 1, lighting = mask & 2, blank = mask & 4, dimmed = mask & 8;
            renderer->setQualityLevel(quality);
            setVariable("zbuffer", depth ? "1" : "0");
            setVariable("lighting", lighting ? "1" : "0");
            VariableCache::blend = mask & 16;
            renderer->setBlank(blank);
            renderer->setDimmed(dimmed);
            renderer->setDepthSplit(mask & 16);
            // Picks the index that fits the zbuffer setting of this round.
            SceneIndex& index = depth ? static_cast<SceneIndex&>(*depthIndex) : *treeIndex;
            index.insertMoving(lamp);
            index.insertMoving(clear);
            renderer->setSceneIndex(&index);
            // A frame of two passes, as the stereo views draw it: the second is the last and
            // draws into the same frame.
            for (int pass = 0; pass < 2; ++pass) drawFrame({0, -5, 6}, {0, 30, 3}, pass == 1, pass == 1);
            // Both nodes are inserted anew in each round, so they are taken out here; otherwise
            // they would pile up in the index.
            index.clearMoving();
            // Checked after each round, so that a failure names the quality and mode that caused
            // it and does not carry over into the next.
            EXPECT_EQ(takeGlError(), static_cast<GLenum>(GL_NO_ERROR))
                << "quality " << quality << ", mode " << mask;
        }
}

} // namespace
} // namespace vorlak::views_test

namespace vorlak::views_test {
namespace {

// Repeats an identical frame and expects no allocation once storage has grown to its size. The
// nodes are all built beforehand, so the counted part covers just inserting, drawing and clearing.
TEST_F(ViewRendererTest, ASteadyFrameOverTheDepthBufferedIndexAllocatesNothing) {
    setVariable("lighting", "1");
    auto index = stagedScene<ZBufferSceneIndex>();
    std::vector<std::unique_ptr<MovingNode>> tanks;
    for (int i = 0; i < 20; ++i) tanks.push_back(std::make_unique<MovingNode>(Point{float(i), 30, 1}));
    LightNode lamp({0, 15, 4});
    FaceNode clear({{-1, 12, 0}, {1, 12, 0}, {1, 12, 1}}, {1, 1, 1, 0.5f});
    DrawStateBuilder blended;
    blended.setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    clear.setState(blended.getState());
    renderer->setSceneIndex(index.get());
    const auto frame = [&] {
        for (auto& tank : tanks) index->insertMoving(*tank);
        index->insertMoving(lamp);
        index->insertMoving(clear);
        drawFrame({0, -5, 6}, {0, 30, 3});
        index->clearMoving();
    };
    // The first frames may allocate while lists grow to hold this scene; counting starts after
    // them.
    for (int warm = 0; warm < 3; ++warm) frame();
    test::startCountingAllocations();
    for (int steady = 0; steady < 5; ++steady) frame();
    EXPECT_EQ(test::stopCountingAllocations(), 0);
    // Confirms that the lamp was in use, so the lighting path was part of the frames measured.
    EXPECT_EQ(renderer->usedLightCount(), 1);
}

} // namespace
} // namespace vorlak::views_test
