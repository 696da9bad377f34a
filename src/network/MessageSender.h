#pragma once

/// Builds a message's payload on the stack and hands it to a link, so that sending allocates
/// nothing.

#include "base/WireReader.h"
#include "network/MessageCode.h"
#include "network/ServerLink.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace vorlak {

/// Writes a message's payload into the buffer: the bytes written, or nothing when they do not fit.
template <typename Message>
std::optional<std::span<const std::uint8_t>> writePayload(const Message& message,
                                                          std::span<std::uint8_t> buffer) {
    WireWriter out(buffer);
    message.write(out);
    if (!out.ok()) return std::nullopt;
    return out.written();
}

/// Sends a message on the link; false when it was not sent.
template <typename Message>
bool sendMessage(ServerLink& link, const Message& message) {
    std::array<std::uint8_t, ServerLink::kMaxSendPayload> buffer;
    const auto payload = writePayload(message, buffer);
    return payload && link.send(toWire(Message::code), *payload);
}

} // namespace vorlak
