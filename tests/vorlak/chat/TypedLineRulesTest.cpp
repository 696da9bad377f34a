/*
 * Checks the rules behind the typed line as plain functions and small containers, without a window
 * or a server. The server command modes turn a mode number, a text and an optional callsign into a
 * prompt and a command. The history and the silence list decide what is remembered and who is
 * muted, and the chat buffer is the form in which a text leaves the client. The list and buffer
 * tests reuse one object from step to step, so the order of their steps matters.
 */
#include "vorlak/chat/ChatHistory.h"
#include "vorlak/chat/OutgoingChat.h"
#include "vorlak/chat/ServerCommandModes.h"
#include "vorlak/chat/SilenceList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlak {
namespace {

TEST(ServerCommandModes, PromptsAndCommandsWithAndWithoutAPlayer) {
    const std::string player = "Tom";
    struct Case {
        int mode;
        bool chosen;
        const char* text;
        const char* prompt;
        bool typing;
        const char* command;
    };
    // The rows pin the spacing too: kick without player and text is "/kick" with no space, while
    // unban and veto keep a trailing one. Unban ignores a chosen player, and modes that take no
    // typing, such as 10, have a prompt without a colon.
    const Case cases[] = {
        {0, false, "", "Kick :", true, "/kick"},
        {0, false, "spam", "Kick :", true, "/kick spam"},
        {0, true, "", "Kick -> Tom :", true, "/kick \"Tom\""},
        {0, true, "spam", "Kick -> Tom :", true, "/kick \"Tom\" spam"},
        {1, false, "1.2.3.4", "Ban :", true, "/ban 1.2.3.4"},
        {5, true, "", "Unban :", true, "/unban "},
        {6, true, "", "Show player's groups  -> Tom", false, "/showgroup \"Tom\""},
        {6, false, "x", "Show players group :", true, "/showgroup x"},
        {7, true, "admins", "Set players group  -> Tom :", true, "/setgroup \"Tom\" admins"},
        {8, false, "", "Remove player from group :", true, "/removegroup"},
        {9, true, "pw", "Ghost player [enter your pass]  -> Tom :", true, "/ghost \"Tom\" pw"},
        {10, false, "", "Show ban list", false, "/banlist"},
        {13, true, "", "Reset Unused Flags", false, "/flag reset unused"},
        {18, false, "", "Lag / Ping Stats", false, "/lagstats"},
        {19, false, "lag", "Send Report to Server:", true, "/report lag"},
        {32, false, "", "Cancel a Poll", false, "/veto "},
        {33, false, "secret", "Admin Password:", true, "/password secret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A null callsign means that no player is chosen.
        const std::string* callsign = c.chosen ? &player : nullptr;
        EXPECT_EQ(serverCommandPrompt(c.mode, callsign).value_or("<kept>"), c.prompt);
        EXPECT_EQ(serverCommandTakesText(c.mode, callsign), c.typing);
        EXPECT_EQ(serverCommandText(c.mode, c.text, callsign), c.command);
    }
    // The ban modes with a chosen player keep the prompt and send nothing.
    for (int mode = 1; mode <= 4; ++mode) {
        EXPECT_FALSE(serverCommandPrompt(mode, &player).has_value());
        EXPECT_EQ(serverCommandText(mode, "x", &player), "");
    }
}

TEST(ServerCommandModes, ACallsignCannotBreakOutOfItsQuotes) {
    // The callsign is a"b\c. Quote and backslash each gain a backslash, so the server reads one
    // quoted argument and not an early end followed by more words.
    const std::string player = "a\"b\\c";
    EXPECT_EQ(quoteCallsign(player), "\"a\\\"b\\\\c\"");
    // These are the modes that put the callsign into the command; each must use the escaped form.
    for (const int mode : {0, 6, 7, 8, 9}) {
        SCOPED_TRACE(mode);
        EXPECT_NE(serverCommandText(mode, "x", &player).find(" \"a\\\"b\\\\c\""), std::string::npos);
    }
}

TEST(ServerCommandModes, ArrowKeysWalkTheModes) {
    // An ordinary player walks the seven modes and back.
    std::vector<int> walked;
    int mode = kFirstPlayerServerCommandMode;
    for (int step = 0; step < 7; ++step)
        walked.push_back(mode = stepServerCommandMode(mode, false, true, false));
    // Seven steps forward end on 18, from which the next step is 17 again; one step back from 18
    // wraps to 26.
    EXPECT_EQ(walked, (std::vector<int>{17, 16, 19, 33, 25, 26, 18}));
    EXPECT_EQ(stepServerCommandMode(18, false, false, false), 26);
    // A mode outside the list counts as the list's first position.
    EXPECT_EQ(stepServerCommandMode(0, false, true, false), 17);

    // An administrator walks all 34 with wrapping; without a player the narrow ban masks are skipped.
    EXPECT_EQ(stepServerCommandMode(33, true, true, false), 0);
    EXPECT_EQ(stepServerCommandMode(0, true, false, false), 33);
    // Without a player 1 steps straight to 5, over 2, 3 and 4, and 5 steps back to 1. With a
    // player 1 is followed by 2.
    EXPECT_EQ(stepServerCommandMode(1, true, true, false), 5);
    EXPECT_EQ(stepServerCommandMode(5, true, false, false), 1);
    EXPECT_EQ(stepServerCommandMode(1, true, true, true), 2);
}

TEST(ServerCommandModes, PasswordModesAndBanMasks) {
    for (int mode = 0; mode < kServerCommandModes; ++mode) {
        const bool password = mode == 9 || mode == 25 || mode == 26 || mode == 27 || mode == 33;
        EXPECT_EQ(serverCommandTakesPassword(mode), password) << mode;
    }
    EXPECT_EQ(makeBanMask(1, "10.1.2.3"), "10.1.2.3");
    // Mode n stars the last n - 1 parts, so 2 stars one and 4 stars three. A mode outside 1 to 4
    // or an address without four parts gives an empty mask.
    EXPECT_EQ(makeBanMask(2, "10.1.2.3"), "10.1.2.*");
    EXPECT_EQ(makeBanMask(3, "10.1.2.3"), "10.1.*.*");
    EXPECT_EQ(makeBanMask(4, "10.1.2.3"), "10.*.*.*");
    EXPECT_EQ(makeBanMask(5, "10.1.2.3"), "");
    EXPECT_EQ(makeBanMask(2, "10.1.2"), "");
}

TEST(ChatHistory, KeepsTwentyDistinctTextsNewestFirst) {
    ChatHistory history;
    // 21 texts are one too many for the 20 places, so "text 0" falls out and "text 1" becomes the
    // oldest.
    for (int i = 0; i < 21; ++i) history.add("text " + std::to_string(i));
    ASSERT_EQ(history.size(), 20u);
    EXPECT_EQ(history.at(0), "text 20");
    EXPECT_EQ(history.at(19), "text 1");

    // A text already held moves to the front instead of being stored twice, so nothing is pushed
    // out.
    history.add("text 5");
    EXPECT_EQ(history.size(), 20u);
    EXPECT_EQ(history.at(0), "text 5");
    EXPECT_EQ(history.at(1), "text 20");
}

TEST(ChatHistory, UpAndDownWalkBackAndForth) {
    ChatHistory history;
    history.add("older");
    history.add("newer");
    EXPECT_EQ(history.older(), "newer");
    EXPECT_EQ(history.older(), "older");
    // Walking past the oldest text gives an empty one, and the first step back then shows "older"
    // again. Past the newest the position is 0, ready for the next walk.
    EXPECT_EQ(history.older(), "");
    EXPECT_EQ(history.newer(), "older");
    EXPECT_EQ(history.newer(), "newer");
    EXPECT_EQ(history.newer(), "");
    EXPECT_EQ(history.position(), 0u);
}

TEST(SilenceList, TogglesWithoutDuplicates) {
    std::vector<std::string> list;
    struct Step {
        const char* name;
        bool exists;
        const char* message;
        std::vector<std::string> after;
    };
    // Each step works on the list the one before it left. Whether the player exists matters only
    // for adding: the last step removes Tom although he is gone, and "*" needs no player.
    const Step steps[] = {
        {"Tom", true, "Silenced Tom", {"Tom"}},   {"Tom", true, "Unsilenced Tom", {}},
        {"Ann", false, "Ann Does not exist", {}}, {"*", false, "Silenced All Msgs", {"*"}},
        {"*", false, "Unblocked Msgs", {}},       {"Tom", true, "Silenced Tom", {"Tom"}},
        {"Tom", false, "Unsilenced Tom", {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.message);
        EXPECT_EQ(toggleSilence(list, step.name, step.exists), step.message);
        EXPECT_EQ(list, step.after);
    }
    EXPECT_TRUE(addSilenced(list, "Tom"));
    // Adding, unlike toggling, leaves a name already listed in place and reports false.
    EXPECT_FALSE(addSilenced(list, "Tom"));
    EXPECT_EQ(list.size(), 1u);
}

TEST(OutgoingChat, TextIsCutSoThatItEndsInANul) {
    ChatBuffer buffer;
    // Filling with 0xff first shows that the zero at the end is written and not left over.
    buffer.fill(0xff);
    fillChatBuffer(buffer, 7, std::string(200, 'x'));
    EXPECT_EQ(buffer[0], 7);
    // Byte 0 is the recipient and bytes 1 to 127 hold text, so 127 of the 200 characters fit
    // before the NUL in byte 128.
    EXPECT_EQ(buffer[127], 'x');
    EXPECT_EQ(buffer[128], 0);

    // The buffer still holds the long text, so every byte behind "hi" must be cleared or old
    // characters would be sent along.
    fillChatBuffer(buffer, 254, "hi");
    EXPECT_EQ(buffer[1], 'h');
    EXPECT_EQ(buffer[2], 'i');
    for (std::size_t i = 3; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0) << i;
}

} // namespace
} // namespace vorlak
