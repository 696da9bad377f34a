/*
 * Runs the computer-driven tanks that this program adds to a game. Each robot pairs a tank with
 * its own server link in the shared crew: links are opened first, then createRobots joins a tank
 * over each one and builds the region map they plan on. After that, a frame's work is to pick
 * targets and move, test for hits and run-overs, and send changed states. Joins, leaves and spawns
 * go over the robot's own link, while states and flag transfers go over the user's. leaveRobots
 * undoes it all.
 */
#include "vorlak/robots/Robots.h"

#include "base/WireReader.h"
#include "config/GameVariables.h"
#include "config/VariableDatabase.h"
#include "network/MessageCode.h"
#include "network/ServerLink.h"
#include "network/WireRecords.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/ServerMessages.h"
#include "vorlak/robots/BotPlayer.h"
#include "vorlak/robots/RobotRegions.h"
#include "vorlak/shots/ShotInstance.h"
#include "vorlak/shots/ShotStrategy.h"
#include "vorlak/tanks/TankSurroundings.h"
#include "vorlak/tanks/WorldWeaponPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorlak {

namespace {

/// How long a robot waits for the server to accept it.
constexpr int kEntryWaitMs = 5000;
/// A callsign holds at most this many characters.
constexpr std::size_t kCallsignLength = 31;
// The pace of respawn requests and of routine target choices, in seconds.
constexpr float kTickSeconds = 1.0f;

// Compares addresses, not contents: a flag kind is one shared object, so identity is enough.
bool carries(const Player& tank, const FlagKind& flag) { return &tank.getFlag() == &flag; }

/// Each tank in the used remote slots.
template <typename Visit>
void forEachRemoteTank(Visit&& visit) {
    if (const GameWorld* world = GameWorld::getWorld()) world->forEachPlayer(visit);
}

/// Whether a tank may hunt the other by team: a rogue hunts everybody outside a rabbit chase,
/// anybody else only other teams.
bool huntsByTeam(const Player& robot, const Player& other) {
    // In a rabbit chase setRobotTeamsForRabbit makes every robot but the rabbit a rogue. Without
    // the chase test those rogues would hunt each other; with it, a rogue's target must be on
    // another team.
    const GameWorld* world = GameWorld::getWorld();
    const bool rabbitChase = world != nullptr && world->isRabbitChase();
    return (robot.getTeam() == TeamId::RogueTeam && !rabbitChase) || robot.getTeam() != other.getTeam();
}

/// The earliest shot that hits the robot in its last step: the user's, then every other tank's,
/// then the world's weapons'.
const ShotInstance* earliestHit(const BotPlayer& robot) {
    // Both variables pass by reference through every check, so a later source is measured against
    // the best hit found so far. The robot's own entry among the remote tanks is skipped.
    const ShotInstance* hit = nullptr;
    float time = kNoHitTime;
    if (const UserPlayer* user = playingState().localTank.get()) robot.checkHit(*user, hit, time);
    forEachRemoteTank([&](Player& source) {
        if (source.getId() != robot.getId()) robot.checkHit(source, hit, time);
    });
    if (GameWorld* world = GameWorld::getWorld()) robot.checkHit(world->worldWeaponPlayer(), hit, time);
    return hit;
}

// Three outcomes: a thief's shot costs the robot its flag at most, other shots go to blowUpTank,
// and the shooter's shot is ended here unless it is an ordinary one that neither ends on a hit nor
// was absorbed. Such a shot flies on.
void takeHit(BotPlayer& robot, const ShotInstance& shot) {
    // Copied now: the blow-up may change what the shot's owner holds.
    const std::uint8_t shooterId = shot.fireRecord().shot.playerId;
    const auto shotId = static_cast<std::int16_t>(shot.getShotId());
    const bool endsOnHit = shot.endsOnHit();
    const bool thief = &shot.getFlag() == &Flags::Thief;

    if (endsOnHit && robot.getLink() != nullptr) robot.getLink()->sendShotEnded(shooterId, shotId, 1);
    bool absorbed = false;
    if (thief) {
        // The thief takes the flag; the robot lives.
        ServerLink* userLink = playingState().serverLink.get();
        // A robot without a flag has nothing to hand over, but the thief's shot is still ended
        // below.
        if (!carries(robot, Flags::Null) && userLink != nullptr)
            userLink->sendFlagTransfer(robot.getId(), shooterId);
    } else {
        absorbed = blowUpTank(robot, BlowUpReason::GotShot, shooterId, &shot);
    }
    if (thief || absorbed || endsOnHit)
        if (Player* shooter = findPlayerById(shooterId)) shooter->endShot(shotId, false, false);
}

/// Whether the tank runs the robot over: with Steamroller, or over a robot with Burrow.
bool runsOver(const Player& tank, const BotPlayer& robot, float reach) {
    const bool counts =
        carries(tank, Flags::Steamroller) ||
        (carries(robot, Flags::Burrow) && tank.isAlive() && !carries(tank, Flags::PhantomZone));
    if (!counts || tank.isPaused() || tank.getPosition().z < 0.0f) return false;
    // The distance counts height too, and only the flattener's radius is scaled. With a reach of 2
    // and both radii 4, the limit is 2 * 4 + 4 = 12: a tank 11.9 away flattens the robot, one at
    // exactly 12 does not.
    const Vec3 d = tank.getPosition() - robot.getPosition();
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return distance < reach * tank.getRadius() + robot.getRadius();
}

// One flattener is enough: the user is tried first, then the remote tanks in visiting order. The
// visit cannot be broken off, so once one is found the remaining calls do nothing.
void checkRunOver(BotPlayer& robot) {
    const float reach = VariableDatabase::instance().eval(GameVariables::SrRadiusMult);
    const Player* flattener = nullptr;
    if (const UserPlayer* user = playingState().localTank.get();
        user != nullptr && runsOver(*user, robot, reach))
        flattener = user;
    // The server's copy of the robot itself stands where it does: it never counts.
    if (flattener == nullptr)
        forEachRemoteTank([&](Player& tank) {
            if (flattener == nullptr && tank.getId() != robot.getId() && runsOver(tank, robot, reach))
                flattener = &tank;
        });
    if (flattener != nullptr) blowUpTank(robot, BlowUpReason::GotRunOver, flattener->getId(), nullptr);
}

/// The server hands a robot's state to every other program but not back to this one: the
/// robot's copy in the player table takes it here, so that the user sees the robot move.
void mirrorOnOwnCopy(const BotPlayer& robot, const PlayerStateRecord& sent) {
    GameWorld* world = GameWorld::getWorld();
    // The id indexes the player table, so it is checked against the slot count first. The slot may
    // also be empty or hold another player, and then there is no copy to move.
    if (world == nullptr || robot.getId() >= world->playerSlotCount()) return;
    const auto* slot = world->getPlayerSlot(robot.getId());
    if (slot == nullptr || !*slot || (*slot)->getId() != robot.getId()) return;
    Player& copy = **slot;
    // A state no newer than the copy's own is dropped. With the copy at 7, a sent order of 8
    // passes; it is lowered to 7 below, and packing brings it back to 8.
    if (sent.order <= copy.getStateOrder()) return;
    PlayerStateRecord record = sent;
    // Packing counts the order on by one: start one below the order sent.
    --record.order;
    std::array<std::uint8_t, PlayerStateRecord::kWireSize> bytes{};
    WireWriter out(bytes);
    record.pack(out);
    WireReader in(out.written());
    copy.unpackState(in);
}

} // namespace

// The crew's vector moves its robots when it grows and when createRobots fills a gap. The
// destructor declared for its teardown order would suppress the implicit moves, so they are
// defaulted explicitly.
Robot::Robot() = default;
Robot::Robot(Robot&&) noexcept = default;
Robot& Robot::operator=(Robot&&) noexcept = default;
Robot::~Robot() {
    // The tank speaks through the link: it goes first.
    tank.reset();
    link.reset();
}

RobotCrew& robotCrew() {
    static RobotCrew crew;
    return crew;
}

// Robots whose link is open but which have no tank yet are skipped. The visitor must not add or
// remove robots, as that would invalidate the loop over the vector.
void forEachRobot(const std::function<void(BotPlayer&)>& visit) {
    for (Robot& robot : robotCrew().robots)
        if (robot.tank) visit(*robot.tank);
}

// The pointer survives a reordering of the crew, since the tank is held through a pointer of its
// own, but not the removal of its robot.
BotPlayer* findRobot(int id) {
    for (Robot& robot : robotCrew().robots)
        if (robot.tank && robot.tank->getId() == id) return robot.tank.get();
    return nullptr;
}

void openRobotLinks(const NetAddress& address, std::uint16_t port, int count) {
    RobotCrew& crew = robotCrew();
    for (int i = 0; i < count; ++i) {
        auto link = std::make_unique<ServerLink>(address, port);
        // A link that failed to open is dropped, so the crew may end up smaller than count.
        if (link->getState() != ServerLinkState::Okay) continue;
        Robot robot;
        robot.link = std::move(link);
        crew.robots.push_back(std::move(robot));
    }
}

// The number always takes two digits: index 7 gives "07", and anything above 99 gives "99". The
// user's name is cut to 29 characters, so that name and digits fit the limit of 31.
std::string robotCallsign(std::string_view userCallsign, int index) {
    const int number = std::clamp(index, 0, 99);
    const char digits[3] = {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10), '\0'};
    std::string callsign(userCallsign.substr(0, kCallsignLength - 2));
    return callsign + digits;
}

void createRobots(std::string_view userCallsign, std::string_view email) {
    auto& robots = robotCrew().robots;
    std::size_t i = 0;
    // The index advances only on acceptance. If the second of three robots is refused, the third's
    // link moves into slot 1, and the next pass joins it with the number 01.
    while (i < robots.size()) {
        Robot& robot = robots[i];
        const std::string callsign = robotCallsign(userCallsign, static_cast<int>(i));
        robot.tank = std::make_unique<BotPlayer>(robot.link->getId(), callsign, robot.link.get(), email);
        robot.tank->changeTeam(TeamId::AutomaticTeam);
        robot.link->sendJoinRequest(static_cast<std::uint16_t>(PlayerType::ComputerPlayer),
                                    TeamId::AutomaticTeam, callsign, email);
        std::array<std::uint8_t, ServerLink::kMaxPayload> buffer{};
        std::uint16_t code = 0;
        std::uint16_t length = 0;
        // This blocks for up to the entry wait for each robot. Only an accept as the very first
        // message counts; a timeout, an error or any other message drops the robot.
        const int result = robot.link->read(code, length, buffer, kEntryWaitMs);
        if (result == ReadMessage && code == toWire(MessageCode::Accept)) {
            robot.sentOrder = robot.tank->getStateOrder();
            ++i;
            continue;
        }
        // Not accepted: the last robot's link takes this slot and enters under its number.
        if (i + 1 != robots.size()) robots[i] = std::move(robots.back());
        // The last entry is now either the refused robot itself or the emptied shell of the one
        // moved into its place.
        robots.pop_back();
    }
    buildRobotRegions();
    BotPlayer::setRegionList(&robotRegions());
}

void leaveRobots() {
    RobotCrew& crew = robotCrew();
    // The exit message must go out before the crew is cleared, because clearing destroys the
    // links. The regions go last, when no robot is left to plan on them.
    for (Robot& robot : crew.robots)
        if (robot.link && robot.tank) robot.link->send(toWire(MessageCode::Exit));
    crew.robots.clear();
    crew.spawnTimer = 0.0f;
    clearRobotRegions();
}

void drainRobotLinks() {
    std::array<std::uint8_t, ServerLink::kMaxPayload> buffer{};
    for (Robot& robot : robotCrew().robots) {
        if (!robot.link) continue;
        std::uint16_t code = 0;
        std::uint16_t length = 0;
        // The messages are discarded: robots take their view of the game from the world kept for
        // the user. A wait of 0 keeps the frame from blocking, and any result other than a message
        // ends the loop.
        while (robot.link->read(code, length, buffer, 0) == ReadMessage) {
        }
    }
}

void chooseRobotTarget(BotPlayer& robot) {
    Player* best = nullptr;
    // Starting from 0 with a strict comparison means that a priority of 0 or less is never chosen
    // and that the first of equals wins. With remote tanks at 0.4 and 0.7 and the user at 0.7, the
    // remote tank is taken. If nobody qualifies, the target becomes null.
    float bestPriority = 0.0f;
    forEachRemoteTank([&](Player& tank) {
        if (tank.getId() == robot.getId() || !tank.isAlive() || !huntsByTeam(robot, tank)) return;
        const float priority = robot.getTargetPriority(tank);
        if (priority > bestPriority) {
            best = &tank;
            bestPriority = priority;
        }
    });
    if (UserPlayer* user = playingState().localTank.get(); user != nullptr && user->isAlive()) {
        if (huntsByTeam(robot, *user) && robot.getTargetPriority(*user) > bestPriority) best = user;
    }
    robot.setTarget(best);
}

// runRobots calls through the stored target pointer, so a player has to be forgotten here before
// its object is deleted.
void forgetRobotTarget(const Player& player) {
    forEachRobot([&](BotPlayer& robot) {
        if (robot.getTarget() == &player) robot.setTarget(nullptr);
    });
}

// False means that the id belongs to no robot. The target is chosen after the restart, with the
// robot already in its new place.
bool restartRobot(int id, const Vec3& position, float azimuth) {
    BotPlayer* robot = findRobot(id);
    if (robot == nullptr) return false;
    robot->restart(position, azimuth);
    chooseRobotTarget(*robot);
    return true;
}

void takeRobotTeam(std::string_view callsign, TeamId team) {
    // One character more than a callsign can hold is kept, so that an overlong name does not
    // shrink into a match with a robot's 31-character one.
    const std::string_view name = callsign.substr(0, kCallsignLength + 1);
    for (Robot& robot : robotCrew().robots) {
        if (robot.tank && name == robot.tank->getCallSign()) {
            robot.tank->changeTeam(team);
            return;
        }
    }
}

void blowUpRobots() {
    forEachRobot([](BotPlayer& robot) { robot.blowUp(); });
}

void blowUpRobotsOfTeam(TeamId team, BlowUpReason reason, int killerId, const Player* except) {
    forEachRobot([&](BotPlayer& robot) {
        if (&robot == except || robot.getTeam() != team) return;
        // A negative killer id makes each robot count as its own killer.
        blowUpTank(robot, reason, killerId < 0 ? robot.getId() : killerId, nullptr);
    });
}

void setRobotTeamsForRabbit(int rabbitId) {
    forEachRobot([&](BotPlayer& robot) {
        robot.changeTeam(robot.getId() == rabbitId ? TeamId::RabbitTeam : TeamId::RogueTeam);
    });
}

void runRobots(float dt) {
    RobotCrew& crew = robotCrew();
    crew.spawnTimer += dt;
    bool tick = false;
    // A timer at 1.3 drops by 1 to 0.3, and one at 3.4 drops by 3 to 0.4, so a long frame does not
    // leave a backlog of ticks.
    if (crew.spawnTimer > kTickSeconds) {
        // However long the frame, one tick; the remainder stays within a second.
        crew.spawnTimer -= std::ceil(crew.spawnTimer - kTickSeconds);
        tick = true;
    }
    const bool gameOver = playingState().gameOver;
    // The request is repeated each tick for as long as the robot stays dead, but not before its
    // explosion is over.
    if (tick && !gameOver)
        for (Robot& robot : crew.robots)
            if (robot.tank && robot.link && !robot.tank->isAlive() && !robot.tank->isExploding())
                robot.link->sendSpawnRequest();
    forEachRobot([&](BotPlayer& robot) {
        if (!robot.isAlive()) return;
        const Player* target = robot.getTarget();
        // A robot whose target is gone or dead chooses again at once instead of waiting for the
        // tick. All targets are settled before the first robot moves.
        if (tick || target == nullptr || !target->isAlive()) chooseRobotTarget(robot);
    });
    forEachRobot([](BotPlayer& robot) { robot.update(); });
}

// A shot takes precedence: a robot hit in this step, even by a thief, is not tested for being run
// over as well.
void checkRobotEvents(BotPlayer& robot) {
    if (!robot.isAlive() || robot.isPaused()) return;
    if (const ShotInstance* hit = earliestHit(robot))
        takeHit(robot, *hit);
    else
        checkRunOver(robot);
}

void checkRobotsEvents() {
    forEachRobot([](BotPlayer& robot) { checkRobotEvents(robot); });
}

void sendRobotStates() {
    ServerLink* link = playingState().serverLink.get();
    if (link == nullptr) return;
    for (Robot& robot : robotCrew().robots) {
        if (!robot.tank || !robot.tank->isPredictionStale()) continue;
        // The peers drop a state whose order counter is not above the last they saw.
        PlayerStateRecord record = robot.tank->getState();
        // The order must keep rising even if the tank's own counter lags behind. With 12 sent last
        // and the tank at 9, the record starts from 12 and packing counts it on to 13.
        record.order = std::max(robot.sentOrder, robot.tank->getStateOrder());
        robot.tank->setPredictionBase();
        link->sendTankState(robot.tank->getId(), record);
        // Read back only after the send, so that it holds the order that actually went out.
        robot.sentOrder = record.order;
        mirrorOnOwnCopy(*robot.tank, record);
    }
}

} // namespace vorlak
