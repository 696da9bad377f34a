// The heads-up display drawn in a real window with the game's fonts: its three layouts at a small
// and a large window, the dimming rule, the cracks, the alerts' places, the flag help, the typed
// line's keyboard focus and the heading markers of one frame.

#include "GlTestWindow.h"

#include "config/GameVariables.h"
#include "config/KeyEvent.h"
#include "config/TranslationCatalog.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "ogl/DrawState.h"
#include "ogl/OpenGLTexFont.h"
#include "ogl/OpenGl.h"
#include "render/MainView.h"
#include "render/ViewRenderer.h"
#include "render/ViewVolume.h"
#include "system/AppWindow.h"
#include "system/DisplayDevice.h"
#include "system/SystemFactory.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/hud/HudFrame.h"
#include "vorlak/hud/PlayerLabels.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiTextField.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/tanks/NetPlayer.h"
#include "vorlak/tanks/UserPlayer.h"
#include "world/WorldDecoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace vorlak {
namespace {

using testing_support::openTestWindow;

/// The platform's display, for the screen's size; kept to the end of the process like the window.
DisplayDevice* screenDisplay() {
    static DisplayDevice* display =
        std::getenv("DISPLAY") ? makePlatformFactory().release()->createDisplayDevice().release() : nullptr;
    return display;
}

/// A picture read back from the window, bottom row first.
struct Picture : testing_support::WindowPicture {
    int lit(int x0, int y0, int x1, int y1) const {
        return count(x0, y0, x1, y1,
                     [](const std::uint8_t* p) { return p[0] > 60 || p[1] > 60 || p[2] > 60; });
    }
};

bool isWhite(const std::uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
/// The HUD's own orange.
bool isHudOrange(const std::uint8_t* p) { return p[0] > 200 && p[1] > 120 && p[1] < 200 && p[2] < 80; }
bool isPureRed(const std::uint8_t* p) { return p[0] > 200 && p[1] < 40 && p[2] < 40; }

HudTank tank(int slot, const char* callsign, int score, TeamId team) {
    HudTank made;
    made.slot = slot;
    made.callsign = callsign;
    made.score = static_cast<std::int16_t>(score);
    made.wins = static_cast<std::int16_t>(score > 0 ? score : 0);
    made.losses = static_cast<std::int16_t>(score < 0 ? -score : 0);
    made.team = team;
    made.alive = true;
    return made;
}

/// A game of four tanks and an observer, with the user on the blue team.
HudFrame sampleGame() {
    HudFrame frame;
    frame.hasWorld = true;
    HudUserTank user;
    user.tank = tank(-1, "Gunner", 2, TeamId::BlueTeam);
    user.firing = FiringStatus::Ready;
    frame.user = user;
    frame.tanks = {tank(0, "Viper", 5, TeamId::RedTeam), tank(1, "Moss", -1, TeamId::GreenTeam),
                   tank(2, "Otter", 3, TeamId::BlueTeam), tank(3, "Ghost", 0, TeamId::ObserverTeam),
                   tank(4, "Rook", 1, TeamId::RedTeam)};
    frame.tanks[0].flag = &Flags::GuidedMissile;
    frame.tanks[4].paused = true;
    frame.teams[teamIndex(TeamId::RedTeam)] = {2, 6, 1};
    frame.teams[teamIndex(TeamId::GreenTeam)] = {1, 0, 1};
    frame.teams[teamIndex(TeamId::BlueTeam)] = {2, 5, 0};
    frame.clockHours = 9;
    frame.clockMinutes = 41;
    return frame;
}

class HudDrawTest : public ::testing::Test {
protected:
    /// The window at this size with a new display for it; false (and a note why) when there is none.
    bool open(int width, int height) {
        // Windows draws nothing of a window beyond the screen; an X server draws it all.
        DisplayDevice* screen = screenDisplay();
        if (!VORLAK_DRAWS_BEYOND_SCREEN && screen &&
            (width > screen->getWidth() || height > screen->getHeight())) {
            std::printf("the screen holds no %d x %d window: not drawn\n", width, height);
            return false;
        }
        window = openTestWindow(width, height);
        if (window == nullptr || screen == nullptr) {
            std::printf("no display for an OpenGL context\n");
            return false;
        }
        int shownWidth = 0;
        int shownHeight = 0;
        for (int i = 0; i < 50 && (shownWidth != width || shownHeight != height); ++i) {
            window->yieldToSystem();
            window->getSize(shownWidth, shownHeight);
        }
        if (shownWidth != width || shownHeight != height) {
            std::printf("the screen holds no %d x %d window: not drawn\n", width, height);
            window = nullptr;
            return false;
        }
        // The context takes the new size of its drawable at a swap.
        window->swapBuffers();
        window->makeCurrent();
        VariableDatabase& variables = VariableDatabase::instance();
        variables.set("directory", VORLAK_DATA_DIRECTORY, AccessLevel::Program);
        variables.set("displayScore", "1", AccessLevel::Program);
        variables.set("displayLabels", "1", AccessLevel::Program);
        variables.set("smooth", "0", AccessLevel::Program);
        variables.set("_burrowDepth", "-1.32", AccessLevel::Program);
        view = std::make_unique<MainView>(*window);
        renderer = std::make_unique<ViewRenderer>(*view);
        hud = std::make_unique<HUDRenderer>(*screen, *renderer);
        DrawState::resetAll();
        return true;
    }

    void TearDown() override {
        HUDui::setFocus(nullptr);
        hud.reset();
        renderer.reset();
        view.reset();
        if (window) {
            EXPECT_EQ(testing_support::takeGlError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }

    Picture draw(HudFrame& frame, const char* name = nullptr) {
        const int width = view->getWidth();
        const int height = view->getHeight();
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glViewport(view->getOriginX(), view->getOriginY(), width, height);
        glScissor(0, 0, width, height);
        hud->renderFrame(*renderer, frame);
        DrawState::resetAll();

        Picture picture{testing_support::readWindowPicture(width, height)};
        if (name) testing_support::keepPicture(name, picture);
        return picture;
    }

    AppWindow* window = nullptr;
    std::unique_ptr<MainView> view;
    std::unique_ptr<ViewRenderer> renderer;
    std::unique_ptr<HUDRenderer> hud;
};

TEST_F(HudDrawTest, ThreeLayoutsAtTwoWindowSizes) {
    for (const auto& [width, height] : {std::array{640, 480}, std::array{1920, 1080}}) {
        if (!open(width, height)) continue;
        const std::string size = std::to_string(width);
        const int cx = width / 2;
        const int cy = height / 2;
        // The first frame lays the display out for the window.
        HudFrame frame = sampleGame();
        draw(frame);
        const int edge = hud->getMouseBoxEdge();
        EXPECT_GT(edge, hud->getMouseDeadZone());

        // Playing: status line along the top, alerts, score sheet, flag help, tapes with markers.
        frame.user->tank.position.z = -0.4f;
        hud->setPlayingMode(true);
        hud->setHeading(0.3f);
        hud->setAltitude(12.0f);
        hud->showAltitudeTape(true);
        hud->setRemainingTime(754);
        hud->setFrameRate(59.6f);
        hud->setFrameDrawTime(0.004f);
        hud->showAlert(0, "Killed by Viper", 4.0f, true);
        hud->showAlert(1, "You are now on the Blue Team", 8.0f, false);
        hud->showFlagHelp(Flags::GuidedMissile, 60.0f);
        hud->addHeadingMarker(0.3f, 1.0f, 0.0f, 0.0f);
        hud->addHeadingMarker(0.3f + 3.0f, 1.0f, 1.0f, 0.0f);
        const Picture playing = draw(frame, ("hud-playing-" + size).c_str());
        const int statusHeight = height / 24;
        EXPECT_GT(playing.lit(0, height - statusHeight - 4, width / 3, height), 20) << size;
        EXPECT_GT(playing.lit(width / 3, height - statusHeight - 4, 2 * width / 3, height), 20) << size;
        EXPECT_GT(playing.count(0, 0, width, height, isPureRed), 20) << size;
        // The mouse box in the HUD colour, its outer square at the edge.
        EXPECT_GT(playing.count(cx - edge - 1, cy - edge - 1, cx + edge + 1, cy + edge + 1, isHudOrange),
                  7 * edge)
            << size;
        // Lines on whole coordinates fall on either pixel beside them.
        EXPECT_GT(playing.count(cx + edge - 1, cy - 3, cx + edge + 1, cy + 3, isHudOrange), 3) << size;
        const int deadZone = hud->getMouseDeadZone();
        EXPECT_GT(playing.count(cx - deadZone - 1, cy - 3, cx - deadZone + 1, cy + 3, isHudOrange), 3)
            << size;
        EXPECT_EQ(playing.count(cx - deadZone + 2, cy - deadZone + 2, cx + deadZone - 2, cy + deadZone - 2,
                                isHudOrange),
                  0)
            << size;
        // The score sheet's lines at the left, in team colours; the flag help below the box.
        EXPECT_GT(playing.lit(0, cy, width / 3, height - 3 * statusHeight), 100) << size;
        EXPECT_GT(playing.lit(width / 8, 0, 7 * width / 8, cy - edge), 50) << size;
        // The yellow marker is off the tape: an arrow at one of its ends.
        EXPECT_GT(playing.count(cx - edge - 8, cy + edge, cx + edge + 8, cy + edge + 10,
                                [](const std::uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] < 60; }),
                  4)
            << size;
        EXPECT_EQ(hud->getHeadingMarkerCount(), 0u);

        // Not playing: no tapes, the blinking hint to start in the middle.
        hud->setPlayingMode(false);
        frame.user->tank.alive = false;
        frame.user->firing = FiringStatus::Deceased;
        hud->setRestartKeyName("\"r\"");
        const Picture waiting = draw(frame, ("hud-notplaying-" + size).c_str());
        EXPECT_EQ(waiting.count(cx - edge, cy - edge, cx + edge + 1, cy + edge + 1, isHudOrange), 0) << size;
        EXPECT_GT(waiting.count(0, cy, width, cy + height / 10, isWhite), 50) << size;

        // Roaming: player labels over the tanks in view, the observer label, and no tapes without
        // an altitude.
        hud->setRoamingMode(true);
        hud->setObserverLabel("Roaming");
        hud->setAltitude(-1.0f);
        ViewVolume& volume = renderer->getViewVolume();
        volume.setLens(std::numbers::pi_v<float> / 3.0f, 1.0f, 1000.0f, width, height, height);
        volume.placeEye({0.0f, 0.0f, 2.0f}, {0.0f, 100.0f, 2.0f});
        frame.tanks[0].position = {-20.0f, 60.0f, 0.0f};
        frame.tanks[1].position = {20.0f, 60.0f, 0.0f};
        frame.tanks[2].position = {0.0f, -60.0f, 0.0f};
        frame.tanks[4].alive = false;
        frame.tanks[4].position = {0.0f, 60.0f, 0.0f};
        const Picture roaming = draw(frame, ("hud-roaming-" + size).c_str());
        const auto labelNear = [&](const Vec3& position) {
            const auto at = projectToWindow(position, volume.getViewMatrix(), volume.getProjectionMatrix(),
                                            {0, 0, width, height});
            if (!at) return 0;
            const int x = static_cast<int>(at->x);
            const int y = static_cast<int>(at->y);
            return roaming.lit(x - width / 20, y - height / 20, x + width / 20, y + 2);
        };
        EXPECT_GT(labelNear(frame.tanks[0].position), 10) << size;
        EXPECT_GT(labelNear(frame.tanks[1].position), 10) << size;
        EXPECT_EQ(labelNear(frame.tanks[4].position), 0) << size;
        EXPECT_EQ(roaming.count(cx - edge, cy - edge, cx + edge + 1, cy + edge + 1, isHudOrange), 0) << size;
        EXPECT_GT(roaming.lit(width / 3, height - statusHeight - 4, 2 * width / 3, height), 20) << size;
        hud->setRoamingMode(false);

        // Above an opaque panel the picture is the upper part of the window: nothing goes below it.
        view->setFullHeight(false);
        view->onResize();
        hud->layout(false);
        hud->setPlayingMode(true);
        frame = sampleGame();
        hud->setAltitude(30.0f);
        const Picture above = draw(frame, ("hud-panel-" + size).c_str());
        const int bottom = view->getHeight() - view->getViewHeight();
        ASSERT_GT(bottom, 0) << size;
        EXPECT_EQ(above.lit(0, 0, width, bottom), 0) << size;
        EXPECT_GT(above.lit(0, bottom, width, height), 100) << size;
        view->setFullHeight(true);
        view->onResize();

        TearDown();
    }
}

TEST_F(HudDrawTest, DimmedColoursAreAFifthAsBright) {
    if (!open(640, 480)) GTEST_SKIP() << "no 640 x 480 window";
    HudFrame frame = sampleGame();
    hud->setPlayingMode(true);
    hud->showAlert(0, "WARNING", 10.0f, true);
    const auto reddest = [](const Picture& picture) {
        int most = 0;
        for (int y = picture.height / 2; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (picture.at(x, y)[1] < 10 && picture.at(x, y)[2] < 10)
                    most = std::max(most, int{picture.at(x, y)[0]});
        return most;
    };
    EXPECT_GE(reddest(draw(frame)), 250);
    hud->setDimmed(true);
    const int dimmedRed = reddest(draw(frame, "hud-dimmed"));
    EXPECT_GE(dimmedRed, 49);
    EXPECT_LE(dimmedRed, 53);
}

TEST_F(HudDrawTest, AlertLinesTakeRoomOnlyWhenLit) {
    if (!open(640, 480)) GTEST_SKIP() << "no 640 x 480 window";
    HudFrame frame = sampleGame();
    hud->setPlayingMode(true);
    VariableDatabase::instance().set("displayScore", "0", AccessLevel::Program);
    hud->showAlert(-3, "zero", 5.0f, false);
    hud->showAlert(7, "two", 5.0f, true);
    EXPECT_EQ(hud->getAlertText(0), "zero");
    EXPECT_EQ(hud->getAlertText(1), "");
    EXPECT_EQ(hud->getAlertText(2), "two");
    const Picture picture = draw(frame, "hud-alerts");
    // The white line and, right under it, the red one: the idle line between takes no room.
    // Rows of the middle third, below the status line.
    const auto rows = [&](auto test) {
        int top = -1;
        int lowest = picture.height;
        for (int y = 0; y < picture.height - 30; ++y)
            if (picture.count(picture.width / 3, y, 2 * picture.width / 3, y + 1, test) > 0) {
                top = std::max(top, y);
                lowest = std::min(lowest, y);
            }
        return std::pair{lowest, top};
    };
    const auto [whiteLow, whiteTop] = rows(isWhite);
    const auto [redLow, redTop] = rows(isPureRed);
    const HudFontChoice& alertSize = hud->getLayout().alertFont;
    OpenGLTexFont alertFont = getFont(alertSize.face, true);
    alertFont.setSize(alertSize.size, alertSize.size);
    const float spacing = alertFont.letterSpacing();
    EXPECT_LT(redTop, whiteLow);
    EXPECT_NEAR(static_cast<float>(whiteLow - redLow), spacing, 2.0f);

    // An empty text clears a line at once; a lapsed duration too.
    hud->showAlert(0, "", 0.0f, false);
    EXPECT_EQ(hud->getAlertText(0), "");
    hud->showAlert(1, "brief", 0.02f, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    Timestamp::setTick();
    EXPECT_EQ(hud->getAlertText(1), "");
}

TEST_F(HudDrawTest, CracksGrowFromTheCentre) {
    if (!open(640, 480)) GTEST_SKIP() << "no 640 x 480 window";
    HudFrame frame = sampleGame();
    hud->setPlayingMode(false);
    hud->showCracks(false);
    hud->showCracks(true);
    const CrackPattern first = hud->getCrackPattern();
    hud->showCracks(true);
    EXPECT_EQ(hud->getCrackPattern(), first);
    hud->showCracks(false);
    EXPECT_EQ(hud->getCrackPattern(), first);
    hud->showCracks(true);
    EXPECT_NE(hud->getCrackPattern(), first);

    // Once grown, white lines three pixels wide leave the centre in every direction.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const Picture picture = draw(frame, "hud-cracks");
    const int cx = 320;
    const int cy = 240;
    const int reach = hud->getMouseBoxEdge() / 2;
    EXPECT_GT(picture.count(cx - reach, cy - reach, cx + reach, cy + reach, isWhite), 8 * reach);
    EXPECT_TRUE(isWhite(picture.at(cx, cy)));
}

TEST_F(HudDrawTest, FlagHelpWrapsToTheView) {
    if (!open(640, 480)) GTEST_SKIP() << "no 640 x 480 window";
    HudFrame frame = sampleGame();
    draw(frame);
    hud->showFlagHelp(Flags::GuidedMissile, 60.0f);
    const std::string& text = hud->getFlagHelpText();
    ASSERT_GE(hud->getFlagHelpLineCount(), 1);
    EXPECT_EQ(text.back(), '\0');
    EXPECT_EQ(text.front(), ' ');
    EXPECT_NE(text.find("track"), std::string::npos);
    hud->showFlagHelp(Flags::Null, 0.0f);
    EXPECT_EQ(hud->getFlagHelpText(), "");
    EXPECT_EQ(hud->getFlagHelpLineCount(), 0);
}

TEST_F(HudDrawTest, TypedLineTakesTheKeyboard) {
    if (!open(640, 480)) GTEST_SKIP() << "no 640 x 480 window";
    hud->beginCompose("Send to all:");
    EXPECT_TRUE(hud->isComposing());
    ASSERT_EQ(HUDui::getFocus(), &hud->getComposeField());
    for (const char c : std::string("hi!")) EXPECT_TRUE(HUDui::dispatchKeyPress(KeyEvent::ofCharacter(c)));
    EXPECT_EQ(hud->getComposeText(), "hi!");
    // The field sits at the bottom of the picture, right of its prompt.
    EXPECT_GT(hud->getComposeField().getX(), 0.0f);
    EXPECT_LT(hud->getComposeField().getY(), 20.0f);
    HudFrame frame = sampleGame();
    const Picture picture = draw(frame, "hud-compose");
    EXPECT_GT(picture.lit(0, 0, 640, 20), 30);

    // A prompt without typing takes no characters; setting the text makes it editable again.
    hud->setComposePrompt("Silence: ", false);
    EXPECT_EQ(hud->getComposeText(), "");
    EXPECT_FALSE(HUDui::dispatchKeyPress(KeyEvent::ofCharacter('x')));
    hud->setComposeText("Viper");
    EXPECT_TRUE(HUDui::dispatchKeyPress(KeyEvent::ofCharacter('s')));
    EXPECT_EQ(hud->getComposeText(), "Vipers");

    hud->setComposePrompt("", true);
    EXPECT_FALSE(hud->isComposing());
    EXPECT_EQ(HUDui::getFocus(), nullptr);

    // A display that goes while its line has the keyboard takes the focus with it.
    hud->beginCompose("Send:");
    hud.reset();
    EXPECT_EQ(HUDui::getFocus(), nullptr);
}

TEST_F(HudDrawTest, HeadingMarkersOfTheLatestFrameOnly) {
    if (!open(640, 480)) GTEST_SKIP() << "no 640 x 480 window";
    Timestamp::setTick();
    hud->addHeadingMarker(0.0f, 1.0f, 0.0f, 0.0f);
    hud->addHeadingMarker(1.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(hud->getHeadingMarkerCount(), 2u);
    // Frames that draw no display do not pile their markers up.
    for (int frame = 0; frame < 3; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Timestamp::setTick();
        hud->addHeadingMarker(0.5f, 0.0f, 1.0f, 0.0f);
        EXPECT_EQ(hud->getHeadingMarkerCount(), 1u);
    }
    hud->addHeadingMarker(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f, 0.0f);
    hud->addHeadingMarker(std::numeric_limits<float>::infinity(), 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(hud->getHeadingMarkerCount(), 1u);
    HudFrame frame = sampleGame();
    hud->setPlayingMode(false);
    draw(frame);
    EXPECT_EQ(hud->getHeadingMarkerCount(), 0u);

    // Headings: 90 - azimuth in degrees; an azimuth that gives none keeps the last.
    hud->setHeading(std::numbers::pi_v<float>);
    EXPECT_NEAR(hud->getHeading(), 270.0f, 1e-3f);
    hud->setHeading(std::numeric_limits<float>::quiet_NaN());
    hud->setHeading(std::numeric_limits<float>::infinity());
    EXPECT_NEAR(hud->getHeading(), 270.0f, 1e-3f);
}

/// The display reads the joined game itself: the user's tank, the world's players and its style;
/// the hunt chosen on the sheet reaches the chosen player.
TEST_F(HudDrawTest, ReadsTheJoinedGame) {
    if (!open(640, 480)) GTEST_SKIP() << "no 640 x 480 window";
    static const bool prepared = [] {
        loadGameVariableDefaults();
        initVariableCache();
        return true;
    }();
    (void)prepared;
    refreshVariableCache();
    WorldDecoder decoder(std::make_unique<GameWorld>());
    decoder.setMaxPlayers(8);
    decoder.setMaxShots(3);
    std::unique_ptr<GameWorld> world(static_cast<GameWorld*>(decoder.takeWorld().release()));
    GameWorld::setCurrentWorld(world.get());
    world->makePlayerTable();
    const auto addTank = [&](std::uint8_t id, const char* callsign, int wins) {
        auto made = std::make_unique<NetPlayer>(id, TeamId::RedTeam, callsign, "", PlayerType::TankPlayer);
        made->setStatus(PlayerStatus::Alive);
        made->changeScore(wins, 0, 0);
        NetPlayer* tank = made.get();
        *world->getPlayerSlot(id) = std::move(made);
        return tank;
    };
    NetPlayer* leader = addTank(1, "Leader", 4);
    NetPlayer* second = addTank(3, "Second", 2);
    world->setPlayerCount(4);
    auto user = std::make_unique<UserPlayer>(0, "Gunner", "");
    user->changeTeam(TeamId::BlueTeam);
    UserPlayer::setCurrent(user.get());

    hud->setPlayingMode(false);
    hud->setHuntMode(true);
    hud->setHuntCursor(1);
    hud->setHuntChosen(true);
    hud->render(*renderer);
    EXPECT_FALSE(leader->isHunted());
    EXPECT_TRUE(second->isHunted());
    EXPECT_TRUE(hud->hasHuntTarget());
    EXPECT_FALSE(hud->isHuntMode());

    // Once the hunted player has left, the choice lapses and nobody is marked any more.
    *world->getPlayerSlot(3) = nullptr;
    hud->render(*renderer);
    EXPECT_FALSE(hud->hasHuntTarget());
    leader->setHunted(true);
    hud->render(*renderer);
    EXPECT_FALSE(leader->isHunted());

    UserPlayer::setCurrent(nullptr);
    user.reset();
    GameWorld::setCurrentWorld(nullptr);
}

TEST_F(HudDrawTest, TheBigFontSettingTakesEffectAtTheNextFrame) {
    if (!open(640, 480)) GTEST_SKIP() << "no 640 x 480 window";
    VariableDatabase& variables = VariableDatabase::instance();
    variables.set("bigfont", "0", AccessLevel::Program);
    HudFrame frame = sampleGame();
    draw(frame);
    EXPECT_EQ(hud->getLayout().scoreFont.size, 10.0f);
    EXPECT_EQ(hud->getLayout().scoreFont.face, kFontFixedMedium);

    // The GUI options set it while the game runs, with no resize to follow.
    variables.set("bigfont", "1", AccessLevel::Program);
    draw(frame);
    EXPECT_EQ(hud->getLayout().scoreFont.size, 15.0f);
    EXPECT_EQ(hud->getLayout().scoreFont.face, kFontFixedBold);
    variables.set("bigfont", "0", AccessLevel::Program);
    draw(frame);
    EXPECT_EQ(hud->getLayout().scoreFont.size, 10.0f);

    // A display that is gone hears of the setting no more.
    hud.reset();
    variables.set("bigfont", "1", AccessLevel::Program);
    variables.set("bigfont", "0", AccessLevel::Program);
}

TEST_F(HudDrawTest, RestartHintNamesTheKey) {
    if (!open(640, 480)) GTEST_SKIP() << "no 640 x 480 window";
    EXPECT_EQ(hud->getRestartLabel(), "Press %s to start");
    hud->setRestartKeyName("\"r\" or Right Mouse");
    EXPECT_EQ(hud->getRestartLabel(), "Press \"r\" or Right Mouse to start");
    hud->setRestartKeyName("100%s");
    EXPECT_EQ(hud->getRestartLabel(), "Press 100%s to start");

    // A translation is filled in, never used as a format, whatever it holds.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("hud-draw-l10n-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder / "l10n");
    std::ofstream(folder / "l10n" / "vorlak_xt.po") << "msgid \"Press %s to start\"\nmsgstr \"%n%x go %s\"\n";
    {
        TranslationCatalogSet catalogs(folder.string(), "vorlak");
        ASSERT_NE(catalogs.getCatalog("xt", true), nullptr);
        hud->setRestartKeyName("Right Mouse");
        EXPECT_EQ(hud->getRestartLabel(), "%n%x go Right Mouse");
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace vorlak
