#pragma once

/// The channel that carries sound commands from the main thread to the audio thread.
///
/// A byte ring of 4096 bytes under one mutex, with a signal that is raised while it holds
/// commands, so that the audio thread can sleep on it between chunks and wake at once when a
/// command arrives. Commands are posted and taken as whole units of one size, so a raised
/// signal always means that a whole command is there. Beyond the 4096 bytes the ring keeps room
/// for one more command that only a final post may use: the command that ends the audio thread
/// is never lost to a full ring.

#include <array>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <span>

namespace vorlak {

class CommandRing {
public:
    static constexpr int kSize = 4096;
    /// Room kept beyond the ordinary size for the final command.
    static constexpr int kFinalRoom = 24;

    /// Empties the ring and lowers the signal.
    void reset();
    /// Queues a command; false when it does not fit (at most kSize - 1 bytes are ever in use).
    bool post(std::span<const std::byte> command);
    /// Queues a command in the room kept for the last one; false only when that is taken too.
    bool postFinal(std::span<const std::byte> command);
    /// Takes the oldest command, without waiting; false when the ring holds less than the buffer.
    bool take(std::span<std::byte> command);
    /// True while commands are queued.
    bool isSignalled();
    /// Waits until a command is queued or the time has passed (negative: no limit); true when one is.
    bool waitForCommand(double maxSeconds);

private:
    static constexpr int kStorage = kSize + kFinalRoom;

    bool push(std::span<const std::byte> command, int limit);
    int used() const;

    std::mutex mutex;
    std::condition_variable signal;
    bool signalled = false;
    int writeOffset = 0;
    int readOffset = 0;
    std::array<std::byte, kStorage> bytes{};
};

} // namespace vorlak
