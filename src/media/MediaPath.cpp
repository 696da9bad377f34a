/*
 * Works on media names as plain text, without touching the disk. Directory joining and suffix
 * swapping are the building blocks from which the list of sound paths is put together.
 */
#include "media/MediaPath.h"

#include <algorithm>
#include <filesystem>

namespace vorlak {

std::string joinPath(std::string_view directory, std::string_view name) {
    if (directory.empty() || name.starts_with('/')) return std::string(name);
    std::string path(directory);
    path += '/';
    path += name;
    return path;
}

std::size_t extensionStart(std::string_view name) {
    // Stops after index 1, so 0 is free to mean "no extension": ".png" gives 0, and so does an
    // empty name.
    for (std::size_t i = name.size(); i-- > 1;) {
        if (name[i] == '/') return 0;
        if (name[i] == '.') return i;
    }
    return 0;
}

std::string swapSuffix(std::string_view name, std::string_view extension) {
    const std::size_t start = extensionStart(name);
    std::string swapped(start == 0 ? name : name.substr(0, start));
    swapped += '.';
    swapped += extension;
    return swapped;
}

void toNativePath(std::string& path) {
    constexpr auto separator = static_cast<char>(std::filesystem::path::preferred_separator);
    std::replace(path.begin(), path.end(), '/', separator);
}

std::vector<std::string> soundSearchPaths(std::string_view name, std::string_view mediaDirectory) {
    const auto swap = [](std::string_view path) { return swapSuffix(path, kSoundSuffix); };
    const std::string inMedia = joinPath(mediaDirectory, name);
    const std::string inData = joinPath(kDefaultMediaDirectory, name);
    const std::string inParent = joinPath("../" + std::string(kDefaultMediaDirectory), name);
    const std::string inGrandparent = joinPath("../../" + std::string(kDefaultMediaDirectory), name);
    // The first two paths are both listed as given before either gets the sound extension. A name
    // starting with "/" ignores the directories, so the list still has ten entries but repeats
    // itself.
    return {inMedia,      std::string(name), swap(inMedia),  swap(name),    inData,
            swap(inData), inParent,          swap(inParent), inGrandparent, swap(inGrandparent)};
}

} // namespace vorlak
