/*
 * Stores worlds as files named by their hash, reads them back, and prunes the folder by last
 * access. Pruning lists the folder once, sorts that list oldest first and removes files until the
 * total fits the limit. The dating back done by storeCachedWorld is what puts temporary worlds at
 * the front of that order. WorldDownload stands apart: it gathers chunks in memory and touches no
 * file.
 */
#include "vorlak/play/WorldCache.h"

#include "base/RegularFile.h"
#include "config/VariableDatabase.h"
#include "vorlak/play/JoinGame.h"
#include "vorlak/startup/ClientSettings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <system_error>

namespace vorlak {

namespace {

constexpr std::string_view kCacheExtension = ".vwc";
constexpr std::string_view kLimitVariable = "worldCacheLimit";
constexpr std::size_t kMaxHashLength = 64;

bool isLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// An unset variable is filled with the default, so the limit in force can be read there
// afterwards. A text such as "5000 bytes" gives 5000, and one without a leading number gives 0.
std::int64_t worldCacheLimit() {
    VariableDatabase& variables = VariableDatabase::instance();
    if (!variables.isSet(kLimitVariable)) {
        variables.set(kLimitVariable, std::to_string(kDefaultWorldCacheLimit), AccessLevel::Program);
        return kDefaultWorldCacheLimit;
    }
    // Read like atoi: leading digits, anything else ends the number.
    return std::atoll(variables.get(kLimitVariable).c_str());
}

} // namespace

// The hash becomes part of a file name. Without dots or separators it cannot lead out of the cache
// folder.
bool isUsableWorldHash(std::string_view hash) {
    return !hash.empty() && hash.size() <= kMaxHashLength &&
           std::all_of(hash.begin(), hash.end(), isLetterOrDigit);
}

// The test for empty comes first because front() on an empty view is undefined.
bool isTemporaryWorldHash(std::string_view hash) { return !hash.empty() && hash.front() == 't'; }

// Does not check the hash; isUsableWorldHash must have accepted it before. "t12" gives "t12.vwc"
// in the cache folder.
std::filesystem::path worldCachePath(std::string_view hash) {
    return getCacheDirName() / (std::string(hash) + std::string(kCacheExtension));
}

std::optional<std::vector<std::uint8_t>> readCachedWorld(const std::filesystem::path& path) {
    std::ifstream file;
    if (!openRegularFile(file, path, std::ios::binary)) return std::nullopt;
    // The size of the file that opened, before anything is read: a file larger than any world a
    // server may send is no cached world, and reading it would only hold up the join.
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // A failed tellg gives -1, which must not reach the conversion to size_t below. An empty file
    // passes and yields an empty vector, not nullopt.
    if (!file || size < 0 || size > static_cast<std::streamoff>(WorldDownload::kMaxWorldSize))
        return std::nullopt;
    file.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(data.data()), size);
    // A file cut short while it was read holds no whole world.
    if (file.gcount() != size) return std::nullopt;
    return data;
}

bool storeCachedWorld(const std::filesystem::path& path, std::span<const std::uint8_t> data, bool temporary) {
    std::error_code error;
    // The error is not looked at here: if the folder is missing afterwards, opening the file fails
    // and reports it.
    std::filesystem::create_directories(path.parent_path(), error);
    bool written = false;
    {
        std::ofstream file;
        if (!openRegularFile(file, path, std::ios::binary | std::ios::trunc)) return false;
        file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // Closed by hand before fail() is asked, because buffered bytes may be written only now
        // and a full disk would show up here.
        file.close();
        written = !file.fail();
    }
    if (!written) {
        // Half a world must not be found in the cache next time.
        std::filesystem::remove(path, error);
        return false;
    }
    // Comes after the close, since a later write would renew the modification time. Its result
    // does not count: the world is stored even if the dating fails.
    if (temporary) setWorldCacheFileTime(path);
    return true;
}

std::vector<CacheFileInfo> listWorldCacheFiles(const std::filesystem::path& folder) {
    std::vector<CacheFileInfo> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const auto& path = it->path();
        if (path.extension() != kCacheExtension || !it->is_regular_file(error)) continue;
        CacheFileInfo info;
        info.path = path;
        info.size = it->file_size(error);
        // A file that vanished since it was listed is skipped; the error is cleared so that it
        // does not end the listing.
        if (error) {
            error.clear();
            continue;
        }
        // An unreadable time counts as 1970: older than ordinary files, yet after temporary
        // worlds, whose 1900 date is negative.
        info.lastAccess = worldCacheFileAccessTime(path).value_or(0);
        files.push_back(std::move(info));
    }
    return files;
}

namespace {

/// The indexes of the files, least recently accessed first; of equal times the first listed.
std::vector<std::size_t> oldestFirst(std::span<const CacheFileInfo> files) {
    std::vector<std::size_t> order(files.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return files[a].lastAccess < files[b].lastAccess; });
    return order;
}

std::int64_t totalSize(std::span<const CacheFileInfo> files) {
    std::int64_t total = 0;
    for (const CacheFileInfo& file : files) total += static_cast<std::int64_t>(file.size);
    return total;
}

} // namespace

// Assumes that each chosen file will really go. With sizes 50, 40 and 30 from oldest to newest and
// a limit of 80, the total falls from 120 to 70 after the first, so only that one is chosen.
std::vector<std::size_t> choosePrunedFiles(std::span<const CacheFileInfo> files, std::int64_t limit) {
    std::vector<std::size_t> chosen;
    std::int64_t total = totalSize(files);
    if (total < limit) return chosen;
    for (std::size_t index : oldestFirst(files)) {
        chosen.push_back(index);
        total -= static_cast<std::int64_t>(files[index].size);
        if (total <= limit) break;
    }
    return chosen;
}

std::vector<std::filesystem::path>
pruneWorldCacheFiles(std::span<const CacheFileInfo> files, std::int64_t limit,
                     const std::function<bool(const std::filesystem::path&)>& remove) {
    std::vector<std::filesystem::path> removed;
    std::int64_t total = totalSize(files);
    if (total < limit) return removed;
    // One pass over the files, oldest first: a file that stays is not tried again.
    for (std::size_t index : oldestFirst(files)) {
        // Only a confirmed removal lowers the total. With sizes 50, 40 and 30 and a limit of 80, a
        // refused 50 leaves 120; removing the 40 then reaches 80 and stops.
        if (!remove(files[index].path)) continue;
        removed.push_back(files[index].path);
        total -= static_cast<std::int64_t>(files[index].size);
        if (total <= limit) break;
    }
    return removed;
}

void pruneWorldCacheFolder(const std::filesystem::path& folder, std::int64_t limit) {
    const std::vector<CacheFileInfo> files = listWorldCacheFiles(folder);
    pruneWorldCacheFiles(files, limit, [](const std::filesystem::path& path) {
        // The error_code overload returns false instead of throwing, so one locked file does not
        // break off the pruning.
        std::error_code error;
        return std::filesystem::remove(path, error);
    });
}

void pruneWorldCache() { pruneWorldCacheFolder(getCacheDirName(), worldCacheLimit()); }

// ---- the download -----------------------------------------------------------------------

bool WorldDownload::addChunk(std::uint32_t remaining, std::span<const std::uint8_t> chunk) {
    if (failed_) return false;
    // The sums are 64 bits wide, so a huge 32-bit remaining cannot wrap round to a total that
    // looks acceptable.
    const std::uint64_t offset = data_.size();
    const std::uint64_t reaches = offset + chunk.size();
    if (!started_) {
        // If the first chunk brings 1000 bytes with 500 remaining, the total is 1500. A next chunk
        // of 200 must then announce 300; any further chunk after the end would overshoot and fail.
        total_ = reaches + remaining;
        started_ = true;
    }
    // Each reply must continue the data and agree with the total the first one announced.
    const bool proper =
        total_ != 0 && total_ <= kMaxWorldSize && !chunk.empty() && reaches + remaining == total_;
    if (!proper) {
        failed_ = true;
        data_.clear();
        return false;
    }
    // Reserved only after the checks, so an announced total cannot claim more than kMaxWorldSize.
    // Later chunks then fit without reallocation.
    if (data_.capacity() < total_) data_.reserve(static_cast<std::size_t>(total_));
    data_.insert(data_.end(), chunk.begin(), chunk.end());
    return true;
}

} // namespace vorlak
