// The display's frame from the game: a snapshot of the user's tank, the world's players and the
// clock, and the hunted states that the score sheet gives back.

#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/hud/HudFrame.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/tanks/Player.h"
#include "vorlak/tanks/UserPlayer.h"

#include <algorithm>
#include <ctime>

namespace vorlak {
namespace {

// Copies a player's values, so later changes to the player leave the snapshot as it was. The flag
// is the exception: the tank keeps the address of what getFlag refers to, which must outlive the
// frame.
HudTank hudTankOf(const Player& player, int slot) {
    HudTank tank;
    tank.slot = slot;
    tank.callsign = player.getCallSign();
    tank.email = player.getEmailAddress();
    tank.team = player.getTeam();
    tank.flag = &player.getFlag();
    tank.score = player.getScore();
    tank.wins = player.getWins();
    tank.losses = player.getLosses();
    tank.teamKills = player.getTeamKills();
    tank.localWins = player.getLocalWins();
    tank.localLosses = player.getLocalLosses();
    tank.winRatioPercent = player.getWinRatioPercent();
    tank.alive = player.isAlive();
    tank.exploding = player.isExploding();
    tank.paused = player.isPaused();
    tank.notResponding = player.isNotResponding();
    tank.autoPilot = player.isAutoPilot();
    tank.hunted = player.isHunted();
    tank.position = player.getPosition();
    return tank;
}

HudFrame gatherHudFrame() {
    HudFrame frame;
    if (const UserPlayer* tank = UserPlayer::current()) {
        HudUserTank user;
        // The user's tank has no world slot, and -1 keeps it apart from the tanks gathered below,
        // whose slots count from 0.
        user.tank = hudTankOf(*tank, -1);
        user.firing = tank->firingState();
        user.reloadTime = tank->getReloadTime();
        user.flagDropTimeLeft = tank->flagDropTimeLeft();
        frame.user = user;
    }
    // Without a world the frame keeps its defaults: hasWorld false, zeroed team records and no
    // tanks.
    if (GameWorld* world = GameWorld::getWorld()) {
        frame.hasWorld = true;
        frame.rabbitChase = world->isRabbitChase();
        frame.flagDropTime = world->hasFlagDropTime();
        // std::copy does not check its destination, so the world may hold at most kTeamCount team
        // records.
        std::copy(world->getTeams().begin(), world->getTeams().end(), frame.teams.begin());
        const auto players = world->getPlayers();
        // The smaller of the two counts keeps the index inside the player list: 200 slots over a
        // list of 100 entries reads 100. Empty slots are skipped, yet a tank keeps its real slot
        // number.
        const int count = std::min(world->playerSlotCount(), static_cast<int>(players.size()));
        for (int slot = 0; slot < count; ++slot)
            if (const Player* player = players[static_cast<std::size_t>(slot)].get())
                frame.tanks.push_back(hudTankOf(*player, slot));
    }
    frame.gameOver = playingState().gameOver;
    const std::time_t now = std::time(nullptr);
    // localtime may return null, and the clock then stays at 0:00.
    if (const std::tm* local = std::localtime(&now)) {
        frame.clockHours = local->tm_hour;
        frame.clockMinutes = local->tm_min;
    }
    return frame;
}

// Finds the players again by slot instead of keeping pointers from the gathering. A slot that
// gives no player is passed over.
void applyHuntedChanges(const HudFrame& frame) {
    GameWorld* world = GameWorld::getWorld();
    if (!world) return;
    for (const HuntedChange& change : frame.huntedChanges)
        if (std::unique_ptr<Player>* slot = world->getPlayerSlot(change.slot); slot && *slot)
            (*slot)->setHunted(change.hunted);
}

} // namespace

// The order matters: drawing fills huntedChanges, which are applied afterwards, so a changed
// hunted state reaches the tank list with the next gathered frame.
void HUDRenderer::render(ViewRenderer& viewRenderer) {
    HudFrame frame = gatherHudFrame();
    renderFrame(viewRenderer, frame);
    applyHuntedChanges(frame);
}

} // namespace vorlak
