#pragma once

/// The score sheet: one line per tank, best score first with the user's own line among them,
/// then the observers, and the teams' records at the right; and the hunt selection, a cursor on
/// the tank lines with which the user marks a tank as hunted.
///
/// The order of the lines, the hunt bookkeeping and the texts of a line are worked out here from
/// a frame's snapshot; the display draws them.

#include "vorlak/hud/HudFrame.h"

#include <string>
#include <vector>

namespace vorlak {

/// The hunt selection as the display keeps it between frames.
struct HuntSelection {
    /// The selection is open.
    bool mode = false;
    /// The tank-line row that the cursor is on.
    int cursor = 0;
    /// The user chose the cursor's row; the next sheet takes it.
    bool chosen = false;
    /// A hunted tank was chosen and is still in the game.
    bool targetChosen = false;
};

/// What stands left of a line's callsign.
enum class HuntMark { None, Hunted, Cursor };

struct ScoreSheetLine {
    /// The tank; null for the empty line before the observers.
    const HudTank* tank = nullptr;
    bool isUser = false;
    bool observer = false;
    /// The tank's hunted state once this frame's bookkeeping has run.
    bool hunted = false;
    HuntMark mark = HuntMark::None;
};

struct ScoreSheetPlan {
    /// Top to bottom; each takes one line step.
    std::vector<ScoreSheetLine> lines;
    /// The teams whose records are listed, best first.
    std::vector<TeamId> teams;
    /// Hunted states that the bookkeeping changed, by slot.
    std::vector<HuntedChange> huntedChanges;
};

/// Descending by win ratio in a rabbit chase, else by score: negative when a goes first.
int compareTankLines(const HudTank& a, const HudTank& b, bool rabbitChase);
/// Descending by wins minus losses.
int compareTeamLines(const TeamRecord& a, const TeamRecord& b);

/// The sheet of a frame that has a user's tank; runs the hunt bookkeeping on the selection. Tanks
/// with equal keys keep their slot order.
ScoreSheetPlan planScoreSheet(const HudFrame& frame, HuntSelection& hunt);

/// The texts of one line, apart from the callsign.
struct TankLineTexts {
    std::string score;
    std::string kills;
    std::string email;
    std::string flag;
    std::string status;
};

TankLineTexts tankLineTexts(const HudTank& tank, bool rabbitChase, bool isUser, bool observer);

/// "%d (%d-%d) %d": the difference, wins, losses and the team's size.
std::string teamLineText(const TeamRecord& record);

} // namespace vorlak
