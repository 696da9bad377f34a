#pragma once

// The game rules as a fresh start-up leaves them, for the tests of the game: the flag kinds made,
// every game variable at its default and the cache following them.

#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "world/FlagKind.h"

#include <string_view>

namespace vorlak::test {

inline void resetGameRules() {
    static const bool loaded = [] {
        buildFlagKinds();
        loadGameVariableDefaults();
        initVariableCache();
        return true;
    }();
    static_cast<void>(loaded);
    auto& variables = VariableDatabase::instance();
    for (const auto& rule : kGameVariableDefaults) variables.set(rule.name, rule.value, AccessLevel::Program);
    refreshVariableCache();
}

inline void setRule(std::string_view name, std::string_view value) {
    VariableDatabase::instance().set(name, value, AccessLevel::Program);
    refreshVariableCache();
}

} // namespace vorlak::test
