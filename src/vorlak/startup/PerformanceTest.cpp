/*
 * Times a small test scene under changing settings and leaves the chosen combination in force.
 * runPerformanceTest builds the scene and wraps the renderer in a QualityTrial;
 * chooseRenderQuality steps through the settings with it, and timeTestFrame measures a frame.
 * Nothing is returned: the choice is whatever the variable database and the renderer hold at the
 * end. Each timing also writes "zbuffer", so the order of the last timings decides whether the
 * depth buffer stays on.
 */
#include "vorlak/startup/PerformanceTest.h"

#include "base/Angles.h"
#include "config/ErrorReporting.h"
#include "config/GameVariables.h"
#include "config/VariableDatabase.h"
#include "geometry/QuadWallSceneNode.h"
#include "ogl/Material.h"
#include "ogl/OpenGl.h"
#include "ogl/Texture.h"
#include "render/MainView.h"
#include "render/ViewRenderer.h"
#include "render/ZBufferSceneIndex.h"
#include "vorlak/menus/HUDuiWidget.h"

#include <array>
#include <memory>
#include <string_view>

namespace vorlak {

namespace {

void setSetting(std::string_view name, std::string_view value) {
    VariableDatabase::instance().set(name, value, AccessLevel::Program);
}

/// The settings as they change, so that every change reaches the scene nodes and "texture"
/// always names the filter in force.
class TrialSettings {
public:
    // Keeps a reference, so the trial has to outlive this object.
    explicit TrialSettings(const QualityTrial& trial) : trial(trial) {}

    void set(std::string_view name, std::string_view value) {
        setSetting(name, value);
        changed();
    }
    void setQuality(int level) {
        trial.setQualityLevel(level);
        changed();
    }
    /// A filter with texturing on, or off with filter 0.
    void setFilter(int filter) {
        const std::string name = trial.setTextureFilter(filter);
        // Filter 0 is stored as "0" instead of the returned name, so "texture" also says that
        // texturing is off.
        setSetting("texture", filter == 0 ? std::string("0") : name);
        changed();
    }
    bool fastWithDepth() const { return trial.timeFrame(true) < kFrameTimeLimit; }
    bool fastWithoutDepth() const { return trial.timeFrame(false) < kFrameTimeLimit; }
    float time(bool depth) const { return trial.timeFrame(depth); }

private:
    void changed() const { trial.markSettingsChanged(); }
    const QualityTrial& trial;
};

void applyLowestPreset(TrialSettings& settings) {
    settings.set("blend", "0");
    settings.set("smooth", "0");
    settings.set("lighting", "0");
    settings.setQuality(0);
    // Dithering stays on even in the lowest preset; the last entry of kReductions is what turns it
    // off.
    settings.set("dither", "1");
    settings.set("shadows", "0");
    settings.set("enhancedradar", "0");
    settings.setFilter(0);
}

void applyFullPreset(TrialSettings& settings) {
    settings.set("blend", "1");
    settings.set("smooth", "1");
    settings.set("lighting", "1");
    settings.setFilter(6);
    settings.setQuality(2);
    settings.set("dither", "1");
    settings.set("shadows", "1");
    settings.set("enhancedradar", "1");
}

/// The cheapest of the four lowest combinations when even they are all too slow.
void keepFastestLowest(TrialSettings& settings, float a, float b, float c, float d) {
    // a and b are without blending, c and d with it; a and c are without the depth buffer, b and d
    // with it. Each test relies on the earlier ones having failed, so b need not be compared with
    // a again. Times of 3, 2, 4 and 5 choose b, and a tie goes to the later combination.
    if (a < b && a < c && a < d) {
        settings.set("zbuffer", "0");
        settings.set("blend", "0");
    } else if (b < c && b < d) {
        settings.set("zbuffer", "1");
        settings.set("blend", "0");
    } else if (c < d) {
        settings.set("zbuffer", "0");
        settings.set("blend", "1");
    } else {
        settings.set("zbuffer", "1");
        settings.set("blend", "1");
    }
}

/// One step down from the full settings: its message (empty for none) and the change.
struct Reduction {
    std::string_view message;
    void (*apply)(TrialSettings& settings);
};

// The steps add up and are taken in this order until a frame is fast enough, so shadows go first
// and dithering last. The lambdas capture nothing, which lets them convert to the plain function
// pointer.
constexpr std::array kReductions{
    Reduction{"", [](TrialSettings& s) { s.set("shadows", "0"); }},
    Reduction{"  medium quality", [](TrialSettings& s) { s.setQuality(1); }},
    Reduction{"  low quality", [](TrialSettings& s) { s.setQuality(0); }},
    Reduction{"  nearest texturing", [](TrialSettings& s) { s.setFilter(1); }},
    Reduction{"  no texturing", [](TrialSettings& s) { s.setFilter(0); }},
    Reduction{"  no blending", [](TrialSettings& s) { s.set("blend", "0"); }},
    Reduction{"  no smoothing", [](TrialSettings& s) { s.set("smooth", "0"); }},
    Reduction{"  no lighting", [](TrialSettings& s) { s.set("lighting", "0"); }},
    Reduction{"  no dithering", [](TrialSettings& s) { s.set("dither", "0"); }},
};

/// Fast enough as it stands: with the depth buffer when that is fast, else without.
bool fastEnough(const TrialSettings& settings) {
    // The order matters: when the first timing is fast the second is skipped and "zbuffer" stays
    // "1"; otherwise the second leaves it at "0".
    return settings.fastWithDepth() || settings.fastWithoutDepth();
}

} // namespace

void chooseRenderQuality(const QualityTrial& trial) {
    TrialSettings settings(trial);
    applyLowestPreset(settings);
    // This time is dropped; the frame is drawn before the four whose times are compared.
    settings.time(true);
    reportError("  lowest quality");

    const float a = settings.time(false);
    const float b = settings.time(true);
    settings.set("blend", "1");
    const float c = settings.time(false);
    const float d = settings.time(true);
    // All four must be over the limit to give up here. One combination within it is enough to go
    // on to texturing.
    if (a > kFrameTimeLimit && b > kFrameTimeLimit && c > kFrameTimeLimit && d > kFrameTimeLimit) {
        keepFastestLowest(settings, a, b, c, d);
        return;
    }
    // Blending is on at this point and stays on only if it cost nothing: with a and c both 10 and
    // b and d both 12 it is kept, with c at 11 it goes. This matters for the texture trial and its
    // fallback, as applyFullPreset turns blending on again.
    if (c > a || d > b || (c > b && d > a)) settings.set("blend", "0");

    settings.setFilter(1);
    settings.setQuality(1);
    reportError("  lowest quality with texture");
    if (settings.time(false) > kFrameTimeLimit || settings.time(true) > kFrameTimeLimit) {
        // Only the filter and the quality level go back, so the blending decision made above is
        // kept.
        settings.setFilter(0);
        settings.setQuality(0);
        return;
    }

    reportError("  full quality");
    applyFullPreset(settings);
    for (const Reduction& reduction : kReductions) {
        // Tested before reducing, so the full preset itself gets a chance and no step is taken
        // that is not needed.
        if (fastEnough(settings)) return;
        if (!reduction.message.empty()) reportError(reduction.message);
        reduction.apply(settings);
    }
    // Called for its effect: after the last reduction the frame is timed once more, so that
    // "zbuffer" fits the final settings even if nothing was fast enough.
    fastEnough(settings);
}

float timeTestFrame(ViewRenderer& renderer, bool depthBuffer) {
    setSetting("zbuffer", depthBuffer ? "1" : "0");
    if (depthBuffer) {
        glEnable(GL_DEPTH_TEST);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // The first frame with new settings also pays for what the driver makes on first use.
    renderer.requestDepthClear();
    renderer.render(true, false, false);
    // Waits for the untimed frame to finish, so that none of its work falls into the measured
    // time.
    glFinish();
    const Timestamp start = Timestamp::getCurrent();
    renderer.requestDepthClear();
    renderer.render(true, false, false);
    // Without this wait the clock would stop when the commands are queued, not when they are
    // drawn.
    glFinish();
    const Timestamp end = Timestamp::getCurrent();
    if (depthBuffer) glDisable(GL_DEPTH_TEST);
    return end - start;
}

void runPerformanceTest(ViewRenderer& renderer) {
    VariableDatabase& variables = VariableDatabase::instance();
    const float h = variables.eval(GameVariables::MuzzleHeight);
    const MainView& view = renderer.getMainView();
    ViewVolume& volume = renderer.getViewVolume();
    volume.setLens(kPi / 4.0f, 1.1f, 1.5f * variables.eval(GameVariables::WorldSize), view.getWidth(),
                   view.getHeight(), view.getViewHeight());
    // The eye is at muzzle height and looks along the y axis towards y = 10, where the wall's
    // first point lies.
    volume.placeEye({0.0f, 0.0f, h}, {0.0f, 10.0f, h});

    auto index = std::make_unique<ZBufferSceneIndex>();
    auto wall = std::make_unique<QuadWallSceneNode>(
        QuadWallSceneNode::Point{-10.0f, 10.0f, 0.0f}, QuadWallSceneNode::Point{20.0f, 0.0f, 0.0f},
        QuadWallSceneNode::Point{0.0f, 0.0f, 10.0f}, 1.0f, 1.0f, true);
    // The alpha of 0.5 makes the wall half transparent, so that blending has something to do in
    // the trials.
    const std::array<float, 4> color{1.0f, 1.0f, 1.0f, 0.5f};
    wall->setColorArray(color.data());
    wall->setTexturedColorArray(color.data());
    wall->setLitColorArray(color.data());
    wall->setLitTexturedColorArray(color.data());
    wall->setTexture(HUDuiWidget::getArrowTexture());
    wall->setMaterial(Material({1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, 0.0f));
    // The index takes over the wall, while the index itself stays owned by this function; the
    // renderer gets a bare pointer.
    index->insertFixed(std::move(wall));
    renderer.setSceneIndex(index.get());
    renderer.setDimmed(false);

    const QualityTrial trial{
        [&renderer](bool depth) { return timeTestFrame(renderer, depth); },
        [&renderer](int level) { renderer.setQualityLevel(level); },
        [](int filter) {
            // The filter is set before its name is asked for, so the name returned is that of the
            // new filter.
            Texture::setFilter(filter);
            return Texture::getFilterName();
        },
        [&renderer] { renderer.markSettingsChanged(); },
    };
    chooseRenderQuality(trial);

    // The index is destroyed when this function returns, so the renderer must let go of it first.
    renderer.setSceneIndex(nullptr);
}

} // namespace vorlak
