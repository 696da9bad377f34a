#pragma once

// Starts each test with the built-in commands registered and no key bindings, and clears the
// bindings again afterwards.

#include "BindingLists.h"

#include "config/BuiltinCommands.h"
#include "config/CommandTable.h"
#include "config/KeyBindings.h"

#include <gtest/gtest.h>

namespace vorlak::testsupport {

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
