#pragma once

// Literal wire bytes for the layout tests, written as hex text: "3F800000 07 0001".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak::test {

/// The bytes of a hex text; spaces are for the reader. `zeros(n)` stands for n zero bytes.
inline std::vector<std::uint8_t> hex(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    int high = -1;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (digit < 0) continue;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    return bytes;
}

inline std::vector<std::uint8_t> zeros(std::size_t count) { return std::vector<std::uint8_t>(count, 0); }

inline std::vector<std::uint8_t> text(std::string_view characters) {
    return std::vector<std::uint8_t>(characters.begin(), characters.end());
}

/// The parts one after the other.
inline std::vector<std::uint8_t> concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> bytes;
    for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

} // namespace vorlak::test
