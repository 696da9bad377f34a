#pragma once

/// Messages into the control panel with coloured callsigns, the flag changes of a tank shown on
/// the heads-up display, the key that enters the game, and explosions.

#include "base/Vec.h"

#include <string_view>

namespace vorlak {

class FlagKind;
class Player;

/// The control panel's message tabs; every message also goes to All.
enum class MessageTab : int { All = 0, Chat = 1, Server = 2, Misc = 3 };

/// Posts a text, with the player's coloured callsign when one is given; `plainColor` is the
/// escape put before the text when colours are off (or null).
void postPanelMessage(const Player* player, std::string_view text, MessageTab tab, bool highlight = false,
                      const char* plainColor = nullptr);
/// Posts the way the tank is driven: keyboard, joystick or mouse.
void showMovementMode();
/// Gives the heads-up display the name of the key that enters the game.
void updateRestartKeyHint();
/// The player lost its flag.
void onFlagLost(Player& player);
/// Shows the user's current flag on the display.
void refreshFlagHelp(const FlagKind& flag);

/// Starts an explosion sprite; false when none could be made.
bool spawnExplosion(const Vec3& position, float size, float duration);
bool spawnTankExplosion(const Vec3& position);
/// Also plays the "boom" effect there.
bool spawnShotExplosion(const Vec3& position);
bool spawnShotPuff(const Vec3& position);

} // namespace vorlak
