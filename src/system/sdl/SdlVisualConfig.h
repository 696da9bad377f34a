#pragma once

/// The pixel format request of the SDL back end.
///
/// SDL chooses the format when a window is made, from attributes set just before; so this class only
/// keeps the request and sets the attributes for the window that is about to be made. There are no
/// colour-index formats and a multisample request is dropped when nothing offers it.

#include "system/VisualConfig.h"

#include <optional>

namespace vorlak {

class SdlVisualConfig final : public VisualConfig {
public:
    SdlVisualConfig() = default;
    SdlVisualConfig(const SdlVisualConfig&) = default;

    void setLevel(int level) override;
    void setDoubleBuffer(bool on) override;
    void setIndexed(int colorBits) override;
    void setRgba(int redBits, int greenBits, int blueBits, int alphaBits) override;
    void setDepth(int bits) override;
    void setStencil(int bits) override;
    void setAccum(int redBits, int greenBits, int blueBits, int alphaBits) override;
    void setStereo(bool on) override;
    void setMultisample(int samples) override;
    /// Makes a hidden window and context with the request to see that it can be met.
    bool build() override;

    /// Sets SDL's attributes for the next window, with or without the multisample request.
    void applyAttributes(bool withMultisample) const;
    bool wantsMultisample() const { return samples > 1; }
    /// A request that no SDL window can meet: colour index, or a plane other than the main one.
    bool isUnavailable() const { return indexed || otherPlane; }

private:
    void changed() { buildResult.reset(); }

    bool indexed = false;
    bool otherPlane = false;
    bool doubleBuffer = false;
    bool stereo = false;
    int red = 0, green = 0, blue = 0, alpha = 0;
    int depth = 0;
    int stencil = 0;
    int accumRed = 0, accumGreen = 0, accumBlue = 0, accumAlpha = 0;
    int samples = 0;
    std::optional<bool> buildResult;
};

} // namespace vorlak
