#pragma once

/// The Windows pixel-format request: a pixel-format descriptor, and the format chosen for it.
///
/// The format is chosen on the device context of the window being made, or on a small temporary
/// window when the caller only asks whether one exists; once chosen it stays until reset.

#include "system/VisualConfig.h"
#include "system/windows/WinWindowClass.h"

#include <memory>

namespace vorlak {

class WinVisualConfig final : public VisualConfig {
public:
    explicit WinVisualConfig(std::shared_ptr<WinWindowClass> windowClass);
    /// Copies the class reference, the request and the chosen format, without a device context.
    WinVisualConfig(const WinVisualConfig& other);

    void setLevel(int level) override;
    void setDoubleBuffer(bool on) override;
    void setIndexed(int colorBits) override;
    void setRgba(int redBits, int greenBits, int blueBits, int alphaBits) override;
    void setDepth(int bits) override;
    void setStencil(int bits) override;
    void setAccum(int redBits, int greenBits, int blueBits, int alphaBits) override;
    void setStereo(bool on) override;
    void setMultisample(int samples) override;
    bool build() override;

    void resetFormat() { chosenFormat = -1; }
    /// Chooses a format on the device context; gives out the request and returns the format (0: none).
    int chooseFormat(HDC context, PIXELFORMATDESCRIPTOR& request);

private:
    void setFlag(DWORD flag, bool on);

    std::shared_ptr<WinWindowClass> windowClass;
    PIXELFORMATDESCRIPTOR descriptor{};
    int chosenFormat = -1;
    HDC deviceContext = nullptr;
};

} // namespace vorlak
