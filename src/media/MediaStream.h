#pragma once

/// A media file being read: an open input stream that the reader does not own, with the byte-order
/// conversions the file formats need.
///
/// The image readers derive from it. Its owner opens and closes the stream; the reader only reads.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <span>

namespace vorlak {

class MediaStream {
public:
    explicit MediaStream(std::istream* stream) : stream_(stream) {}
    virtual ~MediaStream() = default;
    MediaStream(const MediaStream&) = delete;
    MediaStream& operator=(const MediaStream&) = delete;

    /// A stream is there and nothing has failed on it.
    bool isGood() const { return stream_ != nullptr && stream_->good(); }

    /// Reads bytes.size() raw bytes; false (and the stream no longer good) when they are not there.
    bool readBytes(std::span<std::uint8_t> bytes);

    /// Moves to a position counted from the start of the file.
    bool seekTo(std::uint64_t position);

    /// Bytes from the current position to the end of the file. A file's own sizes are checked
    /// against this before anything is allocated for them.
    std::uint64_t remainingBytes();

    /// In-place conversions of a value read as raw bytes; each returns the converted value.
    static std::uint16_t fromLittleEndian16(std::uint16_t& value);
    static std::uint32_t fromLittleEndian32(std::uint32_t& value);
    static std::uint16_t fromBigEndian16(std::uint16_t& value);
    static std::uint32_t fromBigEndian32(std::uint32_t& value);

protected:
    std::istream* stream() const { return stream_; }

private:
    std::istream* stream_;
};

} // namespace vorlak
