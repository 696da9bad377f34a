/*
 * Walks the table of defaults and gives each rule its value, default, persistence and permission
 * in the shared VariableDatabase.
 */
#include "config/GameVariables.h"

#include "config/VariableDatabase.h"

namespace vorlak {

void loadGameVariableDefaults() {
    VariableDatabase& database = VariableDatabase::instance();
    for (const GameVariableDefault& rule : kGameVariableDefaults) {
        // The value passed is the expression's text.
        database.set(rule.name, rule.value, AccessLevel::Program);
        database.setDefault(rule.name, rule.value);
        database.setPersistent(rule.name, false);
        database.setPermission(rule.name, AccessLevel::Server);
    }
}

} // namespace vorlak
