#pragma once

/// What the heads-up display reads of the game in one frame: the user's tank, the other tanks in
/// slot order, the world's style and team records, the clock.
///
/// The display takes a fresh copy every frame and decides from it alone, so its layout and texts
/// can be worked out (and tested) without a joined game. The one thing it hands back is the hunted
/// state that the score sheet's hunt selection gives tanks; the game applies it to its players.

#include "base/Vec.h"
#include "vorlak/tanks/UserPlayer.h"
#include "world/FlagKind.h"
#include "world/Team.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlak {

/// One tank as the display shows it.
struct HudTank {
    /// The world's player slot; -1 for the user's tank, which has none.
    int slot = -1;
    std::string callsign;
    std::string email;
    TeamId team = TeamId::RogueTeam;
    const FlagKind* flag = &Flags::Null;
    std::int16_t score = 0;
    std::int16_t wins = 0;
    std::int16_t losses = 0;
    std::int16_t teamKills = 0;
    /// This tank's wins over, and losses to, the user's tank.
    std::int16_t localWins = 0;
    std::int16_t localLosses = 0;
    std::int16_t winRatioPercent = 0;
    bool alive = false;
    bool exploding = false;
    bool paused = false;
    bool notResponding = false;
    bool autoPilot = false;
    bool hunted = false;
    Vec3 position{0.0f, 0.0f, 0.0f};
};

/// The user's own tank, with what only it shows.
struct HudUserTank {
    HudTank tank;
    FiringStatus firing = FiringStatus::Deceased;
    /// Seconds until a shot slot is free.
    float reloadTime = 0.0f;
    /// Seconds before a carried bad flag is dropped by time.
    float flagDropTimeLeft = 0.0f;
};

/// A tank whose hunted state the score sheet changed.
struct HuntedChange {
    int slot = -1;
    bool hunted = false;
};

struct HudFrame {
    std::optional<HudUserTank> user;
    bool hasWorld = false;
    bool rabbitChase = false;
    /// Bad flags are dropped after a time in this game.
    bool flagDropTime = false;
    std::array<TeamRecord, kTeamCount> teams{};
    /// Every occupied player slot, in slot order.
    std::vector<HudTank> tanks;
    bool gameOver = false;
    /// The local wall-clock time of the status line.
    int clockHours = 0;
    int clockMinutes = 0;

    /// Filled while drawing: the hunted states to give the game's players.
    std::vector<HuntedChange> huntedChanges;
};

} // namespace vorlak
