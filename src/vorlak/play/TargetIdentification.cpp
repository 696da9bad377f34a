/*
 * Finds the tank in front of the user, locks on to it or just names it, and reports the result on
 * the heads-up display and in the message panel. identifyOrLockOn drives the work: findCandidate
 * picks from the player table, and describe and announce turn the pick into text. A target from an
 * earlier call is dropped whenever no new lock is won, even if nothing is in view. The tank found
 * becomes the user's nemesis unless a computer drives it.
 */
#include "config/VariableDatabase.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/play/AlertText.h"
#include "vorlak/play/ClientCommands.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/tanks/UserPlayer.h"

#include <cfloat>
#include <cmath>
#include <string>

namespace vorlak {

namespace {

constexpr int kSituationLine = 1;
constexpr float kIdentifySeconds = 2.0f;

// A null player means nothing was found. The distance starts at FLT_MAX so that the first tank
// within a cone is nearer.
struct Candidate {
    Player* player = nullptr;
    float distance = FLT_MAX;
    bool lockedOn = false;
};

/// The tank nearest the centre of view within the lock-on cone (with a Guided Missile) or the
/// targeting cone.
Candidate findCandidate(const UserPlayer& tank, GameWorld& world) {
    VariableDatabase& variables = VariableDatabase::instance();
    const float lockOnAngle = variables.eval("_lockOnAngle");
    const float targetingAngle = variables.eval("_targetingAngle");
    const bool hasMissile = &tank.getFlag() == &Flags::GuidedMissile;
    const bool seer = &tank.getFlag() == &Flags::Seer;
    // Turning by minus the azimuth puts the offset into the tank's own frame. Facing 90 degrees, a
    // tank at dx 0, dy 10 gives ahead 10 and side 0.
    const float c = std::cos(-tank.getAzimuth());
    const float s = std::sin(-tank.getAzimuth());
    const Vec3& origin = tank.getPosition();

    Candidate best;
    const auto players = world.getPlayers();
    // A negative slot count is raised to 0 before the cast, which would otherwise make it huge.
    const auto count =
        std::min(players.size(), static_cast<std::size_t>(std::max(0, world.playerSlotCount())));
    for (std::size_t slot = 0; slot < count; ++slot) {
        Player* player = players[slot].get();
        if (!player || !player->isAlive()) continue;
        const float dx = player->getPosition().x - origin.x;
        const float dy = player->getPosition().y - origin.y;
        const float ahead = dx * c - dy * s;
        const float side = dx * s + dy * c;
        // Needed because the ratio below is also near 0 for a tank straight behind.
        if (ahead < 0.0f) continue;
        const float distance = std::hypot(ahead, side);
        if (!(distance > 0.0f)) continue;
        // This is the sine of the angle off the view line: ahead 12 and side 5 give 5 / 13, about
        // 0.38. It decides only whether a tank is inside a cone; among those the nearer one wins.
        const float angle = std::fabs(side / distance);
        const bool stealthy = &player->getFlag() == &Flags::Stealth;

        if (lockOnAngle > angle && hasMissile && !stealthy && !player->isPaused() &&
            !player->isNotResponding() && distance < best.distance) {
            best = Candidate{player, distance, true};
            continue;
        }
        // A lock is never replaced by a mere sighting, even a nearer one. Seer reveals stealthy
        // tanks here but does not allow a lock on them.
        if (targetingAngle > angle && (!stealthy || seer) && distance < best.distance && !best.lockedOn) {
            best = Candidate{player, distance, false};
        }
    }
    return best;
}

/// " (team)" and " with flag" after a callsign.
std::string describe(const Player& player, const GameWorld& world) {
    // In a rabbit chase everybody but the rabbit reads as a hunter, whatever the team value.
    const bool hunter = world.isRabbitChase() && player.getTeam() != TeamId::RabbitTeam;
    std::string text = std::string(player.getCallSign()) + " (" +
                       (hunter ? translated("Hunter") : std::string(teamName(player.getTeam()))) + ")";
    if (&player.getFlag() != &Flags::Null) text += translated(" with ") + std::string(player.getFlag().name);
    return text;
}

void announce(std::string_view text, bool warning) {
    if (HUDRenderer* hud = playingState().hudRenderer)
        hud->showAlert(kSituationLine, text, kIdentifySeconds, warning);
    postPanelMessage(nullptr, "\033[30m" + std::string(text), MessageTab::Misc);
}

void rememberUnlessRobot(UserPlayer& tank, Player& player) {
    if (player.getPlayerType() != PlayerType::ComputerPlayer) tank.rememberNemesis(&player);
}

} // namespace

void identifyOrLockOn() {
    PlayingState& state = playingState();
    UserPlayer* tank = state.localTank.get();
    GameWorld* world = state.world.get();
    if (!tank || !world) return;

    const Candidate best = findCandidate(*tank, *world);
    // Must come before the return below, or an old lock would outlive looking away.
    if (!best.lockedOn) tank->setTarget(nullptr);
    if (!best.player) return;

    if (best.lockedOn) {
        tank->setTarget(best.player);
        rememberUnlessRobot(*tank, *best.player);
        announce(translated("Locked on ") + describe(*best.player, *world), true);
        return;
    }
    // A colour-blind user learns neither name, team nor flag.
    if (&tank->getFlag() == &Flags::Colorblindness) {
        announce("Looking at a tank", false);
    } else {
        announce(translated("Looking at ") + describe(*best.player, *world), false);
    }
    rememberUnlessRobot(*tank, *best.player);
}

} // namespace vorlak
