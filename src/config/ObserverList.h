#pragma once

/// A list of (function, user data) pairs that are called in the order they were added.
///
/// A pair is held once however often it is added. A walk may add and remove pairs of the same
/// list while it runs: it marks its place with a sentinel entry, so a pair added at the end is
/// still reached, a removed pair that was not reached yet is not, and a nested walk of the same
/// list steps over the outer walk's sentinel. Not thread-safe.

#include <cstdint>
#include <list>
#include <map>
#include <utility>

namespace vorlak {

template <class Function>
class ObserverList {
public:
    /// Appends the pair unless it is present.
    void add(Function* function, void* userData) {
        const Key key = keyOf(function, userData);
        if (index.contains(key)) return;
        entries.push_back(Entry{function, userData});
        index.emplace(key, std::prev(entries.end()));
    }

    /// Removes the pair when it is present.
    void remove(Function* function, void* userData) {
        const auto found = index.find(keyOf(function, userData));
        if (found == index.end()) return;
        entries.erase(found->second);
        index.erase(found);
    }

    bool empty() const { return index.empty(); }

    /// Calls walker(function, userData) for each pair in order until a call returns false.
    template <class Walker>
    void iterate(Walker&& walker) {
        entries.push_front(Entry{nullptr, nullptr});
        const auto sentinel = entries.begin();
        while (true) {
            auto next = std::next(sentinel);
            if (next == entries.end()) break;
            // Moving the entry in front of the sentinel advances the walk past it; the list's
            // order stays as it was.
            entries.splice(sentinel, entries, next);
            if (next->function == nullptr) continue; // another walk's sentinel
            if (!walker(next->function, next->userData)) break;
        }
        entries.erase(sentinel);
    }

private:
    struct Entry {
        Function* function;
        void* userData;
    };
    using Key = std::pair<std::uintptr_t, std::uintptr_t>;

    static Key keyOf(Function* function, void* userData) {
        return {reinterpret_cast<std::uintptr_t>(function), reinterpret_cast<std::uintptr_t>(userData)};
    }

    std::list<Entry> entries;
    std::map<Key, typename std::list<Entry>::iterator> index;
};

} // namespace vorlak
