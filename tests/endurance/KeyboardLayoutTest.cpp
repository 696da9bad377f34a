// A keyboard of another layout than the US one: the key beside the left Shift, which a US keyboard
// does not have, types into the chat line what the German layout puts on it, the keys with AltGr
// type what the layout gives them, and the server gets the line as it was typed. A character that
// the game cannot take, the euro sign, is left out, as the umlauts are.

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

TEST(KeyboardLayoutTest, TheGermanLayoutsKeysTypeIntoTheChatLine) {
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

    // Keycodes, not the symbols, so that no other key can stand in for them. In the German layout
    // 94 is the key beside the left Shift: "<" alone, ">" with Shift and "|" with AltGr.
    const std::string altGr = "ISO_Level3_Shift+";
    ASSERT_TRUE(game.press({"n", "a", "94", "b", "shift+94", "c", altGr + "94", "d"}));
    // AltGr with the key of E (26) types the euro sign; the key right of L (48) is the umlaut a.
    ASSERT_TRUE(game.press({"x", altGr + "26", "48", "y"}));
    // AltGr with Q (24), 7, 8, 9, 0, sharp s (16 to 20) and plus (35): "@", "{", "[", "]", "}",
    // backslash and "~".
    ASSERT_TRUE(game.press({altGr + "24", altGr + "16", altGr + "17", altGr + "18", altGr + "19",
                            altGr + "20", altGr + "35", "Return"}));
    EXPECT_TRUE(game.waitForClient("\nendurance: a<b>c|dxy@{[]}\\~\n", 30000)) << game.clientOutput();
    EXPECT_EQ(game.endGame(), "");
}

} // namespace
} // namespace vorlak::soak
