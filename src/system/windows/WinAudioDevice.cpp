/*
 * Plays 16-bit stereo sound by writing chunks into a looping DirectSound buffer. openStream builds
 * the device and its two buffers, queueSamples copies a chunk in at writePosition and starts
 * playback with the first one, and isOutputLow compares writePosition with the play cursor to tell
 * when more is due. Positions are counted in samples, while DirectSound counts in bytes.
 * closeStream also clears up after an opening that failed halfway.
 */
#include "system/windows/WinAudioDevice.h"

#include <array>
#include <cstring>
// The lean Windows header leaves out the wave formats that DirectSound's header needs.
#include <mmsystem.h>

#include <dsound.h>

namespace vorlak {

namespace {

constexpr int kBytesPerSample = 2;

/// Flag sets tried in turn: the older the system, the fewer of them it takes.
constexpr std::array<DWORD, 3> kPrimaryBufferFlags{
    DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLFREQUENCY | DSBCAPS_GETCURRENTPOSITION2,
    DSBCAPS_PRIMARYBUFFER | DSBCAPS_GETCURRENTPOSITION2,
    DSBCAPS_PRIMARYBUFFER,
};
// The last set, 0, asks for no optional ability at all and so is the least demanding request.
constexpr std::array<DWORD, 4> kStreamingBufferFlags{
    DSBCAPS_CTRLFREQUENCY | DSBCAPS_GETCURRENTPOSITION2,
    DSBCAPS_CTRLFREQUENCY,
    DSBCAPS_GETCURRENTPOSITION2,
    0,
};

// Clearing the pointer makes a second release harmless, which closeStream relies on.
template <typename Interface>
void release(Interface*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

} // namespace

WinAudioDevice::WinAudioDevice(HWND window) : window(window) {}

WinAudioDevice::~WinAudioDevice() {
    // The thread must stop before the buffers it writes to are released. Both calls belong here
    // because, once this destructor is done, virtual calls from the base no longer reach this
    // class's closeStream.
    stopMixerThread();
    closeOutput();
}

bool WinAudioDevice::openStream() {
    if (FAILED(DirectSoundCreate(nullptr, &directSound, nullptr))) {
        directSound = nullptr;
        return false;
    }
    // DirectSound needs some window for the cooperative level, so the desktop's stands in when
    // none was given.
    const HWND owner = window != nullptr ? window : GetDesktopWindow();
    // The steps run in this order and stop at the first failure; closeStream then releases
    // whatever already exists.
    if (FAILED(directSound->SetCooperativeLevel(owner, DSSCL_EXCLUSIVE)) || !createPrimaryBuffer() ||
        !createStreamingBuffer()) {
        closeStream();
        return false;
    }
    // A new buffer is stopped with its play cursor at 0, so positions left from an earlier opening
    // would give a wrong fill level.
    playing = false;
    writePosition = 0;
    return true;
}

// Size and format stay zero, as DirectSound demands for a primary buffer.
bool WinAudioDevice::createPrimaryBuffer() {
    for (const DWORD flags : kPrimaryBufferFlags) {
        DSBUFFERDESC description{};
        description.dwSize = sizeof(description);
        description.dwFlags = flags;
        if (SUCCEEDED(directSound->CreateSoundBuffer(&description, &primaryBuffer, nullptr))) return true;
        primaryBuffer = nullptr;
    }
    return false;
}

bool WinAudioDevice::createStreamingBuffer() {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = kChannels;
    format.nSamplesPerSec = kOutputRate;
    // One stereo frame takes 2 * 2 = 4 bytes, which makes 22050 * 4 = 88200 bytes per second.
    format.nBlockAlign = kChannels * kBytesPerSample;
    format.nAvgBytesPerSec = kOutputRate * format.nBlockAlign;
    format.wBitsPerSample = 8 * kBytesPerSample;
    format.cbSize = 0;
    for (const DWORD flags : kStreamingBufferFlags) {
        DSBUFFERDESC description{};
        description.dwSize = sizeof(description);
        description.dwFlags = flags;
        // Four chunks of 2204 samples make 8816 samples, or 17632 bytes.
        description.dwBufferBytes = kBufferSamples * kBytesPerSample;
        description.lpwfxFormat = &format;
        if (SUCCEEDED(directSound->CreateSoundBuffer(&description, &streamingBuffer, nullptr))) return true;
        streamingBuffer = nullptr;
    }
    return false;
}

// The buffers go before the device that made them. Null pointers are skipped, so a partly opened
// stream can be closed too.
void WinAudioDevice::closeStream() {
    if (streamingBuffer != nullptr) streamingBuffer->Stop();
    release(streamingBuffer);
    release(primaryBuffer);
    release(directSound);
    playing = false;
}

bool WinAudioDevice::isOutputLow() {
    // Without a buffer or a readable cursor the answer is no, so no chunk is asked for.
    if (streamingBuffer == nullptr) return false;
    DWORD playCursor = 0;
    DWORD writeCursor = 0;
    if (FAILED(streamingBuffer->GetCurrentPosition(&playCursor, &writeCursor))) return false;
    // A negative difference means that the write position has wrapped and the cursor has not. At
    // writePosition 2204 with the cursor at byte 13224, sample 6612, the difference is -4408;
    // adding 8816 gives 4408 queued, below 6612, so a chunk is due.
    int queued = writePosition - static_cast<int>(playCursor / kBytesPerSample);
    if (queued < 0) queued += kBufferSamples;
    // Strictly below: with three chunks queued a fourth would fill the buffer, whose write
    // position would then meet the play cursor and read as empty.
    return queued < kLowWaterSamples;
}

void WinAudioDevice::queueSamples(std::span<const std::int16_t> samples) {
    if (streamingBuffer == nullptr || samples.empty()) return;
    const auto bytes = static_cast<DWORD>(samples.size_bytes());
    const auto offset = static_cast<DWORD>(writePosition * kBytesPerSample);
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0;
    DWORD secondBytes = 0;
    HRESULT result = streamingBuffer->Lock(offset, bytes, &first, &firstBytes, &second, &secondBytes, 0);
    // Lost buffer memory is restored and the lock tried once more.
    if (result == DSERR_BUFFERLOST && SUCCEEDED(streamingBuffer->Restore()))
        result = streamingBuffer->Lock(offset, bytes, &first, &firstBytes, &second, &secondBytes, 0);
    if (FAILED(result)) return; // the chunk is lost; the write position stays

    const auto* source = reinterpret_cast<const unsigned char*>(samples.data());
    // Lock splits a range that runs past the end. With 4408 bytes at offset 15432, the first part
    // takes the 2200 bytes up to 17632 and the second the other 2208 from the start of the buffer.
    const DWORD firstCopy = firstBytes < bytes ? firstBytes : bytes;
    const DWORD secondCopy = secondBytes < bytes - firstCopy ? secondBytes : bytes - firstCopy;
    std::memcpy(first, source, firstCopy);
    if (second != nullptr && secondCopy != 0) std::memcpy(second, source + firstCopy, secondCopy);
    streamingBuffer->Unlock(first, firstBytes, second, secondBytes);

    // Playback starts only once the first chunk is in place; looping then keeps it going without
    // further calls.
    if (!playing) {
        playing = true;
        streamingBuffer->Play(0, 0, DSBPLAY_LOOPING);
    }
    // Wraps at the end: 6612 + 2204 = 8816 becomes 0.
    writePosition += static_cast<int>(samples.size());
    while (writePosition >= kBufferSamples) writePosition -= kBufferSamples;
}

// Affects the calling thread alone, so it has to run on the audio thread itself.
void WinAudioDevice::raiseThreadPriority() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
}

} // namespace vorlak
