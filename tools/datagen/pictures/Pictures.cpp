// Paints every picture of the game and writes it into the data directory.

#include "../Generators.h"
#include "PictureSet.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace vorlak::datagen {

namespace {

std::vector<PictureEntry> allPictures() {
    std::vector<PictureEntry> entries;
    for (auto topic : {terrainPictures, buildingPictures, teamPictures, effectPictures, interfacePictures}) {
        auto pictures = topic();
        for (auto& entry : pictures) entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

bool writePictures(const std::filesystem::path& dataDirectory) {
    const std::vector<PictureEntry> entries = allPictures();

    // Pictures are independent and each goes to its own file, so they are painted in parallel; the
    // bytes of every file are the same whatever the order.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> written{true};
    const auto work = [&] {
        for (std::size_t index = next++; index < entries.size(); index = next++) {
            const PictureEntry& entry = entries[index];
            const std::filesystem::path path = dataDirectory / (entry.name + ".png");
            if (!savePicture(path, entry.paint(), entry.format)) {
                std::fprintf(stderr, "vorlak-datagen: cannot write %s\n", path.string().c_str());
                written = false;
            }
        }
    };
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::thread> threads;
    for (unsigned worker = 1; worker < workers; ++worker) threads.emplace_back(work);
    work();
    for (auto& thread : threads) thread.join();
    return written;
}

} // namespace vorlak::datagen
