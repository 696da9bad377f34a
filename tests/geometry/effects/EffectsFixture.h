#pragma once

// A window of the effects tests' own with a main view and the view renderer, in which one frame of
// a few nodes is drawn the way the game draws it and read back.

#include "SceneViewFixture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vorlak {
class SceneIndex;
class SceneNode;
class Texture;
} // namespace vorlak

namespace vorlak::effects_test {

using Point = std::array<float, 3>;
using Pixel = std::array<std::uint8_t, 4>;

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 240;

void setVariable(const char* name, const char* value);

/// A picture of the data directory, loaded once.
const Texture& gamePicture(const char* name);

struct Picture {
    std::vector<Pixel> pixels;
    const Pixel& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * kWidth + x]; }
    /// Pixels of the rectangle (x0 <= x < x1, y0 <= y < y1) for which the test holds.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(const Pixel&)>& test) const;
    int count(const std::function<bool(const Pixel&)>& test) const {
        return count(0, 0, kWidth, kHeight, test);
    }
    /// Written to the working directory, so that a person can look at it.
    void save(const std::string& name) const;
};

bool isLit(const Pixel& pixel);

/// Skips without a display; each test starts with "blend", "texture", "lighting" and "smooth" on,
/// quality 2, and ends with no GL error left.
class EffectsTest : public testing_support::SceneViewTest {
protected:
    EffectsTest() : SceneViewTest(kWidth, kHeight) {}
    void SetUp() override;

    /// Re-applies every node's settings on its next frame, as the renderer does after a change.
    void setBlend(bool on);
    void setTexture(bool on);

    /// One pass over the nodes through the index (the depth-buffered one unless given), from the
    /// eye towards the target, over black; the picture read back.
    Picture drawFrame(const std::vector<SceneNode*>& nodes, const Point& eye, const Point& target,
                      SceneIndex* index = nullptr);
};

} // namespace vorlak::effects_test
