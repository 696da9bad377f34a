#pragma once

/// Placing single lines of a menu that stand on their own rather than in a column: a title or a
/// notice centred across the window, or a status line that is centred again when its text changes.

#include "vorlak/menus/HUDuiCaption.h"

namespace vorlak {

/// Sizes the caption's font to `fontSize` pixels and centres its translated text across a window
/// `windowWidth` wide, on the base line y.
void centreCaptionAcross(HUDuiCaption& caption, float fontSize, float y, int windowWidth);

/// Centres the caption's translated text again at its present size and base line.
void recentreCaptionAcross(HUDuiCaption& caption, int windowWidth);

/// The base line of a line set `lines` of its own font heights under the line `above`, lowered where
/// that would bring its ascent into the other's descent. Both fonts are sized already.
float baseLineUnder(const HUDuiWidget& above, const HUDuiWidget& line, float lines);

} // namespace vorlak
