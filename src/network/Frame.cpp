/*
 * Packs a message into a frame and rebuilds frames from a byte stream. A receiver alternates
 * space() and received() until Complete: for a 5-byte payload, space() offers 4 bytes, then 5.
 */
#include "network/Frame.h"

#include "base/ByteOrder.h"

#include <cstring>

namespace vorlak {

std::optional<std::span<const std::uint8_t>> writeFrame(std::span<std::uint8_t> buffer, std::uint16_t code,
                                                        std::span<const std::uint8_t> payload) {
    if (payload.size() > kMaxFramePayload || buffer.size() < kFrameHeaderSize + payload.size())
        return std::nullopt;
    packUInt16(buffer.data(), static_cast<std::uint16_t>(payload.size()));
    packUInt16(buffer.data() + 2, code);
    // An empty payload may have a null pointer, which memcpy must not be given.
    if (!payload.empty()) std::memcpy(buffer.data() + kFrameHeaderSize, payload.data(), payload.size());
    return buffer.first(kFrameHeaderSize + payload.size());
}

std::size_t FrameAssembler::announced() const {
    std::uint16_t length = 0;
    unpackUInt16(bytes_.data(), length);
    return length;
}

std::span<std::uint8_t> FrameAssembler::space() {
    // Starting the next frame reuses bytes_, so earlier payload() spans get overwritten.
    if (complete_) {
        complete_ = false;
        count_ = 0;
    }
    return std::span(bytes_).subspan(count_, wanted() - count_);
}

FrameAssembler::Step FrameAssembler::received(std::size_t count) {
    if (complete_) {
        complete_ = false;
        count_ = 0;
    }
    count_ += count;
    // Checked before wanted() is used, so space() never reaches beyond bytes_.
    if (!inHeader() && announced() > kMaxFramePayload) {
        count_ = 0;
        return Step::TooLong;
    }
    // A header announcing 0 bytes completes the frame at once.
    if (count_ < wanted()) return Step::NeedMore;
    complete_ = true;
    return Step::Complete;
}

std::uint16_t FrameAssembler::code() const {
    std::uint16_t code = 0;
    unpackUInt16(bytes_.data() + 2, code);
    return code;
}

std::span<const std::uint8_t> FrameAssembler::payload() const {
    return std::span(bytes_).subspan(kFrameHeaderSize, count_ - kFrameHeaderSize);
}

} // namespace vorlak
