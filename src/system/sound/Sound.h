#pragma once

/// The game's sound effects: loading them, and the calls that play them.
///
/// These functions run on the main thread and never touch the mixer: each packs a command and
/// posts it to the audio thread, which owns the mixer. An own sound is heard plainly (the
/// player's own actions, the menus); a placed sound comes from a point of the world. While the
/// sound system does not run, every call is ignored and the game is silent.

#include <array>
#include <string_view>

namespace vorlak {

class AudioDevice;
struct SoundCommand;

/// The effects, in the order of their table. Two files are loaded twice, so that the user's own
/// explosion and the grab of a sticky flag have samples of their own.
enum class SoundEffect : int {
    Fire,
    Explosion,
    Ricochet,
    FlagGrab,
    FlagDrop,
    FlagWon,
    FlagLost,
    FlagAlert,
    Jump,
    Land,
    Teleport,
    Laser,
    Shock,
    Pop,
    OwnExplosion,
    StickyFlagGrab,
    Boom,
    KillTeam,
    Phantom,
    Missile,
    Lock,
    TeamGrab,
    Hunt,
    HuntSelect,
    Steamroller,
    Thief,
    Burrow,
    MessagePrivate,
    MessageTeam,
};

inline constexpr int kSoundEffectCount = 29;

/// The file name of each effect, looked for with the sound extension in the media directories.
inline constexpr std::array<std::string_view, kSoundEffectCount> kSoundEffectFiles{
    "fire",        "explosion", "ricochet",    "flag_grab",   "flag_drop", "flag_won", "flag_lost",
    "flag_alert",  "jump",      "land",        "teleport",    "laser",     "shock",    "pop",
    "explosion",   "flag_grab", "boom",        "killteam",    "phantom",   "missile",  "lock",
    "teamgrab",    "hunt",      "hunt_select", "steamroller", "thief",     "burrow",   "message_private",
    "message_team"};

/// Starts the sound system once, on the platform's audio device: opens the output, loads the
/// effects and starts the audio thread at volume 10. When any of that fails, it undoes what it
/// did and the game runs silent. The name is not used.
void startSound(std::string_view programName);
/// The same on a given device.
void startSoundWith(AudioDevice& device);
/// Tells the audio thread to end, waits for it and closes the output.
void stopSound();
bool isSoundStarted();

/// Moves the listener; jumped marks a change of place that is not continuous motion. Ignored
/// while the volume is 0.
void moveSoundListener(float x, float y, float z, float angle, bool jumped);
/// The listener's velocity, which shifts the pitch of placed sounds.
void setSoundListenerVelocity(float vx, float vy, float vz);
/// Plays an effect at a point of the world; an important one may take another sound's slot.
/// Ignored while the volume is 0 and for an effect that did not load.
void playSoundAt(SoundEffect effect, float x, float y, float z, bool important);
/// Plays an effect without position; the same conditions.
void playOwnSound(SoundEffect effect);
/// Sets the volume, clamped to 0..10; 5 plays the effects as recorded, 0 mutes them.
void setEffectsVolume(int volume);
int getEffectsVolume();

/// Mixes one chunk from the frame loop when the device has no audio thread of its own. False when
/// there was nothing to do.
bool mixSoundFromMainLoop();
/// Posts a command to the audio thread while the sound system runs.
void postSoundCommand(const SoundCommand& command);

} // namespace vorlak
