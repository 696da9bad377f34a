#pragma once

/// The almanac the view renderer asks where the sun and moon stand: the real sky over the player's
/// place at the game's time, with the light that follows from the sun's height.

#include "render/SceneBackground.h"

namespace vorlak {

class SkyClockAlmanac final : public SkyAlmanac {
public:
    SkyState compute(double julianDay, float latitude, float longitude) const override;
};

} // namespace vorlak
