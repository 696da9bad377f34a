#pragma once

/// Joining a game: the links and the version check, agreeing on flag kinds, the world from the
/// cache or the server, the scene indexes, the radar and the user's tank, the enter request and
/// the first messages. Errors are reported through the error callback.

#include "world/Team.h"

#include <filesystem>
#include <memory>
#include <string>

namespace vorlak {

class GameWorld;
class ServerLink;
struct LaunchOptions;

/// Joins the server the options name; false, with the error reported, when it fails.
bool performJoin(const LaunchOptions& options);

/// Who joined where: the callsign, server name and port of the last join. The menus may change
/// the launch options during a game, so what belongs to the joined server (its stored password)
/// is chosen by this.
struct JoinedServer {
    std::string callsign;
    std::string serverName;
    int port = 0;
};
const JoinedServer& joinedServer();

/// The world the server sends, from the cache when it holds the same world; null when it fails.
std::unique_ptr<GameWorld> fetchWorld(ServerLink& link);
/// What the user is told when the server gives the tank another team than it asked for: asked is
/// the team asked for, automatic among them.
std::string assignedTeamText(TeamId asked, TeamId assigned);

/// Removes the oldest world cache files beyond the cache's limit.
void pruneWorldCache();

} // namespace vorlak
