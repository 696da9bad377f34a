/*
 * Turns payload bytes into message structs and back, for both directions of the client-server
 * exchange. A typical `read` works on its own copy of the reader, takes the fields in wire order
 * without testing each one, and leaves a single check to `ifRead` at the end. Messages that carry
 * a list keep the raw entry bytes: `read` first proves that the counted entries are present, and
 * `entry` or `forEach` decodes them later without checking again. Each pair of `read` and `write`
 * must keep the same field order, so a layout change touches both, along with the size constants
 * in the header.
 */
#include "network/Messages.h"

#include <algorithm>

namespace vorlak {

namespace wire {

// Takes the whole field from the reader even when the text is shorter, so the next read starts
// right behind the field. In a 32-byte field, "abc" followed by NULs gives a view of 3 characters,
// and a field without a NUL gives all 32. When the field is not complete, `text` keeps its old
// value and the reader reports the failure.
WireReader& readText(WireReader& in, std::string_view& text, std::size_t width) {
    const auto field = in.sub(width).rest();
    if (!in.ok()) return in;
    const auto* begin = reinterpret_cast<const char*>(field.data());
    text = std::string_view(begin, std::find(begin, begin + field.size(), '\0') - begin);
    return in;
}

// Leaves the reader where it is and cannot fail: without a NUL the text is everything that
// remains, and with nothing left it is empty.
std::string_view restAsText(const WireReader& in) {
    const auto rest = in.rest();
    const auto* begin = reinterpret_cast<const char*>(rest.data());
    return std::string_view(begin, std::find(begin, begin + rest.size(), '\0') - begin);
}

namespace {

/// Writes a text into a field so that at least one NUL ends it.
void writeTextField(WireWriter& out, std::string_view text, std::size_t width) {
    // One byte of the width is held back for the NUL, so a 32-byte field carries at most 31
    // characters. The width must be at least 1, or the subtraction wraps around.
    out.writeText(text.substr(0, width - 1), width);
}

/// A text and its terminating NUL; a NUL inside the text ends it there.
void writeTerminated(WireWriter& out, std::string_view text) {
    // Without a NUL, `find` gives `npos` and `substr` keeps the whole text. The receiver stops at
    // the first NUL, so characters behind one would be lost there anyway.
    text = text.substr(0, text.find('\0'));
    out.writeBytes(text.data(), text.size()).write(std::uint8_t{0});
}

/// Takes a count of fixed-size entries and checks that all of them are there.
template <typename Count>
bool readEntries(WireReader& in, Count& count, std::span<const std::uint8_t>& entries,
                 std::size_t entrySize) {
    // `entries` is set only on success, while `count` may already have changed on failure; callers
    // then drop the whole message. Bytes behind the last entry are left out of the span.
    if (!in.read(count).ok()) return false;
    const auto bytes = in.sub(static_cast<std::size_t>(count) * entrySize).rest();
    if (!in.ok()) return false;
    entries = bytes;
    return true;
}

// The one check at the end of a chain of reads. It relies on the reader staying failed once a read
// has run short, so fields filled before or after that point never reach the caller.
template <typename Message>
std::optional<Message> ifRead(const WireReader& in, const Message& message) {
    if (!in.ok()) return std::nullopt;
    return message;
}

} // namespace

} // namespace wire

using wire::ifRead;

// ---- both directions ----------------------------------------------------------------------

std::string_view NegotiateFlags::abbreviation(std::size_t i) const {
    // The caller keeps i below `count()`; nothing is checked here. The bytes 'G' and NUL give a
    // text of one character, while two letters fill the entry and need no NUL.
    const auto* begin = reinterpret_cast<const char*>(abbreviations.data() + 2 * i);
    return std::string_view(begin, std::find(begin, begin + 2, '\0') - begin);
}

std::optional<NegotiateFlags> NegotiateFlags::read(WireReader in) {
    NegotiateFlags message;
    // Rounds down to whole entries: 7 bytes give 6, so 3 kinds. An empty payload is a valid, empty
    // list, so this read always succeeds.
    message.abbreviations = in.rest().first(in.remaining() / 2 * 2);
    return message;
}

void NegotiateFlags::write(WireWriter& out) const { out.writeBytes(abbreviations.data(), count() * 2); }

void NegotiateFlags::writeAllKinds(WireWriter& out) {
    // No count goes ahead of the list; the receiver works it out from the payload's length.
    for (const auto& entry : flagKindsByAbbreviation()) entry.second->packAbbreviation(out);
}

std::optional<PlayerUpdate> PlayerUpdate::read(WireReader in) {
    PlayerUpdate message;
    in.read(message.time).read(message.playerId);
    // The record reads on from the same reader, so a payload that ends inside it also fails the
    // check below.
    message.state.unpack(in);
    return ifRead(in, message);
}

void PlayerUpdate::write(WireWriter& out) const {
    out.write(time).write(playerId);
    state.write(out);
}

std::optional<ShotBegin> ShotBegin::read(WireReader in) {
    ShotBegin message;
    message.shot.unpack(in);
    return ifRead(in, message);
}

std::optional<ShotEnd> ShotEnd::read(WireReader in) {
    ShotEnd message;
    in.read(message.shooterId).read(message.shotId).read(message.reason);
    return ifRead(in, message);
}

std::optional<GuidedMissile> GuidedMissile::read(WireReader in) {
    GuidedMissile message;
    message.shot.unpack(in);
    in.read(message.targetId);
    return ifRead(in, message);
}

std::optional<LagPing> LagPing::read(WireReader in) {
    LagPing message;
    // The bytes are copied into the message, not viewed, so the echo can be written after the
    // payload buffer is reused.
    in.readBytes(message.bytes, 2);
    return ifRead(in, message);
}

// ---- client to server ---------------------------------------------------------------------

namespace toServer {

std::optional<Enter> Enter::read(WireReader in) {
    Enter message;
    std::uint16_t team = 0;
    std::uint8_t end = 0;
    in.read(message.playerType).read(team);
    wire::readText(in, message.callsign, kCallsignWidth);
    wire::readText(in, message.email, kEmailWidth);
    // The closing byte's value is ignored, but it must be there: 2 + 2 + 32 + 128 + 1 make 165
    // bytes, and a payload of 164 is refused.
    in.read(end);
    // The pattern is read as signed, so 0xFFFE becomes team -2. After a short read the converted
    // value does not matter, because `ifRead` drops the message.
    message.team = wire::teamFromWire(team);
    return ifRead(in, message);
}

void Enter::write(WireWriter& out) const {
    out.write(playerType).write(wire::teamToWire(team));
    wire::writeTextField(out, callsign, kCallsignWidth);
    wire::writeTextField(out, email, kEmailWidth);
    out.write(std::uint8_t{0});
}

std::optional<GetWorld> GetWorld::read(WireReader in) {
    GetWorld message;
    in.read(message.offset);
    return ifRead(in, message);
}

std::optional<Killed> Killed::read(WireReader in) {
    Killed message;
    in.read(message.killerId).read(message.reason).read(message.shotId);
    return ifRead(in, message);
}

std::optional<GrabFlag> GrabFlag::read(WireReader in) {
    GrabFlag message;
    in.read(message.flagIndex);
    return ifRead(in, message);
}

std::optional<DropFlag> DropFlag::read(WireReader in) {
    DropFlag message;
    in.read(message.position);
    return ifRead(in, message);
}

std::optional<CaptureFlag> CaptureFlag::read(WireReader in) {
    CaptureFlag message;
    std::uint16_t team = 0;
    in.read(team);
    message.team = wire::teamFromWire(team);
    return ifRead(in, message);
}

std::optional<TransferFlag> TransferFlag::read(WireReader in) {
    TransferFlag message;
    in.read(message.fromId).read(message.toId);
    return ifRead(in, message);
}

std::optional<Teleport> Teleport::read(WireReader in) {
    Teleport message;
    in.read(message.faceEntered).read(message.faceLeft);
    return ifRead(in, message);
}

std::optional<Pause> Pause::read(WireReader in) {
    Pause message;
    in.read(message.paused);
    return ifRead(in, message);
}

std::optional<Message> Message::read(WireReader in) {
    Message message;
    in.read(message.targetId);
    // The field has its full width on the wire however short the text is, so a payload under 1 +
    // 128 bytes is refused. The server's chat message has no such fixed field.
    wire::readText(in, message.text, kChatWidth);
    return ifRead(in, message);
}

void Message::write(WireWriter& out) const {
    out.write(targetId);
    wire::writeTextField(out, text, kChatWidth);
}

std::optional<UdpLinkRequest> UdpLinkRequest::read(WireReader in) {
    UdpLinkRequest message;
    in.read(message.playerId);
    return ifRead(in, message);
}

} // namespace toServer

// ---- server to client ---------------------------------------------------------------------

namespace toClient {

std::optional<Reject> Reject::read(WireReader in) {
    Reject message;
    in.read(message.reason);
    return ifRead(in, message);
}

std::optional<WorldHash> WorldHash::read(WireReader in) {
    WorldHash message;
    message.hash = wire::restAsText(in);
    return message;
}

void WorldHash::write(WireWriter& out) const { wire::writeTerminated(out, hash); }

std::optional<WorldChunk> WorldChunk::read(WireReader in) {
    WorldChunk message;
    in.read(message.remaining);
    // The chunk carries no length of its own; it is whatever follows the four bytes of
    // `remaining`. A payload of 1004 bytes holds a chunk of 1000.
    message.chunk = in.rest();
    return ifRead(in, message);
}

std::optional<AddPlayer> AddPlayer::read(WireReader in) {
    AddPlayer message;
    std::uint16_t team = 0;
    in.read(message.playerId)
        .read(message.playerType)
        .read(team)
        .read(message.wins)
        .read(message.losses)
        .read(message.teamKills);
    // Unlike in `toServer::Enter`, no closing byte follows the two texts: 11 bytes of numbers + 32
    // + 128 make 171.
    wire::readText(in, message.callsign, kCallsignWidth);
    wire::readText(in, message.email, kEmailWidth);
    message.team = wire::teamFromWire(team);
    return ifRead(in, message);
}

void AddPlayer::write(WireWriter& out) const {
    out.write(playerId)
        .write(playerType)
        .write(wire::teamToWire(team))
        .write(wins)
        .write(losses)
        .write(teamKills);
    wire::writeTextField(out, callsign, kCallsignWidth);
    wire::writeTextField(out, email, kEmailWidth);
}

std::optional<RemovePlayer> RemovePlayer::read(WireReader in) {
    RemovePlayer message;
    in.read(message.playerId);
    return ifRead(in, message);
}

std::optional<Alive> Alive::read(WireReader in) {
    Alive message;
    in.read(message.playerId).read(message.position).read(message.azimuth);
    return ifRead(in, message);
}

// Shares its code with `toServer::Killed` but starts with the victim. Since extra bytes are
// ignored, the other direction's `read` would accept this payload and take the victim for the
// killer, so the direction must pick the type.
std::optional<Killed> Killed::read(WireReader in) {
    Killed message;
    in.read(message.victimId).read(message.killerId).read(message.reason).read(message.shotId);
    return ifRead(in, message);
}

std::optional<CaptureFlag> CaptureFlag::read(WireReader in) {
    CaptureFlag message;
    std::uint16_t team = 0;
    in.read(message.playerId).read(message.flagIndex).read(team);
    message.team = wire::teamFromWire(team);
    return ifRead(in, message);
}

std::optional<TransferFlag> TransferFlag::read(WireReader in) {
    TransferFlag message;
    in.read(message.fromId).read(message.toId).read(message.flagIndex);
    message.flag.unpack(in);
    return ifRead(in, message);
}

void TransferFlag::write(WireWriter& out) const {
    out.write(fromId).write(toId).write(flagIndex);
    flag.pack(out);
}

// Needs i below `count` on a message that came from `read`, which has proved the bytes present;
// that is why the reader is not checked here. Entries have a fixed size, so any of them can be
// reached directly.
FlagUpdateEntry FlagUpdate::entry(std::size_t i) const {
    WireReader in(entryBytes.subspan(i * FlagUpdateEntry::kSize, FlagUpdateEntry::kSize));
    FlagUpdateEntry entry;
    in.read(entry.flagIndex);
    entry.flag.unpack(in);
    return entry;
}

std::optional<FlagUpdate> FlagUpdate::read(WireReader in) {
    FlagUpdate message;
    if (!wire::readEntries(in, message.count, message.entryBytes, FlagUpdateEntry::kSize))
        return std::nullopt;
    return message;
}

// Takes the entries decoded, not as the raw bytes that a received message holds. The count goes
// out in 16 bits, so one message can carry at most 65535 entries.
void FlagUpdate::write(WireWriter& out, std::span<const FlagUpdateEntry> entries) {
    out.write(static_cast<std::uint16_t>(entries.size()));
    for (const auto& entry : entries) {
        out.write(entry.flagIndex);
        entry.flag.pack(out);
    }
}

std::optional<Teleport> Teleport::read(WireReader in) {
    Teleport message;
    in.read(message.playerId).read(message.faceEntered).read(message.faceLeft);
    return ifRead(in, message);
}

std::optional<NewRabbit> NewRabbit::read(WireReader in) {
    NewRabbit message;
    in.read(message.playerId);
    return ifRead(in, message);
}

std::optional<Message> Message::read(WireReader in) {
    Message message;
    in.read(message.senderId).read(message.targetId);
    // Only the two ids can be missing. A payload of exactly two bytes is a message with an empty
    // text.
    if (!in.ok()) return std::nullopt;
    message.text = wire::restAsText(in);
    return message;
}

void Message::write(WireWriter& out) const {
    out.write(senderId).write(targetId);
    wire::writeTerminated(out, text);
}

ScoreEntry Score::entry(std::size_t i) const {
    WireReader in(entryBytes.subspan(i * ScoreEntry::kSize, ScoreEntry::kSize));
    ScoreEntry entry;
    // These fields take 1 + 2 + 2 + 2 = 7 bytes, which must stay equal to `kSize`: entry 2 is
    // looked up at byte 14, and a count of 3 makes `read` demand 21 bytes.
    in.read(entry.playerId).read(entry.wins).read(entry.losses).read(entry.teamKills);
    return entry;
}

std::optional<Score> Score::read(WireReader in) {
    Score message;
    if (!wire::readEntries(in, message.count, message.entryBytes, ScoreEntry::kSize)) return std::nullopt;
    return message;
}

void Score::write(WireWriter& out, std::span<const ScoreEntry> entries) {
    // The count is a single byte here, so one message can carry at most 255 entries.
    out.write(static_cast<std::uint8_t>(entries.size()));
    for (const auto& entry : entries)
        out.write(entry.playerId).write(entry.wins).write(entry.losses).write(entry.teamKills);
}

std::optional<ScoreOver> ScoreOver::read(WireReader in) {
    ScoreOver message;
    // The team stays a raw 16-bit value, so that it can be compared with `kSinglePlayer`.
    in.read(message.playerId).read(message.team);
    return ifRead(in, message);
}

std::optional<TimeUpdate> TimeUpdate::read(WireReader in) {
    TimeUpdate message;
    in.read(message.secondsLeft);
    return ifRead(in, message);
}

TeamUpdateEntry TeamUpdate::entry(std::size_t i) const {
    WireReader in(entryBytes.subspan(i * TeamUpdateEntry::kSize, TeamUpdateEntry::kSize));
    TeamUpdateEntry entry;
    std::uint16_t team = 0;
    in.read(team);
    entry.record.unpack(in);
    entry.team = wire::teamFromWire(team);
    return entry;
}

std::optional<TeamUpdate> TeamUpdate::read(WireReader in) {
    TeamUpdate message;
    if (!wire::readEntries(in, message.count, message.entryBytes, TeamUpdateEntry::kSize))
        return std::nullopt;
    return message;
}

void TeamUpdate::write(WireWriter& out, std::span<const TeamUpdateEntry> entries) {
    out.write(static_cast<std::uint8_t>(entries.size()));
    for (const auto& entry : entries) {
        out.write(wire::teamToWire(entry.team));
        entry.record.pack(out);
    }
}

// An entry is a length byte and the name, then a length byte and the value: a name of 3 and a
// value of 2 bytes take 7 in all. The lengths alone end the texts, so a NUL inside one is kept.
// `variable` changes only when the entry is complete.
bool SetVariables::readEntry(WireReader& in, Variable& variable) {
    std::uint8_t nameLength = 0;
    std::uint8_t valueLength = 0;
    in.read(nameLength);
    const auto name = in.sub(nameLength).rest();
    in.read(valueLength);
    const auto value = in.sub(valueLength).rest();
    if (!in.ok()) return false;
    variable.name = std::string_view(reinterpret_cast<const char*>(name.data()), name.size());
    variable.value = std::string_view(reinterpret_cast<const char*>(value.data()), value.size());
    return true;
}

std::optional<SetVariables> SetVariables::read(WireReader in) {
    SetVariables message;
    if (!in.read(message.count).ok()) return std::nullopt;
    // Marks where the entries begin before the loop moves the reader on.
    const auto start = in.rest();
    Variable variable;
    // Entries differ in length, so walking through them is the only way to prove them complete.
    // `forEach` depends on this pass, as it ignores the result of `readEntry`.
    for (std::uint16_t i = 0; i < message.count; ++i)
        if (!readEntry(in, variable)) return std::nullopt;
    // What the loop consumed is the list: with 20 bytes at the start and 6 left over, the first 14
    // are kept.
    message.entryBytes = start.first(start.size() - in.remaining());
    return message;
}

bool SetVariables::write(WireWriter& out, std::span<const Variable> variables) {
    out.write(static_cast<std::uint16_t>(variables.size()));
    for (const auto& variable : variables) {
        // A length of 256 would be sent as 0 by the cast below. The count and earlier entries are
        // already in the writer at this point, so after false the caller must discard the output.
        if (variable.name.size() > 255 || variable.value.size() > 255) return false;
        out.write(static_cast<std::uint8_t>(variable.name.size()))
            .writeBytes(variable.name.data(), variable.name.size());
        out.write(static_cast<std::uint8_t>(variable.value.size()))
            .writeBytes(variable.value.data(), variable.value.size());
    }
    // False also when the writer has failed, so a true result means that the whole list was
    // written.
    return out.ok();
}

} // namespace toClient

} // namespace vorlak
