// A sound file as the data folder holds it. The reader works on a path, so each input is written
// to a file of this process's own in the temporary folder first.
#include "media/WavReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorlak;
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("vorlak-fuzz-" + std::to_string(getpid()) + ".wav"))
            .string();
    static const bool cleaned = (std::atexit([] { std::filesystem::remove(path); }), true);
    (void)cleaned;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const auto sound = readSoundFile(path);
    if (sound && sound->frames.size() != 2 * static_cast<std::size_t>(sound->frameCount)) __builtin_trap();
    return 0;
}
