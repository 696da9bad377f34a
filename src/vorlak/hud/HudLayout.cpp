/*
 * Turns a picture size into the pixel sizes and fonts of the display, and holds the small text and
 * heading rules that go with them. One scale factor drives the mouse box, from whose size the tape
 * spacings follow, while the fonts depend on the picture's height alone. The functions keep no
 * state, so the same input gives the same result and they can be called in any order.
 */
#include "vorlak/hud/HudLayout.h"

#include "base/Angles.h"
#include "base/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorlak {
namespace {

// Stays below the largest 32-bit int, about 2.147 billion, so the cast in truncatePixels is
// defined.
constexpr float kPixelLimit = 1.0e9f;

HudFontChoice sizedByRule(float pixels) { return {hudFontFace(pixels), pixels}; }

} // namespace

int hudFontFace(float pixels) {
    // The limits are exclusive: exactly 20 pixels gives the bold fixed face and exactly 10 the
    // medium one.
    if (pixels > 20.0f) return kFontHelveticaBold;
    if (pixels > 10.0f) return kFontFixedBold;
    return kFontFixedMedium;
}

int truncatePixels(float value) {
    // std::clamp lets a NaN through, and casting that to int is undefined.
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, -kPixelLimit, kPixelLimit));
}

HudLayout computeHudLayout(int width, int height, int mouseBoxStep, bool bigFont) {
    // A picture squeezed to nothing still gets a layout without divisions by 0.
    const float w = static_cast<float>(std::max(width, 1));
    const float h = static_cast<float>(std::max(height, 1));
    // The tighter direction decides, so a wide, low picture does not get a box too tall for it.
    const float scale = std::min(w / 256.0f, h / 192.0f);
    // At 256 x 192 with step 10, v is about 1.3: the box half-size becomes 48, the dead zone 6,
    // the heading range stays at its cap of 22, and the tick spacings are 10 and 12.
    const float v = (static_cast<float>(mouseBoxStep) / 16.667f + 0.7f) * scale;

    HudLayout layout;
    layout.maxMotionSize = truncatePixels(37.0f * v);
    layout.noMotionSize = truncatePixels(10.0f * v / 2.0f);
    layout.headingRange = 22.0f * std::min(v, 1.0f);
    const float edge = static_cast<float>(layout.maxMotionSize);
    layout.headingTickSpacing =
        layout.headingRange > 0.0f ? truncatePixels(5.0f * edge / layout.headingRange) : 0;
    layout.altitudeTickSpacing = std::floor(5.0f * edge / 20.0f);

    layout.bigFont = {kFontHelveticaBold, h / 15.0f};
    layout.alertFont = sizedByRule(h / 24.0f);
    layout.statusFont = {kFontTimesBold, h / 24.0f};
    // The setting can change the face too: a height of 960 gives 20 pixels and bold fixed, or 25
    // pixels and bold Helvetica with it on.
    layout.scoreFont = sizedByRule(h / 48.0f + (bigFont ? 5.0f : 0.0f));
    layout.headingFont = sizedByRule(h / 96.0f);
    layout.composeFont = sizedByRule(h / 48.0f);
    layout.labelFont = sizedByRule(h / 64.0f);
    return layout;
}

std::string fillPlaceholder(std::string_view text, std::string_view placeholder, std::string_view value) {
    std::string result(text);
    // An empty placeholder would be found at position 0 and put the value in front of the text,
    // hence the second test.
    if (const std::size_t at = result.find(placeholder); at != std::string::npos && !placeholder.empty())
        result.replace(at, placeholder.size(), value);
    return result;
}

std::string formatRemainingTime(int seconds) {
    const int secs = std::max(seconds, 0);
    // 59 gives 0:59, 3599 gives 59:59 and 3725 gives 1:02:05, each with the trailing spaces.
    if (secs < 60) return formatString("0:%02d   ", secs);
    if (secs < 3600) return formatString("%d:%02d   ", secs / 60, secs % 60);
    return formatString("%d:%02d:%02d   ", secs / 3600, (secs / 60) % 60, secs % 60);
}

float headingFromAzimuth(float azimuth) {
    const float degrees = 90.0f - azimuth * 180.0f / kPi;
    if (!std::isfinite(degrees)) return std::numeric_limits<float>::quiet_NaN();
    float heading = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its dividend: an azimuth of pi gives -90 degrees, which becomes 270.
    if (heading < 0.0f) heading += 360.0f;
    // A tiny negative remainder plus 360 rounds to 360 itself.
    if (heading >= 360.0f) heading = 0.0f;
    return heading;
}

} // namespace vorlak
