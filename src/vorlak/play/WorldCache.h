#pragma once

/// The world cache: the world data of each server under its world hash, so that joining the same
/// world again needs no download, and the download itself in "gw" chunks.
///
/// A cache file holds the world data exactly as the server sends it. Only whole worlds that
/// decoded are stored; a file that no longer decodes is removed and the world downloaded again.
/// A hash that starts with 't' names a temporary world: its file gets the oldest possible times,
/// so that it is the first to go when the cache is pruned to "worldCacheLimit" bytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vorlak {

/// The size the cache is pruned to when "worldCacheLimit" is not set.
inline constexpr std::int64_t kDefaultWorldCacheLimit = 102400;

/// Whether a hash from the server may name a cache file: 1 to 64 letters and digits.
bool isUsableWorldHash(std::string_view hash);
/// The cache file of a usable hash.
std::filesystem::path worldCachePath(std::string_view hash);
bool isTemporaryWorldHash(std::string_view hash);

/// The whole file, or nothing when it cannot be read, is no regular file or is larger than a
/// download may be (WorldDownload::kMaxWorldSize): such a world counts as not cached.
std::optional<std::vector<std::uint8_t>> readCachedWorld(const std::filesystem::path& path);
/// Writes the world data, making the cache folder when needed; a temporary world's file is
/// dated back. False when the file could not be written whole (it is then removed).
bool storeCachedWorld(const std::filesystem::path& path, std::span<const std::uint8_t> data, bool temporary);

/// One cache file as pruning sees it.
struct CacheFileInfo {
    std::filesystem::path path;
    std::uint64_t size = 0;
    /// Seconds since 1970 of the last access; earlier for older files.
    std::int64_t lastAccess = 0;
};
/// The "*.vwc" files of a folder, in listing order.
std::vector<CacheFileInfo> listWorldCacheFiles(const std::filesystem::path& folder);
/// The files to remove, least recently accessed first, so that the rest stay below the limit:
/// none while the total is below it, else files until the total is no longer above it.
std::vector<std::size_t> choosePrunedFiles(std::span<const CacheFileInfo> files, std::int64_t limit);
/// Removes files, least recently accessed first, until the rest are no longer above the limit. A
/// file that cannot be removed is passed over and the next oldest goes instead: each file is
/// tried at most once, so pruning ends whatever the folder holds. The files removed, in order.
std::vector<std::filesystem::path>
pruneWorldCacheFiles(std::span<const CacheFileInfo> files, std::int64_t limit,
                     const std::function<bool(const std::filesystem::path&)>& remove);
/// Prunes one folder to the limit.
void pruneWorldCacheFolder(const std::filesystem::path& folder, std::int64_t limit);

/// Sets a file's creation, access and modification times to 1 January 1900; false when the file
/// cannot be opened for it.
bool setWorldCacheFileTime(const std::filesystem::path& path);
/// The file's last access, seconds since 1970; nothing when it cannot be read.
std::optional<std::int64_t> worldCacheFileAccessTime(const std::filesystem::path& path);

/// Gathers the "gw" chunks of one world. The first reply fixes the total: what came and what is
/// still to come. Every later chunk must continue exactly where the data stands and agree with
/// that total; an empty chunk before the end, a total beyond any world, or an early end fails.
class WorldDownload {
public:
    /// The largest world data a server may announce.
    static constexpr std::uint32_t kMaxWorldSize = 16u * 1024u * 1024u;

    /// Takes one reply; false when it is not a proper continuation (the download has failed).
    bool addChunk(std::uint32_t remaining, std::span<const std::uint8_t> chunk);
    bool isComplete() const { return started_ && !failed_ && data_.size() == total_; }
    bool hasFailed() const { return failed_; }
    /// Where the next request starts.
    std::uint32_t offset() const { return static_cast<std::uint32_t>(data_.size()); }
    std::span<const std::uint8_t> data() const { return data_; }
    std::vector<std::uint8_t> take() { return std::move(data_); }

private:
    std::vector<std::uint8_t> data_;
    std::uint64_t total_ = 0;
    bool started_ = false;
    bool failed_ = false;
};

} // namespace vorlak
