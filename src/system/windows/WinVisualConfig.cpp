/*
 * Collects the wanted buffer properties in a pixel-format descriptor and has GDI choose a matching
 * format. The setters only edit the descriptor, while build makes the choice and remembers its
 * number. A setter called after that does not change the chosen format until resetFormat is
 * called. chooseFormat is build with a real window's device context lent to it for one call.
 */
#include "system/windows/WinVisualConfig.h"

namespace vorlak {

WinVisualConfig::WinVisualConfig(std::shared_ptr<WinWindowClass> windowClass)
    : windowClass(std::move(windowClass)) {
    descriptor.nSize = sizeof descriptor;
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DEPTH_DONTCARE;
}

WinVisualConfig::WinVisualConfig(const WinVisualConfig& other)
    : VisualConfig(other), windowClass(other.windowClass), descriptor(other.descriptor),
      chosenFormat(other.chosenFormat) {}

void WinVisualConfig::setFlag(DWORD flag, bool on) {
    if (on) {
        descriptor.dwFlags |= flag;
    } else {
        descriptor.dwFlags &= ~flag;
    }
}

void WinVisualConfig::setLevel(int level) {
    descriptor.iLayerType = level < 0   ? static_cast<BYTE>(PFD_UNDERLAY_PLANE)
                            : level > 0 ? static_cast<BYTE>(PFD_OVERLAY_PLANE)
                                        : static_cast<BYTE>(PFD_MAIN_PLANE);
}

void WinVisualConfig::setDoubleBuffer(bool on) { setFlag(PFD_DOUBLEBUFFER, on); }

void WinVisualConfig::setIndexed(int colorBits) {
    descriptor.iPixelType = PFD_TYPE_COLORINDEX;
    descriptor.cColorBits = static_cast<BYTE>(colorBits);
}

void WinVisualConfig::setRgba(int redBits, int greenBits, int blueBits, int alphaBits) {
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = static_cast<BYTE>(redBits + greenBits + blueBits + alphaBits);
}

void WinVisualConfig::setDepth(int bits) {
    descriptor.cDepthBits = static_cast<BYTE>(bits);
    // A request for 24 bits clears the don't-care flag set by the constructor; a request for 0
    // puts it back.
    setFlag(PFD_DEPTH_DONTCARE, bits == 0);
}

void WinVisualConfig::setStencil(int bits) { descriptor.cStencilBits = static_cast<BYTE>(bits); }

void WinVisualConfig::setAccum(int redBits, int greenBits, int blueBits, int alphaBits) {
    descriptor.cAccumBits = static_cast<BYTE>(redBits + greenBits + blueBits + alphaBits);
}

void WinVisualConfig::setStereo(bool on) { setFlag(PFD_STEREO, on); }

void WinVisualConfig::setMultisample(int) {}

bool WinVisualConfig::build() {
    // Only -1 means that no choice was made yet. ChoosePixelFormat returns 0 on failure, so a
    // failure is remembered as well and is not tried again before resetFormat.
    if (chosenFormat < 0) {
        if (deviceContext) {
            chosenFormat = ChoosePixelFormat(deviceContext, &descriptor);
        } else {
            // Without a lent context, a popup of one pixel that is never shown supplies one. If it
            // cannot be made, chosenFormat stays -1 and a later call tries again.
            HWND probe =
                CreateWindowExA(0, kWindowClassName, "vorlak", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                0, 0, 1, 1, nullptr, nullptr, windowClass->getInstance(), nullptr);
            if (!probe) return false;
            HDC probeContext = GetDC(probe);
            chosenFormat = ChoosePixelFormat(probeContext, &descriptor);
            ReleaseDC(probe, probeContext);
            DestroyWindow(probe);
        }
    }
    return chosenFormat > 0;
}

int WinVisualConfig::chooseFormat(HDC context, PIXELFORMATDESCRIPTOR& request) {
    deviceContext = context;
    build();
    // The context is the caller's and may not outlive this call; a later build must not find it
    // here.
    deviceContext = nullptr;
    request = descriptor;
    return chosenFormat;
}

} // namespace vorlak
