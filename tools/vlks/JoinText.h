#pragma once

/// Joins pieces of text into one string in a single allocation.

#include <initializer_list>
#include <string>
#include <string_view>

namespace vorlak::vlks {

inline std::string joinText(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (const auto piece : pieces) size += piece.size();
    std::string text;
    text.reserve(size);
    for (const auto piece : pieces) text.append(piece.data(), piece.size());
    return text;
}

} // namespace vorlak::vlks
