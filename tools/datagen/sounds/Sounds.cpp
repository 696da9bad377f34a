/*
 * Renders each sound effect in the table and writes it as a .wav named after the effect, stopping
 * at the first failed write, so files already written stay behind.
 */
#include "../Generators.h"
#include "SoundEffects.h"
#include "WavWriter.h"

#include <cstdio>
#include <string>

namespace vorlak::datagen {

bool writeSounds(const std::filesystem::path& dataDirectory) {
    for (const SoundEffect& effect : soundEffects()) {
        const auto path = dataDirectory / (std::string(effect.name) + ".wav");
        if (!writeWavFile(path, makeSound(effect), synth::kSampleRate)) {
            std::fprintf(stderr, "vorlak-datagen: cannot write %s\n", path.string().c_str());
            return false;
        }
    }
    return true;
}

} // namespace vorlak::datagen
