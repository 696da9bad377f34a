#pragma once

/// The heads-up display's sizes for a picture size: the mouse box and tape scales, and the face and
/// pixel size of each of its seven fonts. Also the small rules its texts share: turning a translated
/// text with a placeholder into the shown text, the remaining-time format, and headings in degrees.
///
/// Sizes are worked out for a 256 x 192 reference first and for the real picture once it is known.

#include <string>
#include <string_view>

namespace vorlak {

/// Indexes of the built-in fonts that the display uses.
inline constexpr int kFontTimesBold = 0;
inline constexpr int kFontHelveticaBold = 2;
inline constexpr int kFontFixedMedium = 4;
inline constexpr int kFontFixedBold = 5;

struct HudFontChoice {
    int face = kFontFixedMedium;
    /// Pixels, for both the width and the height.
    float size = 1.0f;
};

struct HudLayout {
    /// Half-size of the mouse box's outer square; also the half-length of both tapes.
    int maxMotionSize = 0;
    /// Half-size of the dead-zone square.
    int noMotionSize = 0;
    /// Degrees: half the span of headings that the heading tape shows.
    float headingRange = 0.0f;
    /// Pixels per 5 degrees on the heading tape, and per 5 units on the altitude tape.
    int headingTickSpacing = 0;
    float altitudeTickSpacing = 0.0f;

    HudFontChoice bigFont;
    HudFontChoice alertFont;
    HudFontChoice statusFont;
    HudFontChoice scoreFont;
    HudFontChoice headingFont;
    HudFontChoice composeFont;
    HudFontChoice labelFont;
};

/// The face of the size rule: a bold sans face above 20 pixels, bold fixed above 10, else fixed.
int hudFontFace(float pixels);

/// For a picture `width` x `height` (below 1 counts as 1), the renderer's mouse-box size step and
/// the "bigfont" setting.
HudLayout computeHudLayout(int width, int height, int mouseBoxStep, bool bigFont);

/// The whole part of a pixel value; not a number gives 0 and values beyond a billion stop there.
int truncatePixels(float value);
/// Halves an integer pixel size the way the layout does, rounding towards 0.
inline int halfPixels(int value) { return value / 2; }

/// The translated text with the first `placeholder` replaced by the value. Translations are never
/// used as formats: a translator's text shows as written, whatever '%' it holds.
std::string fillPlaceholder(std::string_view text, std::string_view placeholder, std::string_view value);

/// "0:59   ", "1:00   ", "1:00:00   ": the time left, always followed by three spaces. Below 0 counts
/// as 0.
std::string formatRemainingTime(int seconds);

/// 90 - azimuth in degrees, wrapped into [0, 360) by remainder; not a number for an azimuth that is
/// not finite or too large to give a heading.
float headingFromAzimuth(float azimuth);

} // namespace vorlak
