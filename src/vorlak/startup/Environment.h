#pragma once

/// Sets a variable of this process's environment, for libraries that read it at start.

#include <string_view>

namespace vorlak {

/// Sets the variable to the text (on Windows an empty text removes it). False when that failed.
bool setEnvironmentVariable(std::string_view name, std::string_view value);

} // namespace vorlak
