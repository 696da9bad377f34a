#pragma once

/// Messages into the control panel with coloured callsigns, the flag changes of a tank shown on
/// the heads-up display, the key that enters the game, and explosions.
///
/// Every game message reaches the panel through postPanelMessage. With "colorful" on, the sender's
/// callsign is drawn in its team's colour and the text keeps its colour sequences; with it off the
/// text is stripped of them and the caller's plain colour, if any, leads the line.

#include "base/Vec.h"
#include "world/Team.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

class FlagKind;
class Player;

/// The control panel's message tabs; every message also goes to All.
enum class MessageTab : int { All = 0, Chat = 1, Server = 2, Misc = 3 };

/// Posts a text, with the player's coloured callsign when one is given; `plainColor` is the
/// escape put before the text when colours are off (or null).
void postPanelMessage(const Player* player, std::string_view text, MessageTab tab, bool highlight = false,
                      const char* plainColor = nullptr);

/// The sender of a panel line: its team and callsign.
struct PanelSender {
    TeamId team = TeamId::RogueTeam;
    std::string_view callsign;
};

/// The line postPanelMessage posts, read from "colorful" and "killerhighlight".
std::string formatPanelMessage(const PanelSender* sender, std::string_view text, bool highlight,
                               const char* plainColor);

/// Posts the way the tank is driven: keyboard, joystick or mouse.
void showMovementMode();

/// Gives the heads-up display the name of the key that enters the game.
void updateRestartKeyHint();
/// The hint's key name from the texts of the keys bound to enter the game, in key order: the
/// first and, when there are more, " or " and the second; a one-character name is put in lower
/// case between double quotes. "Right Mouse" when there are none.
std::string restartKeyName(const std::vector<std::string>& keys);

/// The player lost its flag: the user's tank hears it and the display forgets the flag, the panel
/// tells everyone, and the player carries nothing.
void onFlagLost(Player& player);
/// Shows the user's current flag on the display: colour, name, help, radar jamming and the
/// altitude tape.
void refreshFlagHelp(const FlagKind& flag);

/// Starts an explosion sprite, with a cluster of further ones for a big explosion; false when none
/// could be made (no pictures, or the drawing quality too low for them).
bool spawnExplosion(const Vec3& position, float size, float duration);
bool spawnTankExplosion(const Vec3& position);
/// Also plays the "boom" effect there.
bool spawnShotExplosion(const Vec3& position);
bool spawnShotPuff(const Vec3& position);

} // namespace vorlak
