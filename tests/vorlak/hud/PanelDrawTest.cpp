// The control panel and the radar drawn in a real window and read back: the opaque panel in every
// frame over whatever the back buffer held, the translucent backdrop, wrapped messages, the
// console echo, and the radar's buildings, tanks, flags and shots with their shades, its range,
// jamming and blank frames.

#include "GlTestWindow.h"
#include "MenuDrawing.h"

#include "base/Random.h"
#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "ogl/DrawState.h"
#include "ogl/OpenGl.h"
#include "render/MainView.h"
#include "render/ViewRenderer.h"
#include "system/AppWindow.h"
#include "vorlak/hud/ControlPanel.h"
#include "vorlak/hud/RadarRenderer.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/tanks/NetPlayer.h"
#include "vorlak/tanks/UserPlayer.h"
#include "world/WorldDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace vorlak {
namespace {

using testing_support::openTestWindow;

using Picture = testing_support::WindowPicture;

bool isWhite(const std::uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool isDark(const std::uint8_t* p) { return p[0] < 8 && p[1] < 8 && p[2] < 8; }
bool isLit(const std::uint8_t* p) { return !isDark(p); }

/// The back buffer read back, and kept as "<name>-<width>.png".
Picture readPicture(int width, int height, const char* name) {
    Picture picture = testing_support::readWindowPicture(width, height);
    testing_support::keepPicture(std::string(name) + "-" + std::to_string(width), picture);
    return picture;
}

/// The window at a size, with its view and renderer, as start-up makes them.
class PanelWindow {
public:
    PanelWindow(AppWindow& window, int width, int height) : window(window) {
        sized = test::waitForWindowSize(window, width, height);
        // The context takes the new size of its drawable at a swap.
        window.swapBuffers();
        window.makeCurrent();
        view = std::make_unique<MainView>(window);
        renderer = std::make_unique<ViewRenderer>(*view);
        // As start-up leaves the context: every draw is clipped to its box.
        glEnable(GL_SCISSOR_TEST);
    }

    void setOpacity(float opacity) {
        renderer->setPanelOpacity(opacity);
        view->setFullHeight(opacity < 1.0f);
        view->onResize();
    }

    /// Fills the window with a grey of the level, as the back buffer may hold anything.
    void clear(float level) const {
        glViewport(0, 0, view->getWidth(), view->getHeight());
        glScissor(0, 0, view->getWidth(), view->getHeight());
        glClearColor(level, level, level, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    /// One frame of the panel over a grey of the level, read back.
    Picture drawPanel(ControlPanel& panel, float level, const char* name) const {
        clear(level);
        panel.render(*renderer);
        return readPicture(view->getWidth(), view->getHeight(), name);
    }

    AppWindow& window;
    bool sized = false;
    std::unique_ptr<MainView> view;
    std::unique_ptr<ViewRenderer> renderer;
};

class PanelDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = openTestWindow(640, 480);
        if (window == nullptr) GTEST_SKIP() << "no display for an OpenGL context";
        static const bool prepared = [] {
            loadGameVariableDefaults();
            initVariableCache();
            return true;
        }();
        (void)prepared;
        auto& variables = VariableDatabase::instance();
        variables.set("directory", VORLAK_DATA_DIRECTORY, AccessLevel::Program);
        variables.set(GameVariables::WorldSize, "800", AccessLevel::Program);
        variables.set("displayRadarRange", "0.5", AccessLevel::Program);
        refreshVariableCache();
        DrawState::resetAll();
    }
    void TearDown() override {
        if (window == nullptr) return;
        DrawState::resetAll();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    /// Whether the screen shows the window at this size here.
    bool fits(int width, int height) const { return test::screenHolds(*window, width, height); }

    AppWindow* window = nullptr;
};

TEST_F(PanelDrawTest, AnOpaquePanelIsDrawnWholeInEveryFrame) {
    PanelWindow shown(*window, 640, 480);
    ASSERT_TRUE(shown.sized);
    shown.setOpacity(1.0f);
    ControlPanel panel(*shown.view, *shown.renderer);
    const float red[3] = {1.0f, 0.0f, 0.0f};
    panel.setOutlineColor(red);
    panel.setRedrawFrameCount(3);
    panel.layout();
    panel.addMessage("Welcome to the panel", 0);
    const int strip = shown.view->getHeight() - shown.view->getViewHeight();
    ASSERT_GT(strip, 50);
    const PanelRect area = panel.getLayout().messages;
    const PanelRect radar = panel.getLayout().radar;

    // Frames long after the last change still cover the garbage of the back buffer.
    for (int frame = 0; frame < 6; ++frame) {
        const Picture picture = shown.drawPanel(panel, 0.5f, "panel-opaque");
        const auto isGarbage = [](const std::uint8_t* p) {
            return p[0] > 110 && p[0] < 145 && p[1] > 110 && p[1] < 145;
        };
        EXPECT_EQ(picture.count(0, 0, 640, strip, isGarbage), 0) << "frame " << frame;
        EXPECT_GT(picture.count(area.x, area.y, area.x + area.width, area.y + 20, isWhite), 20)
            << "frame " << frame;
        // Tab labels, the red outlines of both areas, and the picture above left alone.
        EXPECT_GT(
            picture.count(area.x, area.y + area.height - 30, area.x + 300, area.y + area.height, isWhite),
            20);
        const auto isRed = [](const std::uint8_t* p) { return p[0] > 200 && p[1] < 50 && p[2] < 50; };
        EXPECT_GT(picture.count(area.x - 2, area.y, area.x, area.y + area.height, isRed), area.height / 2);
        EXPECT_GT(picture.count(area.x, area.y + area.height - 2, area.x + area.width,
                                area.y + area.height + 1, isRed),
                  area.width / 2);
        EXPECT_GT(picture.count(radar.x - 2, radar.y + radar.height - 1, radar.x + radar.width + 2,
                                radar.y + radar.height + 2, isRed),
                  radar.width / 2);
        // The bottom edges close both outlines.
        EXPECT_GT(picture.count(area.x, area.y - 1, area.x + area.width, area.y, isRed), area.width / 2);
        EXPECT_GT(picture.count(radar.x, radar.y - 1, radar.x + radar.width, radar.y, isRed),
                  radar.width / 2);
        EXPECT_EQ(picture.count(0, strip + 2, 640, 480, isGarbage), 640 * (480 - strip - 2));
    }
    EXPECT_EQ(panel.framesToRedraw(), 0);
}

TEST_F(PanelDrawTest, ATranslucentBackdropDarkensThePictureAndOpacityZeroLeavesIt) {
    PanelWindow shown(*window, 640, 480);
    ASSERT_TRUE(shown.sized);
    VariableCache::blend = true;
    for (const float opacity : {0.5f, 0.0f}) {
        shown.setOpacity(opacity);
        ControlPanel panel(*shown.view, *shown.renderer);
        panel.layout();
        panel.addMessage("x", 0);
        const Picture picture =
            shown.drawPanel(panel, 0.5f, opacity > 0.0f ? "panel-translucent" : "panel-clear");
        const PanelRect area = panel.getLayout().messages;
        // Away from the text: the right half of the message area.
        const std::uint8_t* backdrop = picture.at(area.x + area.width * 3 / 4, area.y + area.height / 2);
        EXPECT_NEAR(backdrop[0], opacity > 0.0f ? 64 : 128, 8) << opacity;
        // The tabs stand above a translucent panel's area; their labels show at either opacity.
        const int tabsBottom = area.y + area.height;
        EXPECT_GT(picture.count(area.x, tabsBottom, area.x + 300, tabsBottom + 30, isWhite), 20) << opacity;
        EXPECT_GT(picture.count(area.x, tabsBottom, area.x + 300, tabsBottom + 30,
                                [](const std::uint8_t* p) { return p[0] < 100; }),
                  opacity > 0.0f ? 6000 : 0)
            << opacity;
    }
    VariableCache::blend = false;
}

TEST_F(PanelDrawTest, LongMessagesWrapAndTheNewestEndsAtTheBottom) {
    for (const auto& [width, height] : {std::array{640, 480}, std::array{1280, 1024}}) {
        if (!fits(width, height)) continue;
        PanelWindow shown(*window, width, height);
        ASSERT_TRUE(shown.sized);
        shown.setOpacity(1.0f);
        ControlPanel panel(*shown.view, *shown.renderer);
        panel.layout();
        const PanelLayout& layout = panel.getLayout();
        OpenGLTexFont font = getFont(layout.fontSize == 11 ? 5 : 4, true);
        font.setSize(static_cast<float>(layout.fontSize), static_cast<float>(layout.fontSize));
        const int perLine =
            static_cast<int>(static_cast<float>(layout.messages.width) / font.getStringWidth("-"));
        for (int i = 0; i < 30; ++i) panel.addMessage("\033[32mold message " + std::to_string(i), 3);
        panel.addMessage("\033[36mserver:\033[0;1m the game starts", 2);
        // Two full lines and five characters more: the five end on the bottom line.
        panel.addMessage(std::string(static_cast<std::size_t>(2 * perLine), 'W') + "WWWWW", 1);

        const Picture picture = shown.drawPanel(panel, 0.0f, "panel-wrapped");
        const float spacing = font.letterSpacing();
        const int x0 = layout.messages.x;
        const auto rowBottom = [&](int row) {
            return static_cast<int>(static_cast<float>(layout.messages.y) + spacing / 4.0f +
                                    static_cast<float>(row) * spacing);
        };
        const auto whiteInRow = [&](int row, int xEnd) {
            return picture.count(x0, rowBottom(row), xEnd, rowBottom(row + 1), isWhite);
        };
        const int half = x0 + layout.messages.width / 2;
        EXPECT_GT(whiteInRow(0, half), 10) << width;
        EXPECT_EQ(whiteInRow(0, x0 + layout.messages.width), whiteInRow(0, half)) << width;
        EXPECT_GT(whiteInRow(1, x0 + layout.messages.width) - whiteInRow(1, half), 20) << width;
        EXPECT_GT(whiteInRow(2, x0 + layout.messages.width) - whiteInRow(2, half), 20) << width;

        // Scrolled up past the long message, the bottom line holds the server's message, which is
        // longer than the long one's last five characters.
        const float charWidth = font.getStringWidth("-");
        const int from = x0 + static_cast<int>(8.0f * charWidth);
        const int to = x0 + static_cast<int>(20.0f * charWidth);
        EXPECT_EQ(picture.count(from, rowBottom(0), to, rowBottom(1), isLit), 0) << width;
        panel.scrollMessages(2, 1);
        panel.scrollMessages(-1, 1);
        const Picture scrolled = shown.drawPanel(panel, 0.0f, "panel-scrolled");
        EXPECT_GT(scrolled.count(from, rowBottom(0), to, rowBottom(1), isLit), 10) << width;

        // The Misc tab holds only its own, in green.
        panel.setMessageTab(3);
        const Picture misc = shown.drawPanel(panel, 0.0f, "panel-misc");
        EXPECT_GT(misc.count(x0, layout.messages.y, x0 + layout.messages.width,
                             layout.messages.y + layout.messages.height - 30,
                             [](const std::uint8_t* p) { return p[1] > 150 && p[0] < 100; }),
                  100)
            << width;
    }
}

TEST_F(PanelDrawTest, TheConsoleEchoPassesColoursOnlyWhenAsked) {
    PanelWindow shown(*window, 640, 480);
    PlayingState& state = playingState();
    state.echoToConsole = true;
    {
        ControlPanel panel(*shown.view, *shown.renderer);
        ::testing::internal::CaptureStdout();
        panel.addMessage("\033[31mred\a\033[2J text\r", 0);
        state.echoAnsi = true;
        panel.addMessage("\033[31mred\a\033[2J text\r", 0);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "red text\n\033[31mred text\033[0;1m\n");
        ::testing::internal::CaptureStdout();
    }
    // A panel going away leaves the terminal's colours reset.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\033[0m");
    state.echoToConsole = false;
    state.echoAnsi = false;
}

TEST_F(PanelDrawTest, TheBigFontSettingLaysThePanelOutAtItsNextFrame) {
    // Wide enough that the message area takes the big font only with the setting.
    if (!fits(1024, 768)) GTEST_SKIP() << "the screen holds no 1024 x 768 window";
    PanelWindow shown(*window, 1024, 768);
    ASSERT_TRUE(shown.sized);
    VariableDatabase& variables = VariableDatabase::instance();
    variables.set("bigfont", "0", AccessLevel::Program);
    {
        ControlPanel panel(*shown.view, *shown.renderer);
        shown.drawPanel(panel, 0.0f, "panel-normal-font");
        EXPECT_EQ(panel.getLayout().fontSize, 7);
        const int smallLines = panel.getLayout().lineCapacity;

        variables.set("bigfont", "1", AccessLevel::Program);
        shown.drawPanel(panel, 0.0f, "panel-bigger-font");
        EXPECT_EQ(panel.getLayout().fontSize, 11);
        EXPECT_LT(panel.getLayout().lineCapacity, smallLines);
        variables.set("bigfont", "0", AccessLevel::Program);
        shown.drawPanel(panel, 0.0f, "panel-normal-font");
        EXPECT_EQ(panel.getLayout().fontSize, 7);
    }
    // A panel that is gone hears of the setting no more.
    variables.set("bigfont", "1", AccessLevel::Program);
    variables.set("bigfont", "0", AccessLevel::Program);
}

/// A world with a building of every kind, team bases, tanks of three teams and flags, and the
/// user's tank at its centre facing north.
class RadarScene {
public:
    RadarScene() {
        WorldDecoder decoder(std::make_unique<GameWorld>());
        decoder.setGameStyle(0x0001);
        decoder.setMaxPlayers(8);
        decoder.setMaxShots(3);
        decoder.setMaxFlags(2);
        decoder.addBox(BoxBuilding({100.0f, 100.0f, 0.0f}, 0.0f, 20.0f, 20.0f, 10.0f, false, false, false));
        decoder.addBox(BoxBuilding({-100.0f, 100.0f, 40.0f}, 0.0f, 20.0f, 20.0f, 10.0f, false, false, false));
        decoder.addPyramid(PyramidBuilding({150.0f, -100.0f, 0.0f}, 0.5f, 15.0f, 15.0f, 10.0f, false, false));
        decoder.addWall(WallObstacle({0.0f, -300.0f, 0.0f}, 0.0f, 100.0f, 10.0f));
        decoder.addTeleporter(
            Teleporter({-150.0f, -100.0f, 0.0f}, 0.0f, 1.0f, 20.0f, 20.0f, 1.0f, false, false));
        decoder.addTeamBase(TeamId::RedTeam, {200.0f, 200.0f, 0.0f}, 0.0f, 30.0f, 30.0f, 0.0f);
        world.reset(static_cast<GameWorld*>(decoder.takeWorld().release()));
        GameWorld::setCurrentWorld(world.get());
        world->makePlayerTable();
        FlagRecord& greenFlag = world->getFlags()[0];
        greenFlag.kind = &Flags::GreenTeam;
        greenFlag.status = FlagStatus::OnGround;
        greenFlag.position = {-200.0f, 0.0f, 0.0f};

        red = addTank(1, TeamId::RedTeam, {100.0f, -50.0f, 0.0f});
        fireRed(redShot({50.0f, 0.0f, 0.0f}, 0));
        NetPlayer* paused = addTank(2, TeamId::GreenTeam, {-50.0f, -50.0f, 0.0f});
        paused->setStatus(PlayerStatus::Alive | PlayerStatus::Paused);
        stealthy = addTank(3, TeamId::BlueTeam, {0.0f, 150.0f, 0.0f});
        stealthy->setFlag(Flags::Stealth);
        world->setPlayerCount(4);

        user = std::make_unique<UserPlayer>(0, "radar", "");
        user->changeTeam(TeamId::PurpleTeam);
        user->setStatus(PlayerStatus::Alive);
        user->move({0.0f, 0.0f, 0.0f}, std::numbers::pi_v<float> / 2.0f);
        UserPlayer::setCurrent(user.get());
    }
    ~RadarScene() {
        UserPlayer::setCurrent(nullptr);
        user.reset();
        GameWorld::setCurrentWorld(nullptr);
    }

    /// A shot of the red tank flying north.
    static FireRecord redShot(const Vec3& position, std::uint16_t shotId,
                              const FlagKind* flag = &Flags::Null) {
        FireRecord shot;
        shot.shot.playerId = 1;
        shot.shot.shotId = shotId;
        shot.shot.position = position;
        shot.shot.velocity = {0.0f, 100.0f, 0.0f};
        shot.shot.team = TeamId::RedTeam;
        shot.flag = flag;
        shot.lifetime = 3.0f;
        return shot;
    }
    /// The red tank fires the shot where it stands.
    void fireRed(const FireRecord& shot) {
        red->addShot(shot);
        red->move({100.0f, -50.0f, 0.0f}, 0.0f);
    }

    NetPlayer* addTank(std::uint8_t id, TeamId team, const Vec3& position) {
        auto tank = std::make_unique<NetPlayer>(id, team, "tank", "", PlayerType::TankPlayer);
        tank->setStatus(PlayerStatus::Alive);
        tank->move(position, 0.0f);
        NetPlayer* made = tank.get();
        *world->getPlayerSlot(id) = std::move(tank);
        return made;
    }

    std::unique_ptr<GameWorld> world;
    std::unique_ptr<UserPlayer> user;
    NetPlayer* red = nullptr;
    NetPlayer* stealthy = nullptr;
};

/// The scene on the radar of a panel laid out in the window.
struct RadarPanel {
    explicit RadarPanel(const PanelWindow& shown)
        : radar(*shown.renderer, *scene.world), panel(*shown.view, *shown.renderer) {
        panel.setRadarRenderer(&radar);
        panel.layout();
        square = panel.getLayout().radar;
    }

    RadarScene scene;
    RadarRenderer radar;
    ControlPanel panel;
    PanelRect square;
};

/// The pixel of the radar's square that shows a place of the world at the range.
std::array<int, 2> radarPoint(const PanelRect& square, float range, float x, float y) {
    const float perUnit = static_cast<float>(square.width) / (2.0f * range);
    return {square.x + square.width / 2 + static_cast<int>(std::lround(x * perUnit)),
            square.y + square.height / 2 + static_cast<int>(std::lround(y * perUnit))};
}

class RadarDrawTest : public PanelDrawTest {
protected:
    /// One frame of panel and radar, as the frame loop draws them.
    Picture drawFrame(PanelWindow& shown, ControlPanel& panel, RadarRenderer& radar, bool blank,
                      const char* name) {
        shown.clear(0.0f);
        panel.render(*shown.renderer);
        radar.render(*shown.renderer, blank);
        DrawState::resetAll();
        return readPicture(shown.view->getWidth(), shown.view->getHeight(), name);
    }
};

TEST_F(RadarDrawTest, TheMapShowsBuildingsTanksAndFlagsAroundTheUser) {
    for (const auto& [width, height] : {std::array{640, 480}, std::array{1280, 1024}}) {
        if (!fits(width, height)) continue;
        PanelWindow shown(*window, width, height);
        ASSERT_TRUE(shown.sized);
        shown.setOpacity(1.0f);
        shown.renderer->getViewVolume().setLens(1.0f, 1.0f, 1000.0f, width, height,
                                                shown.view->getViewHeight());
        RadarPanel on(shown);
        auto& [scene, radar, panel, square] = on;
        VariableCache::enhancedRadar = true;

        const auto pixelOf = [&](const Picture& picture, float range, float x, float y) {
            const auto [px, py] = radarPoint(square, range, x, y);
            return picture.at(px, py);
        };
        const Picture picture = drawFrame(shown, panel, radar, false, "radar");
        // The user's tank white in the centre, the red tank in red, the paused green one dimmed.
        EXPECT_TRUE(isWhite(pixelOf(picture, 400.0f, 0.0f, 0.0f))) << width;
        const Vec3& redColor = teamRadarColor(TeamId::RedTeam);
        const std::uint8_t* redTank = pixelOf(picture, 400.0f, 100.0f, -50.0f);
        EXPECT_NEAR(redTank[0], redColor.r * 255.0f, 3.0f) << width;
        EXPECT_NEAR(redTank[1], redColor.g * 255.0f, 3.0f) << width;
        const std::uint8_t* pausedTank = pixelOf(picture, 400.0f, -50.0f, -50.0f);
        EXPECT_NEAR(pausedTank[1], 0.4f * teamRadarColor(TeamId::GreenTeam).g * 255.0f, 3.0f) << width;
        // The stealthy tank is not there.
        EXPECT_TRUE(isDark(pixelOf(picture, 400.0f, 0.0f, 150.0f))) << width;
        // A box level with the user in full colour, one 40 units up at the shade's floor.
        const std::uint8_t* levelBox = pixelOf(picture, 400.0f, 100.0f, 100.0f);
        const std::uint8_t* highBox = pixelOf(picture, 400.0f, -100.0f, 100.0f);
        EXPECT_NEAR(levelBox[1], 128, 3) << width;
        EXPECT_NEAR(highBox[1], 0.35f * 127.5f, 3) << width;
        EXPECT_NEAR(levelBox[2], 128, 3) << width;

        // Unenhanced, every building has the one colour.
        VariableCache::enhancedRadar = false;
        const Picture flat = drawFrame(shown, panel, radar, false, "radar-flat");
        EXPECT_NEAR(pixelOf(flat, 400.0f, -100.0f, 100.0f)[1], 128, 3) << width;

        // Half the range doubles every distance: the red tank moves out, the far wall leaves.
        VariableDatabase::instance().set("displayRadarRange", "0.25", AccessLevel::Program);
        const Picture closer = drawFrame(shown, panel, radar, false, "radar-near");
        EXPECT_NEAR(pixelOf(closer, 200.0f, 100.0f, -50.0f)[0], redColor.r * 255.0f, 3.0f) << width;
        EXPECT_TRUE(isDark(pixelOf(closer, 400.0f, 100.0f, -50.0f))) << width;
        VariableDatabase::instance().set("displayRadarRange", "0.5", AccessLevel::Program);

        // A Seer sees the stealthy tank; under Colorblindness every tank has the rogue colour.
        scene.user->setFlag(Flags::Seer);
        const Picture seer = drawFrame(shown, panel, radar, false, "radar-seer");
        EXPECT_TRUE(isLit(pixelOf(seer, 400.0f, 0.0f, 150.0f))) << width;
        scene.user->setFlag(Flags::Colorblindness);
        const Picture colorblind = drawFrame(shown, panel, radar, false, "radar-colorblind");
        const Vec3& rogue = teamRadarColor(TeamId::RogueTeam);
        const std::uint8_t* blindTank = pixelOf(colorblind, 400.0f, 100.0f, -50.0f);
        EXPECT_NEAR(blindTank[0], rogue.r * 255.0f, 3.0f) << width;
        EXPECT_NEAR(blindTank[1], rogue.g * 255.0f, 3.0f) << width;
        EXPECT_NEAR(blindTank[2], rogue.b * 255.0f, 3.0f) << width;
        scene.user->setFlag(Flags::Null);

        // A paused user's radar is blank.
        const Picture blank = drawFrame(shown, panel, radar, true, "radar-blank");
        EXPECT_EQ(blank.count(square.x, square.y, square.x + square.width, square.y + square.height, isLit),
                  0)
            << width;
    }
}

TEST_F(RadarDrawTest, OtherTanksShotsLieOverTheTanks) {
    PanelWindow shown(*window, 640, 480);
    ASSERT_TRUE(shown.sized);
    shown.setOpacity(1.0f);
    RadarPanel on(shown);
    auto& [scene, radar, panel, square] = on;
    // A shot of the red tank passing right over the paused green one.
    scene.fireRed(RadarScene::redShot({-50.0f, -50.0f, 0.0f}, 1));
    const Picture picture = drawFrame(shown, panel, radar, false, "radar-shot-over-tank");
    const auto [x, y] = radarPoint(square, 400.0f, -50.0f, -50.0f);
    EXPECT_GT(picture.count(x - 1, y - 1, x + 2, y + 2, isWhite), 0);
}

TEST_F(RadarDrawTest, InvisibleBulletsNeverShowOnTheRadar) {
    PanelWindow shown(*window, 640, 480);
    ASSERT_TRUE(shown.sized);
    shown.setOpacity(1.0f);
    for (const auto& [flag, shows] :
         {std::pair{&Flags::Null, true}, std::pair{&Flags::InvisibleBullet, false}}) {
        RadarPanel on(shown);
        auto& [scene, radar, panel, square] = on;
        // A shot of the red tank in an empty corner of the map.
        scene.fireRed(RadarScene::redShot({150.0f, -150.0f, 0.0f}, 1, flag));
        const Picture picture = drawFrame(shown, panel, radar, false, "radar-invisible-bullet");
        const auto [x, y] = radarPoint(square, 400.0f, 150.0f, -150.0f);
        EXPECT_EQ(picture.count(x - 2, y - 2, x + 3, y + 3, isLit) > 0, shows) << flag->name;
    }
}

TEST_F(RadarDrawTest, AJammedRadarShowsNoiseAndHidesTheMap) {
    PanelWindow shown(*window, 640, 480);
    ASSERT_TRUE(shown.sized);
    shown.setOpacity(1.0f);
    RadarPanel on(shown);
    auto& [scene, radar, panel, square] = on;
    const int area = square.width * square.height;
    // The frames that the noise level and the random sequence make noise, foretold; a noise frame
    // also draws the part of the noise picture it shows.
    std::vector<bool> foretold;
    seedRandom(7);
    RadarJamming model;
    model.set(true);
    for (int frame = 0; frame < 40; ++frame) {
        const bool noise = model.isNoiseFrame(randomFraction());
        foretold.push_back(noise);
        if (noise) {
            randomFraction();
            model.afterNoiseFrame();
        } else {
            model.afterClearFrame();
        }
    }
    ASSERT_GT(std::count(foretold.begin(), foretold.end(), false), 0);
    ASSERT_GT(std::count(foretold.begin(), foretold.end(), true), 30);

    seedRandom(7);
    radar.setJamming(true);
    for (int frame = 0; frame < 40; ++frame) {
        const Picture picture = drawFrame(shown, panel, radar, false, "radar-jammed");
        const int lit =
            picture.count(square.x, square.y, square.x + square.width, square.y + square.height, isLit);
        if (foretold[static_cast<std::size_t>(frame)])
            EXPECT_GT(lit, area / 2) << "frame " << frame;
        else
            EXPECT_LT(lit, area / 4) << "frame " << frame;
    }
    radar.setJamming(false);
    const Picture clear = drawFrame(shown, panel, radar, false, "radar-unjammed");
    EXPECT_LT(clear.count(square.x, square.y, square.x + square.width, square.y + square.height, isLit),
              area / 4);
}

} // namespace
} // namespace vorlak
