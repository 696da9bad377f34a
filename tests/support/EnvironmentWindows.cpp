#include "support/Environment.h"

#include <cstdlib>

namespace vorlak::test {

void setEnvironment(const std::string& name, const std::string& value) {
    _putenv_s(name.c_str(), value.c_str());
}
// An empty value removes the variable.
void clearEnvironment(const std::string& name) { _putenv_s(name.c_str(), ""); }

} // namespace vorlak::test
