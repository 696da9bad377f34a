/*
 * Runs key strokes through the translation and compares the character, special code and modifiers
 * of the event that comes back. Each row of the table becomes a test of its own; the plain tests
 * after it cover keys that give no event, reserved combinations and mouse buttons. Modifiers and
 * Caps Lock are passed as arguments, so no real keyboard is involved.
 */
#include "system/KeyTables.h"

#include <gtest/gtest.h>

namespace vorlak {
namespace {

constexpr std::int32_t kShift = KeyModifiers::Shift;
constexpr std::int32_t kCtrl = KeyModifiers::Ctrl;
constexpr std::int32_t kAlt = KeyModifiers::Alt;

// One stroke and the event expected from it. typed is the character that came with the stroke, 0
// for none, as on a release; what only labels a failure.
struct KeyCase {
    const char* what;
    int virtualKey;
    std::int32_t modifiers;
    bool capsLock;
    char typed;
    char character;
    SpecialKey code;
};

class KeyTranslation : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTranslation, GivesTheKeyEvent) {
    const KeyCase& c = GetParam();
    const auto event = translateKey(c.virtualKey, c.modifiers, c.capsLock, c.typed);
    // Fatal, because the lines below dereference the optional.
    ASSERT_TRUE(event.has_value()) << c.what;
    EXPECT_EQ(event->character, c.character) << c.what;
    EXPECT_EQ(event->code, c.code) << c.what;
    EXPECT_EQ(event->modifiers, c.modifiers) << c.what;
}

// With typed 0 the character comes from the key itself: a letter is upper case when exactly one of
// Shift and Caps Lock is on, so 'A' with both gives 'a'. A typed control character such as 3 is
// passed on as it is, while Delete drops its typed 127 and reports only the special code.
INSTANTIATE_TEST_SUITE_P(
    Tables, KeyTranslation,
    testing::Values(KeyCase{"typed text wins", 'A', 0, false, 'a', 'a', SpecialKey::None},
                    KeyCase{"release of a", 'A', 0, false, 0, 'a', SpecialKey::None},
                    KeyCase{"release with Shift", 'A', kShift, false, 0, 'A', SpecialKey::None},
                    KeyCase{"release with Caps Lock on", 'A', 0, true, 0, 'A', SpecialKey::None},
                    KeyCase{"Caps Lock and Shift cancel", 'A', kShift, true, 0, 'a', SpecialKey::None},
                    KeyCase{"Ctrl+C typed as 3", 'C', kCtrl, false, 3, 3, SpecialKey::None},
                    KeyCase{"shifted digit", '5', kShift, false, 0, '%', SpecialKey::None},
                    KeyCase{"shifted zero", '0', kShift, false, 0, ')', SpecialKey::None},
                    KeyCase{"keypad digit ignores Shift", 0x67, kShift, false, 0, '7', SpecialKey::None},
                    KeyCase{"keypad plus", 0x6B, 0, false, 0, '+', SpecialKey::None},
                    KeyCase{"shifted equals", 0xBB, kShift, false, 0, '+', SpecialKey::None},
                    KeyCase{"backslash", 0xDC, 0, false, 0, '\\', SpecialKey::None},
                    KeyCase{"shifted apostrophe", 0xDE, kShift, false, 0, '"', SpecialKey::None},
                    KeyCase{"Escape alone", 0x1B, 0, false, 0, 27, SpecialKey::None},
                    KeyCase{"Enter", 0x0D, kAlt, false, 0, 13, SpecialKey::None},
                    KeyCase{"Delete has no character", 0x2E, 0, false, 127, 0, SpecialKey::Delete},
                    KeyCase{"arrow", 0x25, kShift, false, 0, 0, SpecialKey::LeftArrow},
                    KeyCase{"F5", 0x74, 0, false, 0, 0, SpecialKey::F5},
                    KeyCase{"F12", 0x7B, kCtrl, false, 0, 0, SpecialKey::F12},
                    KeyCase{"Pause", 0x13, 0, false, 0, 0, SpecialKey::Pause},
                    KeyCase{"Page Down", 0x22, 0, false, 0, 0, SpecialKey::PageDown}));

TEST(KeyTranslation, KeysInNoTableGiveNoEvent) {
    // Shift, Ctrl, Alt, Caps Lock, Num Lock and F13, then 0; holding Shift with Caps Lock on must
    // not bring an event out of them either.
    for (const int key : {0x10, 0x11, 0x12, 0x14, 0x90, 0x7C, 0}) {
        EXPECT_FALSE(translateKey(key, 0, false, 0).has_value()) << key;
        EXPECT_FALSE(translateKey(key, kShift, true, 0).has_value()) << key;
    }
}

TEST(KeyTranslation, ReservedKeys) {
    // Escape is reserved only together with Ctrl, and adding Shift does not undo that; the Windows
    // keys need no modifier.
    EXPECT_TRUE(isReservedKey(VirtualKey::Escape, kCtrl));
    EXPECT_TRUE(isReservedKey(VirtualKey::Escape, kCtrl | kShift));
    EXPECT_FALSE(isReservedKey(VirtualKey::Escape, 0));
    EXPECT_FALSE(isReservedKey(VirtualKey::Escape, kAlt));
    EXPECT_TRUE(isReservedKey(VirtualKey::LeftWindows, 0));
    EXPECT_TRUE(isReservedKey(VirtualKey::RightWindows, kShift));
    EXPECT_FALSE(isReservedKey('A', kCtrl));
}

TEST(KeyTranslation, MouseButtonsCarryNoModifiers) {
    const KeyEvent event = mouseButtonEvent(SpecialKey::RightMouse);
    EXPECT_EQ(event.character, 0);
    EXPECT_EQ(event.code, SpecialKey::RightMouse);
    EXPECT_EQ(event.modifiers, 0);
}

} // namespace
} // namespace vorlak
