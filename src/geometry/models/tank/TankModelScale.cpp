/*
 * Holds a scale for each tank size and applies the chosen one to vertices and normals. A changed
 * factor rewrites its row and raises that size's generation, by which geometry built at the old
 * scale can be told apart. setTankModelScale copies a row and its inverse into the current scale,
 * so it has to run before the vertices are sent, and again after a factor changes.
 */
#include "geometry/models/tank/TankModelScale.h"

#include "config/VariableDatabase.h"
#include "ogl/OpenGl.h"

#include <cmath>
#include <string_view>

namespace vorlak {

namespace {

struct FactorVariable {
    std::string_view name;
    TankSize size;
};

constexpr std::array kFactorVariables{
    FactorVariable{"_obeseFactor", TankSize::Obese},
    FactorVariable{"_tinyFactor", TankSize::Tiny},
    FactorVariable{"_thiefTinyFactor", TankSize::Thief},
};

// Indexed by the numeric value of TankSize, so the rows must keep the enumerators' order.
std::array<TankScale, kTankSizeCount> tankScaleTable{{
    {1.0f, 1.0f, 1.0f},
    {1.0f, 1.0f, 1.0f},
    {1.0f, 1.0f, 1.0f},
    {1.0f, 0.001f, 1.0f},
    {1.0f, 1.0f, 1.0f},
}};
std::array<int, kTankSizeCount> generations{};
bool watched = false;
TankScale currentScale{1.0f, 1.0f, 1.0f};
TankScale currentInverse{1.0f, 1.0f, 1.0f};

std::size_t indexOf(TankSize size) { return static_cast<std::size_t>(size); }

/// An unset factor (not a number) leaves the scale as it is.
void takeFactor(const FactorVariable& variable) {
    const float factor = VariableDatabase::instance().eval(variable.name);
    if (!std::isfinite(factor)) return;
    TankScale& row = tankScaleTable[indexOf(variable.size)];
    // Length and width change while height stays: a factor of 2 gives (2, 2, 1).
    row[0] = factor;
    row[1] = factor;
    ++generations[indexOf(variable.size)];
}

} // namespace

const TankScale& tankScale(TankSize size) { return tankScaleTable[indexOf(size)]; }

int tankScaleGeneration(TankSize size) { return generations[indexOf(size)]; }

void watchTankSizeSettings() {
    if (watched) return;
    watched = true;
    for (const auto& variable : kFactorVariables) {
        VariableDatabase::instance().addCallback(variable.name, onTankSizeSettingChanged, nullptr);
        // The factors already set count from now, not from their next change, so a tank is drawn
        // at the size at which it is hit.
        takeFactor(variable);
    }
}

bool areTankSizeSettingsWatched() { return watched; }

void onTankSizeSettingChanged(const std::string& name, void*) {
    for (const auto& variable : kFactorVariables) {
        if (variable.name == name) takeFactor(variable);
    }
}

void setTankModelScale(TankSize size) {
    currentScale = tankScale(size);
    for (std::size_t i = 0; i < 3; ++i) {
        // A zero scale gets a zero inverse, which keeps infinities out of the normals.
        currentInverse[i] = currentScale[i] == 0.0f ? 0.0f : 1.0f / currentScale[i];
    }
}

void tankVertex(float x, float y, float z) {
    glVertex3f(x * currentScale[0], y * currentScale[1], z * currentScale[2]);
}

// Normals take the inverse scale to stay perpendicular to the stretched surface. Under (2, 2, 1),
// (0.6, 0, 0.8) becomes (0.3, 0, 0.8), then about (0.351, 0, 0.936) at unit length.
std::array<float, 3> scaledTankNormal(float x, float y, float z) {
    const float nx = x * currentInverse[0];
    const float ny = y * currentInverse[1];
    const float nz = z * currentInverse[2];
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Too short to divide by, or not a number: the normal goes back unscaled.
    if (!(length > 0.00001f)) return {x, y, z};
    return {nx / length, ny / length, nz / length};
}

void tankNormal(float x, float y, float z) {
    const auto n = scaledTankNormal(x, y, z);
    glNormal3f(n[0], n[1], n[2]);
}

} // namespace vorlak
