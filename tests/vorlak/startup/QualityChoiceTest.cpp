// The first run's choice of drawing settings, followed with scripted frame times: the lowest
// combinations, the texture trial and the ladder of reductions.

#include "config/VariableDatabase.h"
#include "support/ReportCollector.h"
#include "vorlak/startup/PerformanceTest.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace vorlak {
namespace {

/// Hands out the scripted times in order (a frame past the script is slow) and records what the
/// choice did between them.
struct ScriptedTrial {
    explicit ScriptedTrial(std::deque<float> script) : times(std::move(script)) {}

    std::deque<float> times;
    int quality = -1;
    int filter = -1;
    int changes = 0;
    /// The settings each timed frame ran with: "zbuffer", "blend", quality, changes seen so far.
    std::vector<std::string> frames;

    QualityTrial trial() {
        return QualityTrial{
            [this](bool depth) {
                auto& db = VariableDatabase::instance();
                db.set("zbuffer", depth ? "1" : "0", AccessLevel::Program);
                frames.push_back(db.get("zbuffer") + db.get("blend") + std::to_string(quality));
                if (times.empty()) return 1.0f;
                const float t = times.front();
                times.pop_front();
                return t;
            },
            [this](int level) { quality = level; },
            [this](int f) {
                filter = f;
                const char* names[] = {"no", "nearest", "linear", "nm", "lm", "nml", "linearmipmaplinear"};
                return std::string(names[f]);
            },
            [this] { ++changes; },
        };
    }
};

std::string setting(const char* name) { return VariableDatabase::instance().get(name); }

struct Outcome {
    const char* zbuffer;
    const char* blend;
    const char* texture;
    int quality;
    int filter;
};

struct Case {
    const char* name;
    std::deque<float> times; ///< warm-up, A, B, C, D, then the texture trial and the ladder
    Outcome expected;
};

class QualityChoiceTest : public ::testing::TestWithParam<Case> {};

TEST_P(QualityChoiceTest, EndsAtTheExpectedSettings) {
    test::ReportCollector reports;
    ScriptedTrial script(GetParam().times);
    chooseRenderQuality(script.trial());
    const Outcome& want = GetParam().expected;
    EXPECT_EQ(setting("zbuffer"), want.zbuffer);
    EXPECT_EQ(setting("blend"), want.blend);
    EXPECT_EQ(setting("texture"), want.texture);
    EXPECT_EQ(script.quality, want.quality);
    EXPECT_EQ(script.filter, want.filter);
}

INSTANTIATE_TEST_SUITE_P(
    Timings, QualityChoiceTest,
    ::testing::Values(
        // Everything too slow: the fastest of the four lowest combinations stays.
        Case{"AllSlowDepthFastest", {1, 0.2f, 0.1f, 0.3f, 0.15f}, {"1", "0", "0", 0, 0}},
        Case{"AllSlowPlainFastest", {1, 0.06f, 0.07f, 0.3f, 0.2f}, {"0", "0", "0", 0, 0}},
        Case{"AllSlowBlendedDepthFastest", {1, 0.3f, 0.3f, 0.2f, 0.1f}, {"1", "1", "0", 0, 0}},
        // Textures too slow without the depth buffer: back to the lowest, blending dropped as
        // C > A.
        Case{"TextureTooSlow", {1, 0.01f, 0.02f, 0.02f, 0.02f, 0.06f}, {"0", "0", "0", 0, 0}},
        // Exactly the limit counts as fast for the texture trial; then the full settings with
        // the depth buffer are fast at once.
        Case{"FullQualityAtOnce",
             {1, 0.01f, 0.01f, 0.01f, 0.01f, 0.05f, 0.05f, 0.01f},
             {"1", "1", "linearmipmaplinear", 2, 6}},
        // On the ladder exactly the limit is too slow: four tries fail, the fifth (nearest
        // texturing) is fast without the depth buffer, and "texture" names the filter in force.
        Case{"LadderToNearest",
             {1, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.05f, 0.05f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f,
              0.1f, 0.01f},
             {"0", "1", "nearest", 0, 1}},
        // Nothing on the ladder is fast: the lowest settings without the depth buffer.
        Case{"LadderToTheEnd", {1, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f}, {"0", "0", "0", 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QualityChoice, EveryTimedFrameRunsWithTheSettingsJustMade) {
    test::ReportCollector reports;
    ScriptedTrial script({1, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.1f, 0.1f, 0.01f});
    chooseRenderQuality(script.trial());
    // Warm-up, A and B unblended at quality 0; C and D blended; the texture trial at quality 1;
    // the full settings with both buffers; then without shadows, fast with the depth buffer.
    const std::vector<std::string> expected{"100", "000", "100", "010", "110",
                                            "011", "111", "112", "012", "112"};
    EXPECT_EQ(script.frames, expected);
    EXPECT_EQ(setting("shadows"), "0");
    EXPECT_EQ(reports.count("  lowest quality"), 1u);
    EXPECT_EQ(reports.count("  full quality"), 1u);
    EXPECT_EQ(reports.count("  medium quality"), 0u);
    // The scene nodes hear of every change, so no timing runs with stale drawing states.
    EXPECT_GE(script.changes, 20);
}

} // namespace
} // namespace vorlak
