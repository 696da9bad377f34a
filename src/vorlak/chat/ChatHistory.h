#pragma once

/// The chat lines the user sent, newest first, for walking back with the arrow keys.
///
/// It holds at most 20 texts and never two equal ones: sending a text again moves it to the
/// front. The position counts how far the user has walked back; opening or closing the typed line
/// sets it to 0.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace vorlak {

class ChatHistory {
public:
    static constexpr std::size_t kCapacity = 20;

    void add(std::string_view text);
    std::size_t size() const { return texts_.size(); }
    const std::string& at(std::size_t index) const { return texts_[index]; }

    /// One step back (older): the text to show, or empty past the oldest.
    std::string older();
    /// One step forward (newer): the text to show, or empty at the front.
    std::string newer();
    void resetPosition() { position_ = 0; }
    void clear() {
        texts_.clear();
        position_ = 0;
    }
    std::size_t position() const { return position_; }

private:
    std::deque<std::string> texts_;
    std::size_t position_ = 0;
};

} // namespace vorlak
