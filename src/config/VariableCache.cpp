#include "config/VariableCache.h"

#include "config/GameVariables.h"
#include "config/VariableDatabase.h"

#include <array>
#include <cmath>

namespace vorlak {

namespace {

struct CachedFlag {
    std::string_view name;
    bool* value;
};

struct CachedNumber {
    std::string_view name;
    float* value;
};

const std::array kCachedFlags{
    CachedFlag{"displayMainFlags", &VariableCache::displayMainFlags},
    CachedFlag{"enhancedradar", &VariableCache::enhancedRadar},
    CachedFlag{"blend", &VariableCache::blend},
};

const std::array kCachedNumbers{
    CachedNumber{GameVariables::MaxLOD, &VariableCache::maxLOD},
    CachedNumber{GameVariables::TankHeight, &VariableCache::tankHeight},
    CachedNumber{GameVariables::FlagRadius, &VariableCache::flagRadius},
    CachedNumber{GameVariables::FlagPoleSize, &VariableCache::flagPoleSize},
    CachedNumber{GameVariables::FlagPoleWidth, &VariableCache::flagPoleWidth},
};

} // namespace

std::int32_t truncateToInt32(float value) {
    constexpr float kLimit = 2147483648.0f; // 2^31
    if (std::isnan(value) || value >= kLimit || value < -kLimit) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

void onCachedFlagChanged(const std::string& name, void*) {
    for (const CachedFlag& flag : kCachedFlags)
        if (name == flag.name) *flag.value = VariableDatabase::instance().isTrue(flag.name);
}

void onCachedNumberChanged(const std::string& name, void*) {
    for (const CachedNumber& number : kCachedNumbers)
        if (name == number.name) *number.value = VariableDatabase::instance().eval(number.name);
}

void initVariableCache() {
    VariableDatabase& database = VariableDatabase::instance();
    for (const CachedFlag& flag : kCachedFlags) database.addCallback(flag.name, onCachedFlagChanged, nullptr);
    for (const CachedNumber& number : kCachedNumbers)
        database.addCallback(number.name, onCachedNumberChanged, nullptr);
    refreshVariableCache();
}

void refreshVariableCache() {
    VariableDatabase& database = VariableDatabase::instance();
    // A cached number may be derived from variables with no callback of their own, so each is
    // read again every frame; a read of an unchanged number is one cache lookup.
    for (const CachedNumber& number : kCachedNumbers) *number.value = database.eval(number.name);
    VariableCache::tankRadius = database.eval(GameVariables::TankRadius);
    VariableCache::linedRadarShots = truncateToInt32(database.eval("linedradarshots"));
    VariableCache::sizedRadarShots = truncateToInt32(database.eval("sizedradarshots"));
}

} // namespace vorlak
