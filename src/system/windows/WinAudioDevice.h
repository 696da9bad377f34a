#pragma once

/// The Windows audio device: DirectSound, streaming through one looping buffer of four chunks.
///
/// DirectSound wants the application's window for its cooperative level; the factory passes the
/// outer window of the last window made. The mixer writes each chunk just behind the previous
/// one, and the buffer's play cursor tells how much is still queued ahead of it.

#include "system/sound/StreamingAudioDevice.h"

#include <windows.h>

struct IDirectSound;
struct IDirectSoundBuffer;

namespace vorlak {

class WinAudioDevice final : public StreamingAudioDevice {
public:
    explicit WinAudioDevice(HWND window = nullptr);
    ~WinAudioDevice() override;

    /// The window whose cooperative level the output takes when it opens next.
    void setWindow(HWND outerWindow) { window = outerWindow; }

    bool isOutputLow() override;

protected:
    bool openStream() override;
    void closeStream() override;
    void queueSamples(std::span<const std::int16_t> samples) override;
    void raiseThreadPriority() override;

private:
    bool createPrimaryBuffer();
    bool createStreamingBuffer();

    HWND window;
    IDirectSound* directSound = nullptr;
    IDirectSoundBuffer* primaryBuffer = nullptr;
    IDirectSoundBuffer* streamingBuffer = nullptr;
    bool playing = false;
    /// Next sample of the streaming buffer to be written, 0..kBufferSamples - 1.
    int writePosition = 0;
};

} // namespace vorlak
