/*
 * Works in steps on plain records: selectDisplayModes filters and sorts, findModeInUse searches
 * the sorted result, and makeResolutions turns it into named entries. Since the last step keeps
 * the order, an index found in the records also fits the finished list.
 */
#include "system/DisplayModeList.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace vorlak {

namespace {
constexpr int kMinimumWidth = 640;
constexpr int kMinimumHeight = 400;
constexpr int kMinimumBits = 8;
} // namespace

bool compareDisplayModes(const DisplayModeRecord& a, const DisplayModeRecord& b) {
    return std::tie(a.width, a.height, a.refreshRate, a.bitsPerPixel) <
           std::tie(b.width, b.height, b.refreshRate, b.bitsPerPixel);
}

std::vector<DisplayModeRecord> selectDisplayModes(const std::vector<DisplayModeRecord>& offered,
                                                  bool depthChangeAllowed, int currentBits) {
    std::vector<DisplayModeRecord> kept;
    for (DisplayModeRecord mode : offered) {
        // Done before the repeat test, so 800x600 reported at rate 1 and again at rate 0 with the
        // same depth is kept once. The loop variable is a copy, which leaves the offered list
        // unchanged.
        if (mode.refreshRate == 1) mode.refreshRate = 0;
        if (!depthChangeAllowed && mode.bitsPerPixel != currentBits) continue;
        if (mode.width < kMinimumWidth || mode.height < kMinimumHeight || mode.bitsPerPixel < kMinimumBits)
            continue;
        if (std::find(kept.begin(), kept.end(), mode) != kept.end()) continue;
        kept.push_back(mode);
    }
    std::sort(kept.begin(), kept.end(), compareDisplayModes);
    return kept;
}

std::optional<int> findModeInUse(const std::vector<DisplayModeRecord>& modes, int desktopWidth,
                                 int desktopHeight, int currentBits) {
    // Walks backward because rates ascend: with 60, 75 and 120 Hz at the desktop's size and depth,
    // the 120 Hz entry is met first.
    for (int i = static_cast<int>(modes.size()) - 1; i >= 0; --i) {
        const DisplayModeRecord& mode = modes[static_cast<std::size_t>(i)];
        if (mode.width == desktopWidth && mode.height == desktopHeight && mode.bitsPerPixel == currentBits)
            return i;
    }
    return std::nullopt;
}

std::string displayModeName(const DisplayModeRecord& mode) {
    // Four 32-bit ints take at most 11 characters each and the fixed text 11 more, so 56 bytes
    // with the terminator are enough.
    char name[96];
    if (mode.refreshRate != 0) {
        std::snprintf(name, sizeof name, "%dx%d @%dHz %d bits", mode.width, mode.height, mode.refreshRate,
                      mode.bitsPerPixel);
    } else {
        std::snprintf(name, sizeof name, "%dx%d %d bits", mode.width, mode.height, mode.bitsPerPixel);
    }
    return name;
}

std::vector<std::unique_ptr<DisplayResolution>> makeResolutions(const std::vector<DisplayModeRecord>& modes) {
    std::vector<std::unique_ptr<DisplayResolution>> list;
    for (const DisplayModeRecord& mode : modes) {
        list.push_back(std::make_unique<DisplayResolution>(
            DisplayResolution{displayModeName(mode), mode.width, mode.height, mode.refreshRate}));
    }
    return list;
}

} // namespace vorlak
