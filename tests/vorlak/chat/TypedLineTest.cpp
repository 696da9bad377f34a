/*
 * Drives the typed line with key events and checks the field, the lines on the panel and the
 * messages that reach the server. A bound command such as "send all", "silence" or "servercommand"
 * opens the line, keys or setComposeText() fill it, and Enter accepts it. The accepted text is
 * then sent as chat, turned into a server command or carried out locally. Sent messages and panel
 * lines are collected since the last look, so a test reads them once to discard what came before
 * and again to see what a step added.
 */
#include "PlayWindowFixture.h"

#include "vorlak/chat/ChatHistory.h"
#include "vorlak/chat/ServerCommandModes.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiTextField.h"
#include "vorlak/play/WindowEvents.h"

#include <filesystem>
#include <fstream>

namespace vorlak::test {
namespace {

class TypedLineTest : public PlayWindowTest {
protected:
    void SetUp() override {
        PlayWindowTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before anything uses the game.
        if (IsSkipped()) return;
        spawnTank({0.0f, 0.0f, 0.0f}, 0.0f, TeamId::RedTeam);
        listen();
        // The history is shared by the whole program, and texts from an earlier test would upset
        // the walks and the size checks.
        chatHistory().clear();
    }

    /// Each character pressed and released, as the window hands them over.
    static void type(std::string_view text) {
        for (const char c : text) {
            const KeyEvent key = KeyEvent::ofCharacter(c);
            processPlayingKey(key, true);
            processPlayingKey(key, false);
        }
    }
    static void press(const KeyEvent& key) {
        processPlayingKey(key, true);
        processPlayingKey(key, false);
    }
    static void enter() { press(KeyEvent::ofCharacter(KeyCharacters::Enter)); }
    /// Opens the typed line with the command, puts the text in its field and accepts it.
    void answer(const char* command, std::string_view text) {
        run(command);
        // This sets the field directly, without a key event for each character.
        hud().setComposeText(text);
        enter();
    }
    static void arrow(SpecialKey code, std::int32_t modifiers = KeyModifiers::None) {
        press(KeyEvent::ofSpecial(code, modifiers));
    }
    std::string field() { return hud().getComposeText(); }

    /// The chat messages sent since the last call.
    std::vector<Chat> sent() { return chats(received()); }
};

TEST_F(TypedLineTest, ChatGoesToAllTheTeamOrOnePlayer) {
    addRemote(3, "three");
    addRemote(5, "five");
    run("send all");
    type("hello");
    EXPECT_EQ(field(), "hello");
    enter();
    EXPECT_EQ(openTypedLine(), nullptr);

    run("send team");
    type("go");
    enter();

    // Right with an empty field chooses the next player.
    run("send all");
    arrow(SpecialKey::RightArrow);
    type("psst");
    arrow(SpecialKey::RightArrow);
    EXPECT_EQ(field(), "psst") << "Right with text in the field and no Shift moves the cursor only";
    // Shift makes Right choose a player even with text in the field, which moves the message on to
    // player 5.
    arrow(SpecialKey::RightArrow, KeyModifiers::Shift);
    EXPECT_EQ(field(), "psst") << "the text stays for the new recipient";
    enter();

    // Esc sends nothing and leaves the recipient byte alone.
    run("send recipient");
    type("never");
    press(KeyEvent::ofCharacter(KeyCharacters::Escape));
    EXPECT_EQ(openTypedLine(), nullptr);
    // The 5 is left from the private message: neither opening the line nor Esc has written a new
    // recipient.
    EXPECT_EQ(playingState().outgoingChat[0], 5);

    // 254 addresses everybody and 249 the user's red team; a single player is addressed by their
    // own id.
    EXPECT_EQ(sent(), (std::vector<Chat>{{254, "hello"}, {249, "go"}, {5, "psst"}}));
}

TEST_F(TypedLineTest, AnEmptyLineSendsNothingAndALongOneIsCut) {
    run("send all");
    enter();
    run("send all");
    const std::string longText(150, 'x');
    hud().setComposeText(longText);
    enter();
    const auto messages = sent();
    // Exactly one message shows that Enter on the empty line sent nothing.
    ASSERT_EQ(messages.size(), 1u);
    // The message has 128 bytes for text and the last must be a NUL, so 127 of the 150 characters
    // remain.
    EXPECT_EQ(messages[0].text, std::string(127, 'x'));
}

TEST_F(TypedLineTest, UpAndDownWalkTheHistory) {
    for (const char* text : {"first", "second"}) {
        run("send all");
        type(text);
        enter();
    }
    run("send all");
    std::vector<std::string> shown;
    for (const SpecialKey key : {SpecialKey::UpArrow, SpecialKey::UpArrow, SpecialKey::DownArrow,
                                 SpecialKey::DownArrow, SpecialKey::DownArrow}) {
        arrow(key);
        shown.push_back(field());
    }
    // After two Ups the first Down shows "first" once more, the next "second", and the last leaves
    // the newest text behind and empties the field.
    EXPECT_EQ(shown, (std::vector<std::string>{"second", "first", "first", "second", ""}));
}

TEST_F(TypedLineTest, PasswordsAreMaskedSentAsTypedAndKeptOutOfTheHistory) {
    run("send all");
    type("/password hunter2");
    // The command word stays readable and each of the seven password characters becomes a star.
    EXPECT_EQ(field(), "/password *******");
    enter();

    run("send all");
    type("/identify x");
    // The first Backspace removes the "x", the second the space that separates the password from
    // the command.
    press(KeyEvent::ofCharacter(KeyCharacters::Backspace));
    press(KeyEvent::ofCharacter(KeyCharacters::Backspace));
    EXPECT_EQ(field(), "/identify") << "back in the command word the text shows again";
    type(" pw");
    EXPECT_EQ(field(), "/identify **");
    enter();

    // The stars exist only on screen; the server receives the characters as typed.
    EXPECT_EQ(sent(), (std::vector<Chat>{{254, "/password hunter2"}, {254, "/identify pw"}}));
    EXPECT_EQ(chatHistory().size(), 0u);

    // The administrator line's password modes mask too, and are never echoed.
    playingState().isAdmin = true;
    run("servercommand");
    while (serverCommandKeyHandler().mode() != 33) arrow(SpecialKey::UpArrow);
    type("secret");
    // In a password mode the whole field is the password, so no part of it stays readable.
    EXPECT_EQ(field(), "******");
    // Discards the lines so far, so the check after Enter sees only what accepting the password
    // adds.
    panelLines();
    enter();
    EXPECT_EQ(sent(), (std::vector<Chat>{{253, "/password secret"}}));
    EXPECT_EQ(panelLines(), std::vector<std::string>{});
}

TEST_F(TypedLineTest, LocalCommandsNeverReachTheServer) {
    addRemote(3, "three");
    const auto say = [&](std::string_view text) { answer("send all", text); };
    // Silencing twice reports twice but lists the name once. An unknown name or none at all adds
    // neither an entry nor a line, and the second UNSILENCE is silent too.
    say("SILENCE three");
    say("SILENCE three");
    say("SILENCE nobody");
    say("SILENCE");
    EXPECT_EQ(playingState().silenceList, std::vector<std::string>{"three"});
    say("UNSILENCE three");
    say("UNSILENCE three");
    EXPECT_TRUE(playingState().silenceList.empty());

    const auto file = std::filesystem::temp_directory_path() / "vorlak-saved-world.vkw";
    // A file left by an earlier run would make the check below pass without anything being saved.
    std::filesystem::remove(file);
    say("SAVEWORLD " + file.string());
    EXPECT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);
    // With nothing behind the space there is no file name, so only the error line appears.
    say("SAVEWORLD ");
    EXPECT_EQ(panelLines(), (std::vector<std::string>{"Silenced three", "Silenced three", "Unsilenced three",
                                                      "World Saved", "Invalid file name specified"}));

    VariableDatabase::instance().set("me@server", "stored secret", AccessLevel::Program);
    say("DUMP");
    // Fetching the captured output also ends the capture, so it is started again at once.
    const std::string dumped = ::testing::internal::GetCapturedStdout();
    ::testing::internal::CaptureStdout();
    // The dump names the stored password's variable but prints stars for its value.
    EXPECT_NE(dumped.find("me@server = ********\n"), std::string::npos);
    EXPECT_EQ(dumped.find("stored secret"), std::string::npos);
    VariableDatabase::instance().unset("me@server", AccessLevel::Program);

    VariableDatabase::instance().setPermission("_tankSpeed", AccessLevel::Server);
    say("/set");
    const auto lines = panelLines();
    // The list may hold other variables as well, so this looks for one line and does not compare
    // them all.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "me: /set _tankSpeed 25.000000"), lines.end());
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(chatHistory().size(), 0u);
}

TEST_F(TypedLineTest, TheSilencePromptTogglesAPlayerOrEverybody) {
    addRemote(3, "three");
    // Sends the text through the silence prompt, where the same name given again lifts the
    // silence.
    const auto silence = [&](std::string_view text) { answer("silence", text); };
    silence("*");
    silence("*");
    // No player has this name, so it is reported and not added.
    silence("ghost");
    // An arrow chooses a player; accepting the empty field silences that player.
    run("silence");
    arrow(SpecialKey::UpArrow);
    enter();
    EXPECT_EQ(playingState().silenceList, std::vector<std::string>{"three"});
    silence("three");
    EXPECT_EQ(panelLines(),
              (std::vector<std::string>{"Silenced All Msgs", "Unblocked Msgs", "ghost Does not exist",
                                        "Silenced three", "Unsilenced three"}));
    EXPECT_TRUE(playingState().silenceList.empty());
}

TEST_F(TypedLineTest, AKickQuotesTheCallsignSafely) {
    addRemote(3, "a\"b\\c");
    playingState().isAdmin = true;
    run("servercommand");
    while (serverCommandKeyHandler().mode() != 0) arrow(SpecialKey::UpArrow);
    // Right on the empty field chooses the only other player as the one to kick.
    arrow(SpecialKey::RightArrow);
    type("bye");
    panelLines();
    enter();
    const std::string command = "/kick \"a\\\"b\\\\c\" bye";
    EXPECT_EQ(sent(), (std::vector<Chat>{{253, command}}));
    // An ordinary server command is echoed on the panel as it was sent, escapes included, unlike
    // the password modes.
    EXPECT_EQ(panelLines(), std::vector<std::string>{"-> \"" + command + "\""});
}

TEST_F(TypedLineTest, AnOrdinaryPlayerWalksTheirOwnModes) {
    playingState().isAdmin = false;
    run("servercommand");
    std::vector<int> modes{serverCommandKeyHandler().mode()};
    for (int i = 0; i < 3; ++i) {
        arrow(SpecialKey::DownArrow);
        modes.push_back(serverCommandKeyHandler().mode());
    }
    EXPECT_EQ(modes, (std::vector<int>{18, 17, 16, 19}));
    // The walk ended on 19, the report. Its empty field still sends the command with a trailing
    // space, whereas an empty chat line sends nothing.
    enter();
    EXPECT_EQ(sent(), (std::vector<Chat>{{253, "/report "}}));
}

TEST_F(TypedLineTest, TheLineClosesWhenItsGameEnds) {
    run("send all");
    type("half a");
    ASSERT_NE(openTypedLine(), nullptr);
    // The tank and the current player both go, and the line notices at the next frame callbacks,
    // not at once.
    playingState().localTank.reset();
    UserPlayer::setCurrent(nullptr);
    runFrameCallbacks();
    EXPECT_EQ(openTypedLine(), nullptr);
    // With the handler still installed, later keys would go on to a line that is closed.
    EXPECT_EQ(HUDui::getDefaultKeyHandler(), nullptr);
    EXPECT_TRUE(sent().empty());
}

TEST_F(TypedLineTest, LeavingWithoutALineLeavesTheKeyboardWhereItIs) {
    HUDuiTextField menuField;
    HUDui::setFocus(&menuField);
    closeTypedLine();
    EXPECT_EQ(HUDui::getFocus(), &menuField);

    // A menu that took the keyboard from an open line keeps it when the line goes.
    run("send all");
    // These two calls are what a menu does on taking over; closing the line must then not clear a
    // focus that is no longer its own.
    HUDui::setDefaultKeyHandler(nullptr);
    HUDui::setFocus(&menuField);
    closeTypedLine();
    EXPECT_EQ(HUDui::getFocus(), &menuField);
    // The field is a local, so the focus must let go of it before it is destroyed.
    HUDui::setFocus(nullptr);
}

} // namespace
} // namespace vorlak::test
