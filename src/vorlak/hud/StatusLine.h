#pragma once

/// The status line along the top of the picture: the user's callsign and score on the left, the
/// game time and firing state in the middle, the carried flag or the clock on the right.
///
/// Which texts show and in which colours is decided here from plain values; the display draws the
/// result.

#include "base/Vec.h"
#include "vorlak/tanks/UserPlayer.h"
#include "world/FlagKind.h"
#include "world/Team.h"

#include <string>

namespace vorlak {

struct StatusLineInput {
    std::string callsign;
    int score = 0;
    TeamId team = TeamId::RogueTeam;
    /// The score is drawn unless the user leads and the score's blink is off.
    bool userLeads = false;
    bool scoreBlinkLit = true;
    bool roaming = false;
    const FlagKind* flag = &Flags::Null;
    int clockHours = 0;
    int clockMinutes = 0;
    /// Seconds of game time left; negative when the game has no time limit.
    int secondsLeft = -1;
    FiringStatus firing = FiringStatus::Deceased;
    bool flagDropTime = false;
    float flagDropTimeLeft = 0.0f;
    float reloadTime = 0.0f;
    std::string observerLabel;
    Vec3 messageColor{1.0f, 1.0f, 1.0f};
    Vec3 warningColor{1.0f, 0.0f, 0.0f};
};

struct StatusText {
    bool shown = false;
    std::string text;
    Vec3 color{1.0f, 1.0f, 1.0f};
};

struct StatusLineTexts {
    StatusText left;
    StatusText centre;
    StatusText right;
};

/// The three texts, translated through the current catalogue where the player reads words.
StatusLineTexts composeStatusLine(const StatusLineInput& input);

} // namespace vorlak
