/*
 * Keeps the known servers in a map ordered by key and moves them to and from a binary file. An
 * entry in the file is a key field followed by the item's own record, with no count in front, so
 * loading runs until an entry cannot be read. The added count ties store to saveTo: each server
 * stored lets one stale entry be left out.
 */
#include "vorlak/browser/KnownServerCache.h"

#include "base/RegularFile.h"
#include "network/ServerLink.h"
#include "vorlak/startup/ClientSettings.h"

#include <fstream>
#include <system_error>

namespace vorlak {

KnownServerCache& KnownServerCache::instance() {
    static KnownServerCache cache;
    return cache;
}

void KnownServerCache::store(ServerListItem item) {
    incAddedCount();
    // The key is built from the item's name and port, so it must be taken before the item is moved
    // away.
    const std::string key = item.cacheKey();
    item.cached = true;
    item.stampNow();
    entries.insert_or_assign(key, std::move(item));
}

bool KnownServerCache::clear() {
    if (entries.empty()) return false;
    entries.clear();
    return true;
}

std::filesystem::path KnownServerCache::fileName() {
    return getCacheDirName() / (std::string(serverVersionString()) + "Servers.vks");
}

void KnownServerCache::loadFrom(const std::filesystem::path& path) {
    std::ifstream file;
    if (path.empty() || !openRegularFile(file, path, std::ios::binary)) return;
    while (file.good()) {
        std::string key;
        if (!readTextField(file, key)) break;
        ServerListItem item;
        if (!item.readRecord(file)) break;
        // The name goes into the start-up choices when the player picks the server.
        if (!isUsableHostName(item.name)) continue;
        if (item.ageInMinutes() > kFreshCountMinutes) item.ping.clearPlayerCounts();
        // insert keeps an item already held under the key, so the file never replaces a server
        // stored earlier in the run.
        insert(key, item);
    }
}

void KnownServerCache::saveTo(const std::filesystem::path& path) {
    if (path.empty()) return;
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream file;
    if (!openRegularFile(file, path, std::ios::binary | std::ios::trunc)) return;
    bool mayDrop = addedCount > 0;
    for (const auto& [key, item] : entries) {
        // With an added count of 2 and three stale entries, the first two in key order are left
        // out and the third is written.
        if (mayDrop && item.ageInMinutes() > kStaleMinutes) {
            --addedCount;
            mayDrop = addedCount > 0;
            continue;
        }
        writeTextField(file, key);
        item.writeRecord(file);
    }
}

} // namespace vorlak
