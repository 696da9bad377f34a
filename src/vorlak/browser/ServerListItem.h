#pragma once

/// One game server as the server browser lists it, and as the server list cache keeps it between
/// runs: the name to join it by, the text of its row, its advertised ping record and when it was
/// last stored.
///
/// The stored time is 32 bits on disk. It is read as an unsigned count of seconds since 1970, so
/// the same bytes stay meaningful past 2038; ages are worked out in 64 bits.

#include "network/ServerPingInfo.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace vorlak {

struct ServerListItem {
    /// Width of each text field of a cache record: up to 200 characters and a zero.
    static constexpr std::size_t kTextFieldSize = 201;
    /// The record after its key: description, name, the ping image and the time.
    static constexpr std::size_t kRecordSize = 2 * kTextFieldSize + ServerPingInfo::kImageSize + 4;

    /// The host name or dotted address the server is joined by.
    std::string name;
    /// The text of the browser's row.
    std::string description;
    ServerPingInfo ping;
    /// From the cache (true) or found while the browser is shown (false).
    bool cached = false;
    /// Seconds since 1970 UTC when the item was last stored.
    std::uint32_t updateTime = 0;

    /// Writes description, name, the ping image and the time; texts are cut to 200 characters.
    void writeRecord(std::ostream& out) const;
    /// Reads what writeRecord writes; false for a short record or an image of another version.
    /// A record read marks the item cached.
    bool readRecord(std::istream& in);

    void stampNow() { updateTime = static_cast<std::uint32_t>(currentTime()); }
    /// Seconds since 1970 UTC.
    static std::int64_t currentTime();
    std::int64_t ageInSeconds(std::int64_t now = currentTime()) const { return now - updateTime; }
    /// Whole minutes, truncated toward zero.
    std::int64_t ageInMinutes(std::int64_t now = currentTime()) const { return ageInSeconds(now) / 60; }
    /// The age for the browser's detail readout: "12 mins", "1.5 hrs", "2.0 days" ...
    std::string ageText(std::int64_t now = currentTime()) const;

    /// What the list is sorted by: the players present, never more than the server admits.
    int playerCountKey() const;
    /// True when this item belongs after the other in the browser's list: live servers before
    /// cached ones, more players first, among cached servers with equal counts the newer first.
    bool ranksBelow(const ServerListItem& other) const;
    /// The port the server is joined on, in host order.
    int port() const;
    /// The key the cache files it under: name, ':' and the decimal port (also for 5154).
    std::string cacheKey() const;
};

/// A port held as its two bytes travel (network order) and the number it stands for.
std::uint16_t portFromNetworkOrder(std::uint16_t held);
std::uint16_t portToNetworkOrder(std::uint16_t port);

/// A host name that may be copied into the start-up choices: not empty, no longer than a server
/// name may be, and only letters, digits, '.', '-' and '_'.
bool isUsableHostName(std::string_view name);

/// A text field of a cache record: the text cut to 200 characters, the rest zero bytes.
void writeTextField(std::ostream& out, std::string_view text);
/// Reads one text field: its characters up to the first zero. False when the field is short.
bool readTextField(std::istream& in, std::string& text);

} // namespace vorlak
