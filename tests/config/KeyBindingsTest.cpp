/*
 * Covers keys as text, their order, and the table that binds commands to them. formatKey and
 * parseKey are checked apart and then against each other, since the bind command and the printed
 * list of bindings both rely on that text. A binding belongs to a key together with a direction,
 * press or release. The same key comparison decides whether a new binding replaces an old one and
 * where it stands in the list.
 */
#include "config/KeyBindings.h"
#include "BindingsFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlak {
namespace {

using ::testing::ElementsAre;
using testsupport::allBindings;
using testsupport::BindingsTest;

constexpr auto kShift = KeyModifiers::Shift;
constexpr auto kCtrl = KeyModifiers::Ctrl;
constexpr auto kAlt = KeyModifiers::Alt;

TEST(KeyText, FormatsModifiersThenTheKey) {
    const struct {
        KeyEvent key;
        const char* text;
    } cases[] = {
        {KeyEvent::ofSpecial(SpecialKey::PageUp, kShift | kCtrl), "Shift+Ctrl+Page Up"},
        {KeyEvent::ofCharacter(KeyCharacters::Enter, kAlt), "Alt+Enter"},
        {KeyEvent::ofSpecial(SpecialKey::None), "???"},
        {KeyEvent::ofCharacter('\n'), "???"},
        {KeyEvent::ofCharacter(' '), "Space"},
        {KeyEvent::ofCharacter('+', kShift | kCtrl | kAlt), "Shift+Ctrl+Alt++"},
        {KeyEvent{'q', SpecialKey::F1, 0}, "q"}, // a character's code is ignored
        {KeyEvent::ofSpecial(SpecialKey::RightMouse), "Right Mouse"},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyBindings::formatKey(c.key), c.text);
}

// An unknown prefix such as "Meta+" is dropped and the rest is still read. A plus sign is both
// separator and key: "Ctrl++" is plus with Ctrl, but "Shift+", with nothing after the separator,
// is a bare plus without Shift.
TEST(KeyText, ParsesNamesCaseSensitivelyAndModifiersInEitherCase) {
    const KeyBindings& bindings = KeyBindings::instance();
    const struct {
        const char* text;
        bool parses;
        KeyEvent key;
    } cases[] = {
        {"shift+ctrl+Left Mouse", true, KeyEvent::ofSpecial(SpecialKey::LeftMouse, kShift | kCtrl)},
        {"Pause", true, KeyEvent::ofSpecial(SpecialKey::Pause)},
        {"pause", false, {}},
        {"Meta+a", true, KeyEvent::ofCharacter('a')},
        {"Alt+Tab", true, KeyEvent::ofCharacter('\t', kAlt)},
        {"+", true, KeyEvent::ofCharacter('+')},
        {"Ctrl++", true, KeyEvent::ofCharacter('+', kCtrl)},
        {"\"", true, KeyEvent::ofCharacter('"')},
        {"Shift+\\", true, KeyEvent::ofCharacter('\\', kShift)},
        {"", false, {}},
        {"Shift+", true, KeyEvent::ofCharacter('+')},
        {"F13", false, {}},
    };
    for (const auto& c : cases) {
        // Starts from a key that no case expects, so the checks below show both that a failed
        // parse leaves the caller's key untouched and that a good one overwrites the old Alt.
        KeyEvent key = KeyEvent::ofCharacter('z', kAlt);
        EXPECT_EQ(bindings.parseKey(c.text, key), c.parses) << c.text;
        const KeyEvent expected = c.parses ? c.key : KeyEvent::ofCharacter('z', kAlt);
        EXPECT_EQ(key.character, expected.character) << c.text;
        EXPECT_EQ(key.code, expected.code) << c.text;
        EXPECT_EQ(key.modifiers, expected.modifiers) << c.text;
    }
}

TEST(KeyText, EveryNameReadsBackFromItsText) {
    const KeyBindings& bindings = KeyBindings::instance();
    std::vector<KeyEvent> keys;
    for (std::int32_t code = 1; code <= kLastSpecialKey; ++code)
        keys.push_back(KeyEvent::ofSpecial(static_cast<SpecialKey>(code)));
    // These are the printable ASCII characters except space, which is added below with the control
    // characters that have names.
    for (int c = 33; c <= 126; ++c) keys.push_back(KeyEvent::ofCharacter(static_cast<char>(c)));
    for (char c : {'\t', '\b', '\r', ' '}) keys.push_back(KeyEvent::ofCharacter(c));
    for (KeyEvent key : keys) {
        // Three modifier bits give eight combinations, from 0 for none to 7 for all of them.
        for (std::int32_t modifiers = 0; modifiers < 8; ++modifiers) {
            key.modifiers = modifiers;
            KeyEvent read;
            ASSERT_TRUE(bindings.parseKey(KeyBindings::formatKey(key), read)) << KeyBindings::formatKey(key);
            EXPECT_EQ(read.character, key.character);
            EXPECT_EQ(read.code, key.code);
            EXPECT_EQ(read.modifiers, key.modifiers);
        }
    }
}

TEST(KeyOrder, SpecialKeysFirstThenCharactersWithoutCaseOrShift) {
    // For characters Shift is already part of the case, so both are ignored together. Special keys
    // have no case, and there Shift makes a different key.
    EXPECT_TRUE(isSameKey(KeyEvent::ofCharacter('a'), KeyEvent::ofCharacter('A', kShift)));
    EXPECT_FALSE(isSameKey(KeyEvent::ofCharacter('a'), KeyEvent::ofCharacter('a', kCtrl)));
    EXPECT_FALSE(isSameKey(KeyEvent::ofSpecial(SpecialKey::F1), KeyEvent::ofSpecial(SpecialKey::F1, kShift)));
    EXPECT_TRUE(keyEventLess(KeyEvent::ofSpecial(SpecialKey::RightMouse), KeyEvent::ofCharacter('!')));
    // By character code 'a' (97) would come after 'B' (66); the order ignores case.
    EXPECT_TRUE(keyEventLess(KeyEvent::ofCharacter('a'), KeyEvent::ofCharacter('B')));
    // When the letters are equal, the modifiers decide.
    EXPECT_TRUE(keyEventLess(KeyEvent::ofCharacter('A'), KeyEvent::ofCharacter('a', kAlt)));
}

TEST_F(BindingsTest, BindReplacesTheSameKeyAndNotifiesObservers) {
    std::vector<std::string> heard;
    // The lambda captures nothing, so it converts to a plain function pointer; the list it fills
    // travels through the void pointer.
    KeyBindings::Walker* observer = [](const std::string& key, bool press, const std::string& command,
                                       void* out) {
        static_cast<std::vector<std::string>*>(out)->push_back(key + (press ? " down " : " up ") + command);
    };
    bindings.addObserver(observer, &heard);
    // Adding the same function and data again has no effect: each change appears only once in
    // heard.
    bindings.addObserver(observer, &heard);

    bindings.bind(KeyEvent::ofCharacter('a'), true, "first");
    // Same key as 'a', so this replaces "first", and the list then shows the key as it was bound
    // last, "Shift+A".
    bindings.bind(KeyEvent::ofCharacter('A', kShift), true, "second");
    bindings.bind(KeyEvent::ofCharacter('a', kCtrl), true, "third");
    bindings.bind(KeyEvent::ofSpecial(SpecialKey::F1), false, "fire");
    bindings.bind(KeyEvent::ofSpecial(SpecialKey::Home), true, "fire");
    bindings.bind(KeyEvent::ofCharacter('x'), true, "fire ");
    EXPECT_EQ(bindings.get(KeyEvent::ofCharacter('A'), true), "second");
    EXPECT_EQ(bindings.get(KeyEvent::ofCharacter('a', kAlt), true), "");
    // F1 is bound for release only; the press is a separate binding.
    EXPECT_EQ(bindings.get(KeyEvent::ofSpecial(SpecialKey::F1), true), "");
    // Presses are listed before releases, and each group follows the key order, whatever the order
    // of binding.
    EXPECT_THAT(allBindings(), ElementsAre("Home down fire", "Shift+A down second", "Ctrl+a down third",
                                           "x down fire ", "F1 up fire"));
    // Commands are compared exactly: "fire " with its trailing space on x does not match, nor does
    // the release binding on F1.
    EXPECT_THAT(bindings.keysBoundTo("fire", true), ElementsAre("Home"));

    bindings.unbind(KeyEvent::ofCharacter('b'), true); // nothing bound: observers still hear it
    // Has to come before the next unbind, whose "x down " must be missing from heard.
    bindings.removeObserver(observer, &heard);
    bindings.unbind(KeyEvent::ofCharacter('x'), true);
    EXPECT_THAT(heard, ElementsAre("a down first", "Shift+A down second", "Ctrl+a down third", "F1 up fire",
                                   "Home down fire", "x down fire ", "b down "));
}

// The command's words are joined with single spaces and lose their quotes, so say "a b" is stored
// as say a b. A quote inside a word, as in Shift+", is an ordinary character. Success returns
// empty text.
TEST_F(BindingsTest, BindAndUnbindCommands) {
    CommandTable& table = CommandTable::instance();
    const struct {
        const char* line;
        const char* result;
    } cases[] = {
        {"bind \"Page Up\" down fire now", ""},
        {"bind + up \"send all\"", ""},
        {"bind Shift+\" down say \"a b\"", ""},
        {"bind Nope down x", "bind error: unknown button name \"Nope\""},
        {"bind a sideways x", "bind error: illegal state \"sideways\""},
        {"bind a down", "usage: bind <button-name> {up|down} <command> <args>..."},
        {"unbind a", "usage: unbind <button-name> {up|down}"},
        {"unbind Nope up", "bind error: unknown button name \"Nope\""},
    };
    for (const auto& c : cases) EXPECT_EQ(table.run(c.line), c.result) << c.line;
    // Without arguments bind lists the table, which also shows that the failed lines above bound
    // nothing.
    EXPECT_EQ(table.run("bind"), "Page Up down fire now\nShift+\" down say a b\n+ up send all\n");
    EXPECT_EQ(table.run("unbind + up"), "");
    EXPECT_EQ(table.run("unbind \"Page Up\" down"), "");
    EXPECT_THAT(allBindings(), ElementsAre("Shift+\" down say a b"));
}

} // namespace
} // namespace vorlak
