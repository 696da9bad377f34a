#include "base/RegularFile.h"

#include <string>

namespace vorlak {

namespace {

// The system's error numbers have none for a name that holds something other than a file.
class RegularFileCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "regular file"; }
    std::string message(int) const override { return "Not a regular file"; }
};

} // namespace

std::error_code notRegularFileError() {
    static const RegularFileCategory category;
    return {1, category};
}

} // namespace vorlak
