#include "system/sdl/SdlKeyMap.h"
#include "system/KeyTables.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace vorlak
