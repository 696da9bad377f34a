// Writes the starting corpus of the fuzz targets that the data generator does not provide:
// worlds as the local server encodes them, configuration files as the game writes them, and runs
// of server messages as a joined game receives them, list-server replies and a server list cache.
//
//     fuzz_seeds <folder>     makes <folder>/world, config, game, listserver and servercache
#include "WorldLayout.h"
#include "base/Random.h"
#include "config/BuiltinCommands.h"
#include "config/CommandTable.h"
#include "config/ConfigFile.h"
#include "config/GameVariables.h"
#include "config/VariableDatabase.h"
#include "network/Frame.h"
#include "network/MessageSender.h"
#include "network/Messages.h"
#include "network/ServerLink.h"
#include "vorlak/browser/KnownServerCache.h"
#include "world/FlagKind.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vorlak;

namespace {

void save(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void makeWorlds(const fs::path& folder) {
    fs::create_directories(folder);
    struct Kind {
        const char* name;
        vlks::RandomMapChoice choice;
        std::uint16_t style;
    };
    const Kind kinds[] = {
        // Styles: jumping 0x8, ricochet 0x20; capture the flag 0x1 with super flags, inertia, bad
        // flags dropping and the sky clock.
        {"free", {false, false}, 0},
        {"teleporters", {false, true}, 0x0008 | 0x0020},
        {"flags", {true, true}, 0x0001 | 0x0002 | 0x0010 | 0x0040 | 0x0100},
    };
    int seed = 1;
    for (const Kind& kind : kinds) {
        seedRandom(static_cast<std::uint32_t>(seed++));
        const vlks::WorldLayout layout = vlks::makeRandomWorld(kind.choice);
        vlks::WorldRules rules;
        rules.gameStyle = kind.style;
        rules.maxPlayers = 20;
        rules.maxShots = 3;
        rules.maxFlags = 10;
        rules.flagDropTime = 50;
        rules.timeLimit = 600;
        save(folder / (std::string(kind.name) + ".world"), layout.encode(rules, 3.0f * 2.05f));
    }
    // An empty world: the header, the walls and the end record only.
    save(folder / "empty.world", vlks::WorldLayout{}.encode(vlks::WorldRules{}, 6.15f));

    // Four boxes whose footprints, grown by the tank radius, have edges on shared lines a float's
    // error apart: their cuts once left pieces of the robots' map linked one way only.
    loadGameVariableDefaults();
    const float r = VariableDatabase::instance().eval(GameVariables::TankRadius);
    vlks::WorldLayout shared;
    const float boxes[][4] = {{-30.0f, 0.0f, 15.0f, 5.0f},
                              {-20.0f, 0.0f, 10.0f, 5.0f},
                              {10.0f, -10.0f, 5.0f, 15.0f},
                              {0.0f, -10.0f, 5.0f, 10.0f}};
    for (const auto& box : boxes) {
        vlks::LayoutObstacle obstacle;
        obstacle.position = Vec3(box[0], box[1], 0.0f);
        obstacle.width = box[2] - r;
        obstacle.breadth = box[3] - r;
        obstacle.height = 10.0f;
        shared.obstacles.push_back(obstacle);
    }
    save(folder / "shared-lines.world", shared.encode(vlks::WorldRules{}, 6.15f));
}

void makeConfigs(const fs::path& folder) {
    fs::create_directories(folder);
    registerBuiltinCommands();
    loadGameVariableDefaults();
    CommandTable::instance().run("set callsign \"Two Words\"; set email me@example; set zoom \"2 * 3\"");
    CommandTable::instance().run("bind F1 down \"toggle displayRadar\"; bind \"Page Up\" down fire");
    CommandTable::instance().run("bind Shift+F12 up \"send all; quit\"; set latitude -12.5");
    ConfigFile::instance().write((folder / "written.cfg").string());

    std::ofstream hand(folder / "commands.cfg", std::ios::binary);
    hand << "# comment\r\nset a \"quoted \\\"value\\\" \\\\ end\"\nunset a\ntoggle b\nmult c 2\n"
            "set d (1+2)*3\nprint $d\nunbind F1 down\nhelp\nset \"e f\" \"\"\n";
}

/// A run of server messages in their frames, after the byte that picks the world and the passes.
class MessageRun {
public:
    explicit MessageRun(std::uint8_t choice) : bytes{choice} {}

    template <typename Message>
    MessageRun& add(const Message& message) {
        std::array<std::uint8_t, kMaxFramePayload> buffer;
        if (const auto payload = writePayload(message, buffer)) frame(Message::code, *payload);
        return *this;
    }
    /// A message whose payload a writer of its own fills.
    template <typename Write>
    MessageRun& addWritten(MessageCode code, Write write) {
        std::array<std::uint8_t, kMaxFramePayload> buffer;
        WireWriter out(buffer);
        write(out);
        if (out.ok()) frame(code, out.written());
        return *this;
    }
    MessageRun& frame(MessageCode code, std::span<const std::uint8_t> payload) {
        std::array<std::uint8_t, kFrameHeaderSize + kMaxFramePayload> buffer;
        if (const auto framed = writeFrame(buffer, toWire(code), payload))
            bytes.insert(bytes.end(), framed->begin(), framed->end());
        return *this;
    }
    void save(const fs::path& path) const { ::save(path, bytes); }

private:
    std::vector<std::uint8_t> bytes;
};

ShotBegin shot(std::uint8_t playerId, std::uint16_t shotId, const FlagKind& flag,
               TeamId team = TeamId::RogueTeam) {
    ShotBegin message;
    message.shot.shot.playerId = playerId;
    message.shot.shot.shotId = shotId;
    message.shot.shot.position = Vec3(20.0f, -15.0f, 1.5f);
    message.shot.shot.velocity = Vec3(-100.0f, 5.0f, 0.0f);
    message.shot.shot.team = team;
    message.shot.flag = &flag;
    message.shot.lifetime = 3.5f;
    return message;
}

FlagRecord flagOnTank(const FlagKind& kind, std::uint8_t owner) {
    FlagRecord flag;
    flag.kind = &kind;
    flag.status = FlagStatus::OnTank;
    flag.owner = owner;
    return flag;
}

/// The joined game of the game target has the user's tank 2 and remote tanks 3, 4 and 5; the
/// world is picked by the low two bits of the first byte (free, teleporters, capture the flag,
/// rabbit chase), the passes by the next two.
void makeGameRuns(const fs::path& folder) {
    fs::create_directories(folder);
    PlayerUpdate update;
    update.playerId = 3;
    update.state.order = 5;
    update.state.status = 1;
    update.state.position = Vec3(25.0f, -10.0f, 0.0f);
    update.state.velocity = Vec3(3.0f, 1.0f, 0.0f);
    update.state.azimuth = 1.2f;
    GuidedMissile missile;
    missile.shot = shot(4, 0x0101, Flags::GuidedMissile).shot.shot;
    missile.targetId = 2;
    toClient::Message chat;
    chat.senderId = 3;
    chat.targetId = 2;
    chat.text = "hello there";
    MessageRun(0x04)
        .add(update)
        .add(shot(4, 0x0101, Flags::GuidedMissile))
        .add(missile)
        .add(shot(3, 0x0102, Flags::Laser))
        .add(shot(5, 0x0103, Flags::ShockWave))
        .add(shot(3, 0x0201, Flags::SuperBullet))
        .add(ShotEnd{4, 0x0101, 0})
        .add(toClient::Killed{3, 4, 1, 0x0101})
        .addWritten(MessageCode::Score,
                    [](WireWriter& out) {
                        const toClient::ScoreEntry entries[] = {{3, 1, 2, 0}, {4, 3, 0, 1}};
                        toClient::Score::write(out, entries);
                    })
        .add(toClient::TimeUpdate{120})
        .add(chat)
        .add(toClient::RemovePlayer{5})
        .add(toClient::AddPlayer{6, 0, TeamId::RogueTeam, 0, 0, 0, "delta", "d@x"})
        .add(toClient::Alive{6, Vec3(-50.0f, 60.0f, 0.0f), 2.0f})
        .add(toClient::Killed{2, 6, 1, -1})
        .save(folder / "shots-and-kills");

    MessageRun(0x06)
        .add(toClient::GrabFlag{2, 0, flagOnTank(Flags::RedTeam, 2)})
        .add(toClient::DropFlag{2, 0, FlagRecord{}})
        .add(toClient::GrabFlag{4, 0, flagOnTank(Flags::RedTeam, 4)})
        .add(toClient::CaptureFlag{4, 0, TeamId::BlueTeam})
        .add(toClient::TransferFlag{3, 5, 1, flagOnTank(Flags::Genocide, 5)})
        .addWritten(MessageCode::TeamUpdate,
                    [](WireWriter& out) {
                        const toClient::TeamUpdateEntry entries[] = {{TeamId::RedTeam, {2, 1, 0}},
                                                                     {TeamId::BlueTeam, {1, 0, 1}}};
                        toClient::TeamUpdate::write(out, entries);
                    })
        .add(shot(5, 0x0101, Flags::Genocide, TeamId::BlueTeam))
        .add(toClient::Killed{4, 5, 1, 0x0101})
        .add(toClient::ScoreOver{3, 1})
        .save(folder / "capture-the-flag");

    MessageRun(0x0b)
        .add(toClient::NewRabbit{3})
        .add(toClient::Teleport{3, 0, 3})
        .add(toClient::Teleport{2, 1, 2})
        .add(toClient::NewRabbit{2})
        .add(toClient::GrabFlag{2, 1, flagOnTank(Flags::Jumping, 2)})
        .add(shot(3, 0x0101, Flags::Ricochet))
        .add(toClient::Killed{2, 3, 1, 0x0101})
        .add(toClient::Alive{2, Vec3(10.0f, 10.0f, 5.0f), 0.5f})
        .save(folder / "rabbit-chase");

    MessageRun(0x05)
        .addWritten(MessageCode::SetVariables,
                    [](WireWriter& out) {
                        const toClient::Variable variables[] = {
                            {"_tankSpeed", "40"}, {"_shotSpeed", "_tankSpeed * 3"}, {"_worldSize", "400"},
                            {"_tankRadius", "2"}, {"callsign", "intruder"},
                        };
                        toClient::SetVariables::write(out, variables);
                    })
        .add(LagPing{{1, 2}})
        .frame(MessageCode::UdpLinkRequest, {})
        .frame(MessageCode::UdpLinkEstablished, {})
        .frame(MessageCode::Audio, {})
        .frame(MessageCode::SuperKill, {})
        .save(folder / "variables-and-disconnect");
}

/// A server line of a list server's reply: name[:port], version, ping hex, address, description.
std::string listLine(const std::string& name, int players, const std::string& address,
                     const std::string& text) {
    char counts[16];
    std::snprintf(counts, sizeof counts, "0a%02x0a", players);
    const std::string hex = "0000000100000000000000000000" + std::string(counts) + std::string(20, '0');
    return name + " " + std::string(serverVersionString()) + " " + hex + " " + address + " " + text + "\n";
}

/// The first byte of a reply seed is the size of the pieces it arrives in, less one.
void makeListReplies(const fs::path& folder) {
    fs::create_directories(folder);
    const std::string header = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";
    const std::string lines = listLine("games.example.net:5155", 3, "192.0.2.7", "three players") +
                              listLine("other-host", 0, "192.0.2.8", "empty") +
                              listLine("bad/name", 1, "192.0.2.9", "refused") + "not a server line\n" +
                              listLine("local_host.lan", 9, "10.0.0.1", std::string(300, 'x'));
    std::ofstream(folder / "reply", std::ios::binary) << '\x0f' << header << lines;
    std::ofstream(folder / "reply-bytewise", std::ios::binary) << '\x00' << header << lines;
    std::ofstream(folder / "long-line", std::ios::binary) << '\xff' << std::string(1500, 'y') << "\n"
                                                          << listLine("after-long", 2, "192.0.2.1", "kept");
}

void makeServerCache(const fs::path& folder) {
    fs::create_directories(folder);
    KnownServerCache cache;
    const char* names[] = {"games.example.net", "other-host", "10.0.0.1"};
    int port = 5154;
    for (const char* name : names) {
        ServerListItem item;
        item.name = name;
        item.description = std::string(name) + "; a server";
        item.ping.serverId.portNetworkOrder = portToNetworkOrder(static_cast<std::uint16_t>(port++));
        item.ping.maxPlayers = 20;
        item.ping.rogueMax = 20;
        item.ping.rogueCount = 4;
        cache.store(item);
    }
    cache.saveTo(folder / "three.vks");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    const fs::path folder = argv[1];
    makeWorlds(folder / "world");
    makeConfigs(folder / "config");
    makeGameRuns(folder / "game");
    makeListReplies(folder / "listserver");
    makeServerCache(folder / "servercache");
    return 0;
}
