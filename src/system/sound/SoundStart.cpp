/*
 * Starts the sound system on the device that getAudioDevice returns.
 */
#include "system/SystemFactory.h"
#include "system/sound/Sound.h"

namespace vorlak {

void startSound(std::string_view) { startSoundWith(getAudioDevice()); }

} // namespace vorlak
