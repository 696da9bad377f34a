#pragma once

/// The common face of the image file readers.
///
/// A reader is made on an open stream; its constructor reads the header and decides whether the
/// file is one it accepts. `read` then fills the caller's buffer with 8-bit samples, channels
/// interleaved per pixel, the bottom row of the picture first.

#include "media/MediaStream.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorlak {

class ImageReader : public MediaStream {
public:
    /// The largest picture a reader accepts, in pixels: far beyond any texture the game uploads,
    /// and small enough that a forged header cannot ask for a giant buffer.
    static constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 26;

    using MediaStream::MediaStream;

    bool isValid() const { return valid_; }
    int getChannels() const { return channels_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    /// Bytes of the buffer that `read` fills: width x height x channels.
    std::size_t imageBytes() const {
        return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
               static_cast<std::size_t>(channels_);
    }

    /// Fills buffer (at least `imageBytes` long) with the picture; false on any failure.
    virtual bool read(std::span<std::uint8_t> buffer) = 0;

protected:
    void setHeader(int channels, int width, int height) {
        valid_ = true;
        channels_ = channels;
        width_ = width;
        height_ = height;
    }

private:
    bool valid_ = false;
    int channels_ = 1;
    int width_ = 0;
    int height_ = 0;
};

} // namespace vorlak
