/*
 * Gives Windows an empty body, so main can call it unconditionally.
 */
#include "base/StandardDescriptors.h"

namespace vorlak::os {

void openClosedStandardDescriptors() {}

} // namespace vorlak::os
