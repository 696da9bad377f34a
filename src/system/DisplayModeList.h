#pragma once

/// Turns the modes a screen reports into the list the game offers, on every system.
///
/// Modes too small for the game's layout (below 640 x 400) or with too few colours are left out, as are
/// repeats; the rest are sorted by size, refresh rate and depth, so that among the modes of the
/// desktop's size and depth the one in use is the last (the highest rate).

#include "system/DisplayDevice.h"

#include <memory>
#include <optional>
#include <vector>

namespace vorlak {

struct DisplayModeRecord {
    int width = 0;
    int height = 0;
    int refreshRate = 0; ///< Hz, 0 when unknown
    int bitsPerPixel = 0;
    bool operator==(const DisplayModeRecord&) const = default;
};

/// The order of the list: by width, then height, refresh rate and depth, each ascending.
bool compareDisplayModes(const DisplayModeRecord& a, const DisplayModeRecord& b);

/// Filters, removes repeats and sorts. A rate of 1 (a system's code for its default rate) counts as
/// unknown. Without depth change only modes of the current depth are kept.
std::vector<DisplayModeRecord> selectDisplayModes(const std::vector<DisplayModeRecord>& offered,
                                                  bool depthChangeAllowed, int currentBits);

/// Index of the mode in use: the last one of the desktop's size and depth; nothing when none is.
std::optional<int> findModeInUse(const std::vector<DisplayModeRecord>& modes, int desktopWidth,
                                 int desktopHeight, int currentBits);

/// "%dx%d @%dHz %d bits", or "%dx%d %d bits" when the rate is unknown.
std::string displayModeName(const DisplayModeRecord& mode);

/// One DisplayResolution per record, in order.
std::vector<std::unique_ptr<DisplayResolution>> makeResolutions(const std::vector<DisplayModeRecord>& modes);

} // namespace vorlak
