#pragma once

// The game variables as start-up leaves them: the defaults loaded and the cache following them.

#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"

namespace vorlak::test {

inline void useDefaultGameRules() {
    static const bool loaded = [] {
        loadGameVariableDefaults();
        initVariableCache();
        return true;
    }();
    (void)loaded;
    auto& variables = VariableDatabase::instance();
    for (std::string_view name :
         {GameVariables::WorldSize, GameVariables::FlagHeight, GameVariables::TankHeight})
        variables.set(name, variables.getDefault(name), AccessLevel::Program);
}

} // namespace vorlak::test
