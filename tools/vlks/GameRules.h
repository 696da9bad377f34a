#pragma once

/// The rules of a game on the server, apart from any socket: who is in the game and on which
/// team, where tanks come alive, the flags, kills and scores, the rabbit, and the end of a game
/// by time or score.
///
/// The network front hands it each message of a player as it arrives and the time as it passes;
/// the rules answer through an `Outbox`, addressed by player id. Robots are players whose links
/// are drained unread by their owner, so they receive only the answer to their entry; every
/// other player hears about them. A robot's owner speaks for it from the same host.

#include "PingReply.h"
#include "ServerOptions.h"
#include "WorldLayout.h"

#include "network/MessageCode.h"
#include "network/NetAddress.h"
#include "network/ServerPingInfo.h"
#include "network/WireRecords.h"
#include "world/FlagKind.h"
#include "world/WorldMap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace vorlak::vlks {

/// Where the rules' messages go: the network front, or a test's recorder.
class Outbox {
public:
    virtual ~Outbox() = default;
    virtual void send(std::uint8_t playerId, MessageCode code, std::span<const std::uint8_t> payload) = 0;
    /// Ends a player's connection once what was sent to it has gone.
    virtual void close(std::uint8_t playerId) = 0;
};

/// One player as the server knows it.
struct ServerPlayer {
    std::uint8_t id = 0;
    NetAddress host;
    bool entered = false;
    /// Receives the game's news; robots do not.
    bool listening = false;
    std::uint16_t type = 0;
    TeamId team = TeamId::NoTeam;
    std::string callsign;
    std::string email;
    std::uint16_t wins = 0;
    std::uint16_t losses = 0;
    std::uint16_t teamKills = 0;
    bool alive = false;
    bool paused = false;
    /// The last state its driver sent.
    PlayerStateRecord state;
    /// The flag carried, or -1.
    int flag = -1;

    bool isRobot() const { return type == 1; }
    int score() const { return static_cast<int>(wins) - static_cast<int>(losses); }
};

/// What the server has seen of its games since it started; the program ends with it as a line.
struct GameTally {
    int players = 0;
    int robots = 0;
    /// Players and robots that entered and have gone.
    int left = 0;
    int shots = 0;
    int kills = 0;
    int flagsGrabbed = 0;
    int flagsCaptured = 0;
    int teleports = 0;
    /// The abbreviations of the super flag kinds that tanks have grabbed.
    std::set<std::string, std::less<>> kindsGrabbed;
};

/// The tally as one line: "1 player and 3 robots entered, 4 left; 120 shots, 9 kills, ...".
std::string describeTally(const GameTally& tally);

class GameRules {
public:
    /// The most seconds a flag takes to fly, appear or leave; and how long a game's end is shown
    /// before a new game starts.
    static constexpr float kFlagFlightTime = 2.0f;
    static constexpr double kResetDelay = 10.0;
    /// How long a super flag is away between leaving and coming back as a new one.
    static constexpr double kFlagReturnDelay = 5.0;

    GameRules(const ServerOptions& options, WorldLayout layout, Outbox& outbox);
    ~GameRules();
    GameRules(const GameRules&) = delete;
    GameRules& operator=(const GameRules&) = delete;

    /// A new connection from a host: the player id it gets, or nothing when the game is full.
    std::optional<std::uint8_t> connect(NetAddress host);
    /// The player's connection ended, whether it said goodbye or not.
    void disconnect(std::uint8_t id);
    /// One message of a player, over either channel.
    void receive(std::uint8_t id, std::uint16_t code, std::span<const std::uint8_t> payload);
    /// Moves the game's clock on to now (seconds on any steady clock).
    void tick(double now);

    /// True once everybody has left a game that was to be the only one.
    bool isFinished() const { return finished_; }
    bool isGameOver() const { return gameOver_; }
    bool hasEntered(std::uint8_t id) const;
    /// Whether the player's connection carries news; robots' links carry none.
    bool isListening(std::uint8_t id) const;

    const ServerPlayer* player(std::uint8_t id) const;
    const WorldMap& world() const { return *world_; }
    const GameTally& tally() const { return tally_; }
    std::span<const FlagRecord> flags() const { return flags_; }
    const TeamRecord& teamRecord(TeamId team) const {
        return teams_[static_cast<std::size_t>(teamIndex(team))];
    }
    std::span<const std::uint8_t> worldData() const { return worldData_; }
    /// The rabbit's id, or -1.
    int rabbit() const { return rabbit_; }
    /// What a ping reply tells of this game; the server's identity is the front's to fill.
    ServerPingInfo pingInfo() const;

private:
    struct FlagState {
        /// When the flight, appearing or leaving began; when a flag that left comes back.
        double since = 0.0;
        double returnAt = -1.0;
        int grabs = 0;
    };

    // Joining.
    void onNegotiateFlags(ServerPlayer& p, std::span<const std::uint8_t> payload);
    void onWorldHash(ServerPlayer& p);
    void onGetWorld(ServerPlayer& p, std::span<const std::uint8_t> payload);
    void onEnter(ServerPlayer& p, std::span<const std::uint8_t> payload);
    std::optional<TeamId> chooseTeam(TeamId wanted, std::uint16_t& rejectReason) const;
    bool teamAllowed(TeamId team) const;
    void sendOpeningMessages(ServerPlayer& p);

    // Playing.
    void onSpawn(ServerPlayer& p);
    void onPlayerUpdate(ServerPlayer& p, std::span<const std::uint8_t> payload);
    void onKilled(ServerPlayer& p, std::span<const std::uint8_t> payload);
    void onGrabFlag(ServerPlayer& p, std::span<const std::uint8_t> payload);
    void onDropFlag(ServerPlayer& p, std::span<const std::uint8_t> payload);
    void onCaptureFlag(ServerPlayer& p, std::span<const std::uint8_t> payload);
    void onTransferFlag(ServerPlayer& p, std::span<const std::uint8_t> payload);
    void onTeleport(ServerPlayer& p, std::span<const std::uint8_t> payload);
    void onNewRabbitRequest(ServerPlayer& p);
    void onChat(ServerPlayer& p, std::span<const std::uint8_t> payload);
    void relay(const ServerPlayer& from, std::uint16_t code, std::span<const std::uint8_t> payload);
    /// The player that a message from p may speak for: p itself, or a robot of p's host.
    ServerPlayer* spokenFor(const ServerPlayer& p, std::uint8_t id);

    // Scores and the end of a game.
    void scoreKill(ServerPlayer& victim, ServerPlayer* killer);
    void sendScores(std::span<const std::uint8_t> ids);
    void sendTeamUpdate();
    void checkScoreLimits(const ServerPlayer& scorer);
    void endGame();
    void resetGame();
    void sendTimeLeft(int seconds);

    // Flags.
    void placeStartingFlags();
    void placeSuperFlag(int index, bool appear);
    void placeTeamFlag(int index);
    void dropFlag(ServerPlayer& p, const Vec3& position);
    void leaveFlag(int index, const Vec3& position);
    void advanceFlags();
    void updateTeamFlags();
    void sendFlagUpdate(std::span<const int> indices, std::optional<std::uint8_t> to = std::nullopt);
    /// The super flag kinds of one quality that this game hands out.
    std::vector<const FlagKind*> superFlagKinds(bool bad) const;
    /// The kind for a super flag's slot: the slot's own kind when every kind is in play, else a
    /// random one.
    const FlagKind& superFlagKind(int index) const;
    Vec3 randomFlagSpot() const;

    // The rabbit.
    void makeRabbit(int id);
    void chooseNewRabbit(int except);

    // Tanks.
    Vec3 spawnPosition(const ServerPlayer& p, float& azimuth) const;
    void killByRules(ServerPlayer& p);
    void countTeams();

    // Sending.
    template <typename Message>
    void sendTo(std::uint8_t id, const Message& message);
    template <typename Message>
    void sendToListeners(const Message& message, int except = -1);
    void sendBytes(std::uint8_t id, MessageCode code, const std::function<void(WireWriter&)>& fill);
    std::vector<std::uint8_t> listenerIds(int except = -1) const;

    ServerOptions options_;
    WorldLayout layout_;
    Outbox& outbox_;
    std::unique_ptr<WorldMap> world_;
    std::vector<std::uint8_t> worldData_;
    std::string worldHash_;
    std::uint16_t gameStyle_ = 0;
    std::vector<std::optional<ServerPlayer>> players_;
    std::vector<FlagRecord> flags_;
    std::vector<FlagState> flagStates_;
    int teamFlagCount_ = 0;
    /// The kinds of the super flags that follow the team flags, one each, when every kind is in
    /// play; the random super flags come after them.
    std::vector<const FlagKind*> everyKind_;
    std::array<TeamRecord, kTeamCount> teams_{};
    int rabbit_ = -1;

    double now_ = 0.0;
    /// When the game's clock started: the first entry after a start or reset; below 0 before.
    double gameStart_ = -1.0;
    int lastTimeSent_ = -1;
    bool gameOver_ = false;
    double gameOverAt_ = 0.0;
    bool finished_ = false;
    /// Somebody other than a robot has entered since the server started.
    bool hadPlayers_ = false;
    GameTally tally_;
};

} // namespace vorlak::vlks
