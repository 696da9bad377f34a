#include "vorlak/tanks/NetPlayer.h"

#include "config/GameVariables.h"
#include "config/VariableDatabase.h"
#include "vorlak/play/GameWorld.h"

#include <algorithm>

namespace vorlak {

namespace {

int worldShotsPerPlayer() {
    const GameWorld* world = GameWorld::getWorld();
    return world != nullptr ? std::max(world->getMaxShots(), 0) : 0;
}

/// How far in front of the tank's centre a shot with this flag left the barrel.
float muzzleFront(const FlagKind& flag) {
    auto& variables = VariableDatabase::instance();
    float front = variables.eval(GameVariables::MuzzleFront);
    if (&flag == &Flags::Obesity)
        front *= variables.eval(GameVariables::ObeseFactor);
    else if (&flag == &Flags::Tiny)
        front *= variables.eval(GameVariables::TinyFactor);
    else if (&flag == &Flags::Thief)
        front *= variables.eval(GameVariables::ThiefTinyFactor);
    return front;
}

} // namespace

NetPlayer::NetPlayer(std::uint8_t id, TeamId team, std::string_view callsign, std::string_view email,
                     PlayerType type)
    : RemoteShotPlayer(id, team, callsign, email, type, static_cast<std::size_t>(worldShotsPerPlayer())) {}

void NetPlayer::addShot(const FireRecord& record) {
    if (!placeShot(record)) return;

    // The record tells better than the last state where the tank was when it fired.
    Vec3 position = record.shot.position;
    if (record.flag != &Flags::ShockWave) {
        position -= muzzleFront(*record.flag) * getForward();
        position.z -= VariableDatabase::instance().eval(GameVariables::MuzzleHeight);
    }
    move(position, getAzimuth());
    setPredictionBase();
}

} // namespace vorlak
