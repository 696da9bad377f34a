#pragma once

/// The pixel format that a window's OpenGL context is to have.
///
/// The caller fills in what it needs (minimum sizes), then build() says whether the platform offers a
/// format that meets the request. A window keeps its own copy.

namespace vorlak {

class VisualConfig {
public:
    VisualConfig() = default;
    virtual ~VisualConfig() = default;

    /// Negative: underlay; 0: main plane; positive: overlay.
    virtual void setLevel(int level) = 0;
    virtual void setDoubleBuffer(bool on) = 0;
    virtual void setIndexed(int colorBits) = 0;
    virtual void setRgba(int redBits, int greenBits, int blueBits, int alphaBits) = 0;
    /// 0 means no depth buffer is needed.
    virtual void setDepth(int bits) = 0;
    virtual void setStencil(int bits) = 0;
    virtual void setAccum(int redBits, int greenBits, int blueBits, int alphaBits) = 0;
    virtual void setStereo(bool on) = 0;
    /// The platform may ignore it.
    virtual void setMultisample(int samples) = 0;
    /// True when a pixel format that meets the settings exists.
    virtual bool build() = 0;

protected:
    VisualConfig(const VisualConfig&) = default;
    VisualConfig& operator=(const VisualConfig&) = default;
};

} // namespace vorlak
