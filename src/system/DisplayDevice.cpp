/*
 * Manages the mode list and the current index, leaving the actual switch to the platform's
 * applyResolution. setResolution moves the index only after that call succeeds, and the size
 * readers go through getResolution, whose null for a bad index or an emptied slot leads to the
 * fallback size.
 */
#include "system/DisplayDevice.h"

namespace vorlak {

namespace {
constexpr int kNoModeWidth = 640;
constexpr int kNoModeHeight = 480;
} // namespace

int DisplayDevice::getWidth() const {
    const DisplayResolution* mode = getResolution(currentResolution);
    return mode ? mode->width : kNoModeWidth;
}

int DisplayDevice::getHeight() const {
    const DisplayResolution* mode = getResolution(currentResolution);
    return mode ? mode->height : kNoModeHeight;
}

void DisplayDevice::setRequestedSize(int width, int height) {
    requestedWidth = width;
    requestedHeight = height;
}

const DisplayResolution* DisplayDevice::getResolution(int index) const {
    if (index < 0 || index >= getResolutionCount()) return nullptr;
    return resolutions[static_cast<std::size_t>(index)].get();
}

bool DisplayDevice::setResolution(int index) {
    if (index < 0 || index >= getResolutionCount()) return false;
    // Asking for the current mode succeeds without a platform call; this test comes before the
    // slot check.
    if (index == currentResolution) return true;
    auto& entry = resolutions[static_cast<std::size_t>(index)];
    if (!entry) return false;
    if (applyResolution(index)) {
        currentResolution = index;
        return true;
    }
    entry.reset();
    return false;
}

bool DisplayDevice::setDefaultResolution() {
    // Switching to the mode already in use would risk losing the entry that the current size is
    // read from, for nothing.
    if (currentResolution == defaultResolution && isValidResolution(currentResolution)) return true;
    const int previous = currentResolution;
    // At -1 the index equals no listed mode, so setResolution cannot take its shortcut and report
    // success without switching. On success it stores the new index itself; a failure puts the old
    // one back below.
    currentResolution = -1;
    if (applyDefaultResolution()) return true;
    currentResolution = previous;
    return false;
}

bool DisplayDevice::applyDefaultResolution() {
    // A list with one mode offers nothing to switch to. A negative default passes this test but is
    // rejected by setResolution.
    if (getResolutionCount() > 1 && defaultResolution < getResolutionCount()) {
        return setResolution(defaultResolution);
    }
    return false;
}

int DisplayDevice::findResolution(std::string_view name) const {
    for (int i = 0; i < getResolutionCount(); ++i) {
        const DisplayResolution* mode = getResolution(i);
        if (mode && mode->name == name) return i;
    }
    return -1;
}

bool DisplayDevice::isValidResolution(int index) const { return getResolution(index) != nullptr; }

void DisplayDevice::storeResolutions(std::vector<std::unique_ptr<DisplayResolution>> list, int index) {
    resolutions = std::move(list);
    defaultResolution = index;
    currentResolution = index;
}

} // namespace vorlak
