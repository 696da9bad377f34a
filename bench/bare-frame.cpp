// The bare frame, the yardstick for the cost of drawing: at 1280 x 720, a clear, two blended
// window-filling quads with a trilinear-filtered texture, and the swap. Prints the time of every
// frame after a warm-up, in microseconds, one a line.
//
//   bare-frame [frames]

#include "Yardstick.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kTextureSize = 256;
constexpr int kWarmUp = 30;
/// The texture repeats this often across the window, so that it is drawn minified, between two of
/// its mipmap levels.
constexpr float kRepeats = 8.0f;

/// A texture with detail at every level: a checkerboard of soft and hard squares.
GLuint makeTexture() {
    std::vector<std::uint8_t> pixels(kTextureSize * kTextureSize * 4);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            std::uint8_t* p = &pixels[(y * kTextureSize + x) * 4];
            const bool dark = ((x / 16) ^ (y / 16)) & 1;
            p[0] = static_cast<std::uint8_t>(dark ? 40 : 200);
            p[1] = static_cast<std::uint8_t>((x * 255) / kTextureSize);
            p[2] = static_cast<std::uint8_t>((y * 255) / kTextureSize);
            p[3] = 160;
        }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, kTextureSize, kTextureSize, GL_RGBA, GL_UNSIGNED_BYTE,
                      pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return name;
}

void drawQuad(float shift) {
    glBegin(GL_QUADS);
    glTexCoord2f(shift, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(shift + kRepeats, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(shift + kRepeats, kRepeats * bench::kHeight / bench::kWidth);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(shift, kRepeats * bench::kHeight / bench::kWidth);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
}

void drawFrame(int frame) {
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 0.7f);
    // The quads move a little each frame, so that no frame is the same as the last.
    drawQuad(0.001f * static_cast<float>(frame % 1000));
    drawQuad(0.37f - 0.001f * static_cast<float>(frame % 1000));
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    bench::GlWindow window;
    glViewport(0, 0, bench::kWidth, bench::kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    makeTexture();
    using Clock = std::chrono::steady_clock;
    for (int frame = 0; frame < kWarmUp + frames; ++frame) {
        if (!window.pumpEvents()) return 1;
        const Clock::time_point start = Clock::now();
        drawFrame(frame);
        window.swap();
        const auto spent =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        if (frame >= kWarmUp) std::printf("%lld\n", static_cast<long long>(spent));
    }
    return 0;
}
