#pragma once

/// Every message that client and server exchange after the greeting, each defined once with its
/// reading and its writing side by side, so that the client, a local server and the tests'
/// scripted server all speak through the same definitions.
///
/// `read` takes a reader over the payload and gives the message, or nothing when the payload is
/// too short for it: a short message is dropped whole, and bytes past what the layout needs are
/// ignored. Texts are views into the payload that end at their first NUL or at their field's end,
/// so reading copies and allocates nothing; use a message before its payload buffer is reused.
/// `write` appends the payload to a bounded writer. Messages in `toServer` go from client to
/// server, those in `toClient` the other way, and the rest both ways with the same layout.

#include "base/Vec.h"
#include "base/WireReader.h"
#include "network/MessageCode.h"
#include "network/WireRecords.h"
#include "world/FlagKind.h"
#include "world/Team.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vorlak {

/// Player ids with a meaning of their own.
inline constexpr std::uint8_t kServerPlayerId = 253;
inline constexpr std::uint8_t kAllPlayersId = 254;
inline constexpr std::uint8_t kNoPlayerId = 255;
/// The chat target of a team's channel.
constexpr std::uint8_t teamChannelId(TeamId team) {
    return static_cast<std::uint8_t>(250 - static_cast<int>(team));
}

/// Player types.
inline constexpr std::uint16_t kTankPlayer = 0;
inline constexpr std::uint16_t kComputerPlayer = 1;

/// Widths of the text fields.
inline constexpr std::size_t kCallsignWidth = 32;
inline constexpr std::size_t kEmailWidth = 128;
inline constexpr std::size_t kChatWidth = 128;

namespace wire {

/// Reads a text field of a fixed width as a view that ends at its first NUL or the field's end.
WireReader& readText(WireReader& in, std::string_view& text, std::size_t width);
/// The rest of the payload as a text ending at its first NUL.
std::string_view restAsText(const WireReader& in);
/// A team as its 16-bit pattern.
inline std::uint16_t teamToWire(TeamId team) {
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<std::int32_t>(team)));
}
inline TeamId teamFromWire(std::uint16_t bits) {
    return static_cast<TeamId>(static_cast<std::int16_t>(bits));
}

} // namespace wire

/// A message without payload, such as "wh", "ex" or "og".
template <MessageCode Code>
struct EmptyMessage {
    static constexpr MessageCode code = Code;
    static constexpr std::size_t kSize = 0;
    static std::optional<EmptyMessage> read(WireReader) { return EmptyMessage{}; }
    void write(WireWriter&) const {}
};

// ---- both directions ----------------------------------------------------------------------

/// "nf": flag kinds by their two-byte abbreviations. From the client, every kind it knows; from
/// the server, the kinds it uses that the client lacks (none means agreement).
struct NegotiateFlags {
    static constexpr MessageCode code = MessageCode::NegotiateFlags;
    /// Two bytes per kind; an odd last byte is not part of the list.
    std::span<const std::uint8_t> abbreviations;

    std::size_t count() const { return abbreviations.size() / 2; }
    /// The abbreviation of entry i, ending at its first NUL.
    std::string_view abbreviation(std::size_t i) const;
    static std::optional<NegotiateFlags> read(WireReader in);
    void write(WireWriter& out) const;
    /// Writes every kind of the abbreviation registry, in its order.
    static void writeAllKinds(WireWriter& out);
};

/// "pu": a tank's state behind the sender's program clock and the tank's id.
struct PlayerUpdate {
    static constexpr MessageCode code = MessageCode::PlayerUpdate;
    static constexpr std::size_t kSize = 43;
    /// Seconds on the sender's clock; receivers read it and do not use it.
    float time = 0.0f;
    std::uint8_t playerId = 0;
    PlayerStateRecord state;

    static std::optional<PlayerUpdate> read(WireReader in);
    void write(WireWriter& out) const;
};

/// "sb": a shot fired.
struct ShotBegin {
    static constexpr MessageCode code = MessageCode::ShotBegin;
    static constexpr std::size_t kSize = 39;
    FireRecord shot;

    static std::optional<ShotBegin> read(WireReader in);
    void write(WireWriter& out) const { shot.pack(out); }
};

/// "se": a shot ended. From the client the reason is 1 when the shot hit the sender's tank.
struct ShotEnd {
    static constexpr MessageCode code = MessageCode::ShotEnd;
    static constexpr std::size_t kSize = 5;
    std::uint8_t shooterId = 0;
    std::int16_t shotId = 0;
    std::uint16_t reason = 0;

    static std::optional<ShotEnd> read(WireReader in);
    void write(WireWriter& out) const { out.write(shooterId).write(shotId).write(reason); }
};

/// "gm": a guided missile's update and the id of its target (255 for none).
struct GuidedMissile {
    static constexpr MessageCode code = MessageCode::GuidedMissile;
    static constexpr std::size_t kSize = 34;
    ShotUpdateRecord shot;
    std::uint8_t targetId = kNoPlayerId;

    static std::optional<GuidedMissile> read(WireReader in);
    void write(WireWriter& out) const {
        shot.pack(out);
        out.write(targetId);
    }
};

/// "pi": a lag ping; the client echoes the server's two bytes unchanged.
struct LagPing {
    static constexpr MessageCode code = MessageCode::LagPing;
    static constexpr std::size_t kSize = 2;
    std::uint8_t bytes[2] = {0, 0};

    static std::optional<LagPing> read(WireReader in);
    void write(WireWriter& out) const { out.writeBytes(bytes, 2); }
};

// ---- client to server ---------------------------------------------------------------------

namespace toServer {

/// "en": the join request.
struct Enter {
    static constexpr MessageCode code = MessageCode::Enter;
    static constexpr std::size_t kSize = 165;
    std::uint16_t playerType = kTankPlayer;
    TeamId team = TeamId::AutomaticTeam;
    std::string_view callsign;
    std::string_view email;

    static std::optional<Enter> read(WireReader in);
    /// Texts too long for their fields are cut so that a NUL always ends them.
    void write(WireWriter& out) const;
};

using WorldHashRequest = EmptyMessage<MessageCode::WorldHash>;
using Exit = EmptyMessage<MessageCode::Exit>;
using SpawnRequest = EmptyMessage<MessageCode::Alive>;
using NewRabbitRequest = EmptyMessage<MessageCode::NewRabbit>;
using UdpLinkEstablished = EmptyMessage<MessageCode::UdpLinkEstablished>;

/// "gw": asks for world data from an offset on.
struct GetWorld {
    static constexpr MessageCode code = MessageCode::GetWorld;
    static constexpr std::size_t kSize = 4;
    std::uint32_t offset = 0;

    static std::optional<GetWorld> read(WireReader in);
    void write(WireWriter& out) const { out.write(offset); }
};

/// "kl": the sender's tank was killed.
struct Killed {
    static constexpr MessageCode code = MessageCode::Killed;
    static constexpr std::size_t kSize = 5;
    std::uint8_t killerId = 0;
    std::uint16_t reason = 0;
    /// -1 when no shot killed it.
    std::int16_t shotId = -1;

    static std::optional<Killed> read(WireReader in);
    void write(WireWriter& out) const { out.write(killerId).write(reason).write(shotId); }
};

/// "gf": asks to grab a flag.
struct GrabFlag {
    static constexpr MessageCode code = MessageCode::GrabFlag;
    static constexpr std::size_t kSize = 2;
    std::uint16_t flagIndex = 0;

    static std::optional<GrabFlag> read(WireReader in);
    void write(WireWriter& out) const { out.write(flagIndex); }
};

/// "df": the sender dropped its flag here.
struct DropFlag {
    static constexpr MessageCode code = MessageCode::DropFlag;
    static constexpr std::size_t kSize = 12;
    Vec3 position{0.0f, 0.0f, 0.0f};

    static std::optional<DropFlag> read(WireReader in);
    void write(WireWriter& out) const { out.write(position); }
};

/// "cf": the sender carried its flag into the base of this team.
struct CaptureFlag {
    static constexpr MessageCode code = MessageCode::CaptureFlag;
    static constexpr std::size_t kSize = 2;
    TeamId team = TeamId::RogueTeam;

    static std::optional<CaptureFlag> read(WireReader in);
    void write(WireWriter& out) const { out.write(wire::teamToWire(team)); }
};

/// "tf": a flag taken from one tank for another.
struct TransferFlag {
    static constexpr MessageCode code = MessageCode::TransferFlag;
    static constexpr std::size_t kSize = 2;
    std::uint8_t fromId = 0;
    std::uint8_t toId = 0;

    static std::optional<TransferFlag> read(WireReader in);
    void write(WireWriter& out) const { out.write(fromId).write(toId); }
};

/// "tp": teleported from one teleporter face to another.
struct Teleport {
    static constexpr MessageCode code = MessageCode::Teleport;
    static constexpr std::size_t kSize = 4;
    std::uint16_t faceEntered = 0;
    std::uint16_t faceLeft = 0;

    static std::optional<Teleport> read(WireReader in);
    void write(WireWriter& out) const { out.write(faceEntered).write(faceLeft); }
};

/// "pa": pausing (1) or resuming (0).
struct Pause {
    static constexpr MessageCode code = MessageCode::Pause;
    static constexpr std::size_t kSize = 1;
    std::uint8_t paused = 0;

    static std::optional<Pause> read(WireReader in);
    void write(WireWriter& out) const { out.write(paused); }
};

/// "mg": a chat message to a player, a team's channel, everybody or the server.
struct Message {
    static constexpr MessageCode code = MessageCode::Message;
    static constexpr std::size_t kSize = 129;
    std::uint8_t targetId = kAllPlayersId;
    std::string_view text;

    static std::optional<Message> read(WireReader in);
    void write(WireWriter& out) const;
};

/// "of": opens the UDP channel; always sent by UDP.
struct UdpLinkRequest {
    static constexpr MessageCode code = MessageCode::UdpLinkRequest;
    static constexpr std::size_t kSize = 1;
    std::uint8_t playerId = 0;

    static std::optional<UdpLinkRequest> read(WireReader in);
    void write(WireWriter& out) const { out.write(playerId); }
};

} // namespace toServer

// ---- server to client ---------------------------------------------------------------------

namespace toClient {

using Accept = EmptyMessage<MessageCode::Accept>;
using SuperKill = EmptyMessage<MessageCode::SuperKill>;
using UdpLinkRequest = EmptyMessage<MessageCode::UdpLinkRequest>;
using UdpLinkEstablished = EmptyMessage<MessageCode::UdpLinkEstablished>;

/// Why the server turned a join down; any other value is a plain rejection.
enum class RejectReason : std::uint16_t { TeamFull = 4, ServerFull = 5 };

/// "rj": the join was refused.
struct Reject {
    static constexpr MessageCode code = MessageCode::Reject;
    static constexpr std::size_t kSize = 2;
    std::uint16_t reason = 0;

    static std::optional<Reject> read(WireReader in);
    void write(WireWriter& out) const { out.write(reason); }
};

/// "wh": the world's hash; a first character 't' marks a temporary world.
struct WorldHash {
    static constexpr MessageCode code = MessageCode::WorldHash;
    std::string_view hash;

    static std::optional<WorldHash> read(WireReader in);
    /// Writes the text and its terminating NUL.
    void write(WireWriter& out) const;
};

/// "gw": a chunk of world data and how many bytes are still to come after it.
struct WorldChunk {
    static constexpr MessageCode code = MessageCode::GetWorld;
    std::uint32_t remaining = 0;
    std::span<const std::uint8_t> chunk;

    static std::optional<WorldChunk> read(WireReader in);
    void write(WireWriter& out) const { out.write(remaining).writeBytes(chunk.data(), chunk.size()); }
};

/// "ap": a player joined.
struct AddPlayer {
    static constexpr MessageCode code = MessageCode::AddPlayer;
    static constexpr std::size_t kSize = 171;
    std::uint8_t playerId = 0;
    std::uint16_t playerType = kTankPlayer;
    TeamId team = TeamId::RogueTeam;
    std::uint16_t wins = 0;
    std::uint16_t losses = 0;
    std::uint16_t teamKills = 0;
    std::string_view callsign;
    std::string_view email;

    static std::optional<AddPlayer> read(WireReader in);
    void write(WireWriter& out) const;
};

/// "rp": a player left.
struct RemovePlayer {
    static constexpr MessageCode code = MessageCode::RemovePlayer;
    static constexpr std::size_t kSize = 1;
    std::uint8_t playerId = 0;

    static std::optional<RemovePlayer> read(WireReader in);
    void write(WireWriter& out) const { out.write(playerId); }
};

/// "al": a tank came alive here.
struct Alive {
    static constexpr MessageCode code = MessageCode::Alive;
    static constexpr std::size_t kSize = 17;
    std::uint8_t playerId = 0;
    Vec3 position{0.0f, 0.0f, 0.0f};
    /// Radians.
    float azimuth = 0.0f;

    static std::optional<Alive> read(WireReader in);
    void write(WireWriter& out) const { out.write(playerId).write(position).write(azimuth); }
};

/// "kl": a tank was killed.
struct Killed {
    static constexpr MessageCode code = MessageCode::Killed;
    static constexpr std::size_t kSize = 6;
    std::uint8_t victimId = 0;
    std::uint8_t killerId = 0;
    std::int16_t reason = 0;
    std::int16_t shotId = -1;

    static std::optional<Killed> read(WireReader in);
    void write(WireWriter& out) const { out.write(victimId).write(killerId).write(reason).write(shotId); }
};

/// "gf" and "df": a player grabbed or dropped a flag, with the flag's new state.
template <MessageCode Code>
struct PlayerFlag {
    static constexpr MessageCode code = Code;
    static constexpr std::size_t kSize = 3 + FlagRecord::kWireSize;
    std::uint8_t playerId = 0;
    std::uint16_t flagIndex = 0;
    FlagRecord flag;

    static std::optional<PlayerFlag> read(WireReader in) {
        PlayerFlag message;
        in.read(message.playerId).read(message.flagIndex);
        message.flag.unpack(in);
        if (!in.ok()) return std::nullopt;
        return message;
    }
    void write(WireWriter& out) const {
        out.write(playerId).write(flagIndex);
        flag.pack(out);
    }
};
using GrabFlag = PlayerFlag<MessageCode::GrabFlag>;
using DropFlag = PlayerFlag<MessageCode::DropFlag>;

/// "cf": a player captured a flag in the base of a team.
struct CaptureFlag {
    static constexpr MessageCode code = MessageCode::CaptureFlag;
    static constexpr std::size_t kSize = 5;
    std::uint8_t playerId = 0;
    std::uint16_t flagIndex = 0;
    TeamId team = TeamId::RogueTeam;

    static std::optional<CaptureFlag> read(WireReader in);
    void write(WireWriter& out) const { out.write(playerId).write(flagIndex).write(wire::teamToWire(team)); }
};

/// "tf": a flag went from one tank to another, with the flag's new state.
struct TransferFlag {
    static constexpr MessageCode code = MessageCode::TransferFlag;
    static constexpr std::size_t kSize = 4 + FlagRecord::kWireSize;
    std::uint8_t fromId = 0;
    std::uint8_t toId = 0;
    std::uint16_t flagIndex = 0;
    FlagRecord flag;

    static std::optional<TransferFlag> read(WireReader in);
    void write(WireWriter& out) const;
};

/// One flag of "fu".
struct FlagUpdateEntry {
    static constexpr std::size_t kSize = 2 + FlagRecord::kWireSize;
    std::uint16_t flagIndex = 0;
    FlagRecord flag;
};

/// "fu": the state of some flags.
struct FlagUpdate {
    static constexpr MessageCode code = MessageCode::FlagUpdate;
    std::uint16_t count = 0;
    /// The entries as they came, all of them present.
    std::span<const std::uint8_t> entryBytes;

    /// Entry i, read from the payload.
    FlagUpdateEntry entry(std::size_t i) const;
    static std::optional<FlagUpdate> read(WireReader in);
    static void write(WireWriter& out, std::span<const FlagUpdateEntry> entries);
};

/// "tp": a tank went through a teleporter.
struct Teleport {
    static constexpr MessageCode code = MessageCode::Teleport;
    static constexpr std::size_t kSize = 5;
    std::uint8_t playerId = 0;
    std::uint16_t faceEntered = 0;
    std::uint16_t faceLeft = 0;

    static std::optional<Teleport> read(WireReader in);
    void write(WireWriter& out) const { out.write(playerId).write(faceEntered).write(faceLeft); }
};

/// "nR": a new rabbit.
struct NewRabbit {
    static constexpr MessageCode code = MessageCode::NewRabbit;
    static constexpr std::size_t kSize = 1;
    std::uint8_t playerId = 0;

    static std::optional<NewRabbit> read(WireReader in);
    void write(WireWriter& out) const { out.write(playerId); }
};

/// "mg": a chat message; sender 253 is the server.
struct Message {
    static constexpr MessageCode code = MessageCode::Message;
    std::uint8_t senderId = 0;
    std::uint8_t targetId = 0;
    std::string_view text;

    static std::optional<Message> read(WireReader in);
    /// Writes the text and its terminating NUL.
    void write(WireWriter& out) const;
};

/// One player's line of "sc".
struct ScoreEntry {
    static constexpr std::size_t kSize = 7;
    std::uint8_t playerId = 0;
    std::uint16_t wins = 0;
    std::uint16_t losses = 0;
    std::uint16_t teamKills = 0;
};

/// "sc": scores of some players.
struct Score {
    static constexpr MessageCode code = MessageCode::Score;
    std::uint8_t count = 0;
    std::span<const std::uint8_t> entryBytes;

    ScoreEntry entry(std::size_t i) const;
    static std::optional<Score> read(WireReader in);
    static void write(WireWriter& out, std::span<const ScoreEntry> entries);
};

/// "so": the game was won by a team, or by the player alone when the team is 0xFFFF.
struct ScoreOver {
    static constexpr MessageCode code = MessageCode::ScoreOver;
    static constexpr std::size_t kSize = 3;
    static constexpr std::uint16_t kSinglePlayer = 0xFFFF;
    std::uint8_t playerId = 0;
    std::uint16_t team = kSinglePlayer;

    static std::optional<ScoreOver> read(WireReader in);
    void write(WireWriter& out) const { out.write(playerId).write(team); }
};

/// "to": seconds of game time left; 0 when it has run out.
struct TimeUpdate {
    static constexpr MessageCode code = MessageCode::TimeUpdate;
    static constexpr std::size_t kSize = 2;
    std::uint16_t secondsLeft = 0;

    static std::optional<TimeUpdate> read(WireReader in);
    void write(WireWriter& out) const { out.write(secondsLeft); }
};

/// One team's line of "tu".
struct TeamUpdateEntry {
    static constexpr std::size_t kSize = 2 + TeamRecord::kWireSize;
    TeamId team = TeamId::RogueTeam;
    TeamRecord record;
};

/// "tu": sizes and scores of some teams.
struct TeamUpdate {
    static constexpr MessageCode code = MessageCode::TeamUpdate;
    std::uint8_t count = 0;
    std::span<const std::uint8_t> entryBytes;

    TeamUpdateEntry entry(std::size_t i) const;
    static std::optional<TeamUpdate> read(WireReader in);
    static void write(WireWriter& out, std::span<const TeamUpdateEntry> entries);
};

/// One variable of "sv".
struct Variable {
    std::string_view name;
    std::string_view value;
};

/// "sv": game variables that the server sets; each name and value is at most 255 bytes.
struct SetVariables {
    static constexpr MessageCode code = MessageCode::SetVariables;
    std::uint16_t count = 0;
    /// The entries as they came, every one of them complete.
    std::span<const std::uint8_t> entryBytes;

    /// Calls visit(Variable) for each entry in order.
    template <typename Visit>
    void forEach(Visit visit) const {
        WireReader in(entryBytes);
        for (std::uint16_t i = 0; i < count; ++i) {
            Variable variable;
            readEntry(in, variable);
            visit(variable);
        }
    }
    static std::optional<SetVariables> read(WireReader in);
    /// False when a name or value is longer than 255 bytes; nothing usable is written then.
    static bool write(WireWriter& out, std::span<const Variable> variables);

private:
    static bool readEntry(WireReader& in, Variable& variable);
};

} // namespace toClient

} // namespace vorlak
