#include "system/sdl/SdlKeyMap.h"
#include "system/KeyTables.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace vorlak {
namespace {

TEST(SdlKeyMap, KeysLandOnTheSharedTableRows) {
    EXPECT_EQ(sdlKeyToVirtualKey(SDLK_a), 'A');
    EXPECT_EQ(sdlKeyToVirtualKey(SDLK_z), 'Z');
    EXPECT_EQ(sdlKeyToVirtualKey(SDLK_7), '7');
    EXPECT_EQ(sdlKeyToVirtualKey(SDLK_KP_0), VirtualKey::Numpad0);
    EXPECT_EQ(sdlKeyToVirtualKey(SDLK_KP_9), VirtualKey::Numpad0 + 9);
    EXPECT_EQ(sdlKeyToVirtualKey(SDLK_F12), VirtualKey::F1 + 11);
    EXPECT_EQ(sdlKeyToVirtualKey(SDLK_QUOTE), VirtualKey::Apostrophe);
    EXPECT_EQ(sdlKeyToVirtualKey(SDLK_RGUI), VirtualKey::RightWindows);
    EXPECT_EQ(sdlKeyToVirtualKey(SDLK_LSHIFT), 0);
    EXPECT_EQ(sdlKeyToVirtualKey(SDLK_CAPSLOCK), 0);
}

TEST(SdlKeyMap, CharacterKeysOfOtherLayoutsAreKnownByTheirPlace) {
    // A French digit row carries "&" and an accented e on the keys of 1 and 2; a German keyboard its
    // sharp s where the US minus is.
    EXPECT_EQ(sdlKeyToVirtualKey(SDLK_AMPERSAND), 0);
    EXPECT_EQ(sdlScancodeToVirtualKey(SDL_SCANCODE_1), '1');
    EXPECT_EQ(sdlScancodeToVirtualKey(SDL_SCANCODE_2), '2');
    EXPECT_EQ(sdlScancodeToVirtualKey(SDL_SCANCODE_0), '0');
    EXPECT_EQ(sdlScancodeToVirtualKey(SDL_SCANCODE_MINUS), VirtualKey::Minus);
    EXPECT_EQ(sdlScancodeToVirtualKey(SDL_SCANCODE_GRAVE), VirtualKey::Backquote);
    EXPECT_EQ(sdlScancodeToVirtualKey(SDL_SCANCODE_A), 0);
    EXPECT_EQ(sdlScancodeToVirtualKey(SDL_SCANCODE_LSHIFT), 0);
}

TEST(SdlKeyMap, ControlCharacters) {
    EXPECT_EQ(controlCharacter(SDLK_c, KeyModifiers::Ctrl), 3);
    EXPECT_EQ(controlCharacter(SDLK_d, KeyModifiers::Ctrl | KeyModifiers::Shift), 4);
    EXPECT_EQ(controlCharacter(SDLK_LEFTBRACKET, KeyModifiers::Ctrl), 27);
    EXPECT_EQ(controlCharacter(SDLK_c, KeyModifiers::Ctrl | KeyModifiers::Alt), 0);
    EXPECT_EQ(controlCharacter(SDLK_c, 0), 0);
    EXPECT_EQ(controlCharacter(SDLK_1, KeyModifiers::Ctrl), 0);
}

TEST(SdlKeyMap, TextInputTakesOneLatin1Character) {
    EXPECT_EQ(singleTextCharacter("q"), 'q');
    EXPECT_EQ(singleTextCharacter("\xC3\xA9"), static_cast<char>(0xE9)); // é
    EXPECT_EQ(singleTextCharacter("ab"), 0);
    EXPECT_EQ(singleTextCharacter("\xE2\x82\xAC"), 0); // € is outside Latin-1
    EXPECT_EQ(singleTextCharacter(""), 0);
}

SDL_Keysym keysym(SDL_Scancode place, SDL_Keycode symbol, Uint16 modifiers) {
    SDL_Keysym key{};
    key.scancode = place;
    key.sym = symbol;
    key.mod = modifiers;
    return key;
}

/// One stroke in a run of strokes through one translator, and the event it is to give. typed is the
/// character of the text input that came with a press, 0 for none; with refused, text came that
/// the game cannot take.
struct Stroke {
    const char* what;
    SDL_Scancode place;
    SDL_Keycode symbol;
    Uint16 modifiers;
    bool press;
    char typed;
    std::optional<KeyEvent> expected;
    bool refused = false;
};

constexpr bool kRefused = true;

KeyEvent character(char c, std::int32_t modifiers = 0) { return KeyEvent::ofCharacter(c, modifiers); }

void expectEvents(std::initializer_list<Stroke> strokes) {
    SdlKeyTranslator translator;
    for (const Stroke& stroke : strokes) {
        const TypedText typed{stroke.typed != 0 || stroke.refused, stroke.typed};
        const auto event =
            translator.translate(keysym(stroke.place, stroke.symbol, stroke.modifiers), stroke.press, typed);
        ASSERT_EQ(event.has_value(), stroke.expected.has_value()) << stroke.what;
        if (!event) continue;
        EXPECT_EQ(event->character, stroke.expected->character) << stroke.what;
        EXPECT_EQ(event->code, SpecialKey::None) << stroke.what;
        EXPECT_EQ(event->modifiers, stroke.expected->modifiers) << stroke.what;
    }
}

TEST(SdlKeyTranslator, AKeyNoUsKeyboardHasGivesWhatItTypes) {
    constexpr SDL_Scancode kBesideShift = SDL_SCANCODE_NONUSBACKSLASH;
    constexpr SDL_Keycode kLess = '<';
    // A German keyboard. Shift is let go before the key, as a player does; SDL reports AltGr as
    // its mode key, which is no modifier of the game's.
    expectEvents({
        {"<", kBesideShift, kLess, KMOD_NONE, true, '<', character('<')},
        {"< released", kBesideShift, kLess, KMOD_NONE, false, 0, character('<')},
        {"> with Shift", kBesideShift, kLess, KMOD_LSHIFT, true, '>', character('>', KeyModifiers::Shift)},
        {"> released after Shift", kBesideShift, kLess, KMOD_NONE, false, 0, character('>')},
        {"| with AltGr", kBesideShift, kLess, KMOD_MODE, true, '|', character('|')},
        {"| released", kBesideShift, kLess, KMOD_MODE, false, 0, character('|')},
        {"Ctrl+<", kBesideShift, kLess, KMOD_LCTRL, true, '<', character('<', KeyModifiers::Ctrl)},
        {"Ctrl+< released", kBesideShift, kLess, KMOD_LCTRL, false, 0, character('<', KeyModifiers::Ctrl)},
        {"a press without text", kBesideShift, kLess, KMOD_NONE, true, 0, character('<')},
        {"its release", kBesideShift, kLess, KMOD_NONE, false, 0, character('<')},
        {"a release with no press before it", kBesideShift, kLess, KMOD_LSHIFT, false, 0,
         character('<', KeyModifiers::Shift)},
        {"a Japanese key", SDL_SCANCODE_INTERNATIONAL1, SDLK_UNKNOWN, KMOD_NONE, true, '_', character('_')},
        {"a key that types nothing", kBesideShift, SDLK_UNKNOWN, KMOD_NONE, true, 0, std::nullopt},
        // Keys that a US keyboard has keep their rule: known by their place, released as the
        // tables say, and nothing where neither symbol nor place is known.
        {"sharp s", SDL_SCANCODE_MINUS, 0xDF, KMOD_NONE, true, static_cast<char>(0xDF),
         character(static_cast<char>(0xDF))},
        {"sharp s released", SDL_SCANCODE_MINUS, 0xDF, KMOD_NONE, false, 0, character('-')},
        {"an unknown letter", SDL_SCANCODE_Q, 0xE6, KMOD_NONE, true, static_cast<char>(0xE6), std::nullopt},
        {"z of a German layout", SDL_SCANCODE_Y, SDLK_z, KMOD_LSHIFT, false, 0,
         character('Z', KeyModifiers::Shift)},
    });
}

TEST(SdlKeyTranslator, AnAltGrKeyWhoseTextTheGameCannotTakeGivesNothing) {
    constexpr auto kAlt = KeyModifiers::Alt;
    // A German keyboard, whose AltGr SDL reports as the right Alt; other layouts make it the mode key.
    expectEvents({
        {"euro sign", SDL_SCANCODE_E, SDLK_e, KMOD_RALT, true, 0, std::nullopt, kRefused},
        {"its release", SDL_SCANCODE_E, SDLK_e, KMOD_RALT, false, 0, std::nullopt},
        {"with Ctrl too", SDL_SCANCODE_E, SDLK_e, KMOD_RALT | KMOD_LCTRL, true, 0, std::nullopt, kRefused},
        {"AltGr let go first", SDL_SCANCODE_E, SDLK_e, KMOD_NONE, false, 0, std::nullopt},
        {"AltGr as the mode key", SDL_SCANCODE_E, SDLK_e, KMOD_MODE, true, 0, std::nullopt, kRefused},
        {"e after it", SDL_SCANCODE_E, SDLK_e, KMOD_NONE, true, 'e', character('e')},
        {"its release", SDL_SCANCODE_E, SDLK_e, KMOD_NONE, false, 0, character('e')},
        {"beside the left Shift", SDL_SCANCODE_NONUSBACKSLASH, '<', KMOD_RALT, true, 0, std::nullopt,
         kRefused},
        {"its release", SDL_SCANCODE_NONUSBACKSLASH, '<', KMOD_RALT, false, 0, std::nullopt},
        // What the game takes, what types no text, and refused text without AltGr stay as they were.
        {"@", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, true, '@', character('@', kAlt)},
        {"@ released", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, false, 0, character('q', kAlt)},
        {"{", SDL_SCANCODE_7, SDLK_7, KMOD_RALT, true, '{', character('{', kAlt)},
        {"ae", SDL_SCANCODE_A, SDLK_a, KMOD_RALT, true, static_cast<char>(0xE6),
         character(static_cast<char>(0xE6), kAlt)},
        {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT, true, 0,
         character(KeyCharacters::Enter, kAlt)},
        {"| with the mode key", SDL_SCANCODE_NONUSBACKSLASH, '<', KMOD_MODE, true, '|', character('|')},
        {"a refused text without AltGr", SDL_SCANCODE_E, SDLK_e, KMOD_NONE, true, 0, character('e'),
         kRefused},
        {"Ctrl+e", SDL_SCANCODE_E, SDLK_e, KMOD_LCTRL, true, 0, character(5, KeyModifiers::Ctrl)},
    });
}

} // namespace
} // namespace vorlak
