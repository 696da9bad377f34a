#pragma once

/// What a tank's surroundings do to the tanks this program drives, once a frame: flags picked up
/// and team flags captured, shots that hit, tanks that run it over, the flag the Identify flag
/// names and the hunted player ahead; and the blow-up that serves the user's tank and the robots.
///
/// The results go to the server, whose answers come back through the dispatcher.

#include <cstdint>
#include <string>

namespace vorlak {

class Player;
class ServerLink;
class ShotInstance;
class UserPlayer;

/// Why a tank blew up; sent in the kill report.
enum class BlowUpReason : std::uint16_t {
    /// A blow-up the server already reported: it sends nothing and shows nothing.
    None = 0,
    GotShot = 1,
    GotRunOver = 2,
    GotCaptured = 3,
    GenocideEffect = 4,
    SelfDestruct = 5,
};

/// Blows the tank up unless it is an observer or not alive: drops its flag, counts the loss,
/// reports the kill and tells the user. A shot that a Shield absorbs drops the shield and leaves
/// the tank alive; then the result is true.
bool blowUpTank(UserPlayer& tank, BlowUpReason reason, int killerId, const ShotInstance* shot);

/// What the user is told of the tank's blow-up: the reason's text with the killer where it names
/// one, "Shot myself" for the tank's own shot; empty for a reason without a text.
std::string blowUpMessage(const Player& victim, BlowUpReason reason, const Player* killer,
                          const ShotInstance* shot);

/// The link on which a tank driven here reports: the user's link for the user's tank; else null.
ServerLink* getPlayerLink(const Player& tank);

/// The user's tank against its surroundings; once a frame.
void checkLocalTankEvents();

/// The remote tank the user's tank sees ahead: within the lock-on angle, the nearest one a guided
/// missile could lock on to; else the nearest within the targeting angle that is not stealthy (the
/// Seer sees stealthy ones). Null when none.
Player* findSpottedPlayer(const UserPlayer& user);

/// Names the hunted player ahead of the user's tank and sounds the hunt; once a frame while the
/// display has a hunt target.
void showSpottedPlayer();

} // namespace vorlak
