/*
 * Stores a server entry as a binary record, words its age, ranks it against others and builds its
 * cache key. writeRecord and readRecord must keep to the same order: description, name, ping
 * image, then four bytes of update time. The ping data supplies the player counts for ranking and
 * the port, which it holds in network order; the two port helpers convert it.
 */
#include "vorlak/browser/ServerListItem.h"

#include "base/WireReader.h"
#include "vorlak/startup/LaunchOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <istream>
#include <ostream>

namespace vorlak {

namespace {

/// The last age shown with one decimal, in minutes: one minute short of 99 days.
constexpr std::int64_t kLastDecimalDays = 142559;

// The values pass through C variable arguments, so their types must match the format exactly; that
// is why callers cast to long long for "%lld". Results are cut to 63 characters.
template <typename... Values>
std::string formatted(const char* format, Values... values) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), format, values...);
    return text.data();
}

} // namespace

void writeTextField(std::ostream& out, std::string_view text) {
    std::array<char, ServerListItem::kTextFieldSize> field{};
    // One byte fewer than the field is copied at most, so the zero-filled array always ends the
    // text with a zero.
    std::copy_n(text.begin(), std::min(text.size(), field.size() - 1), field.begin());
    out.write(field.data(), static_cast<std::streamsize>(field.size()));
}

bool readTextField(std::istream& in, std::string& text) {
    std::array<std::uint8_t, ServerListItem::kTextFieldSize> field{};
    in.read(reinterpret_cast<char*>(field.data()), static_cast<std::streamsize>(field.size()));
    // A short read is also how loadFrom meets the end of the cache file, after its last whole
    // entry.
    if (in.gcount() != static_cast<std::streamsize>(field.size())) return false;
    WireReader reader(field);
    return reader.readText(text, field.size()).ok();
}

void ServerListItem::writeRecord(std::ostream& out) const {
    writeTextField(out, description);
    writeTextField(out, name);
    ping.writeImage(out);
    std::array<std::uint8_t, 4> time{};
    WireWriter(time).write(updateTime);
    out.write(reinterpret_cast<const char*>(time.data()), static_cast<std::streamsize>(time.size()));
}

bool ServerListItem::readRecord(std::istream& in) {
    // Fields are overwritten as they are read, so after false the item may be half filled and has
    // to be discarded, as loadFrom does.
    if (!readTextField(in, description) || !readTextField(in, name)) return false;
    if (!ping.readImage(in)) return false;
    std::array<std::uint8_t, 4> time{};
    in.read(reinterpret_cast<char*>(time.data()), static_cast<std::streamsize>(time.size()));
    if (in.gcount() != static_cast<std::streamsize>(time.size())) return false;
    WireReader(time).read(updateTime);
    // The flag is not in the record: whatever is read back counts as cached.
    cached = true;
    return true;
}

std::int64_t ServerListItem::currentTime() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string ServerListItem::ageText(std::int64_t now) const {
    const std::int64_t minutes = ageInMinutes(now);
    const auto asReal = [](std::int64_t value) { return static_cast<double>(value); };
    // The units are tested from the longest down, so each test relies on those above it having
    // failed. 2160 minutes give "1.5 days", 90 give "1.5 hrs", and below one minute the seconds
    // are shown.
    if (minutes > kLastDecimalDays) return formatted("%-3f days", asReal(minutes) / 1440.0);
    if (minutes > 1439) return formatted("%-2.1f days", asReal(minutes) / 1440.0);
    if (minutes > 59) return formatted("%-2.1f hrs", asReal(minutes) / 60.0);
    if (minutes > 0) return formatted("%-3lld mins", static_cast<long long>(minutes));
    return formatted("%-3lld secs", static_cast<long long>(ageInSeconds(now)));
}

int ServerListItem::playerCountKey() const {
    const int present = ping.rogueCount + ping.redCount + ping.greenCount + ping.blueCount +
                        ping.purpleCount + ping.observerCount;
    // Observers count as present, but the sum is capped: 12 present with a maximum of 10 ranks as
    // 10.
    return std::min<int>(ping.maxPlayers, present);
}

bool ServerListItem::ranksBelow(const ServerListItem& other) const {
    // If just one of the two is cached, that one ranks below, however many players it has.
    if (cached != other.cached) return cached;
    const int mine = playerCountKey();
    const int theirs = other.playerCountKey();
    if (!cached) return mine < theirs;
    // Between cached items with equal player counts the older ranks below: 8 players seen 10
    // minutes ago come below 8 seen 5 minutes ago. Live items with equal counts tie.
    return mine < theirs || (mine == theirs && ageInMinutes() > other.ageInMinutes());
}

int ServerListItem::port() const { return portFromNetworkOrder(ping.serverId.portNetworkOrder); }

// The port is part of the key even when it is the default, so two servers on one host stay apart.
std::string ServerListItem::cacheKey() const { return name + ":" + std::to_string(port()); }

std::uint16_t portFromNetworkOrder(std::uint16_t held) {
    std::array<std::uint8_t, 2> bytes{};
    std::memcpy(bytes.data(), &held, bytes.size());
    // The bytes are taken as they lie in memory, high byte first, so the result does not depend on
    // the machine's byte order. 0x13 and 0x88 give 4864 + 136 = 5000.
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

std::uint16_t portToNetworkOrder(std::uint16_t port) {
    // The reverse of portFromNetworkOrder: 5000 is laid down as 0x13, 0x88, which a little-endian
    // machine sees as 0x8813. The held value is for storing, not for arithmetic.
    const std::array<std::uint8_t, 2> bytes{static_cast<std::uint8_t>(port >> 8),
                                            static_cast<std::uint8_t>(port)};
    std::uint16_t held = 0;
    std::memcpy(&held, bytes.data(), bytes.size());
    return held;
}

bool isUsableHostName(std::string_view name) {
    if (name.empty() || name.size() > kMaxServerNameLength) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // isalnum is defined only for EOF and values that fit an unsigned char, so a negative char
        // must be converted first. A colon is refused, which keeps the one in cacheKey the only
        // one.
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) != 0 || c == '.' || c == '-' || c == '_';
    });
}

} // namespace vorlak
