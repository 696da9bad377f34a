// The server's messages about players: joining and leaving, spawning, states, kills, shots,
// scores, teleports, and the end of the game.

#include "base/TextUtils.h"
#include "config/ErrorReporting.h"
#include "config/GameVariables.h"
#include "config/VariableDatabase.h"
#include "network/ServerLink.h"
#include "ogl/AnsiText.h"
#include "render/MainView.h"
#include "system/sound/Sound.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/ServerMessageHandlers.h"
#include "vorlak/play/ServerMessages.h"
#include "vorlak/robots/Robots.h"
#include "vorlak/shots/ShotInstance.h"
#include "vorlak/tanks/NetPlayer.h"
#include "vorlak/tanks/TankSurroundings.h"
#include "vorlak/tanks/UserPlayer.h"
#include "vorlak/tanks/WorldWeaponPlayer.h"

#include <cmath>
#include <string>

namespace vorlak {

namespace {

// Kill messages return to this colour after the killer's name, which is written in its team's
// colour.
constexpr std::string_view kWhite = ansiColors[teamIndex(TeamId::ObserverTeam)];
constexpr std::string_view kResetBright = ansiColors[8];
constexpr std::string_view kBlink = ansiColors[9];
constexpr std::string_view kUnderline = ansiColors[10];

/// Alert lines of the heads-up display.
constexpr int kNewsLine = 0;
constexpr int kOwnLine = 1;

/// Kill reasons the server gives.
constexpr int kRunOver = 2;

/// The shortest time between two "locked on me" alerts, seconds.
constexpr float kLockAlertInterval = 0.75f;

/// The first alert always plays: the program's clock starts at 0, so "never" lies before that.
Timestamp lastLockAlert = Timestamp::getMinTime();

// A single infinite or NaN component is enough to fail.
bool isFiniteVector(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Without a heads-up display the alert is dropped, so callers need no test of their own.
void showAlert(int line, std::string_view text, float seconds, bool warning) {
    if (HUDRenderer* hud = playingState().hudRenderer) hud->showAlert(line, text, seconds, warning);
}

void playAt(SoundEffect effect, const Vec3& position, bool important) {
    playSoundAt(effect, position.x, position.y, position.z, important);
}

// Explosions are shown at muzzle height: (10, 20, 0) becomes (10, 20, 1.5) when the variable is
// 1.5. It is evaluated on each call, so a value the server has changed applies from the next
// explosion.
Vec3 raisedToMuzzle(const Vec3& position) {
    return position + Vec3(0.0f, 0.0f, VariableDatabase::instance().eval(GameVariables::MuzzleHeight));
}

/// The colour escape of a team's texts; an unknown team's texts are yellow.
std::string_view teamColor(TeamId team) {
    // The index is formed only after isTableTeam has passed, so a team outside the table cannot
    // reach past the array.
    return isTableTeam(team) ? ansiColors[static_cast<std::size_t>(teamIndex(team))] : ansiColors[0];
}

bool isRabbitChase() {
    const GameWorld* world = GameWorld::getWorld();
    return world != nullptr && world->isRabbitChase();
}

/// Two tanks on one team, where that counts: every team but the rogues, and in a rabbit chase the
/// rogues too.
bool areTeammates(const Player& a, const Player& b) {
    // onNewRabbit makes rogues of the hunters, which is why two rogues are teammates in a chase.
    // In other games one rogue shooting another is an ordinary win.
    return a.getTeam() == b.getTeam() && (a.getTeam() != TeamId::RogueTeam || isRabbitChase());
}

/// The end of the game: the user's tank blows up and everybody reads why.
void endGame(std::string_view text) {
    PlayingState& state = playingState();
    // Set before anything blows up, so code reached from the explosions already sees the game as
    // over. The local tank may be missing; robots and messages do not depend on it.
    state.gameOver = true;
    if (state.localTank) state.localTank->blowUp();
    blowUpRobots();
    postPanelMessage(nullptr, text, MessageTab::Misc);
    showAlert(kNewsLine, text, 10.0f, true);
}

/// The user's tank was killed by the server's verdict.
void handleMyTankKilled(UserPlayer& tank, int reason) {
    // onKilled calls this only while the tank is alive, so a repeated verdict does not add a
    // second loss.
    tank.blowUp();
    playOwnSound(reason == kRunOver ? SoundEffect::Steamroller : SoundEffect::OwnExplosion);
    tank.changeScore(0, 1, 0);
}

/// The killer's name as a kill message shows it.
std::string killerName(const Player& killer, const Player& victim, bool victimIsUser) {
    std::string name;
    // Rogues share a team value without being a team, so they are never called teammates here.
    if (killer.getTeam() == victim.getTeam() && killer.getTeam() != TeamId::RogueTeam) name += "teammate ";
    if (victimIsUser) {
        // The highlight is for the user's own death only: "0" blinks, "1" underlines, and other
        // values add nothing.
        const std::string highlight = VariableDatabase::instance().get("killerhighlight");
        if (highlight == "0")
            name += kBlink;
        else if (highlight == "1")
            name += kUnderline;
    }
    name += teamColor(killer.getTeam());
    name += killer.getCallSign();
    // The highlight has to be ended before the colour is put back, or it would run on into the
    // rest of the sentence.
    if (victimIsUser) name += kResetBright;
    name += kWhite;
    return name;
}

// One wording of a kill message, built as before, the killer's name, after: "was fried by " + name
// + "'s laser". A null flag marks the wording for all other flags.
struct KillPhrase {
    const FlagKind* flag;
    std::string_view before;
    std::string_view after;
};

const KillPhrase& killPhrase(const FlagKind& flag) {
    static const std::array<KillPhrase, 7> phrases{{
        {&Flags::Laser, "was fried by ", "'s laser"},
        {&Flags::GuidedMissile, "was destroyed by ", "'s guided missile"},
        {&Flags::ShockWave, "felt the effects of ", "'s shockwave"},
        {&Flags::InvisibleBullet, "didn't see ", "'s bullet"},
        {&Flags::MachineGun, "was turned into swiss cheese by ", "'s machine gun"},
        {&Flags::SuperBullet, "got skewered by ", "'s super bullet"},
        {nullptr, "killed by ", ""},
    }};
    // Flags are compared by address, as each kind is one shared object. The null entry can never
    // match a reference, so it serves purely as the fallback and must stay last for back() to find
    // it.
    for (const KillPhrase& phrase : phrases)
        if (phrase.flag == &flag) return phrase;
    return phrases.back();
}

// Words the death from the victim's side and posts it under the victim's name. The cases run from
// self-kill through unknown killer and known shot to a killer whose shot cannot be found; the null
// test must precede the cases that read the killer.
void postKillMessage(Player& victim, const Player* killer, int shotId, bool victimIsUser, bool killerIsUser) {
    std::string text;
    if (killer == &victim) {
        text = std::string(kWhite) + "blew myself up";
    } else if (killer == nullptr) {
        text = "destroyed by (UNKNOWN)";
    } else if (const ShotInstance* shot = shotId != -1 ? killer->getShot(shotId) : nullptr) {
        // The wording follows the flag the shot was fired with, not the one the killer carries
        // now, which may have changed while the shot was flying.
        const KillPhrase& phrase = killPhrase(shot->getFlag());
        text = std::string(kWhite) + std::string(phrase.before) + killerName(*killer, victim, victimIsUser) +
               std::string(phrase.after);
        postPanelMessage(&victim, text, MessageTab::Misc, killerIsUser);
        return;
    } else {
        // Reached for a shotId of -1, as for a kill without a shot, or when the killer no longer
        // has that shot. The name is written without the highlight killerName would add.
        text = std::string(kWhite) + "destroyed by ";
        if (killer->getTeam() == victim.getTeam() && killer->getTeam() != TeamId::RogueTeam)
            text += "teammate ";
        text += teamColor(killer->getTeam());
        text += killer->getCallSign();
    }
    postPanelMessage(&victim, text, MessageTab::Misc);
}

/// The score of the tank driven here that killed: a win, or a team kill.
void scoreKill(UserPlayer& killerTank, const Player& victim, bool killerIsUser) {
    // The user as rabbit scores a win for any victim, so this test has to come before the teammate
    // test.
    if (killerIsUser && playingState().localIsRabbit) {
        killerTank.changeScore(1, 0, 0);
    } else if (areTeammates(victim, killerTank)) {
        if (killerIsUser) {
            showAlert(kOwnLine, "Don't shoot teammates!!!", 3.0f, true);
            playOwnSound(SoundEffect::KillTeam);
        }
        // The arguments are wins, losses and team kills: a team kill costs the killer a loss as
        // well. A robot is charged the same way, but only the user sees the alert.
        killerTank.changeScore(0, 1, 1);
    } else {
        killerTank.changeScore(1, 0, 0);
    }
}

} // namespace

// ---- players coming and going -----------------------------------------------------------

Player* addRemotePlayer(const toClient::AddPlayer& message, bool announce) {
    GameWorld* world = GameWorld::getWorld();
    if (world == nullptr) return nullptr;
    const int id = message.playerId;
    // Points at the table's own entry, so filling it below puts the player into the world. A null
    // slot means the id lies outside the table.
    auto* slot = world->getPlayerSlot(id);
    // The world-weapon player's id names no tank, whatever the table's size.
    if (slot == nullptr || id == kWorldWeaponId) {
        reportError(formatString("Invalid player identification (%d)", id));
        debugPrint("WARNING: invalid player identification when adding player with id %d\n", id);
        return nullptr;
    }
    // An occupied slot is refused, not replaced, since other code may still point at the tank in
    // it.
    if (*slot) {
        reportError("Server error when adding player, player already added");
        debugPrint("WARNING: player already exists at location with id %d\n", id);
        return nullptr;
    }
    // The count is one past the highest slot in use. Adding id 5 to a count of 3 makes it 6 and
    // leaves slots 3 and 4 empty, so loops over the table must expect null entries.
    if (id >= world->playerSlotCount()) world->setPlayerCount(id + 1);

    std::string callsign(message.callsign);
    // Colour escapes are removed before the name is used, so a player cannot recolour messages
    // through the callsign.
    removeAnsiEscapes(callsign);
    const auto type = static_cast<PlayerType>(message.playerType);
    if (message.playerType == kTankPlayer || message.playerType == kComputerPlayer) {
        auto player = std::make_unique<NetPlayer>(static_cast<std::uint8_t>(id), message.team, callsign,
                                                  message.email, type);
        // A new player starts at zero, so adding the server's totals sets them. The casts bring
        // back the sign: 65535 on the wire becomes -1.
        player->changeScore(static_cast<std::int16_t>(message.wins),
                            static_cast<std::int16_t>(message.losses),
                            static_cast<std::int16_t>(message.teamKills));
        *slot = std::move(player);
        // One of this program's robots learns the team it was given.
        if (message.playerType == kComputerPlayer) takeRobotTeam(callsign, message.team);
    }
    if (announce) {
        std::string text = "joining as a";
        if (message.playerType == kTankPlayer)
            text += " tank";
        else if (message.playerType == kComputerPlayer)
            text += " robot tank";
        else
            text += "n unknown type";
        // An unknown type creates no player. The message then has no sender to name, so the
        // callsign is put into the text, as in "name: joining as an unknown type".
        if (!*slot) text = callsign + ": " + text;
        postPanelMessage(slot->get(), text, MessageTab::Misc);
    }
    return slot->get();
}

ScoreChange onAddPlayer(WireReader in) {
    const auto message = toClient::AddPlayer::read(in);
    if (!message) return ScoreChange::Unchanged;
    // The user's own tank lives outside the player table, so an entry with its id would be a
    // second copy of it.
    if (const UserPlayer* tank = UserPlayer::current();
        tank != nullptr && message->playerId == tank->getId()) {
        debugPrint("WARNING: found my own id in MsgAddPlayer packet\n");
        return ScoreChange::Unchanged;
    }
    addRemotePlayer(*message, true);
    return ScoreChange::Changed;
}

ScoreChange onRemovePlayer(WireReader in) {
    const auto message = toClient::RemovePlayer::read(in);
    if (!message) return ScoreChange::Unchanged;
    const int slot = playerSlotOf(message->playerId);
    // Lets through only slots holding a remote player, which is why the entry can be used below
    // without a null test.
    if (!isRemoteSlot(slot)) return ScoreChange::Unchanged;
    GameWorld& world = *GameWorld::getWorld();
    auto& entry = *world.getPlayerSlot(slot);
    Player* leaving = entry.get();
    // The message needs the player's name, so it must be posted before the entry is reset.
    postPanelMessage(leaving, "signing off", MessageTab::Misc);

    // Nothing may keep pointing at the tank that goes.
    if (UserPlayer* tank = UserPlayer::current()) {
        if (tank->getRecipient() == leaving) tank->chooseRecipient(nullptr);
        if (tank->getNemesis() == leaving) tank->rememberNemesis(nullptr);
        if (tank->getTarget() == leaving) tank->setTarget(nullptr);
    }
    forgetRobotTarget(*leaving);
    // Destroys the player; leaving dangles from here on. The user's recipient, nemesis and target
    // and the robots' targets have to be cleared before this.
    entry.reset();

    int count = world.playerSlotCount();
    // Shrinks the count only when the freed slot was the last one, and then past empty slots
    // before it. With count 5, slot 4 freed, slot 3 empty and slot 2 taken, it ends at 3. Freeing
    // slot 1 leaves the count at 5.
    for (int last = slot; last >= 0 && last + 1 == count && !*world.getPlayerSlot(last); --last) --count;
    world.setPlayerCount(count);
    return ScoreChange::Changed;
}

// ---- tanks ----------------------------------------------------------------------------------

ScoreChange onAlive(WireReader in) {
    const auto message = toClient::Alive::read(in);
    if (!message) return ScoreChange::Unchanged;
    // A spawn nowhere would leave the tank nowhere.
    if (!isFiniteVector(message->position) || !std::isfinite(message->azimuth)) return ScoreChange::Unchanged;
    const int slot = playerSlotOf(message->playerId);
    // kNoPlayerSlot must be caught here, before the value is used as a slot.
    Player* player = slot == kNoPlayerSlot ? nullptr : playerAtSlot(slot);
    if (player == nullptr) return ScoreChange::Unchanged;

    PlayingState& state = playingState();
    const bool isUser = slot == kLocalTankSlot;
    if (isUser) {
        UserPlayer& tank = *state.localTank;
        // Taken from the team on each spawn, which settles a flag that onNewRabbit left set on a
        // dead former rabbit.
        state.localIsRabbit = tank.getTeam() == TeamId::RabbitTeam;
        tank.restart(message->position, message->azimuth);
        state.awaitingFirstSpawn = false;
        if (!tank.isAutoPilot() && state.mainView != nullptr) state.mainView->moveMouse();
        if (state.hudRenderer != nullptr)
            state.hudRenderer->showAltitudeTape(GameWorld::getWorld()->hasJumping());
    } else if (player->getPlayerType() == PlayerType::ComputerPlayer) {
        // Another program's robot is not ours to restart.
        restartRobot(message->playerId, message->position, message->azimuth);
    }

    // These steps serve all players. For a robot driven here this is the copy in the table;
    // restartRobot has dealt with the tank itself.
    player->setStatus(PlayerStatus::Alive);
    player->move(message->position, message->azimuth);
    player->setVelocity(Vec3(0.0f, 0.0f, 0.0f));
    player->setAngularVelocity(0.0f);
    // Must follow the move and the cleared velocities, so that prediction starts from the spawn
    // point at rest and not from the old motion.
    player->setPredictionBase();
    if (isUser) {
        playOwnSound(SoundEffect::Pop);
        // The answer to the spawn request has arrived, so the request is closed.
        state.localTank->setSpawnRequested(false);
    } else {
        playAt(SoundEffect::Pop, message->position, true);
    }
    return ScoreChange::Unchanged;
}

ScoreChange onKilled(WireReader in) {
    const auto message = toClient::Killed::read(in);
    if (!message) return ScoreChange::Unchanged;
    PlayingState& state = playingState();
    UserPlayer* const user = state.localTank.get();
    // A robot driven here is found twice: lookupControlledTank gives the tank this program steers,
    // findPlayerById its copy in the table. For the user both lead to the same tank, for remote
    // players only the second finds one.
    UserPlayer* const victimTank = lookupControlledTank(message->victimId);
    UserPlayer* const killerTank = lookupControlledTank(message->killerId);
    Player* const victim = findPlayerById(message->victimId);
    Player* const killer = findPlayerById(message->killerId);
    const int reason = message->reason;
    const int shotId = message->shotId;
    const bool victimIsUser = victim != nullptr && victim == user;
    const bool killerIsUser = killer != nullptr && killer == user;

    // The verdict on a tank driven here.
    if (victimIsUser && user->isAlive()) {
        // The drop is sent before the blow-up, with the position where the tank was hit.
        if (state.serverLink) state.serverLink->sendFlagDropped(user->getPosition());
        handleMyTankKilled(*user, reason);
    }
    if (victimTank != nullptr) {
        // isAlive is asked afresh, after the user's case above. A tank that is already dead, by
        // that step or earlier, is not blown up a second time.
        if (victimTank->isAlive()) blowUpTank(*victimTank, BlowUpReason::None, message->killerId, nullptr);
    } else if (victim != nullptr) {
        // A remote tank is only shown exploding; its loss is not counted here, as its totals come
        // with onScore.
        victim->setExplode(Timestamp::getTick());
        playAt(reason == kRunOver ? SoundEffect::Steamroller : SoundEffect::Explosion, victim->getPosition(),
               killerIsUser);
        spawnTankExplosion(raisedToMuzzle(victim->getPosition()));
    }

    // The killer's side, when the killer is driven here.
    if (killerTank != nullptr) {
        // A negative shotId means there is no shot to end, for instance after a tank was run over.
        if (shotId >= 0) killerTank->endShot(shotId, true, false);
        // By id, as a robot's victim is found as its copy in the table: a tank killed by its own
        // shot takes the loss alone.
        if (victim != nullptr && victim->getId() != killerTank->getId())
            scoreKill(*killerTank, *victim, killerIsUser);
    }

    // Scores between the user and the other tank.
    if (victimIsUser != killerIsUser) {
        if (killerIsUser && victim != nullptr) {
            // The local score is kept from the user's side: a kill by the user is a win in the
            // victim's record, a death a loss in the killer's.
            victim->changeLocalScore(1, 0, 0);
            user->rememberNemesis(victim);
        } else if (victimIsUser && killer != nullptr) {
            killer->changeLocalScore(0, 1, victim->getTeam() == killer->getTeam() ? 1 : 0);
            user->rememberNemesis(killer);
        }
    }

    if (victim != nullptr) postKillMessage(*victim, killer, shotId, victimIsUser, killerIsUser);

    // A Genocide shot takes the victim's whole team with it.
    if (killer != nullptr && victim != nullptr && user != nullptr && victim != user &&
        victim->getTeam() == user->getTeam() && (user->getTeam() != TeamId::RogueTeam || isRabbitChase())) {
        // The user dies with a teammate hit by Genocide. The victim test above leaves out the
        // user's own death, already handled. Rogues are spared except in a rabbit chase.
        const ShotInstance* shot = shotId != -1 ? killer->getShot(shotId) : nullptr;
        if (shot != nullptr && &shot->getFlag() == &Flags::Genocide)
            blowUpTank(*user, BlowUpReason::GenocideEffect, message->killerId, nullptr);
    }
    if (killer != nullptr && victim != nullptr && victim->getTeam() != TeamId::RogueTeam) {
        const ShotInstance* shot = shotId != -1 ? killer->getShot(shotId) : nullptr;
        if (shot != nullptr && &shot->getFlag() == &Flags::Genocide)
            blowUpRobotsOfTeam(victim->getTeam(), BlowUpReason::GenocideEffect, message->killerId, victim);
    }
    return ScoreChange::Changed;
}

ScoreChange onPlayerUpdate(WireReader in) {
    const auto message = PlayerUpdate::read(in);
    if (!message) return ScoreChange::Unchanged;
    Player* player = findPlayerById(message->playerId);
    if (player == nullptr || player == UserPlayer::current()) return ScoreChange::Unchanged;
    // Drops late and repeated updates: with order 8 already applied, a message of order 7 or 8
    // changes nothing. Without this a tank would jump back to an old position.
    if (message->state.order <= player->getStateOrder()) return ScoreChange::Unchanged;

    // Saved before unpackState overwrites it, since the messages below depend on which bits
    // changed.
    const std::uint16_t oldStatus = player->getStatus();
    // The state record is the tail of the message, so the offset is the full size less the
    // record's size.
    WireReader record(in.rest().subspan(PlayerUpdate::kSize - PlayerStateRecord::kWireSize));
    player->unpackState(record);
    const std::uint16_t newStatus = player->getStatus();
    // The exclusive or leaves the paused bit set only when it changed, so a tank that stays paused
    // is reported once.
    if ((oldStatus ^ newStatus) & PlayerStatus::Paused)
        postPanelMessage(player, (newStatus & PlayerStatus::Paused) ? "Paused" : "Resumed", MessageTab::Misc);
    if (!(oldStatus & PlayerStatus::Exploding) && (newStatus & PlayerStatus::Exploding)) {
        // Runs only on the change to exploding, so later updates do not restart the explosion. The
        // alive bit is put back first, so setExplode meets a living tank.
        player->setStatus(newStatus | PlayerStatus::Alive);
        player->setExplode(Timestamp::getTick());
    }
    return ScoreChange::Unchanged;
}

ScoreChange onTeleport(WireReader in) {
    const auto message = toClient::Teleport::read(in);
    if (!message) return ScoreChange::Unchanged;
    Player* player = findPlayerById(message->playerId);
    if (player == nullptr || player == UserPlayer::current()) return ScoreChange::Unchanged;
    int face = 0;
    // The lookup is by the face the tank came out of, so the sound is heard at the exit. An
    // unknown face ends the handler before the player is changed.
    const Teleporter* target = GameWorld::getWorld()->teleporterOfFace(message->faceLeft, face);
    if (target == nullptr) return ScoreChange::Unchanged;
    player->setTeleport(Timestamp::getTick(), message->faceEntered, message->faceLeft);
    playAt(SoundEffect::Teleport, target->getPosition(), false);
    return ScoreChange::Unchanged;
}

ScoreChange onScore(WireReader in) {
    const auto message = toClient::Score::read(in);
    if (!message) return ScoreChange::Unchanged;
    for (std::size_t i = 0; i < message->count; ++i) {
        const toClient::ScoreEntry entry = message->entry(i);
        const int slot = playerSlotOf(entry.playerId);
        // The user's own score is counted here by scoreKill and handleMyTankKilled, so the
        // server's figures are not applied to it. The loop goes on with the next entry.
        if (!isRemoteSlot(slot)) continue;
        Player& player = *playerAtSlot(slot);
        // changeScore adds, so the difference to the server's total is passed: 5 wins on the wire
        // and 3 held give +2. Repeating the message adds nothing.
        player.changeScore(static_cast<std::int16_t>(entry.wins) - player.getWins(),
                           static_cast<std::int16_t>(entry.losses) - player.getLosses(),
                           static_cast<std::int16_t>(entry.teamKills) - player.getTeamKills());
    }
    return ScoreChange::Unchanged;
}

// ---- shots --------------------------------------------------------------------------------

ScoreChange onShotBegin(WireReader in) {
    const auto message = ShotBegin::read(in);
    if (!message) return ScoreChange::Unchanged;
    const FireRecord& record = message->shot;
    const int id = record.shot.playerId;
    const int slot = playerSlotOf(id);
    // World weapons have a player of their own outside the remote slots. A shot from any other
    // slot, the user's included, is ignored without a sound.
    if (slot == kWorldWeaponSlot) {
        GameWorld::getWorld()->worldWeaponPlayer().addShot(record);
    } else if (isRemoteSlot(slot)) {
        auto* tank = dynamic_cast<NetPlayer*>(playerAtSlot(slot));
        if (tank == nullptr) return ScoreChange::Unchanged;
        tank->addShot(record);
    } else {
        return ScoreChange::Unchanged;
    }
    // Flags without a sound of their own keep the plain firing sound.
    SoundEffect effect = SoundEffect::Fire;
    if (record.flag == &Flags::ShockWave)
        effect = SoundEffect::Shock;
    else if (record.flag == &Flags::Laser)
        effect = SoundEffect::Laser;
    else if (record.flag == &Flags::GuidedMissile)
        effect = SoundEffect::Missile;
    else if (record.flag == &Flags::Thief)
        effect = SoundEffect::Thief;
    playAt(effect, record.shot.position, false);
    return ScoreChange::Unchanged;
}

ScoreChange onShotEnd(WireReader in) {
    const auto message = ShotEnd::read(in);
    if (!message) return ScoreChange::Unchanged;
    // The driven tank is tried first: for a robot, its table copy also has this id, but the shot
    // must end on the tank that fired it.
    Player* player = lookupControlledTank(message->shooterId);
    if (player == nullptr) player = findPlayerById(message->shooterId);
    if (player != nullptr) player->endShot(message->shotId, false, message->reason == 0);
    return ScoreChange::Unchanged;
}

ScoreChange onGuidedMissile(WireReader in) {
    // Taken before the message is read, so the offset used for readUpdate counts from the first
    // byte of the message.
    const auto payload = in.rest();
    const auto message = GuidedMissile::read(in);
    if (!message) return ScoreChange::Unchanged;
    Player* shooter = findPlayerById(message->shot.playerId);
    UserPlayer* user = UserPlayer::current();
    if (shooter == nullptr || shooter == user) return ScoreChange::Unchanged;

    // Only the same shot takes the update, never a newer one in its slot.
    ShotInstance* shot = shooter->getShot(message->shot.shotId);
    if (shot != nullptr && shot->getShotId() == message->shot.shotId)
        shot->readUpdate(message->shot, toWire(MessageCode::GuidedMissile),
                         payload.subspan(ShotUpdateRecord::kWireSize));

    if (user != nullptr && message->targetId == user->getId() && user->isAlive() &&
        Timestamp::getTick() - lastLockAlert > kLockAlertInterval) {
        playAt(SoundEffect::Lock, message->shot.position, false);
        // The time moves only when an alert was given. Locks at 0, 0.5 and 0.8 seconds alert at 0
        // and 0.8; the one between is silent and does not delay the next.
        lastLockAlert = Timestamp::getTick();
        postPanelMessage(shooter, "locked on me", MessageTab::Misc);
    }
    return ScoreChange::Unchanged;
}

// ---- the game's clock and end -------------------------------------------------------------

ScoreChange onTimeUpdate(WireReader in) {
    const auto message = toClient::TimeUpdate::read(in);
    if (!message) return ScoreChange::Unchanged;
    if (HUDRenderer* hud = playingState().hudRenderer) hud->setRemainingTime(message->secondsLeft);
    // Only an exact zero ends the game; negative values go to the display alone.
    if (message->secondsLeft == 0) endGame("Time Expired");
    return ScoreChange::Unchanged;
}

ScoreChange onScoreOver(WireReader in) {
    const auto message = toClient::ScoreOver::read(in);
    if (!message) return ScoreChange::Unchanged;
    std::string text;
    // The marker value means a single player won, and playerId says who. Otherwise the team field
    // is a real team and playerId is not looked at.
    if (message->team == toClient::ScoreOver::kSinglePlayer) {
        const Player* winner = findPlayerById(message->playerId);
        text = winner != nullptr ? std::string(winner->getCallSign()) + " (" +
                                       std::string(teamName(winner->getTeam())) + ")"
                                 : "[unknown player]";
    } else {
        text = teamName(wire::teamFromWire(message->team));
    }
    text += " won the game";
    if (HUDRenderer* hud = playingState().hudRenderer) hud->setRemainingTime(-1);
    endGame(text);
    return ScoreChange::Unchanged;
}

} // namespace vorlak
