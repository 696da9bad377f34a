#pragma once

/// The servers that list servers have named in this and earlier runs, by host and port.
///
/// The browser shows the younger ones among the servers it finds, and all of them when the list
/// server cannot be reached. Start-up loads the cache from a file of its own for this protocol
/// version; exit writes it back. A save drops stale entries, but never more of them than servers
/// were stored during the run, so a run without a list server forgets nothing.

#include "vorlak/browser/ServerListItem.h"

#include <filesystem>
#include <map>
#include <string>

namespace vorlak {

class KnownServerCache {
public:
    using Entries = std::map<std::string, ServerListItem>;
    using iterator = Entries::iterator;
    using const_iterator = Entries::const_iterator;

    /// Width of the key field in the file; keys are cut to 200 characters.
    static constexpr std::size_t kKeyFieldSize = ServerListItem::kTextFieldSize;
    /// An entry loaded older than this many minutes has its player counts cleared.
    static constexpr std::int64_t kFreshCountMinutes = 30;
    /// A save may drop entries older than this many minutes (30 days).
    static constexpr std::int64_t kStaleMinutes = 43200;

    /// The process's cache, empty until start-up loads it.
    static KnownServerCache& instance();
    /// A cache of one's own; the program uses instance().
    KnownServerCache() = default;

    /// Adds the pair; an existing key keeps its item.
    void insert(const std::string& key, const ServerListItem& item) { entries.emplace(key, item); }
    iterator find(const std::string& key) { return entries.find(key); }
    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    std::size_t size() const { return entries.size(); }

    /// Files a server that a list server named: cached, stamped now, under its key, replacing what
    /// the key held. Counts towards what the next save may drop.
    void store(ServerListItem item);
    void incAddedCount() { ++addedCount; }
    int getAddedCount() const { return addedCount; }

    /// False when there was nothing to remove; the added count stays.
    bool clear();

    /// Cached servers younger than this are shown in the browser; 0 shows none.
    void setMaxAgeMinutes(int minutes) { maxAgeMinutes = minutes; }
    int getMaxAgeMinutes() const { return maxAgeMinutes; }

    /// The cache file in the cache folder: the server version text and "Servers.vks".
    static std::filesystem::path fileName();
    /// Reads the cache file. A missing file changes nothing; a short or foreign entry ends the
    /// reading, keeping what came before; an entry whose host name could not be joined is skipped.
    void load() { loadFrom(fileName()); }
    /// Writes the cache file, making its folder when needed; nothing happens when it cannot.
    void save() { saveTo(fileName()); }
    void loadFrom(const std::filesystem::path& path);
    void saveTo(const std::filesystem::path& path);

private:
    Entries entries;
    int maxAgeMinutes = 0;
    int addedCount = 0;
};

} // namespace vorlak
