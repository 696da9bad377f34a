#pragma once

// Sets and clears environment variables for tests of code that reads them.

#include <string>

namespace vorlak::test {

void setEnvironment(const std::string& name, const std::string& value);
void clearEnvironment(const std::string& name);

} // namespace vorlak::test
