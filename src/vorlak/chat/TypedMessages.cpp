/*
 * Runs the line the user types into during a game, in three forms: chat, silencing and server
 * commands. Opening one sets the prompt on the heads-up display and makes its handler the default
 * key handler. Keys then pass through answerLineKey, where Enter calls the handler's accept and
 * closes the line. The tank noted at opening ties the line to its game, and a key or the frame
 * callback closes it once that tank changes. The display holds the typed text, except for a
 * password, which MaskedTyping keeps while the display shows stars.
 */
#include "vorlak/chat/TypedMessages.h"

#include "config/BuiltinCommands.h"
#include "config/ErrorReporting.h"
#include "config/KeyBindings.h"
#include "config/VariableDatabase.h"
#include "network/Messages.h"
#include "vorlak/chat/OutgoingChat.h"
#include "vorlak/chat/ServerCommandModes.h"
#include "vorlak/chat/SilenceList.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/RemoteSlots.h"
#include "vorlak/play/ServerMessages.h"
#include "vorlak/tanks/UserPlayer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <span>

namespace vorlak {

namespace {

/// The server commands whose words after the command are a password.
constexpr std::array<std::string_view, 4> kPasswordCommands{"/password", "/identify", "/register",
                                                            "/setpass"};

/// Whether a line is open, and the tank it was opened with: the line closes when the game changes.
bool lineOpen = false;
// This pointer is only compared and not followed, since the tank may be gone by the time it is
// looked at.
const UserPlayer* lineTank = nullptr;
// The frame callback stays installed once added, so opening further lines must not add it again.
bool guardInstalled = false;

// The three handlers, each made on its first use and kept to the end of the run.
std::unique_ptr<ComposeKeyHandler> composeHandler;
std::unique_ptr<SilenceKeyHandler> silenceHandler;
std::unique_ptr<ServerCommandKeyHandler> serverCommandHandler;

HUDRenderer* hud() { return playingState().hudRenderer; }
UserPlayer* userTank() { return playingState().localTank.get(); }

std::string fieldText() {
    HUDRenderer* display = hud();
    return display ? display->getComposeText() : std::string();
}

// A key that carries a character is not special, whatever its code says.
bool isSpecial(const KeyEvent& key, SpecialKey code) { return key.character == 0 && key.code == code; }
bool isUpOrDown(const KeyEvent& key) {
    return isSpecial(key, SpecialKey::UpArrow) || isSpecial(key, SpecialKey::DownArrow);
}
bool isArrow(const KeyEvent& key) {
    // This relies on the four arrow codes standing together in SpecialKey, with Left first and
    // Down last.
    return key.character == 0 && key.code >= SpecialKey::LeftArrow && key.code <= SpecialKey::DownArrow;
}
bool isAccept(const KeyEvent& key) { return key.character == KeyCharacters::Enter || key.character == 4; }
bool isCancel(const KeyEvent& key) { return key.character == KeyCharacters::Escape || key.character == 3; }

bool isKeyboardDriving() {
    const UserPlayer* tank = userTank();
    return tank && tank->isKeyboardDriving();
}

/// A key bound to "jump" jumps even while the line is open.
void jumpIfBound(const KeyEvent& key) {
    UserPlayer* tank = userTank();
    if (tank && KeyBindings::instance().get(key, true) == "jump") tank->jump();
}

/// The line outlived the game it was opened in.
bool lineIsStale() { return userTank() != lineTank; }

/// Closes a line that outlived its game: the key that found it so goes on to the game.
bool closedAsStale() {
    if (!lineIsStale()) return false;
    closeTypedLine();
    return true;
}

/// The keys every line answers alike: a bound jump, the arrows it keeps from a tank that the
/// keyboard does not drive, Enter and Escape. Gives the answer for a key it took, none otherwise.
std::optional<bool> answerLineKey(const KeyEvent& key, bool (*keptFromTank)(const KeyEvent&),
                                  const std::function<void()>& acceptLine) {
    if (closedAsStale()) return false;
    jumpIfBound(key);
    // While the keyboard drives the tank the arrows are not held back here, so that they can still
    // steer.
    if (!isKeyboardDriving() && keptFromTank(key)) return true;
    if (isAccept(key)) {
        // Accepting comes before closing, because closing resets the prompt and the chat line's
        // masking, from which the text is read.
        acceptLine();
        closeTypedLine();
        return true;
    }
    if (isCancel(key)) {
        closeTypedLine();
        return true;
    }
    // No answer means that the handler still has to decide about the key itself.
    return std::nullopt;
}

/// A handler that goes while it has the keyboard gives it back.
void releaseKeyboard(const MenuKeyHandler* handler) {
    // The keyboard is given back only if this handler still has it; another handler that took over
    // keeps it.
    if (HUDui::getDefaultKeyHandler() == handler) HUDui::setDefaultKeyHandler(nullptr);
}

void guardLine(void*) {
    // Catches a change of game while no key is pressed, when the check in answerLineKey does not
    // run.
    if (lineOpen && lineIsStale()) closeTypedLine();
}

/// Opens a line for the given handler in the current game.
void startLine(MenuKeyHandler& handler) {
    if (!guardInstalled) {
        addFrameCallback(guardLine, nullptr);
        guardInstalled = true;
    }
    lineOpen = true;
    // A line may be opened without a tank. It then stays open as long as there is none and goes
    // stale when one appears.
    lineTank = userTank();
    chatHistory().resetPosition();
    HUDui::setDefaultKeyHandler(&handler);
}

bool startsWithWord(std::string_view text, std::string_view word) {
    // The word must end there or be followed by a blank: "/password x" matches "/password",
    // "/passwords" does not.
    return text.substr(0, word.size()) == word && (text.size() == word.size() || text[word.size()] == ' ');
}

bool carriesPassword(std::string_view text) {
    for (const std::string_view command : kPasswordCommands) {
        if (startsWithWord(text, command)) return true;
    }
    return false;
}

/// The text after a local command word of that many letters and a blank.
std::string argumentAfter(const std::string& text, std::size_t length) {
    // The length counts the blank too, so "SILENCE bob" with 8 gives "bob". The size test keeps
    // substr from throwing on a shorter text.
    return text.size() > length ? text.substr(length) : std::string();
}

void postMisc(std::string_view text) { postPanelMessage(nullptr, text, MessageTab::Misc); }

void printWalker(const std::string& name, void*) { printVariable(name); }
void serverVariableWalker(const std::string& name, void*) { showServerVariable(name); }

const Player* recipientOfTank() {
    const UserPlayer* tank = userTank();
    // The tank's recipient may have left the game since it was chosen, so the pointer goes through
    // knownPlayer before anyone uses it.
    return tank ? knownPlayer(tank->getRecipient()) : nullptr;
}

} // namespace

// ---- masked typing ----------------------------------------------------------------------------

void MaskedTyping::start(std::string_view text, std::size_t shown) {
    active_ = true;
    text_ = text;
    // shown_ must not exceed the text's length, because show() subtracts it to count the stars.
    shown_ = std::min(shown, text_.size());
    show();
}

void MaskedTyping::stop() {
    active_ = false;
    // The text is gone after this, so a caller that still needs it must copy it first.
    text_.clear();
    shown_ = 0;
}

bool MaskedTyping::takeKey(const KeyEvent& key) {
    if (!active_) return false;
    if (key.character >= ' ' && key.character < 127) {
        // At the limit, which is also where the outgoing buffer cuts, a further character is
        // swallowed but still counts as taken.
        if (text_.size() < kChatTextLimit) text_ += key.character;
        show();
        return true;
    }
    if (key.character == KeyCharacters::Backspace) {
        if (!text_.empty()) text_.pop_back();
        // With "/password " visible, shown_ is 10: a Backspace that leaves 9 characters ends the
        // masking. When shown_ is 0 this cannot happen, so a pure password prompt stays masked
        // even when emptied.
        if (text_.size() < shown_) {
            // Back into the visible part: nothing secret is left to hide.
            const std::string plain = text_;
            stop();
            if (HUDRenderer* display = hud()) display->setComposeText(plain);
        } else {
            show();
        }
        return true;
    }
    // Moving the cursor or deleting would edit the stars, not the text.
    return key.character == 0 && key.code >= SpecialKey::Home && key.code <= SpecialKey::Delete &&
           !isUpOrDown(key);
}

void MaskedTyping::show() const {
    if (HUDRenderer* display = hud()) {
        // The display gets the visible part and one star for each hidden character; the real text
        // stays in text_.
        display->setComposeText(text_.substr(0, shown_) + std::string(text_.size() - shown_, '*'));
    }
}

// ---- chat line --------------------------------------------------------------------------------

ComposeKeyHandler::~ComposeKeyHandler() { releaseKeyboard(this); }

bool ComposeKeyHandler::onKeyPress(const KeyEvent& key) { return press(key, true); }

// Both key events come through here. For a release typed is false, so that a character is not
// added a second time.
bool ComposeKeyHandler::press(const KeyEvent& key, bool typed) {
    const auto answer =
        answerLineKey(key, isUpOrDown, [this] { accept(masked_.isActive() ? masked_.text() : fieldText()); });
    if (answer) return *answer;
    if (!typed) return false;
    // The field still holds the text from before this key. Once it reads "/password ", the next
    // character starts the masking and is then taken as the first hidden one.
    maskPasswordCommand();
    return masked_.takeKey(key);
}

bool ComposeKeyHandler::onKeyRelease(const KeyEvent& key) {
    if (closedAsStale()) return false;
    // When the keyboard drives the tank, the arrows neither walk the history nor change the
    // recipient.
    if (isKeyboardDriving()) return press(key, false);
    HUDRenderer* display = hud();
    if (isSpecial(key, SpecialKey::UpArrow) || isSpecial(key, SpecialKey::DownArrow)) {
        // A text from the history replaces the whole line, so the masking of the old one must end
        // first.
        masked_.stop();
        const std::string text =
            isSpecial(key, SpecialKey::UpArrow) ? chatHistory().older() : chatHistory().newer();
        if (display) display->setComposeText(text);
        return true;
    }
    if (isSpecial(key, SpecialKey::LeftArrow) || isSpecial(key, SpecialKey::RightArrow)) {
        // This copy is taken before masked_.stop() below, which clears the text; the display alone
        // would give only stars.
        const std::string typed = masked_.isActive() ? masked_.text() : fieldText();
        // Left and Right change the recipient only with Shift or on an empty line; otherwise the
        // key falls through to the end with no effect on him.
        if (key.modifiers == KeyModifiers::Shift || typed.empty()) {
            selectRecipient(isSpecial(key, SpecialKey::RightArrow), false);
            if (const Player* chosen = recipientOfTank(); chosen && display) {
                recipient_ = chosen->getId();
                playingState().outgoingChat[0] = recipient_;
                display->beginCompose(std::string("Send to ") + chosen->getCallSign() + ": ");
                // The new recipient takes what was typed so far.
                masked_.stop();
                if (!typed.empty()) display->setComposeText(typed);
            }
        }
        return false;
    }
    return press(key, false);
}

void ComposeKeyHandler::maskPasswordCommand() {
    // Once masking is on, the display shows stars, and reading the field again would take them for
    // the password.
    if (masked_.isActive()) return;
    const std::string text = fieldText();
    for (const std::string_view command : kPasswordCommands) {
        // The text must be longer than the command, so at least its blank has been typed and the
        // visible part, one more than the command, fits.
        if (text.size() > command.size() && startsWithWord(text, command)) {
            masked_.start(text, command.size() + 1);
            return;
        }
    }
}

void ComposeKeyHandler::accept(const std::string& text) {
    PlayingState& state = playingState();
    if (text.empty()) return;
    // The words in capitals are matched as bare prefixes and handled here, so a line that begins
    // with one of them is not sent as chat.
    if (text.starts_with("SILENCE")) {
        const std::string name = argumentAfter(text, 8);
        if (!name.empty() && findPlayerByCallSign(name)) {
            addSilenced(state.silenceList, name);
            postMisc("Silenced " + name);
        }
    } else if (text.starts_with("DUMP")) {
        VariableDatabase::instance().iterate(printWalker, nullptr);
    } else if (text.starts_with("UNSILENCE")) {
        const std::string name = argumentAfter(text, 10);
        // The player is looked up first, so a name is taken off the list here only while its
        // player is in the game.
        if (findPlayerByCallSign(name) && removeSilenced(state.silenceList, name))
            postMisc("Unsilenced " + name);
    } else if (text.starts_with("SAVEWORLD")) {
        const std::string name = argumentAfter(text, 10);
        // A missing world, a missing name and a failed write all lead to the same note.
        const bool saved =
            state.world && !name.empty() && state.world->writeTextFile(std::filesystem::path(name));
        postMisc(saved ? "World Saved" : "Invalid file name specified");
    } else if (text == "/set") {
        VariableDatabase::instance().iterate(serverVariableWalker, nullptr);
    } else {
        // Lines with a password are sent but not remembered, so the Up arrow cannot bring them
        // back to the screen.
        if (!carriesPassword(text)) chatHistory().add(text);
        sendChatMessage(recipient_, text);
    }
}

// ---- silence line -----------------------------------------------------------------------------

SilenceKeyHandler::~SilenceKeyHandler() { releaseKeyboard(this); }

bool SilenceKeyHandler::onKeyPress(const KeyEvent& key) {
    return answerLineKey(key, isArrow, [this] { accept(fieldText()); }).value_or(false);
}

bool SilenceKeyHandler::onKeyRelease(const KeyEvent& key) {
    if (closedAsStale()) return false;
    // An arrow acts on its release; its press was already kept from the game by answerLineKey.
    if (isKeyboardDriving() || !isArrow(key)) return onKeyPress(key);
    const bool forwards = isSpecial(key, SpecialKey::UpArrow) || isSpecial(key, SpecialKey::RightArrow);
    selectRecipient(forwards, false);
    if (const Player* chosen = recipientOfTank(); chosen && hud()) {
        const std::string callsign = chosen->getCallSign();
        const bool listed = isSilenced(playingState().silenceList, callsign);
        // The prompt tells what Enter will do with the chosen player: "Silence -->bob", or
        // "UnSilence -->bob" when he is already on the list.
        hud()->setComposePrompt((listed ? "Un" : "") + std::string("Silence -->") + callsign, false);
    }
    return false;
}

void SilenceKeyHandler::accept(const std::string& text) {
    std::string name = text;
    // Enter on an empty line means the player picked with the arrows; with nobody picked nothing
    // happens.
    if (name.empty()) {
        const Player* chosen = recipientOfTank();
        if (!chosen) return;
        name = chosen->getCallSign();
    }
    const bool exists = findPlayerByCallSign(name) != nullptr;
    postMisc(toggleSilence(playingState().silenceList, name, exists));
}

// ---- quick administrator line -----------------------------------------------------------------

ServerCommandKeyHandler::ServerCommandKeyHandler()
    : mode_(playingState().isAdmin ? 0 : kFirstPlayerServerCommandMode) {}

ServerCommandKeyHandler::~ServerCommandKeyHandler() { releaseKeyboard(this); }

bool ServerCommandKeyHandler::onKeyPress(const KeyEvent& key) { return press(key, true); }

// Unlike the chat line this one does not look for password commands in the text: updatePrompt
// starts the masking according to the mode.
bool ServerCommandKeyHandler::press(const KeyEvent& key, bool typed) {
    const auto answer =
        answerLineKey(key, isArrow, [this] { accept(masked_.isActive() ? masked_.text() : fieldText()); });
    if (answer) return *answer;
    return typed && masked_.takeKey(key);
}

bool ServerCommandKeyHandler::onKeyRelease(const KeyEvent& key) {
    if (closedAsStale()) return false;
    if (isKeyboardDriving() || !isArrow(key)) return press(key, false);
    if (isSpecial(key, SpecialKey::LeftArrow) || isSpecial(key, SpecialKey::RightArrow)) {
        // Robots are included here, while the chat and silence lines skip them.
        selectRecipient(isSpecial(key, SpecialKey::RightArrow), true);
    } else {
        const bool down = isSpecial(key, SpecialKey::DownArrow);
        mode_ = stepServerCommandMode(mode_, playingState().isAdmin, down, recipientOfTank() != nullptr);
    }
    updatePrompt();
    return false;
}

void ServerCommandKeyHandler::updatePrompt() {
    HUDRenderer* display = hud();
    if (!display) return;
    const Player* chosen = recipientOfTank();
    const std::string callsign = chosen ? std::string(chosen->getCallSign()) : std::string();
    // The pointer leads to a local string and is good only for the calls in this method; null
    // stands for no chosen player.
    const std::string* player = chosen ? &callsign : nullptr;
    std::optional<std::string> prompt = serverCommandPrompt(mode_, player);
    // The ban modes keep the prompt shown; a line that is only now opening shows the plain one.
    if (!prompt && openTypedLine() != this) prompt = "Ban :";
    if (!prompt) return;
    const bool typing = serverCommandTakesText(mode_, player);
    display->setComposePrompt(*prompt, typing);
    // A new mode or player discards a half-typed password. If the mode takes one, masking starts
    // again with nothing visible, so the first character is already a star.
    masked_.stop();
    if (typing && serverCommandTakesPassword(mode_)) masked_.start({}, 0);
}

void ServerCommandKeyHandler::onAdminChanged(bool admin) {
    // Without administrator rights a mode such as 13 falls back to 18, while 26, which is open to
    // every player, is kept.
    if (!admin && !isPlayerServerCommandMode(mode_)) mode_ = kFirstPlayerServerCommandMode;
}

void ServerCommandKeyHandler::accept(const std::string& text) {
    const Player* chosen = recipientOfTank();
    const std::string callsign = chosen ? std::string(chosen->getCallSign()) : std::string();
    const std::string command = serverCommandText(mode_, text, chosen ? &callsign : nullptr);
    // The ban modes with a chosen player come out empty: Enter then just closes the line.
    if (command.empty()) return;
    // Both tests are needed: the mode covers commands such as "/identify ", the search catches
    // "/password" typed as part of another mode's text.
    const bool secret = command.find("/password") != std::string::npos || serverCommandTakesPassword(mode_);
    if (!secret) postPanelMessage(nullptr, "-> \"" + command + "\"", MessageTab::Server);
    sendChatMessage(kServerPlayerId, command);
}

// ---- opening and closing ----------------------------------------------------------------------

ChatHistory& chatHistory() {
    static ChatHistory history;
    return history;
}

ComposeKeyHandler& composeKeyHandler() {
    if (!composeHandler) composeHandler = std::make_unique<ComposeKeyHandler>();
    return *composeHandler;
}

SilenceKeyHandler& silenceKeyHandler() {
    if (!silenceHandler) silenceHandler = std::make_unique<SilenceKeyHandler>();
    return *silenceHandler;
}

ServerCommandKeyHandler& serverCommandKeyHandler() {
    if (!serverCommandHandler) serverCommandHandler = std::make_unique<ServerCommandKeyHandler>();
    return *serverCommandHandler;
}

// Goes by who has the keyboard and not by lineOpen, so a line that a menu has taken over does not
// count as open.
MenuKeyHandler* openTypedLine() {
    MenuKeyHandler* handler = HUDui::getDefaultKeyHandler();
    if (!handler) return nullptr;
    if (handler == composeHandler.get() || handler == silenceHandler.get() ||
        handler == serverCommandHandler.get()) {
        return handler;
    }
    return nullptr;
}

void openChatLine(std::uint8_t recipient, std::string_view prompt) {
    PlayingState& state = playingState();
    // The recipient is put into the buffer even when the empty prompt below only closes the line.
    state.outgoingChat[0] = recipient;
    if (prompt.empty()) {
        closeTypedLine();
        return;
    }
    ComposeKeyHandler& handler = composeKeyHandler();
    handler.setRecipient(recipient);
    // Masking left from an earlier line would otherwise take the keys of this one.
    handler.resetMasking();
    if (HUDRenderer* display = hud()) display->beginCompose(prompt);
    startLine(handler);
}

void openSilenceLine() {
    if (HUDRenderer* display = hud()) display->beginCompose("[Un]Silence: ");
    startLine(silenceKeyHandler());
}

void openServerCommandLine() {
    // This is set on the first call only; later calls compare with it, so the handler hears of a
    // change in rights once, at the next opening.
    static bool lastAdmin = playingState().isAdmin;
    ServerCommandKeyHandler& handler = serverCommandKeyHandler();
    const bool admin = playingState().isAdmin;
    if (admin != lastAdmin) handler.onAdminChanged(admin);
    lastAdmin = admin;
    // The prompt is set before the handler gets the keyboard: updatePrompt tells an opening line
    // by that and can then fall back to "Ban :".
    handler.updatePrompt();
    startLine(handler);
}

void closeTypedLine() {
    // The history position and the masking are reset even when no line is open; the display and
    // the keyboard are left alone in that case.
    chatHistory().resetPosition();
    if (composeHandler) composeHandler->resetMasking();
    lineTank = nullptr;
    if (!lineOpen) return;
    lineOpen = false;
    HUDRenderer* display = hud();
    if (openTypedLine()) {
        HUDui::setDefaultKeyHandler(nullptr);
        if (display) display->setComposePrompt({}, false);
    } else if (display) {
        // Something else, a menu, has the keyboard by now: the line goes without taking it away.
        HUDuiWidget* focus = HUDui::getFocus();
        // The focus was noted before the prompt is cleared and is put back after it, so the menu's
        // widget has it again whatever the display did.
        display->setComposePrompt({}, false);
        HUDui::setFocus(focus);
    }
}

// ---- players ----------------------------------------------------------------------------------

Player* findPlayerByCallSign(std::string_view callsign) {
    for (const auto& player : remoteSlots()) {
        // Slots can be empty, hence the test; if two players had the same callsign the first slot
        // would win.
        if (player && callsign == player->getCallSign()) return player.get();
    }
    if (!playingState().world) return nullptr;
    Player* worldWeapon = findPlayerById(kWorldWeaponId);
    if (worldWeapon && callsign == worldWeapon->getCallSign()) return worldWeapon;
    return nullptr;
}

Player* knownPlayer(Player* player) {
    if (!player) return nullptr;
    PlayingState& state = playingState();
    // The pointer is only compared with those of players still present and not followed, so it may
    // belong to one who has left.
    if (player == state.localTank.get()) return player;
    for (const auto& slot : remoteSlots()) {
        if (slot.get() == player) return player;
    }
    if (state.world && player == findPlayerById(kWorldWeaponId)) return player;
    return nullptr;
}

void selectRecipient(bool forwards, bool includeRobots) {
    UserPlayer* tank = userTank();
    if (!tank) return;
    const auto slots = remoteSlots();
    const int count = static_cast<int>(slots.size());
    // -1 stands for no starting slot: no recipient, or one outside the remote slots.
    int start = -1;
    if (const Player* current = knownPlayer(tank->getRecipient())) {
        for (int slot = 0; slot < count; ++slot) {
            if (slots[static_cast<std::size_t>(slot)].get() == current) start = slot;
        }
    }
    if (start == -1) forwards = true;

    int slot = start;
    for (int visited = 0; visited < count; ++visited) {
        if (forwards) {
            // With four slots and the recipient in slot 2, going forwards tries 3, 0 and 1.
            // Without a starting slot the search begins at 0 and does not wrap.
            slot = slot + 1 < count ? slot + 1 : (start == -1 ? count : 0);
        } else {
            slot = slot > 0 ? slot - 1 : count - 1;
        }
        // Back at the start nobody else was suitable, and the recipient stays as he was.
        if (slot == count || slot == start) return;
        Player* player = slots[static_cast<std::size_t>(slot)].get();
        if (player && (includeRobots || player->getPlayerType() != PlayerType::ComputerPlayer)) {
            tank->chooseRecipient(player);
            return;
        }
    }
}

// ---- variables and the start-up join ------------------------------------------------------------

void printVariable(const std::string& name) {
    // The value of a password variable is replaced by a mask, because the list goes to the
    // standard output.
    const std::string value =
        isPasswordVariable(name) ? std::string(kMaskedValue) : VariableDatabase::instance().get(name);
    std::cout << name << " = " << value << '\n';
}

void showServerVariable(const std::string& name) {
    VariableDatabase& variables = VariableDatabase::instance();
    if (variables.getPermission(name) != AccessLevel::Server) return;
    char value[64];
    // snprintf cuts the number to the buffer, ending NUL included, so a very long one is shortened
    // and cannot overrun it.
    std::snprintf(value, sizeof value, "%f", static_cast<double>(variables.eval(name)));
    postPanelMessage(userTank(), "/set " + name + " " + value, MessageTab::Server);
}

void onStartupJoinDone(bool succeeded, void*) {
    // Success needs no word here; only a failed connection is reported.
    if (!succeeded) reportError("Connection failed.");
}

} // namespace vorlak
