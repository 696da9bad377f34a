// The obstacles of a staged world built into both scene indexes and drawn with the game's own
// pictures, in a window of its own: how the builder styles each kind of face, that the tree and the
// depth buffer show nearly the same picture, and the whole scene with a tank and every effect by
// day, at dusk and at night in every quality and drawing mode.
//
// With VORLAK_TEST_PICTURES naming a folder, every frame is also written there as a PNG to look at.

#include "vorlak/scenery/ObstacleSceneBuilder.h"
#include "GlTestWindow.h"
#include "SceneViewFixture.h"
#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "geometry/PolyWallSceneNode.h"
#include "geometry/QuadWallSceneNode.h"
#include "geometry/TankCrossingSceneNode.h"
#include "geometry/TankSceneNode.h"
#include "geometry/TriWallSceneNode.h"
#include "geometry/effects/BillboardSceneNode.h"
#include "geometry/effects/BoltSceneNode.h"
#include "geometry/effects/EighthDimSceneNode.h"
#include "geometry/effects/FlagSceneNode.h"
#include "geometry/effects/FlagWarpSceneNode.h"
#include "geometry/effects/LaserSceneNode.h"
#include "geometry/effects/SphereSceneNode.h"
#include "ogl/DrawState.h"
#include "ogl/Light.h"
#include "ogl/OpenGl.h"
#include "ogl/TextureLibrary.h"
#include "render/BspSceneIndex.h"
#include "render/MainView.h"
#include "render/ViewRenderer.h"
#include "render/ZBufferSceneIndex.h"
#include "support/AllocationCounter.h"
#include "support/WorldData.h"
#include "system/AppWindow.h"
#include "system/ContextRebuild.h"
#include "vorlak/scenery/BackgroundRenderer.h"
#include "vorlak/scenery/SkyClockAlmanac.h"
#include "world/Teleporter.h"
#include "world/WorldDecoder.h"
#include "world/WorldMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlak {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr float kHalfPi = 1.5707964f;
// 2000 June 21 at Greenwich: early afternoon, the sun high in the south-west; a little after
// sunset, the sun a few degrees under the horizon; and 2000 December 21 at midnight.
constexpr double kSummerAfternoon = 2451716.5 + 14.0 / 24.0;
constexpr double kSummerDusk = 2451716.5 + 20.9 / 24.0;
constexpr double kWinterMidnight = 2451899.5;
using Point = std::array<float, 3>;

/// One of every kind, in front of an eye at (0, -50) looking along +y: a box, a pyramid, a base
/// of each team on the ground and one raised, a teleporter facing the eye and walls, one of them
/// across the middle whose plane cuts the box and the pyramid.
std::unique_ptr<WorldMap> stagedWorld() {
    test::WorldData bytes;
    bytes.wall(Vec3(0, 60, 0), -kHalfPi, 60, 12).wall(Vec3(-45, 20, 0), 0.0f, 50, 8);
    bytes.wall(Vec3(0, 14, 0), -kHalfPi, 4, 2);
    bytes.box(Vec3(-16, 14, 0), 0.3f, Vec3(6, 6, 9));
    bytes.teleporter(Vec3(0, 25, 0), kHalfPi, Vec3(1.12f, 4.48f, 9.0f), 1.12f);
    bytes.pyramid(Vec3(16, 14, 0), 0.0f, Vec3(6, 6, 12));
    bytes.base(1, Vec3(-8, -20, 0), 0.0f, Vec3(6, 6, 0));
    bytes.base(2, Vec3(10, -12, 2), 0.4f, Vec3(5, 5, 1));
    bytes.base(3, Vec3(-30, -5, 0), 0.2f, Vec3(5, 5, 0)).base(4, Vec3(30, -5, 3), 0.0f, Vec3(4, 4, 1));
    bytes.base(1, Vec3(-28, 35, 5), 0.0f, Vec3(4, 4, 1)).base(3, Vec3(28, 35, 4), 0.0f, Vec3(4, 4, 1));
    bytes.base(2, Vec3(5, 40, 0), 0.0f, Vec3(4, 4, 0)).base(4, Vec3(-5, -30, 0), 0.0f, Vec3(3, 3, 0));
    WorldDecoder decoder;
    if (!decoder.decode(bytes.end())) return nullptr;
    return decoder.takeWorld();
}

void setVariable(std::string_view name, std::string_view value) {
    VariableDatabase::instance().set(name, value, AccessLevel::Program);
}

using Picture = testing_support::WindowPicture;

class ObstacleSceneBuilderTest : public testing_support::SceneViewTest {
protected:
    ObstacleSceneBuilderTest() : SceneViewTest(kWidth, kHeight) {}

    void SetUp() override {
        static const bool loaded = [] {
            loadGameVariableDefaults();
            initVariableCache();
            return true;
        }();
        (void)loaded;
        // The settings the game starts with, and its own pictures.
        constexpr std::pair<std::string_view, std::string_view> kSettings[] = {
            {"boxWallTexture", "boxwall"},
            {"boxTopTexture", "roof"},
            {"pyrWallTexture", "pyrwall"},
            {"cautionTexture", "caution"},
            {"baseTopTexture", "basetop"},
            {"baseWallTexture", "basewall"},
            {"redTeamPrefix", "red_"},
            {"greenTeamPrefix", "green_"},
            {"blueTeamPrefix", "blue_"},
            {"purpleTeamPrefix", "purple_"},
            {"boxWallTexRepeat", "1.5"},
            {"boxWallHighResTexRepeat", "5.0"},
            {"pryWallTexRepeat", "3.0"},
            {"pryWallHighResTexRepeat", "8.0"},
            {"texture", "1"},
            {"lighting", "1"},
            {"blend", "1"},
            {"zbuffer", "1"},
            {"smooth", "0"},
            {"shadows", "1"},
            {"_worldSize", "800"},
            {"maxQuality", "3"},
            {"latitude", "51.48"},
            {"longitude", "0"},
            {"stdGroundTexture", "std_ground"},
            {"directory", VORLAK_DATA_DIRECTORY},
        };
        for (const auto& [name, value] : kSettings) setVariable(name, value);
        VariableCache::blend = true;
        VariableCache::tankHeight = 2.05f;
        SceneViewTest::SetUp();
        if (window == nullptr) return;
        renderer->setQualityLevel(2);
    }

    void TearDown() override {
        if (renderer) renderer->setBackground(nullptr);
        background.reset();
        SceneViewTest::TearDown();
    }

    /// Builds an index of the world with "zbuffer" as given, putting it back afterwards.
    std::unique_ptr<SceneIndex> build(ObstacleSceneBuilder& builder, const WorldMap& world, bool zbuffer) {
        const std::string before = VariableDatabase::instance().get("zbuffer");
        setVariable("zbuffer", zbuffer ? "1" : "0");
        auto index = builder.buildSceneIndex(world);
        setVariable("zbuffer", before);
        return index;
    }

    /// The nodes in the order the depth-buffered index holds them.
    static std::vector<WallSceneNode*> nodesOf(SceneIndex& index) {
        ViewVolume volume;
        volume.placeEye({0, -50, 5}, {0, 0, 5});
        auto iterator = index.newIterator();
        iterator->setEye(volume);
        iterator->restart();
        std::vector<WallSceneNode*> nodes;
        while (SceneNode* node = iterator->next()) nodes.push_back(dynamic_cast<WallSceneNode*>(node));
        return nodes;
    }

    /// One frame of the index at that hour (by day unless given), as the game draws it, read back
    /// and kept when asked.
    Picture draw(SceneIndex& index, const Point& eye, const Point& target, const std::string& name,
                 double julianDay = kSummerAfternoon) {
        if (!background) {
            background = std::make_unique<BackgroundRenderer>();
            renderer->setSkyAlmanac(&almanac);
            renderer->setBackground(background.get());
        }
        renderer->updateSunAndMoon(julianDay);
        renderer->setSceneIndex(&index);
        renderFrame(kLens, eye, target, true, false, true);
        glGetIntegerv(GL_VIEWPORT, viewport.data());
        glDisable(GL_SCISSOR_TEST);
        DrawState::resetAll();
        renderer->setSceneIndex(nullptr);
        Picture picture = testing_support::readWindowPicture(kWidth, kHeight);
        testing_support::keepPicture(name, picture);
        return picture;
    }

    /// The allocations of one steady frame over the index, with what the insertion adds to it each
    /// frame. A few frames first let the software GL build what it keeps.
    int allocationsOfASteadyFrame(SceneIndex& index, const std::function<void(SceneIndex&)>& insertMoving) {
        renderer->setSceneIndex(&index);
        const auto frame = [&] {
            insertMoving(index);
            renderer->render(true, false, true);
            index.clearMoving();
        };
        for (int i = 0; i < 5; ++i) frame();
        test::startCountingAllocations();
        frame();
        const int allocations = test::stopCountingAllocations();
        renderer->setSceneIndex(nullptr);
        DrawState::resetAll();
        return allocations;
    }

    /// Where a world point lands in the window, in pixels from the bottom left.
    std::array<int, 2> pixelOf(const Point& point) const {
        const ViewVolume& volume = renderer->getViewVolume();
        const auto& v = volume.getViewMatrix();
        const auto& p = volume.getProjectionMatrix();
        std::array<float, 4> eyeSpace{};
        for (int row = 0; row < 4; ++row)
            eyeSpace[row] = v[row] * point[0] + v[4 + row] * point[1] + v[8 + row] * point[2] + v[12 + row];
        std::array<float, 4> clip{};
        for (int row = 0; row < 4; ++row)
            clip[row] = p[row] * eyeSpace[0] + p[4 + row] * eyeSpace[1] + p[8 + row] * eyeSpace[2] +
                        p[12 + row] * eyeSpace[3];
        return {viewport[0] +
                    static_cast<int>((clip[0] / clip[3] + 1.0f) * 0.5f * static_cast<float>(viewport[2])),
                viewport[1] +
                    static_cast<int>((clip[1] / clip[3] + 1.0f) * 0.5f * static_cast<float>(viewport[3]))};
    }

    /// The clear colour is magenta, which no scene shows.
    static constexpr Lens kLens{1.0f, 2000.0f, {1.0f, 0.0f, 1.0f, 1.0f}};

    std::unique_ptr<BackgroundRenderer> background;
    SkyClockAlmanac almanac;
    std::array<GLint, 4> viewport{0, 0, kWidth, kHeight};
};

TEST_F(ObstacleSceneBuilderTest, EveryKindOfFaceGetsItsStyle) {
    const auto world = stagedWorld();
    ASSERT_TRUE(world);
    ObstacleSceneBuilder builder(*renderer);
    EXPECT_FLOAT_EQ(builder.boxTextureFactorV(), 0.2f * VariableDatabase::instance().eval("_boxHeight"));
    const auto index = build(builder, *world, true);
    ASSERT_NE(dynamic_cast<ZBufferSceneIndex*>(index.get()), nullptr);
    EXPECT_NE(dynamic_cast<BspSceneIndex*>(build(builder, *world, false).get()), nullptr);
    const auto nodes = nodesOf(*index);
    // Walls, the box, the teleporter, the pyramid, then four flat and four raised bases.
    ASSERT_EQ(nodes.size(), 3u + 6u + 14u + 5u + 4u * 1u + 4u * 6u);
    for (const WallSceneNode* node : nodes) ASSERT_NE(node, nullptr);

    // Every wall starts the wall table again; "std_wall" exists, so walls show it as it is.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(nodes[i]->getColor(), (WallSceneNode::Color{0.5f, 0.5f, 0.5f, 1.0f}));
        EXPECT_TRUE(nodes[i]->isWhiteWhenTextured());
        EXPECT_TRUE(nodes[i]->getDrawState().isTextured());
        EXPECT_TRUE(nodes[i]->getDrawState().isLighted());
    }
    // Lit, depth-buffered drawing gives the long back wall finer levels.
    EXPECT_GT(nodes[0]->detailLevelCount(), 1);
    // The box: its first side takes row 0, the bottom row 5.
    const auto* boxSide = nodes[3];
    EXPECT_EQ(boxSide->getColor(), (WallSceneNode::Color{0.75f, 0.25f, 0.25f, 1.0f}));
    EXPECT_EQ(nodes[8]->getColor(), (WallSceneNode::Color{0.275f, 0.2f, 0.2f, 1.0f}));
    EXPECT_EQ(nodes[8]->getLitColor(), (WallSceneNode::Color{0.875f, 0.5f, 0.5f, 1.0f}));
    // The teleporter's frame is textured and lit, its field translucent black and neither.
    for (int i = 9; i < 9 + 12; ++i) EXPECT_TRUE(nodes[i]->getDrawState().isTextured());
    EXPECT_EQ(nodes[9]->getColor(), (WallSceneNode::Color{1.0f, 0.875f, 0.0f, 1.0f}));
    EXPECT_EQ(nodes[11]->getColor(), (WallSceneNode::Color{0.9f, 0.8f, 0.0f, 1.0f}));
    for (int i = 21; i < 23; ++i) {
        EXPECT_EQ(nodes[i]->getColor(), (WallSceneNode::Color{0.0f, 0.0f, 0.0f, 0.5f}));
        EXPECT_FALSE(nodes[i]->getDrawState().isTextured());
        EXPECT_FALSE(nodes[i]->getDrawState().isLighted());
    }
    // The pyramid: four triangles and the square, in the pyramid table.
    for (int i = 23; i < 27; ++i) EXPECT_NE(dynamic_cast<TriWallSceneNode*>(nodes[i]), nullptr);
    EXPECT_EQ(nodes[24]->getColor(), (WallSceneNode::Color{0.13f, 0.13f, 0.51f, 1.0f}));
    // The flat red base: its top alone, in the team colour, with the team's own picture.
    const auto* flatTop = nodes[28];
    EXPECT_EQ(flatTop->getColor(), (WallSceneNode::Color{0.7f, 0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(flatTop->getDrawState().isTextured());
    EXPECT_TRUE(flatTop->isWhiteWhenTextured());
    // The raised green base: top and bottom in green, sides from the box table.
    EXPECT_EQ(nodes[29]->getColor(), (WallSceneNode::Color{0.0f, 0.7f, 0.0f, 1.0f}));
    EXPECT_EQ(nodes[30]->getColor(), (WallSceneNode::Color{0.0f, 0.7f, 0.0f, 1.0f}));
    EXPECT_EQ(nodes[31]->getColor(), (WallSceneNode::Color{0.75f, 0.25f, 0.25f, 1.0f}));
    EXPECT_EQ(nodes[32]->getColor(), (WallSceneNode::Color{0.63f, 0.25f, 0.25f, 1.0f}));

    // Without lighting no face gets finer levels, whatever "zbuffer" says.
    setVariable("lighting", "0");
    const auto unlit = build(builder, *world, true);
    for (const WallSceneNode* node : nodesOf(*unlit)) EXPECT_EQ(node->detailLevelCount(), 1);
}

TEST_F(ObstacleSceneBuilderTest, LightsRaiseTheLevelOnlyInFrontAndUpToTheCap) {
    const auto world = stagedWorld();
    ASSERT_TRUE(world);
    ObstacleSceneBuilder builder(*renderer);
    const auto index = build(builder, *world, true);
    // The back wall at y = 60 faces -y.
    WallSceneNode& wall = *nodesOf(*index)[0];
    ASSERT_GT(wall.detailLevelCount(), 2);
    ASSERT_GT(renderer->activeLightCount() + 1, 0);
    EXPECT_EQ(wall.pickDetailLevel(*renderer), 0); // no lights in use

    Light light;
    const auto levelWithLightAt = [&](const Point& position) {
        light.setPosition(position);
        renderer->clearLights();
        renderer->addLight(light);
        return wall.pickDetailLevel(*renderer);
    };
    VariableCache::maxLOD = 32767.0f;
    EXPECT_EQ(levelWithLightAt({0, 59.5f, 6}), wall.detailLevelCount() - 1);
    EXPECT_EQ(levelWithLightAt({0, 60.5f, 6}), 0); // behind the wall
    EXPECT_EQ(levelWithLightAt({0, -1000, 6}), 0); // far away
    VariableCache::maxLOD = 1.0f;
    EXPECT_EQ(levelWithLightAt({0, 59.5f, 6}), 1);
    for (float cap : {0.0f, -5.0f}) {
        VariableCache::maxLOD = cap;
        EXPECT_EQ(levelWithLightAt({0, 59.5f, 6}), 0) << "cap " << cap;
    }
    VariableCache::maxLOD = 32767.0f;
    renderer->clearLights();
}

TEST_F(ObstacleSceneBuilderTest, TranslucentFacesStippleWithoutBlending) {
    const auto world = stagedWorld();
    ASSERT_TRUE(world);
    ObstacleSceneBuilder builder(*renderer);
    const auto index = build(builder, *world, true);
    WallSceneNode& field = *nodesOf(*index)[21];
    WallSceneNode& box = *nodesOf(*index)[3];
    VariableCache::blend = false;
    field.applyRenderSettings(*renderer);
    box.applyRenderSettings(*renderer);
    EXPECT_FALSE(field.getDrawState().isBlended());
    EXPECT_TRUE(field.getDrawState().getData().stippling);
    EXPECT_EQ(field.getDrawState().getData().stippleLevel, 4); // half density
    EXPECT_FALSE(box.getDrawState().getData().stippling);
    VariableCache::blend = true;
    field.applyRenderSettings(*renderer);
    EXPECT_TRUE(field.getDrawState().isBlended());
    EXPECT_FALSE(field.getDrawState().getData().stippling);
}

int differingPixels(const Picture& a, const Picture& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.rgb.size(); i += 3) {
        bool differs = false;
        for (std::size_t k = 0; k < 3; ++k)
            differs = differs || std::abs(int(a.rgb[i + k]) - int(b.rgb[i + k])) > 40;
        count += differs;
    }
    return count;
}

TEST_F(ObstacleSceneBuilderTest, TheTreeAndTheDepthBufferShowTheSameStagedScene) {
    const auto world = stagedWorld();
    ASSERT_TRUE(world);
    ObstacleSceneBuilder builder(*renderer);
    const auto zbuffered = build(builder, *world, true);
    const auto tree = build(builder, *world, false);
    // The walls' planes cut the faces behind them into pieces.
    EXPECT_GT(nodesOf(*tree).size(), nodesOf(*zbuffered).size());

    struct Eye {
        const char* name;
        Point eye, target;
    };
    const Eye eyes[] = {
        {"front", {0, -50, 5}, {0, 0, 5}},
        {"left", {-40, -30, 12}, {0, 15, 2}},
        {"above", {5, -35, 40}, {0, 10, 0}},
        {"low-right", {35, -25, 1.5f}, {0, 15, 4}},
    };
    for (const bool textured : {true, false}) {
        setVariable("texture", textured ? "1" : "0");
        renderer->markSettingsChanged();
        for (const Eye& e : eyes) {
            const std::string name = std::string("obstacles-") + e.name + (textured ? "-textured" : "-plain");
            SCOPED_TRACE(name);
            setVariable("zbuffer", "1");
            const Picture depth = draw(*zbuffered, e.eye, e.target, name + "-zbuffer");
            setVariable("zbuffer", "0");
            const Picture ordered = draw(*tree, e.eye, e.target, name + "-bsp");
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            // Edges may fall a pixel apart; a face drawn in the wrong order would cover hundreds.
            EXPECT_LT(differingPixels(depth, ordered), kWidth * kHeight / 100);
        }
    }

    // Looking at the front: plain colours in their places.
    setVariable("texture", "0");
    renderer->markSettingsChanged();
    const Picture front = draw(*tree, {0, -50, 5}, {0, 0, 5}, "obstacles-front-check");
    const auto colourAt = [&](const Point& point) {
        const auto pixel = pixelOf(point);
        EXPECT_GE(pixel[0], 0);
        EXPECT_LT(pixel[0], kWidth);
        EXPECT_GE(pixel[1], 0);
        EXPECT_LT(pixel[1], kHeight);
        const std::uint8_t* c =
            front.at(std::clamp(pixel[0], 0, kWidth - 1), std::clamp(pixel[1], 0, kHeight - 1));
        return std::array<int, 3>{c[0], c[1], c[2]};
    };
    const auto box = colourAt({-16, 8, 5});
    EXPECT_GT(box[0], box[2] + 40) << "the box is red";
    const auto pyramid = colourAt({16, 9, 3});
    EXPECT_GT(pyramid[2], pyramid[0] + 40) << "the pyramid is blue";
    const Teleporter& teleporter = world->getTeleporters()[0];
    const auto post = colourAt({-(teleporter.getBreadth() - 0.5f * teleporter.getBorder()), 25, 4});
    EXPECT_GT(post[0], post[2] + 80) << "the teleporter's post is yellow";
    EXPECT_GT(post[1], post[2] + 80);
    const auto backWall = colourAt({45, 60, 8});
    EXPECT_LT(std::abs(backWall[0] - backWall[2]), 30) << "the back wall is grey";
    // Through the teleporter's field the back wall shows darkened.
    const auto throughField = colourAt({0, 25, 4});
    EXPECT_LT(throughField[0] + throughField[1] + throughField[2],
              (backWall[0] + backWall[1] + backWall[2]) * 3 / 4);
    const auto greenBase = colourAt({10, -12, 3.0f});
    EXPECT_GT(greenBase[1], greenBase[0] + 40) << "the raised base is green";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Once the faces stand, a frame of the depth-buffered index allocates nothing, even with a
    // light that picks finer levels.
    setVariable("texture", "1");
    setVariable("zbuffer", "1");
    renderer->markSettingsChanged();
    // A shot's light near the back wall.
    testing_support::PointLightNode shot({0, 58, 4}, 0.05f);
    EXPECT_EQ(allocationsOfASteadyFrame(*zbuffered, [&](SceneIndex& index) { index.insertMoving(shot); }), 0);
}

TEST_F(ObstacleSceneBuilderTest, AFaceTouchingAPlaneWithItsLastCornerStaysInFrontInTheTree) {
    setVariable("texture", "0");
    setVariable("lighting", "0");
    renderer->markSettingsChanged();
    // A wall facing -y, and in front of it a red triangle leaning back until its last corner
    // touches the wall: the tree must draw the triangle after the wall.
    const auto stage = [](SceneIndex& index) {
        auto wall = std::make_unique<QuadWallSceneNode>(Point{-10, 10, 0}, Point{20, 0, 0}, Point{0, 0, 10},
                                                        1.0f, 1.0f, false);
        wall->setColorRGBA(0.5f, 0.5f, 0.5f, 1.0f);
        auto triangle = std::make_unique<TriWallSceneNode>(Point{-3, 6, 2}, Point{6, 0, 0}, Point{3, 4, 4},
                                                           1.0f, 1.0f, false);
        triangle->setColorRGBA(1.0f, 0.0f, 0.0f, 1.0f);
        index.insertFixed(std::move(wall));
        index.insertFixed(std::move(triangle));
    };
    BspSceneIndex tree;
    stage(tree);
    ZBufferSceneIndex depth;
    stage(depth);
    setVariable("zbuffer", "0");
    const Picture ordered = draw(tree, {0, -20, 5}, {0, 10, 5}, "touching-bsp");
    const auto centre = pixelOf({0, 22.0f / 3.0f, 10.0f / 3.0f});
    const std::uint8_t* seen = ordered.at(centre[0], centre[1]);
    EXPECT_GT(seen[0], 200);
    EXPECT_LT(seen[1], 60);
    setVariable("zbuffer", "1");
    const Picture buffered = draw(depth, {0, -20, 5}, {0, 10, 5}, "touching-zbuffer");
    EXPECT_LT(differingPixels(buffered, ordered), kWidth * kHeight / 200);
}

/// A tank and every kind of effect, placed in front of the staged world's eye at (0, -50).
class StagedNodes {
public:
    StagedNodes() {
        tank.setColorRGBA(1.0f, 0.1f, 0.1f, 1.0f);
        texture(tank, "red_tank");
        // A translucent tank half through a wall at x = 9, which cuts away what lies beyond it.
        ghost.setColorRGBA(0.1f, 1.0f, 0.1f, 0.5f);
        texture(ghost, "green_tank");
        ghost.setClipPlane(kWallPlane.data());
        crossing.setCrossingPlane(kWallPlane.data());
        flag.setColorRGBA(1.0f, 1.0f, 0.0f, 1.0f);
        texture(flag, "flag");
        warp.setSizeFactor(0.8f);
        sphere.setColorRGBA(0.2f, 0.4f, 1.0f, 0.5f);
        bolt.setColorRGB(1.0f, 0.2f, 0.2f);
        bolt.setFlares(true);
        texture(bolt, "red_bolt");
        texture(laser, "red_bolt");
        explosion.setFrameGrid(8, 8);
        explosion.setDuration(1.0f);
        explosion.setSizeSquare(4.0f);
        explosion.setLit(true);
        texture(explosion, "explode1");
        explosion.advanceTime(0.3f);
    }

    void insertInto(SceneIndex& index) {
        insertSteadyInto(index);
        for (SceneNode* node : std::initializer_list<SceneNode*>{&crossing, &warp, &bolt})
            index.insertMoving(*node);
    }
    /// Those whose look takes nothing new at random at each draw.
    void insertSteadyInto(SceneIndex& index) {
        for (SceneNode* node :
             std::initializer_list<SceneNode*>{&tank, &ghost, &flag, &laser, &explosion, &inside})
            index.insertMoving(*node);
        index.insertMovingSphere(sphere);
    }

    static constexpr std::array<float, 4> kWallPlane{-1.0f, 0.0f, 0.0f, 9.0f};

    TankSceneNode tank{{-6, -32, 0}, {1, 0.3f, 0}};
    TankSceneNode ghost{{8, -30, 0}, {1, 0, 0}};
    TankCrossingSceneNode crossing{ghost};
    FlagSceneNode flag{{-1, -36, 0}};
    FlagWarpSceneNode warp{{3, -24, 0}};
    SphereSceneNode sphere{{0, -26, 0}, 2.5f};
    BoltSceneNode bolt{{-3, -40, 2}};
    LaserSceneNode laser{{-12, -22, 1.5f}, {24, 0, 0}};
    BillboardSceneNode explosion{{6, -36, 4}};
    // The inside of the staged box, as the game adds it for a tank within.
    EighthDBoxSceneNode inside{{-16, 14, 0}, {6, 6, 9}, 0.3f};

private:
    template <typename Node>
    static void texture(Node& node, const char* name) {
        const Texture* picture = TextureLibrary::instance().getTexture(name, false);
        ASSERT_TRUE(picture != nullptr && picture->isValid()) << name;
        node.setTexture(*picture);
    }
};

TEST_F(ObstacleSceneBuilderTest, TheWholeSceneByDayDuskAndNightInEveryQualityAndMode) {
    const auto world = stagedWorld();
    ASSERT_TRUE(world);
    setVariable("_tankLength", "6");
    setVariable("_tankWidth", "2.8");
    ObstacleSceneBuilder builder(*renderer);
    const auto zbuffered = build(builder, *world, true);
    const auto tree = build(builder, *world, false);
    StagedNodes nodes;
    const Point eye{0, -50, 5}, target{0, 0, 5};

    struct Hour {
        const char* name;
        double julianDay;
    };
    const Hour hours[] = {{"day", kSummerAfternoon}, {"dusk", kSummerDusk}, {"night", kWinterMidnight}};
    const auto setMode = [&](bool textured, bool blended, bool depth) {
        setVariable("texture", textured ? "1" : "0");
        setVariable("blend", blended ? "1" : "0");
        VariableCache::blend = blended;
        setVariable("zbuffer", depth ? "1" : "0");
        renderer->markSettingsChanged();
    };
    const auto skyBrightness = [](const Picture& picture) {
        int sum = 0;
        for (int x = 0; x < kWidth; x += 16) {
            const std::uint8_t* c = picture.at(x, kHeight - 4);
            sum += c[0] + c[1] + c[2];
        }
        return sum;
    };
    const auto isMagenta = [](const std::uint8_t* c) { return c[0] > 200 && c[1] < 40 && c[2] > 200; };

    for (int quality = 0; quality <= 3; ++quality) {
        renderer->setQualityLevel(quality);
        for (const bool textured : {true, false})
            for (const bool blended : {true, false})
                for (const bool depth : {true, false}) {
                    setMode(textured, blended, depth);
                    SceneIndex& index = depth ? *zbuffered : *tree;
                    std::array<int, 3> sky{};
                    for (std::size_t h = 0; h < std::size(hours); ++h) {
                        const std::string name =
                            std::string("scene-") + hours[h].name + "-q" + std::to_string(quality) +
                            (textured ? "-textured" : "-plain") + (blended ? "-blend" : "-stipple") +
                            (depth ? "-zbuffer" : "-bsp");
                        SCOPED_TRACE(name);
                        nodes.insertInto(index);
                        const Picture picture = draw(index, eye, target, name, hours[h].julianDay);
                        index.clearMoving();
                        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
                        sky[h] = skyBrightness(picture);
                        // The sky covers the top of the view: no clear colour shows there.
                        int uncovered = 0;
                        for (int y = kHeight - 20; y < kHeight; ++y)
                            for (int x = 0; x < kWidth; ++x) uncovered += isMagenta(picture.at(x, y));
                        EXPECT_EQ(uncovered, 0);
                        if (h != 0) continue;
                        // By day the red tank stands where it was placed, in front of everything.
                        const auto pixel = pixelOf({-6.5f, -32, 1.0f});
                        const std::uint8_t* c = picture.at(pixel[0], pixel[1]);
                        EXPECT_GT(c[0], c[1] + 30) << "the tank is red";
                        EXPECT_GT(c[0], c[2] + 30) << "the tank is red";
                    }
                    EXPECT_GT(sky[0], sky[1]) << "the sky darkens from day to dusk";
                    EXPECT_GE(sky[1], sky[2]) << "and no less from dusk to night";
                    EXPECT_GT(sky[0], 2 * sky[2]);
                }
    }

    // A context made anew shows the same scene: pictures, lists and materials are made again.
    renderer->setQualityLevel(3);
    setMode(true, true, true);
    const auto steadyFrame = [&](const std::string& name) {
        nodes.insertSteadyInto(*zbuffered);
        const Picture picture = draw(*zbuffered, eye, target, name, kSummerDusk);
        zbuffered->clearMoving();
        return picture;
    };
    // The first frame after a change of settings collects the lights before the nodes take the
    // change, so the explosion gives its light from the second frame on.
    steadyFrame("scene-settling");
    const Picture before = steadyFrame("scene-before-new-context");
    window->destroyContext();
    window->createContext();
    runContextRebuild();
    const Picture after = steadyFrame("scene-after-new-context");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_LT(differingPixels(before, after), kWidth * kHeight / 200);

    // A steady frame of the whole scene over the depth-buffered index allocates nothing.
    EXPECT_EQ(allocationsOfASteadyFrame(*zbuffered, [&](SceneIndex& index) { nodes.insertInto(index); }), 0);
}

} // namespace
} // namespace vorlak
