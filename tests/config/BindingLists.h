#pragma once

// The key bindings as lines, and all of them removed: shared by the tests of the bindings and the
// configuration fuzz target, which start from none.

#include "config/KeyBindings.h"

#include <string>
#include <utility>
#include <vector>

namespace vorlak::testsupport {

/// Every binding as "key down|up command", in walk order.
inline std::vector<std::string> allBindings() {
    std::vector<std::string> lines;
    KeyBindings::instance().iterate(
        [](const std::string& key, bool press, const std::string& command, void* out) {
            static_cast<std::vector<std::string>*>(out)->push_back(key + (press ? " down " : " up ") +
                                                                   command);
        },
        &lines);
    return lines;
}

inline void clearBindings() {
    std::vector<std::pair<std::string, bool>> keys;
    KeyBindings::instance().iterate(
        [](const std::string& key, bool press, const std::string&, void* out) {
            static_cast<std::vector<std::pair<std::string, bool>>*>(out)->emplace_back(key, press);
        },
        &keys);
    for (const auto& [text, press] : keys) {
        KeyEvent key;
        if (KeyBindings::instance().parseKey(text, key)) KeyBindings::instance().unbind(key, press);
    }
}

} // namespace vorlak::testsupport
