// Fills the game's data directory: vorlak-datagen <data directory>

#include "Generators.h"

#include <cstdio>
#include <system_error>

// Creates the data directory and has the picture, font and sound generators fill it. The exit code
// is 2 for wrong usage, 1 for a failure and 0 for success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorlak-datagen <data directory>\n");
        return 2;
    }
    const std::filesystem::path dataDirectory = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dataDirectory, error);
    // The error code is what counts, as create_directories also returns false for a directory that
    // already exists.
    if (error) {
        std::fprintf(stderr, "vorlak-datagen: cannot make %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }

    using namespace vorlak::datagen;
    // A generator that fails keeps the ones after it from running.
    const bool written =
        writePictures(dataDirectory) && writeFonts(dataDirectory) && writeSounds(dataDirectory);
    return written ? 0 : 1;
}
