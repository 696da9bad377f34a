// A list server's reply as the browser reads it: the bytes arrive in pieces into the record's
// buffer, every completed line that names a server goes into the browser's list and the server
// list cache, and the cache must write out and read back as the same servers.
//
// The first byte sets the size of the pieces (1 to 256 bytes); the rest is the reply.
#include "FuzzFolder.h"

#include "vorlak/browser/KnownServerCache.h"
#include "vorlak/browser/ListServerRecord.h"
#include "vorlak/browser/ServerListMenu.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace vorlak {
namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

void readReply(ServerListMenu& menu, std::size_t pieceSize, const std::uint8_t* data, std::size_t size) {
    ListServerRecord record;
    record.phase = ListServerPhase::Reading;
    while (size > 0) {
        const auto space = record.freeSpace();
        const std::size_t count = std::min({pieceSize, size, space.size()});
        std::memcpy(space.data(), data, count);
        data += count;
        size -= count;
        record.takeReceived(count, [&](std::string_view line) {
            if (auto item = parseListServerLine(line)) menu.insertServer(std::move(*item), true);
        });
        if (record.fill >= ListServerRecord::kBufferSize)
            fail("the reply buffer overflowed", std::to_string(record.fill));
    }
}

/// Every listed server can be joined by its name; the cache holds each under its key, and its
/// file reads back as the same servers.
void checkListAndCache(const ServerListMenu& menu) {
    for (const ServerListItem& item : menu.getItems())
        if (!isUsableHostName(item.name)) fail("a listed server has a name that cannot be joined", item.name);
    KnownServerCache& cache = KnownServerCache::instance();
    for (const auto& [key, item] : cache)
        if (key != item.cacheKey()) fail("a cached server is filed under another key", key);

    const auto file = fuzzing::processFolder() / "servers.vks";
    cache.saveTo(file);
    KnownServerCache loaded;
    loaded.loadFrom(file);
    if (loaded.size() != cache.size())
        fail("the cache file does not hold every server",
             std::to_string(cache.size()) + " stored, " + std::to_string(loaded.size()) + " read back");
    auto stored = cache.begin();
    for (const auto& [key, item] : loaded) {
        if (key != stored->first || item.name != stored->second.name || item.port() != stored->second.port())
            fail("a server read back from the cache file differs", stored->first + " became " + key);
        ++stored;
    }
}

} // namespace
} // namespace vorlak

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorlak;
    if (size < 1) return 0;
    KnownServerCache::instance().clear();
    ServerListMenu menu;
    readReply(menu, std::size_t{data[0]} + 1, data + 1, size - 1);
    checkListAndCache(menu);
    return 0;
}
