/*
 * Passes terminated copies of both texts to setenv, whose last argument 1 replaces an existing
 * value.
 */
#include "vorlak/startup/Environment.h"

#include <stdlib.h>

#include <string>

namespace vorlak {

bool setEnvironmentVariable(std::string_view name, std::string_view value) {
    const std::string nameText(name);
    const std::string valueText(value);
    return setenv(nameText.c_str(), valueText.c_str(), 1) == 0;
}

} // namespace vorlak
