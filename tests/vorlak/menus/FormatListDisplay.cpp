/*
 * Fills the base class's format list at construction and records each requested switch, whether or
 * not it is then reported as successful.
 */
#include "FormatListDisplay.h"

#include <memory>
#include <string>
#include <utility>

namespace vorlak::test {

FormatListDisplay::FormatListDisplay(int count) {
    std::vector<std::unique_ptr<DisplayResolution>> formats;
    for (int i = 0; i < count; ++i)
        formats.push_back(std::make_unique<DisplayResolution>(
            DisplayResolution{"Format " + std::to_string(i + 1), 640, 480, 60}));
    // With no formats nothing can be current, hence -1.
    storeResolutions(std::move(formats), count > 0 ? 0 : -1);
}

bool FormatListDisplay::applyResolution(int index) {
    switches.push_back(index);
    return switchSucceeds;
}

} // namespace vorlak::test
