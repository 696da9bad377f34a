#pragma once

/// The frame that every message travels in: a big-endian 16-bit payload length, a big-endian
/// 16-bit code, then the payload, at most 1024 bytes.
///
/// `writeFrame` builds one into a caller's buffer. `FrameAssembler` gathers one from a stream
/// whose bytes arrive in pieces: it offers room for exactly the bytes still missing from the
/// current frame, so a receive never takes bytes of the next one, and keeps a half-received
/// frame for as long as it takes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vorlak {

inline constexpr std::size_t kFrameHeaderSize = 4;
inline constexpr std::size_t kMaxFramePayload = 1024;

/// The header and payload in the buffer; nothing when they do not fit.
std::optional<std::span<const std::uint8_t>> writeFrame(std::span<std::uint8_t> buffer, std::uint16_t code,
                                                        std::span<const std::uint8_t> payload);

class FrameAssembler {
public:
    enum class Step { NeedMore, Complete, TooLong };

    /// Where the next received bytes go: the rest of the header, or the rest of the payload.
    std::span<std::uint8_t> space();
    /// Takes count bytes written into `space()`. `TooLong` for a header announcing more than
    /// 1024 bytes; the frame is then dropped.
    Step received(std::size_t count);
    bool inHeader() const { return count_ < kFrameHeaderSize; }

    /// The finished frame's parts; valid after `Complete` until the next `received`.
    std::uint16_t code() const;
    std::span<const std::uint8_t> payload() const;
    /// Header and payload as they came.
    std::span<const std::uint8_t> frame() const { return std::span(bytes_).first(count_); }

private:
    std::size_t announced() const;
    std::size_t wanted() const { return inHeader() ? kFrameHeaderSize : kFrameHeaderSize + announced(); }

    std::array<std::uint8_t, kFrameHeaderSize + kMaxFramePayload> bytes_{};
    std::size_t count_ = 0;
    bool complete_ = false;
};

} // namespace vorlak
