/*
 * Sets and removes environment variables of this process through the POSIX calls, overwriting a
 * value already there.
 */
#include "support/Environment.h"

#include <cstdlib>

namespace vorlak::test {

void setEnvironment(const std::string& name, const std::string& value) {
    setenv(name.c_str(), value.c_str(), 1);
}
void clearEnvironment(const std::string& name) { unsetenv(name.c_str()); }

} // namespace vorlak::test
