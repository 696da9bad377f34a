// A joined game fed whatever a server may send: the input is a run of frames as the link delivers
// them (length, code, payload), each handed to the dispatcher, and then the frame loop's own game
// steps run for a few passes, without the window, the drawing and the sound. A server may make the
// client ignore a message or leave the game with a message, never crash, hang or quit it; and what
// the configuration file would hold must be the same before and after, so no message reaches a
// setting the player keeps.
//
// The first byte picks the world (free ground, teleporters, capture the flag, a rabbit chase with
// jumping and ricochet) in its low two bits and the passes (1 to 4) in the next two. Every input
// starts from the same joined game: the user's tank alive, three remote tanks, flags on the ground
// and on a tank, and a shot in flight. Shots and flags fetch their pictures from the texture
// library, which wants a GL context: a small window gives one, so the program needs a display. The
// heads-up display and the control panel are there as in play, so alerts and chat reach them.
#include "WorldLayout.h"

#include "VariableNames.h"
#include "base/ByteOrder.h"
#include "base/Random.h"
#include "config/BuiltinCommands.h"
#include "config/ConfigFile.h"
#include "config/GameVariables.h"
#include "config/KeyBindings.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "geometry/effects/BillboardSceneNode.h"
#include "network/Frame.h"
#include "network/MessageSender.h"
#include "network/Messages.h"
#include "ogl/DrawState.h"
#include "render/MainView.h"
#include "render/ViewRenderer.h"
#include "system/AppWindow.h"
#include "system/DisplayDevice.h"
#include "system/SystemFactory.h"
#include "system/VisualConfig.h"
#include "vorlak/hud/ControlPanel.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/play/ClientCommands.h"
#include "vorlak/play/FrameLoop.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/PlayingStart.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/ServerMessages.h"
#include "vorlak/startup/ClientSettings.h"
#include "vorlak/tanks/UserPlayer.h"
#include "world/FlagKind.h"
#include "world/GameStyle.h"
#include "world/WorldDecoder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace vorlak {
namespace {

constexpr std::uint8_t kMyId = 2;
constexpr std::array<std::uint8_t, 3> kRemoteIds{3, 4, 5};
/// One pass of a game running at 30 frames a second.
constexpr float kPassSeconds = 1.0f / 30.0f;

using Bytes = std::vector<std::uint8_t>;

// ---- the process's one set-up ---------------------------------------------------------------

/// A window for its GL context, kept to the end of the process as the game keeps its window,
/// and the playing phase's objects that the messages report to: the view and its renderer, the
/// heads-up display and the control panel.
struct ContextWindow {
    std::unique_ptr<SystemFactory> factory;
    std::unique_ptr<DisplayDevice> display;
    std::unique_ptr<VisualConfig> visual;
    std::unique_ptr<AppWindow> window;
    std::unique_ptr<MainView> view;
    std::unique_ptr<ViewRenderer> renderer;
    std::unique_ptr<HUDRenderer> hud;
    std::unique_ptr<ControlPanel> panel;
};

void openContextWindow() {
    const auto fail = [] {
        std::fprintf(stderr, "fuzz_game: needs a display for its GL context (DISPLAY, or xvfb-run)\n");
        std::exit(2);
    };
    if (std::getenv("DISPLAY") == nullptr) fail();
    static ContextWindow made;
    made.factory = makePlatformFactory();
    made.display = made.factory->createDisplayDevice();
    if (!made.display) fail();
    made.visual = made.factory->createVisualConfig(*made.display);
    made.visual->setLevel(0);
    made.visual->setDoubleBuffer(true);
    made.visual->setRgba(1, 1, 1, 0);
    made.visual->setDepth(16);
    if (!made.visual->build()) fail();
    made.window = made.factory->createAppWindow(*made.display, *made.visual);
    if (!made.window->isValid()) fail();
    made.window->setSize(320, 240);
    made.window->makeCurrent();
    DrawState::init();
    made.view = std::make_unique<MainView>(*made.window);
    made.renderer = std::make_unique<ViewRenderer>(*made.view);
    made.hud = std::make_unique<HUDRenderer>(*made.display, *made.renderer);
    made.panel = std::make_unique<ControlPanel>(*made.view, *made.renderer);
    PlayingState& state = playingState();
    state.display = made.display.get();
    state.mainView = made.view.get();
    state.renderer = made.renderer.get();
    state.hudRenderer = made.hud.get();
    state.controlPanel = made.panel.get();
}

/// The world data of each kind, as the local server encodes it.
std::array<Bytes, 4>& worlds() {
    static std::array<Bytes, 4> encoded;
    return encoded;
}

void makeWorlds() {
    struct Kind {
        vlks::RandomMapChoice choice;
        std::uint16_t style;
    };
    constexpr auto bit = [](GameStyle style) { return static_cast<std::uint16_t>(style); };
    const Kind kinds[] = {
        {{false, false}, 0},
        {{false, true}, bit(GameStyle::Inertia) | bit(GameStyle::TimeOfDay)},
        {{true, true},
         bit(GameStyle::TeamFlags) | bit(GameStyle::SuperFlags) | bit(GameStyle::BadFlagDrop) |
             bit(GameStyle::AntidoteFlags)},
        {{false, true},
         bit(GameStyle::RabbitChase) | bit(GameStyle::Jumping) | bit(GameStyle::Ricochet) |
             bit(GameStyle::SuperFlags)},
    };
    for (std::size_t i = 0; i < worlds().size(); ++i) {
        seedRandom(static_cast<std::uint32_t>(i + 1));
        vlks::WorldRules rules;
        rules.gameStyle = kinds[i].style;
        rules.maxPlayers = 8;
        rules.maxShots = 3;
        rules.maxFlags = 6;
        rules.flagDropTime = 20;
        rules.timeLimit = 300;
        worlds()[i] = vlks::makeRandomWorld(kinds[i].choice).encode(rules, 3.0f * 2.05f);
    }
}

/// What writing the configuration file would put in it.
std::string configurationText() {
    std::ostringstream out;
    VariableDatabase::instance().iteratePersistent(ConfigFile::writeVariableLine, &out);
    KeyBindings::instance().iterate(ConfigFile::writeBindingLine, &out);
    return out.str();
}

/// Every variable as start-up leaves it, to return to after each input.
struct KeptVariable {
    std::string value;
    bool persistent;
    AccessLevel permission;
};
std::map<std::string, KeptVariable>& keptVariables() {
    static std::map<std::string, KeptVariable> kept;
    return kept;
}
std::string& keptConfiguration() {
    static std::string text;
    return text;
}

void prepare() {
    registerBuiltinCommands();
    buildFlagKinds();
    loadGameVariableDefaults();
    loadClientDefaults();
    initVariableCache();
    registerClientCommands();
    VariableDatabase::instance().set("directory", VORLAK_DATA_DIRECTORY, AccessLevel::Program);
    openContextWindow();
    makeWorlds();
    VariableDatabase& variables = VariableDatabase::instance();
    for (const std::string& name : allVariableNames())
        keptVariables()[name] = {variables.get(name), variables.isPersistent(name),
                                 variables.getPermission(name)};
    keptConfiguration() = configurationText();
}

void restoreVariables() {
    VariableDatabase& variables = VariableDatabase::instance();
    for (const std::string& name : allVariableNames()) {
        const auto kept = keptVariables().find(name);
        if (kept == keptVariables().end()) {
            variables.setPermission(name, AccessLevel::Program);
            variables.unset(name, AccessLevel::Program);
            continue;
        }
        variables.setPermission(name, AccessLevel::Program);
        if (variables.get(name) != kept->second.value)
            variables.set(name, kept->second.value, AccessLevel::Program);
        variables.setPersistent(name, kept->second.persistent);
        variables.setPermission(name, kept->second.permission);
    }
    refreshVariableCache();
}

// ---- one input ------------------------------------------------------------------------------

template <typename Message>
void receive(const Message& message) {
    std::array<std::uint8_t, kMaxFramePayload> buffer;
    if (const auto payload = writePayload(message, buffer))
        dispatchServerMessage(toWire(Message::code), static_cast<std::uint16_t>(payload->size()), *payload);
}

void receiveFlags() {
    std::array<toClient::FlagUpdateEntry, 3> entries{};
    entries[0].flagIndex = 0;
    entries[0].flag.kind = &Flags::RedTeam;
    entries[0].flag.status = FlagStatus::OnGround;
    entries[0].flag.position = Vec3(-30.0f, 40.0f, 0.0f);
    entries[1].flagIndex = 1;
    entries[1].flag.kind = &Flags::Genocide;
    entries[1].flag.status = FlagStatus::OnTank;
    entries[1].flag.owner = kRemoteIds[0];
    entries[2].flagIndex = 2;
    entries[2].flag.kind = &Flags::GuidedMissile;
    entries[2].flag.status = FlagStatus::InAir;
    entries[2].flag.launchPosition = Vec3(10.0f, 10.0f, 0.0f);
    entries[2].flag.landingPosition = Vec3(20.0f, 15.0f, 0.0f);
    entries[2].flag.flightEnd = 2.0f;
    entries[2].flag.initialVelocity = 5.0f;
    std::array<std::uint8_t, kMaxFramePayload> buffer;
    WireWriter out(buffer);
    toClient::FlagUpdate::write(out, entries);
    if (out.ok())
        dispatchServerMessage(toWire(MessageCode::FlagUpdate),
                              static_cast<std::uint16_t>(out.written().size()), out.written());
}

/// The game as a join leaves it, then the server's first news: the other tanks, the flags, the
/// user's tank and the others coming alive, and a shot.
void joinGame(std::size_t worldKind) {
    PlayingState& state = playingState();
    WorldDecoder decoder(std::make_unique<GameWorld>());
    if (!decoder.decode(worlds()[worldKind])) std::abort();
    std::unique_ptr<GameWorld> world(static_cast<GameWorld*>(decoder.takeWorld().release()));
    // The insides of buildings are only drawn, and the world is the same for every input.
    world->makePlayerTable();
    world->makeFlagNodes();
    GameWorld::setCurrentWorld(world.get());
    state.world = std::move(world);
    state.world->setPlayerCount(0);

    state.localTank = std::make_unique<UserPlayer>(kMyId, "me", "me@here");
    const bool teams = state.world->hasTeamFlags();
    state.localTank->changeTeam(teams ? TeamId::RedTeam : TeamId::RogueTeam);
    UserPlayer::setCurrent(state.localTank.get());
    state.awaitingFirstSpawn = true;
    state.fireHeld = false;

    const std::array<TeamId, 3> teamsOfOthers{TeamId::GreenTeam, TeamId::RedTeam, TeamId::BlueTeam};
    for (std::size_t i = 0; i < kRemoteIds.size(); ++i) {
        toClient::AddPlayer player;
        player.playerId = kRemoteIds[i];
        player.team = teams ? teamsOfOthers[i] : TeamId::RogueTeam;
        player.callsign = i == 0 ? "alpha" : i == 1 ? "bravo" : "charlie";
        player.email = "mail";
        receive(player);
    }
    receiveFlags();
    receive(toClient::Alive{kMyId, Vec3(0.0f, 0.0f, 0.0f), 0.0f});
    for (std::size_t i = 0; i < kRemoteIds.size(); ++i)
        receive(toClient::Alive{kRemoteIds[i], Vec3(20.0f * static_cast<float>(i + 1), -15.0f, 0.0f), 1.0f});

    ShotBegin shot;
    shot.shot.shot.playerId = kRemoteIds[1];
    shot.shot.shot.shotId = 0x0100;
    shot.shot.shot.position = Vec3(40.0f, -15.0f, 1.5f);
    shot.shot.shot.velocity = Vec3(-100.0f, 0.0f, 0.0f);
    shot.shot.shot.team = state.world->hasTeamFlags() ? TeamId::RedTeam : TeamId::RogueTeam;
    shot.shot.lifetime = 3.5f;
    receive(shot);
}

/// Hands every whole frame of the input to the dispatcher; a frame that announces more than a
/// frame may hold ends the input, as it ends the link.
void dispatchFrames(std::span<const std::uint8_t> input) {
    while (input.size() >= kFrameHeaderSize) {
        std::uint16_t length = 0;
        std::uint16_t code = 0;
        unpackUInt16(unpackUInt16(input.data(), length), code);
        input = input.subspan(kFrameHeaderSize);
        if (length > kMaxFramePayload || length > input.size()) return;
        dispatchServerMessage(code, length, input.first(length));
        input = input.subspan(length);
        if (playingState().serverError) return;
    }
}

void leaveGame() {
    leaveCurrentGame();
    PlayingState& state = playingState();
    state.explosions.clear();
    state.frameCallbacks.clear();
    state.silenceList.clear();
    state.isAdmin = false;
    state.localIsRabbit = false;
    state.awaitingFirstSpawn = false;
    state.pauseCountdown = 0.0f;
    state.destructCountdown = 0.0f;
    state.roam = RoamingCamera{};
}

} // namespace
} // namespace vorlak

// The GL driver's own allocations, made when the window opens, read as leaks to the leak checker,
// which also crashes now and then on the driver's thread-local storage: as in the drawing tests,
// this program runs with the address and undefined-behaviour checks alone.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorlak;
    static const bool ready = (prepare(), true);
    (void)ready;
    if (size < 1) return 0;

    joinGame(data[0] & 3u);
    dispatchFrames(std::span(data + 1, size - 1));
    const int passes = 1 + ((data[0] >> 2) & 3);
    GamePass game;
    for (int pass = 0; pass < passes; ++pass)
        if (!game.runWithoutWindow(kPassSeconds)) {
            std::fprintf(stderr, "a server made the game quit\n");
            std::abort();
        }
    leaveGame();

    const std::string configuration = configurationText();
    if (configuration != keptConfiguration()) {
        std::fprintf(stderr,
                     "a server changed what the configuration file would hold\n--- before\n%s--- after\n%s",
                     keptConfiguration().c_str(), configuration.c_str());
        std::abort();
    }
    restoreVariables();
    return 0;
}
