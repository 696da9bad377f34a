#include "vorlak/startup/Environment.h"

#include <stdlib.h>

#include <string>

namespace vorlak {

bool setEnvironmentVariable(std::string_view name, std::string_view value) {
    const std::string nameText(name);
    const std::string valueText(value);
    // The C runtime removes a variable given the empty text; getenv then reads it as unset.
    return _putenv_s(nameText.c_str(), valueText.c_str()) == 0;
}

} // namespace vorlak
