#pragma once

/// Reads SGI image files (".rgb"): one byte per sample, one to four channels, stored either
/// verbatim (each channel's rows one after another) or run-length encoded row by row.
///
/// Rows are stored bottom row first, which is the order the program holds pixels in.

#include "media/ImageReader.h"

#include <vector>

namespace vorlak {

class SgiImageReader : public ImageReader {
public:
    explicit SgiImageReader(std::istream* stream);

    bool read(std::span<std::uint8_t> buffer) override;

private:
    bool readVerbatim(std::span<std::uint8_t> buffer);
    bool readRunLength(std::span<std::uint8_t> buffer);
    /// Unpacks one run-length row into every channels-th byte of out; false unless it ends with
    /// its closing count after exactly width samples.
    bool decodeRow(std::span<const std::uint8_t> row, std::span<std::uint8_t> out) const;

    bool verbatim_ = false;
    int fileChannels_ = 1;
    std::uint64_t fileSize_ = 0;
};

} // namespace vorlak
