#pragma once

/// The server's command line: the game's style and limits, the world, and where to listen.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace vorlak::vlks {

enum class PlayStyle { FreeForAll, CaptureTheFlag, RabbitChase };

enum class SuperFlagChoice { None, GoodOnly, All };

struct ServerOptions {
    static constexpr std::uint16_t kDefaultPort = 5154;
    /// Player ids run below the ids that name the server and the team channels.
    static constexpr int kMostPlayers = 244;

    PlayStyle style = PlayStyle::FreeForAll;
    int maxPlayers = 40;
    int maxShots = 1;
    bool teleporters = false;
    bool ricochet = false;
    bool jumping = false;
    SuperFlagChoice superFlags = SuperFlagChoice::None;
    int superFlagCount = 0;
    /// One super flag of every kind that the choice allows lies in the game, besides the
    /// superFlagCount random ones, and each comes back as its own kind.
    bool everyFlagKind = false;
    bool antidote = false;
    /// Seconds after which a bad flag drops, and wins after which it does; 0 for none.
    int badFlagTime = 0;
    int badFlagWins = 0;
    /// Seconds of game time; 0 for no limit.
    int timeLimit = 0;
    /// The score at which a player or a team wins; 0 for none.
    int maxPlayerScore = 0;
    int maxTeamScore = 0;
    bool quitAfterGame = false;
    std::string worldFile;
    std::uint16_t port = kDefaultPort;
    /// The interface to listen on; empty for all of them.
    std::string address;
    /// The command line asked for the usage text; the options read before it are all there is.
    bool usageWanted = false;
};

/// Reads the options that follow the program's name; the options or one line saying what is wrong.
std::variant<ServerOptions, std::string> parseServerOptions(std::span<const std::string_view> arguments);

/// The usage text: every option with its value and what it does, one a line.
std::string serverUsage();

} // namespace vorlak::vlks
