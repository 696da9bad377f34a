/*
 * Keeps the sent lines in a deque with the newest at index 0 and walks them with one position.
 */
#include "vorlak/chat/ChatHistory.h"

#include <algorithm>

namespace vorlak {

void ChatHistory::add(std::string_view text) {
    const auto same = std::find(texts_.begin(), texts_.end(), text);
    if (same != texts_.end()) {
        // A repeated text frees its own place, so only a new one can push out the oldest.
        texts_.erase(same);
    } else if (texts_.size() >= kCapacity) {
        texts_.pop_back();
    }
    texts_.emplace_front(text);
}

std::string ChatHistory::older() {
    if (position_ >= texts_.size()) return {};
    return texts_[position_++];
}

std::string ChatHistory::newer() {
    if (position_ == 0) return {};
    return texts_[--position_];
}

} // namespace vorlak
