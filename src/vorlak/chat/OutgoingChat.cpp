/*
 * Fills the shared outgoing buffer and sends it whole; without a link the buffer is still filled
 * and the answer is false.
 */
#include "vorlak/chat/OutgoingChat.h"

#include "network/MessageCode.h"
#include "network/ServerLink.h"

namespace vorlak {

bool sendChatMessage(std::uint8_t recipient, std::string_view text) {
    PlayingState& state = playingState();
    fillChatBuffer(state.outgoingChat, recipient, text);
    if (!state.serverLink) return false;
    return state.serverLink->send(toWire(MessageCode::Message), state.outgoingChat);
}

} // namespace vorlak
