#pragma once

// A display without a screen for the tests of switching display formats: it offers a given number
// of formats and notes every switch asked of it.

#include "system/DisplayDevice.h"

#include <vector>

namespace vorlak::test {

/// Formats named "Format 1", "Format 2" ..., the first current; a switch succeeds unless the test
/// says otherwise.
class FormatListDisplay final : public DisplayDevice {
public:
    explicit FormatListDisplay(int count);
    bool isValid() const override { return true; }
    bool hasPendingEvent() override { return false; }
    bool getEvent(WindowEvent&) override { return false; }

    bool switchSucceeds = true;
    /// The formats switched to, in order.
    std::vector<int> switches;

protected:
    bool applyResolution(int index) override;
};

} // namespace vorlak::test
