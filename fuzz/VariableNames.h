#pragma once

// The names of every variable the database holds, for the targets that check what the
// configuration would keep.

#include "config/VariableDatabase.h"

#include <string>
#include <vector>

namespace vorlak {

inline std::vector<std::string> allVariableNames() {
    std::vector<std::string> names;
    VariableDatabase::instance().iterate(
        [](const std::string& name, void* out) {
            static_cast<std::vector<std::string>*>(out)->push_back(name);
        },
        &names);
    return names;
}

} // namespace vorlak
