/*
 * Gives each message type a 16-bit code fixed at compile time. sendMessage takes a message's code
 * through toWire and passes the number to the link.
 */
#pragma once

/// The code of every message between client and server: its name's two ASCII letters, the first
/// in the high byte ("pu" is 0x7075).

#include <cstdint>

namespace vorlak {

// The casts to unsigned char keep a negative char from spreading sign bits into the high byte. 'e'
// and 'n' are 0x65 and 0x6E, giving 0x656E.
constexpr std::uint16_t messageCode(char first, char second) {
    return static_cast<std::uint16_t>((static_cast<unsigned char>(first) << 8) |
                                      static_cast<unsigned char>(second));
}

// The compiler accepts two enumerators with equal values, so a new pair must be checked against
// the whole list. Case counts: 'n', 'R' is 0x6E52, while 'n', 'r' would be 0x6E72.
enum class MessageCode : std::uint16_t {
    Enter = messageCode('e', 'n'),
    Accept = messageCode('a', 'c'),
    Reject = messageCode('r', 'j'),
    NegotiateFlags = messageCode('n', 'f'),
    WorldHash = messageCode('w', 'h'),
    GetWorld = messageCode('g', 'w'),
    Exit = messageCode('e', 'x'),
    AddPlayer = messageCode('a', 'p'),
    RemovePlayer = messageCode('r', 'p'),
    Alive = messageCode('a', 'l'),
    PlayerUpdate = messageCode('p', 'u'),
    ShotBegin = messageCode('s', 'b'),
    ShotEnd = messageCode('s', 'e'),
    GuidedMissile = messageCode('g', 'm'),
    Killed = messageCode('k', 'l'),
    GrabFlag = messageCode('g', 'f'),
    DropFlag = messageCode('d', 'f'),
    CaptureFlag = messageCode('c', 'f'),
    TransferFlag = messageCode('t', 'f'),
    FlagUpdate = messageCode('f', 'u'),
    Teleport = messageCode('t', 'p'),
    NewRabbit = messageCode('n', 'R'),
    Pause = messageCode('p', 'a'),
    Message = messageCode('m', 'g'),
    Score = messageCode('s', 'c'),
    ScoreOver = messageCode('s', 'o'),
    TimeUpdate = messageCode('t', 'o'),
    TeamUpdate = messageCode('t', 'u'),
    SetVariables = messageCode('s', 'v'),
    SuperKill = messageCode('s', 'k'),
    UdpLinkRequest = messageCode('o', 'f'),
    UdpLinkEstablished = messageCode('o', 'g'),
    LagPing = messageCode('p', 'i'),
    Audio = messageCode('a', 'u'),
    Video = messageCode('v', 'i'),
};

// Needed because a scoped enum does not convert to an integer by itself. The bytes are not swapped
// here; writeFrame puts a code into big-endian order.
constexpr std::uint16_t toWire(MessageCode code) { return static_cast<std::uint16_t>(code); }

} // namespace vorlak
