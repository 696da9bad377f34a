#pragma once

// Starts each test with the built-in commands registered and no key bindings, and clears the
// bindings again afterwards.

#include "config/BuiltinCommands.h"
#include "config/CommandTable.h"
#include "config/KeyBindings.h"

#include <gtest/gtest.h>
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

class BindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerBuiltinCommands();
        clearBindings();
    }
    void TearDown() override { clearBindings(); }
    KeyBindings& bindings = KeyBindings::instance();
};

} // namespace vorlak::testsupport
