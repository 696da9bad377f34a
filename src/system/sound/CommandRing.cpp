/*
 * Moves commands as raw bytes through a ring under one mutex. push copies a whole command in,
 * raises the flag and wakes the waiters; take copies one out and lowers the flag once the ring is
 * empty.
 */
#include "system/sound/CommandRing.h"

#include <chrono>

namespace vorlak {

namespace {
constexpr double kLongestWait = 86400.0;
}

void CommandRing::reset() {
    const std::lock_guard guard(mutex);
    writeOffset = 0;
    readOffset = 0;
    signalled = false;
}

bool CommandRing::post(std::span<const std::byte> command) { return push(command, kSize); }

bool CommandRing::postFinal(std::span<const std::byte> command) { return push(command, kStorage); }

int CommandRing::used() const {
    // The caller holds the mutex. With writeOffset 10 and readOffset 4100 the difference is -4090,
    // and adding 4120 gives 30 bytes.
    const int difference = writeOffset - readOffset;
    return difference < 0 ? difference + kStorage : difference;
}

bool CommandRing::push(std::span<const std::byte> command, int limit) {
    const int length = static_cast<int>(command.size());
    {
        const std::lock_guard guard(mutex);
        // Equality is refused too, since a full ring would look empty. With 24-byte commands, 170
        // fill 4080 bytes; another makes 4104, too much for post but not for postFinal's 4120.
        if (used() + length >= limit) return false;
        for (const std::byte value : command) {
            bytes[static_cast<std::size_t>(writeOffset)] = value;
            writeOffset = writeOffset + 1 == kStorage ? 0 : writeOffset + 1;
        }
        signalled = true;
    }
    signal.notify_all();
    return true;
}

bool CommandRing::take(std::span<std::byte> command) {
    const std::lock_guard guard(mutex);
    if (!signalled) return false;
    if (used() < static_cast<int>(command.size())) {
        signalled = used() != 0;
        return false;
    }
    for (std::byte& value : command) {
        value = bytes[static_cast<std::size_t>(readOffset)];
        readOffset = readOffset + 1 == kStorage ? 0 : readOffset + 1;
    }
    if (readOffset == writeOffset) signalled = false;
    return true;
}

bool CommandRing::isSignalled() {
    const std::lock_guard guard(mutex);
    return signalled;
}

bool CommandRing::waitForCommand(double maxSeconds) {
    std::unique_lock lock(mutex);
    // A bound of more than a day, or one that is not a number, counts as none: a clock cannot
    // add it to its reading without overflowing.
    if (!(maxSeconds >= 0.0 && maxSeconds < kLongestWait)) {
        signal.wait(lock, [this] { return signalled; });
        return true;
    }
    const auto limit = std::chrono::duration<double>(maxSeconds);
    // Gives the flag's state when the wait ends and takes nothing from the ring; 0 seconds just
    // checks.
    return signal.wait_for(lock, limit, [this] { return signalled; });
}

} // namespace vorlak
