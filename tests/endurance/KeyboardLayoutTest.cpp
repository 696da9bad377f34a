// A keyboard of another layout than the US one: the key beside the left Shift, which a US keyboard
// does not have, types into the chat line what the German layout puts on it, and the server gets
// the line as it was typed.

#include "Soak.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vorlak::soak {
namespace {

/// The value of one field of `setxkbmap -query`, empty when it is not there.
std::string queryField(const std::string& query, std::string_view field) {
    std::istringstream lines(query);
    std::string name;
    std::string value;
    while (lines >> name >> value)
        if (name == std::string(field) + ":") return value;
    return {};
}

TEST(KeyboardLayoutTest, TheKeyBesideTheLeftShiftTypesIntoTheChatLine) {
    LocalGame game;
    ASSERT_TRUE(game.ready());
    const auto query = game.home.path() / "layout.txt";
    const int layout = game.screen.run({"setxkbmap", "de"}, query);
    if (layout == 127) GTEST_SKIP() << "setxkbmap (x11-xkb-utils) is not installed";
    ASSERT_EQ(layout, 0) << readWhole(query);
    ASSERT_EQ(game.screen.run({"setxkbmap", "-query"}, query), 0);
    ASSERT_EQ(queryField(readWhole(query), "layout"), "de") << readWhole(query);

    std::ofstream(game.configFile()) << "set email keyboard@test\nbind n down send all\n";
    ASSERT_TRUE(game.startServer({"-h"})) << game.serverOutput();
    ASSERT_TRUE(game.startClient({}));
    ASSERT_TRUE(waitUntil([&] { return game.frames.joined() || !game.client.isRunning(); }, 120000))
        << game.clientOutput();

    // In the German layout keycode 94 is the key beside the left Shift: "<" alone, ">" with Shift and
    // "|" with AltGr. Keycodes, not the symbols, so that no other key can stand in for it.
    ASSERT_TRUE(game.press({"n", "a", "94", "b", "shift+94", "c", "ISO_Level3_Shift+94", "d", "Return"}));
    EXPECT_TRUE(game.waitForClient("\nendurance: a<b>c|d\n", 30000)) << game.clientOutput();
    EXPECT_EQ(game.endGame(), "");
}

} // namespace
} // namespace vorlak::soak
