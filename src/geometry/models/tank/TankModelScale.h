#pragma once

/// The five size variants of a tank and the scale through which the model's vertices are sent.
///
/// A variant differs from the normal tank only by a scale on x and y. The obese, tiny and thief
/// scales follow the game variables "_obeseFactor", "_tinyFactor" and "_thiefTinyFactor" from the
/// first tank node on; every change moves the variant's generation, by which the draw nodes know to
/// compile that variant's display lists again. Main thread only.

#include <array>
#include <string>

namespace vorlak {

enum class TankSize : int { Normal = 0, Obese = 1, Tiny = 2, Narrow = 3, Thief = 4 };
inline constexpr int kTankSizeCount = 5;

using TankScale = std::array<float, 3>;

/// The x, y, z scale of a variant.
const TankScale& tankScale(TankSize size);
/// Counts the changes of a variant's scale.
int tankScaleGeneration(TankSize size);

/// Registers the change callbacks of the three factors and takes their current values; once.
void watchTankSizeSettings();
bool areTankSizeSettingsWatched();
/// The change callback: the factor named becomes the x and y scale of its variant.
void onTankSizeSettingChanged(const std::string& name, void* userData);

/// The variant whose scale tankVertex and tankNormal apply from now on.
void setTankModelScale(TankSize size);
/// glVertex3f of the scaled position.
void tankVertex(float x, float y, float z);
/// glNormal3f of the normal of the scaled surface: scaled by the inverse and renormalised; a normal
/// that comes out shorter than 0.00001 is sent as given.
void tankNormal(float x, float y, float z);
/// The normal tankNormal sends, without GL.
std::array<float, 3> scaledTankNormal(float x, float y, float z);

} // namespace vorlak
