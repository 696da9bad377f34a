#pragma once

/// The typed line at the bottom of the heads-up display and its three uses: a chat message, the
/// choice of a player to silence or unsilence, and the quick administrator line that sends server
/// commands.
///
/// Each use installs its key handler as the display's default key handler, which sees every key
/// before the line's field: Enter (or Ctrl+D) accepts the line, Esc (or Ctrl+C) cancels it, and
/// the arrow keys walk the chat history, the recipients or the server commands. The chat line also
/// understands a few local commands that never reach the server: SILENCE, UNSILENCE, DUMP,
/// SAVEWORLD and "/set".
///
/// A line belongs to the game it was opened in: when that game ends, the line closes. Passwords
/// typed into either line are shown as stars and never kept in the history; the bytes sent are
/// what was typed.

#include "vorlak/chat/ChatHistory.h"
#include "vorlak/menus/MenuKeyHandler.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlak {

class Player;

/// Typing that the line's field must not show: the handler keeps the text and shows stars.
class MaskedTyping {
public:
    /// Starts masking with what the field holds so far; its first `shown` bytes stay visible.
    void start(std::string_view text, std::size_t shown);
    void stop();
    bool isActive() const { return active_; }
    const std::string& text() const { return text_; }
    /// A printable character or Backspace changes the kept text; the field then shows the visible
    /// part and a star a character. Other editing keys are swallowed, as they would edit the
    /// stars. False for keys it leaves alone.
    bool takeKey(const KeyEvent& key);

private:
    void show() const;

    bool active_ = false;
    std::string text_;
    std::size_t shown_ = 0;
};

class ComposeKeyHandler : public MenuKeyHandler {
public:
    ~ComposeKeyHandler() override;
    bool onKeyPress(const KeyEvent& key) override;
    bool onKeyRelease(const KeyEvent& key) override;

    /// The line's recipient, kept apart from the shared outgoing buffer, so that a quick message
    /// or an announcement sent meanwhile does not redirect the line.
    void setRecipient(std::uint8_t recipient) { recipient_ = recipient; }
    std::uint8_t recipient() const { return recipient_; }
    void resetMasking() { masked_.stop(); }

private:
    /// A press, or a release handed on as one; only a typed press edits a masked text.
    bool press(const KeyEvent& key, bool typed);
    void accept(const std::string& text);
    /// Starts masking once the field holds a server command that carries a password.
    void maskPasswordCommand();

    std::uint8_t recipient_ = 0;
    MaskedTyping masked_;
};

class SilenceKeyHandler : public MenuKeyHandler {
public:
    ~SilenceKeyHandler() override;
    bool onKeyPress(const KeyEvent& key) override;
    bool onKeyRelease(const KeyEvent& key) override;

private:
    void accept(const std::string& text);
};

class ServerCommandKeyHandler : public MenuKeyHandler {
public:
    /// Starts in the first administrator mode for an administrator, else in the ordinary one.
    ServerCommandKeyHandler();
    ~ServerCommandKeyHandler() override;
    bool onKeyPress(const KeyEvent& key) override;
    bool onKeyRelease(const KeyEvent& key) override;

    /// Shows the current mode's prompt.
    void updatePrompt();
    /// Back to the ordinary modes when the user lost the administrator's rights.
    void onAdminChanged(bool admin);
    int mode() const { return mode_; }

private:
    bool press(const KeyEvent& key, bool typed);
    void accept(const std::string& text);

    int mode_ = 0;
    MaskedTyping masked_;
};

/// Opens the chat line with its recipient and prompt; an empty prompt closes the line instead.
void openChatLine(std::uint8_t recipient, std::string_view prompt);
void openSilenceLine();
void openServerCommandLine();
/// Closes whichever line is open and removes its key handler.
void closeTypedLine();
/// The line that is open, or null.
MenuKeyHandler* openTypedLine();

ChatHistory& chatHistory();
ComposeKeyHandler& composeKeyHandler();
SilenceKeyHandler& silenceKeyHandler();
ServerCommandKeyHandler& serverCommandKeyHandler();

/// The first remote tank with exactly that callsign, else the world-weapon player when it has it.
Player* findPlayerByCallSign(std::string_view callsign);
/// The player, when it still belongs to the joined game (the user's tank, a remote tank in the
/// table or the world-weapon player); null for a player that has left, or for null.
Player* knownPlayer(Player* player);
/// Moves the user's chosen recipient to the next (or previous) occupied slot, robots only when
/// asked; no change when there is no other.
void selectRecipient(bool forwards, bool includeRobots);

/// "name = value" on standard output, the value of a stored password masked.
void printVariable(const std::string& name);
/// "/set name value" in the Server tab for a variable that the server set.
void showServerVariable(const std::string& name);

/// The result of the join that the command line asked for.
void onStartupJoinDone(bool succeeded, void* data);

} // namespace vorlak
