#pragma once

/// The playing phase between start-up and exit: the objects that live for all of it (control
/// panel, heads-up display, background, explosion templates, obstacle builder, main menu), the
/// first-run speed test, the banner, the frame loop until the player quits, and the teardown.
///
/// Also leaving a game, the sky's time of day and the two lead flags of the heads-up display.

#include "world/Team.h"

#include <ctime>
#include <optional>
#include <span>
#include <vector>

namespace vorlak {

class DisplayDevice;
class ViewRenderer;
struct LaunchOptions;
struct StartupSwitches;

/// Runs until the quit request is set and everything is torn down. The options are copied in at
/// the start and receive the playing copy, with what the menus changed, at the end. The game
/// clock starts from the switches' calendar time.
void startPlaying(DisplayDevice& display, ViewRenderer& renderer, LaunchOptions& options,
                  const StartupSwitches& switches);

/// Leaves the joined game: the scene indexes, the radar, the user's tank, the world with its
/// players and the link go; the heads-up display and the camera are reset. Safe when nothing is
/// joined.
void leaveCurrentGame();

/// Places the sun and moon for a clock in seconds since 1970.
void setSkyTime(double clock, ViewRenderer& renderer);

/// Recomputes whether the user and the user's team lead, after a change of scores.
void updateLeaderFlags();
/// The scores that the user's is measured against: every remote player's and every robot's.
std::vector<int> otherTankScores();

struct LeaderFlags {
    bool userLeads = false;
    bool teamLeads = false;
};

/// Nobody leads without other players. The user leads when every other score is below the user's
/// (no tank scores 0); a colour team leads when every other team with players is below it.
LeaderFlags decideLeaderFlags(std::optional<int> userScore, TeamId userTeam, std::span<const int> otherScores,
                              std::span<const TeamRecord, kTeamCount> teams);

} // namespace vorlak
