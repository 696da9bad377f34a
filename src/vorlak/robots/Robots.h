#pragma once

/// The robot tanks that this program drives with -solo, each on a connection of its own, and
/// their part of every frame: spawn requests and targets, the hits and run-overs that they
/// suffer, and their states.
///
/// Their spawn requests, shots, kills and shot ends go on their own links; their states and
/// thief transfers go on the user's link, and everything the server says of them arrives there
/// too, so their own links are only drained.

#include "base/Vec.h"
#include "network/NetAddress.h"
#include "vorlak/tanks/TankSurroundings.h"
#include "world/Team.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

class BotPlayer;
class Player;
class ServerLink;

/// One robot: its link, and its tank once it has entered.
struct Robot {
    std::unique_ptr<ServerLink> link;
    std::unique_ptr<BotPlayer> tank;
    /// The order counter of the last state sent for the tank.
    std::int32_t sentOrder = 0;

    Robot();
    Robot(Robot&&) noexcept;
    Robot& operator=(Robot&&) noexcept;
    ~Robot();
};

struct RobotCrew {
    std::vector<Robot> robots;
    /// Seconds toward the next once-a-second tick of spawn requests and target choices.
    float spawnTimer = 0.0f;
};

/// The robots of the game in progress; empty outside a game and without -solo.
RobotCrew& robotCrew();

/// Each robot tank in order.
void forEachRobot(const std::function<void(BotPlayer&)>& visit);
/// The first robot tank with that id, or null.
BotPlayer* findRobot(int id);

// Joining and leaving.

/// One link per robot to the server; links that fail to connect are dropped.
void openRobotLinks(const NetAddress& address, std::uint16_t port, int count);
/// "Callsign" followed by the robot's number in two digits; the user's part is cut so that the
/// whole fits the 31 characters of a callsign.
std::string robotCallsign(std::string_view userCallsign, int index);
/// Enters every robot whose link stands, as a computer player on an automatic team; a robot that
/// is not accepted within 5 seconds is dropped with its link. Then the free-ground map is built.
void createRobots(std::string_view userCallsign, std::string_view email);
/// Says goodbye on every robot's link and deletes the robots, their links and the map.
void leaveRobots();

// The frame.

/// Reads and drops what waits on the robots' links.
void drainRobotLinks();
/// Once a second dead robots ask to spawn (not after the game's end) and live ones choose their
/// target, as they do at once when theirs died; then every robot takes its step.
void runRobots(float dt);
/// The live, unpaused robots against the shots and the tanks around them.
void checkRobotsEvents();
void checkRobotEvents(BotPlayer& robot);
/// The state of every robot whose peers' prediction is off, on the user's link.
void sendRobotStates();

// What the server says of the robots, on the user's link.

/// The server spawned the tank with that id: when it is one of this program's robots, it restarts
/// there and chooses its target. False when no robot has that id (another program's robot).
bool restartRobot(int id, const Vec3& position, float azimuth);
/// An announced computer player: the robot of this program with that callsign, if any, takes the
/// team the server gave it.
void takeRobotTeam(std::string_view callsign, TeamId team);
/// The game ended: every robot blows up.
void blowUpRobots();
/// Every robot of the team but the excepted one blows up; a killer id below 0 names each robot
/// itself.
void blowUpRobotsOfTeam(TeamId team, BlowUpReason reason, int killerId, const Player* except);
/// A new rabbit: that robot joins the rabbit team, every other robot the rogues.
void setRobotTeamsForRabbit(int rabbitId);

/// Gives the robot the enemy worth hunting most, or none.
void chooseRobotTarget(BotPlayer& robot);
/// No robot hunts the player any longer; for a player that leaves.
void forgetRobotTarget(const Player& player);

} // namespace vorlak
