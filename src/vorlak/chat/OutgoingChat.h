#pragma once

/// Chat messages from the user to the server: typed lines, quick messages, server commands and
/// announcements all go out through the one outgoing chat buffer as "mg".

#include "vorlak/play/PlayingState.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace vorlak {

/// The most text bytes a chat message carries; the field always ends in at least one NUL.
inline constexpr std::size_t kChatTextLimit = 127;

/// The recipient byte, then the text cut to kChatTextLimit bytes and zero-filled.
inline void fillChatBuffer(ChatBuffer& buffer, std::uint8_t recipient, std::string_view text) {
    buffer.fill(0);
    buffer[0] = recipient;
    const std::size_t length = std::min(text.size(), kChatTextLimit);
    std::copy_n(text.begin(), length, buffer.begin() + 1);
}
/// Fills the playing state's outgoing buffer and sends it on the user's link; false without one.
bool sendChatMessage(std::uint8_t recipient, std::string_view text);

} // namespace vorlak
