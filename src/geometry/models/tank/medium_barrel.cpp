// The gun barrel of the medium-detail tank: the same tube as the low-detail tank's.

#include "geometry/models/tank/TankModel.h"

namespace vorlak {

std::span<const TankPrimitive> mediumBarrelPrimitives() { return lowBarrelPrimitives(); }

void medium_barrel() { emitTankPrimitives(lowBarrelPrimitives(), "geometry/models/tank/medium_barrel"); }

} // namespace vorlak
