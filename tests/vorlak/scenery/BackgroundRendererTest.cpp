/*
 * Draws whole frames of sky, ground, mountains, clouds and shadows into a test window and judges
 * them by reading pixels back. A test sets the drawing switches, gives the view a sun and moon
 * through setSky, which passes them on to the renderer, then calls drawFrame and counts or
 * averages colours. The view remembers the sun's direction and colour because drawFrame needs them
 * again for the light. Expected areas come from angles and the picture's size, with tolerances for
 * ragged edges. Variables and cached settings outlive a test, so the fixture puts those it lists
 * back to known values before the next one.
 */
#include "vorlak/scenery/BackgroundRenderer.h"

#include "GlTestWindow.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "media/PngWriter.h"
#include "ogl/Light.h"
#include "ogl/TextureLibrary.h"
#include "render/DrawNode.h"
#include "render/RenderSettings.h"
#include "render/SceneColors.h"
#include "render/ViewVolume.h"
#include "vorlak/scenery/SunAndMoon.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vorlak {
namespace {

using testing_support::countPixels;
using testing_support::kGlWindowSize;
using testing_support::Pixel;

constexpr float kPi = 3.1415927f;
constexpr int kSize = kGlWindowSize;

// Azimuth runs counter-clockwise from +x, so 0 is east and 90 is +y, and the result has length 1.
// For example (270, 60) gives about (0, -0.5, 0.87): high up and behind a viewer who looks along
// +y.
SkyDirection fromAzimuth(float azimuthDegrees, float heightDegrees) {
    const float a = azimuthDegrees * kPi / 180.0f;
    const float h = heightDegrees * kPi / 180.0f;
    return {std::cos(h) * std::cos(a), std::cos(h) * std::sin(a), std::sin(h)};
}

/// A view of fixed answers: an eye 2 units above the ground looking along +y (azimuth 90).
class FixedView : public SceneryView {
public:
    FixedView() { setLens(60.0f); }

    // Also puts the eye back at its standard place 2 units up, so a test that wants its own lens
    // and its own eye has to set the lens first.
    void setLens(float fovDegrees) {
        volume.setLens(fovDegrees * kPi / 180.0f, 1.0f, 2000.0f, kSize, kSize, kSize);
        volume.placeEye({0.0f, 0.0f, 2.0f}, {0.0f, 100.0f, 2.0f});
    }
    void placeEye(const std::array<float, 3>& eye) {
        // The target lies 100 units ahead at the eye's own height. The view stays level, which
        // keeps the horizon on the middle row whatever the height.
        volume.placeEye(eye, {eye[0], eye[1] + 100.0f, eye[2]});
    }

    /// Moves the sun and hands the sky to the background, as the view renderer does.
    void setSky(BackgroundRenderer& background, const SkyDirection& newSun, const SkyDirection& newMoon) {
        // The view's own fields are filled before setCelestial, which receives this view and may
        // ask it for the sun's colour.
        sunAt = newSun;
        sun = getSunColor(newSun);
        // Scales the colour until its largest part is 1, so (0.5, 0.4, 0.2) becomes (1, 0.8, 0.4).
        // A black sun would divide by zero, and the negated comparison gives it, and a value that
        // is not a number, a divisor of 1.
        float largest = std::max({sun.color[0], sun.color[1], sun.color[2]});
        if (!(largest > 0.0f)) largest = 1.0f;
        scaled = {sun.color[0] / largest, sun.color[1] / largest, sun.color[2] / largest};
        background.setCelestial(*this, newSun, newMoon);
    }

    // Not part of the SceneryView interface; drawFrame uses it to place the light.
    const SkyDirection& sunDirection() const { return sunAt; }

    int qualityLevel() const override { return quality; }
    int viewMode() const override { return 0; }
    SceneryViewRect viewRect() const override { return {0, 0, kSize, kSize, kSize}; }
    SkyColor sunColor() const override { return sun.color; }
    SkyColor sunScaledColor() const override { return scaled; }
    float sunBrightness() const override { return sun.brightness; }
    const CelestialMatrix& celestialMatrix() const override { return stars; }
    const ViewVolume& viewVolume() const override { return volume; }
    int lightCount() const override { return static_cast<int>(lights.size()); }
    const Light& light(int index) const override { return lights[static_cast<std::size_t>(index)]; }
    const DrawNodeList& shadowList() const override { return shadows; }

    int quality = 2;
    /// The celestial pole straight up: the sky of the north pole.
    CelestialMatrix stars{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Empty unless a test adds lamps, and read anew through lightCount and light, so lamps can be
    // added or cleared between two frames.
    std::vector<Light> lights;

private:
    ViewVolume volume;
    SkyDirection sunAt{0.0f, 0.0f, 1.0f};
    SunLight sun = getSunColor({0.0f, 0.0f, 1.0f});
    SkyColor scaled{1.0f, 1.0f, 0.8f};
    DrawNodeList shadows;
};

// Just stores the value. Tests follow a changed drawing switch with RenderSettings::markChanged,
// and a changed world size with the renderer's resize.
void setVariable(const char* name, const char* value) {
    VariableDatabase::instance().set(name, value, AccessLevel::Program);
}

/// Sky, ground and environment into the back buffer, as one frame draws them.
void drawFrame(BackgroundRenderer& background, const FixedView& view, bool blank = false) {
    // glClear obeys the scissor rectangle, so the test is turned off to clear the whole window.
    // The magenta it is cleared to marks pixels that no part of the scene covered, which
    // isClearColour then counts.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, kSize, kSize);
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, kSize, kSize);
    view.viewVolume().loadFarProjection();
    glLoadIdentity();
    glPushMatrix();
    // Must come before the light is placed: GL transforms a light's position by the modelview
    // matrix in force at the time of the call.
    view.viewVolume().applyView();
    // The sun's light, as the view renderer places it: lit states (clouds, mountains) need it.
    const SkyDirection& sun = view.sunDirection();
    // The fourth component of 0 makes this a direction, so the light falls in parallel from
    // infinitely far away.
    const std::array<float, 4> towardsSun{sun[0], sun[1], sun[2], 0.0f};
    const SkyColor color = view.sunColor();
    const std::array<float, 4> diffuse{color[0], color[1], color[2], 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, towardsSun.data());
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse.data());
    glEnable(GL_LIGHT0);
    background.setBlank(blank);
    background.renderSkyAndGround(view, true);
    background.renderEnvironment(view);
    glPopMatrix();
    DrawState::resetAll();
    glDisable(GL_LIGHT0);
    glDisable(GL_SCISSOR_TEST);
    // Returns once GL has carried out the frame, so the time limit in the grid test covers the
    // drawing itself and not merely the issuing of commands.
    glFinish();
}

/// Keeps the picture for a person to look at, when a folder is named for them.
void keepPicture(const std::string& name) {
    const char* folder = std::getenv("VORLAK_TEST_PICTURES");
    if (folder == nullptr || *folder == '\0') return;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSize) * kSize * 3);
    // Rows of three-byte pixels need not be a multiple of four bytes long. With the default
    // alignment of 4, GL could pad them and write past the end of the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    writePngFile(std::filesystem::path(folder) / (name + ".png"), {kSize, kSize, PngColourType::rgb, pixels});
}

int brightness(const Pixel& p) { return p[0] + p[1] + p[2]; }
bool isGreenGround(const Pixel& p) { return p[1] > p[0] + 20 && p[1] > p[2] + 20; }
bool isClearColour(const Pixel& p) { return p[0] > 200 && p[1] < 50 && p[2] > 200; }

/// Points much brighter than the pixel two to their right: stars, not a smooth sky.
int countBrightSpecks(int y0, int y1) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSize) * (y1 - y0) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, y0, kSize, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int count = 0;
    for (int y = 0; y < y1 - y0; ++y)
        for (int x = 0; x + 2 < kSize; ++x) {
            const auto at = [&](int px) {
                const std::size_t i = (static_cast<std::size_t>(y) * kSize + px) * 4;
                return pixels[i] + pixels[i + 1] + pixels[i + 2];
            };
            // The sums run from 0 to 765, and neighbouring pixels of a smooth sky differ by far
            // less than 90. Looking two pixels on lets a star two pixels wide count as well, once
            // for each of its columns, so the result counts bright pixels rather than stars.
            if (at(x) > at(x + 2) + 90) ++count;
        }
    return count;
}

// Uses countPixels merely to visit the pixels and ignores its count. The upper bounds are
// exclusive, and the rectangle must not be empty, since its area is the divisor.
double meanBrightness(int x0, int y0, int x1, int y1) {
    long total = 0;
    countPixels(x0, y0, x1, y1, [&](const Pixel& p) {
        total += brightness(p);
        return true;
    });
    return static_cast<double>(total) / ((x1 - x0) * (y1 - y0));
}

class BackgroundRendererTest : public testing_support::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip in the base SetUp leaves that function alone, not this one; without the check the
        // lines below would run for a test that is not going to take place.
        if (IsSkipped()) return;
        for (const char* name : {"texture", "lighting", "smooth", "shadows", "dither", "blend"})
            setVariable(name, "0");
        VariableCache::blend = false;
        setVariable("_worldSize", "400");
        // The moon test leaves this variable set, so it is removed here for whichever test runs
        // next.
        VariableDatabase::instance().unset("moonSegments", AccessLevel::Program);
        RenderSettings::markChanged();
    }
};

struct SkyCase {
    const char* name;
    SkyDirection sun;
    SkyDirection moon;
};

// The eye looks along azimuth 90 with the horizon across the middle of the picture.
const SkyCase kDay{"day", fromAzimuth(270.0f, 60.0f), fromAzimuth(200.0f, -30.0f)};
// The sun stands straight ahead, 4 degrees below the horizon, so its glow falls in the middle of
// the picture. At night it is 40 degrees down and behind the viewer.
const SkyCase kDusk{"dusk", fromAzimuth(90.0f, -4.0f), fromAzimuth(270.0f, -20.0f)};
const SkyCase kNight{"night", fromAzimuth(270.0f, -40.0f), fromAzimuth(200.0f, -30.0f)};

TEST_F(BackgroundRendererTest, DayDuskAndNight) {
    BackgroundRenderer background;
    FixedView view;
    const int horizon = kSize / 2;
    double skyAtNoon = 0.0;
    for (const SkyCase& c : {kDay, kDusk, kNight}) {
        SCOPED_TRACE(c.name);
        view.setSky(background, c.sun, c.moon);
        drawFrame(background, view);
        keepPicture(std::string("sky-") + c.name);

        // Everything is covered; the ground lies below the horizon and the sky above it.
        EXPECT_EQ(countPixels(0, 0, kSize, kSize, isClearColour), 0);
        // The four rows on either side of the horizon are left out, as the edge between ground and
        // sky may blend there.
        EXPECT_EQ(countPixels(0, 0, kSize, horizon - 4, isGreenGround), kSize * (horizon - 4));
        EXPECT_EQ(countPixels(0, horizon + 4, kSize, kSize, isGreenGround), 0);
        const double sky = meanBrightness(0, horizon + 4, kSize, kSize);
        // Compares the pointers, not the letters. That works because the loop's copies of the
        // cases keep the name pointer of the originals.
        if (c.name == kDay.name) skyAtNoon = sky;
        // Stars come out as soon as the sun is down.
        EXPECT_EQ(countBrightSpecks(horizon + 4, kSize) > 5, c.name != kDay.name)
            << countBrightSpecks(horizon + 4, kSize) << " specks";
    }
    // The day sky is blue and bright above the ground; the night sky is dark.
    view.setSky(background, kDay.sun, kDay.moon);
    // The loop ended on the night picture, so the day has to be drawn again before its pixels are
    // read.
    drawFrame(background, view);
    const Pixel high = testing_support::readPixel(kSize / 2, kSize - 2);
    EXPECT_GT(high[2], high[1]);
    EXPECT_GT(high[1], high[0]);
    EXPECT_GT(skyAtNoon, meanBrightness(0, 0, kSize, horizon - 4));

    view.setSky(background, kNight.sun, kNight.moon);
    drawFrame(background, view);
    EXPECT_LT(meanBrightness(0, horizon + 4, kSize, kSize), 0.3 * skyAtNoon);

    // At dusk the horizon glows red beneath the sun, and only there.
    view.setSky(background, kDusk.sun, kDusk.moon);
    drawFrame(background, view);
    // Six rows above the horizon in the middle column, right above the place where the sun went
    // down.
    const Pixel glow = testing_support::readPixel(kSize / 2, horizon + 6);
    EXPECT_GT(glow[0], glow[2] + 10);
    view.placeEye({0.0f, 0.0f, 2.0f});
    // The same dusk with the sun behind the viewer. The pixel read before now lies opposite the
    // sun and must show less red.
    view.setSky(background, fromAzimuth(270.0f, -4.0f), kDusk.moon);
    drawFrame(background, view);
    const Pixel away = testing_support::readPixel(kSize / 2, horizon + 6);
    EXPECT_LT(away[0], glow[0]);
}

TEST_F(BackgroundRendererTest, SunDiscInSunColour) {
    BackgroundRenderer background;
    FixedView view;
    // A low sun: 2 degrees up its light is the low sun's, a fifth of the way to the high sun's.
    const auto isSun = [](const Pixel& p) {
        return p[0] > 240 && p[1] > 150 && p[1] < 200 && p[2] > 80 && p[2] < 130;
    };
    // A narrow lens makes the disc (about 0.77 degrees across its radius) large.
    view.setLens(8.0f);
    view.setSky(background, fromAzimuth(90.0f, 2.0f), fromAzimuth(270.0f, -30.0f));
    drawFrame(background, view);
    keepPicture("sun");
    const int discPixels = countPixels(0, kSize / 2, kSize, kSize, isSun);
    // The disc's radius of 0.7718 degrees is set against the 4 degrees from the middle of the view
    // to its edge, then scaled by half the picture. A picture 100 pixels wide would give a radius
    // of 9.6 pixels and an area of about 292. At 2 degrees up the whole disc clears the horizon,
    // so it can be counted in the upper half alone.
    const double expected = kPi * std::pow(0.7718 / 4.0 * kSize / 2.0, 2.0);
    EXPECT_NEAR(discPixels, expected, 0.35 * expected);
    // Just below the horizon it is still drawn, and now in the low sun's colour.
    view.setSky(background, fromAzimuth(90.0f, -0.3f), fromAzimuth(270.0f, -30.0f));
    drawFrame(background, view);
    // The centre is 0.3 degrees down, so about 0.47 degrees of the disc still show above the
    // horizon while the stars are already on.
    EXPECT_TRUE(background.areStarsOn());
    EXPECT_EQ(countPixels(0, 0, kSize, kSize, isSun), 0);
    EXPECT_GT(countPixels(0, kSize / 2, kSize, kSize / 2 + 30,
                          [](const Pixel& p) { return p[0] > 240 && p[1] > 60 && p[1] < 130 && p[2] < 20; }),
              10);
}

TEST_F(BackgroundRendererTest, MoonShowsItsPhase) {
    BackgroundRenderer background;
    FixedView view;
    view.setLens(6.0f);
    // At 1.5 degrees up the disc spans roughly 0.73 to 2.27 degrees, entirely between the horizon
    // and the view's upper edge at 3 degrees.
    const SkyDirection moon = fromAzimuth(90.0f, 1.5f);
    const auto moonPixels = [](const Pixel& p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    // Draws a new frame at every call and counts the near-white pixels between the two columns, so
    // two calls with the same sun compare halves of equal pictures.
    const auto litPixels = [&](const SkyDirection& sun, int x0, int x1) {
        view.setSky(background, sun, moon);
        drawFrame(background, view);
        return countPixels(x0, 0, x1, kSize, moonPixels);
    };
    // Full opposite the sun, half at right angles, nothing beside it.
    const int full = litPixels(fromAzimuth(270.0f, -30.0f), 0, kSize);
    keepPicture("moon-full");
    const double disc = kPi * std::pow(0.7718 / 3.0 * kSize / 2.0, 2.0);
    EXPECT_NEAR(full, disc, 0.35 * disc);
    // The sun to the east (azimuth 0, on the right of a view along +y): the right half is lit.
    const SkyDirection east = fromAzimuth(0.0f, -20.0f);
    const int half = litPixels(east, 0, kSize);
    keepPicture("moon-half");
    EXPECT_NEAR(static_cast<double>(half) / full, 0.5, 0.12);
    EXPECT_GT(litPixels(east, kSize / 2, kSize), 3 * litPixels(east, 0, kSize / 2));
    // Sun and moon stand almost in the same direction, so the lit side faces away from the viewer.
    EXPECT_LT(litPixels(fromAzimuth(90.0f, -0.2f), 0, kSize), 10);

    // An unset, tiny or huge count of strip divisions still gives a whole disc.
    for (const char* segments : {"", "0", "1", "-7", "1e30", "nan", "12"}) {
        SCOPED_TRACE(segments);
        if (*segments == '\0')
            VariableDatabase::instance().unset("moonSegments", AccessLevel::Program);
        else
            setVariable("moonSegments", segments);
        // Measured against the full moon drawn earlier with the variable unset. Zero, negative,
        // enormous and non-numeric counts must all come out as a disc within a tenth of that area.
        EXPECT_NEAR(litPixels(fromAzimuth(270.0f, -30.0f), 0, kSize), full, 0.1 * full);
    }
}

TEST_F(BackgroundRendererTest, SimpleModeClearsSkyAndGround) {
    BackgroundRenderer background;
    FixedView view;
    view.quality = 0;
    view.setSky(background, kDay.sun, kDay.moon);
    for (const bool zone : {false, true}) {
        background.setZoneView(zone);
        drawFrame(background, view);
        keepPicture(zone ? "simple-zone" : "simple");
        // 0.25, 0.55 and 0.86 of 255 are about 64, 140 and 219. The sky has the same colour in
        // both passes, since the zone view changes the ground alone.
        const Pixel sky = testing_support::readPixel(10, kSize - 10);
        EXPECT_NEAR(sky[0], 0.25 * 255, 2);
        EXPECT_NEAR(sky[1], 0.55 * 255, 2);
        EXPECT_NEAR(sky[2], 0.86 * 255, 2);
        const Pixel ground = testing_support::readPixel(10, 10);
        // Comes to 0.3625 * 255, about 92. The ordinary view has this level in green alone; the
        // zone view has it in red and blue with no green.
        const double green = (0.1 + 0.15 * 1.75) * 255;
        EXPECT_NEAR(ground[1], zone ? 0.0 : green, 2);
        EXPECT_NEAR(ground[0], zone ? green : 0.0, 2);
        EXPECT_NEAR(ground[2], zone ? green : 0.0, 2);
    }
}

TEST_F(BackgroundRendererTest, EveryStyleAndQualityDrawsWithoutErrors) {
    BackgroundRenderer background;
    FixedView view;
    Light lamp;
    lamp.setPosition({0.0f, 20.0f, 3.0f});
    lamp.setColor(1.0f, 0.8f, 0.2f);
    // Gives the frames below a light to deal with, so those with lighting on do not run with an
    // empty light list.
    view.lights.push_back(lamp);
    for (const SkyCase& c : {kDay, kDusk, kNight})
        for (int quality = 0; quality <= 3; ++quality)
            for (int flags = 0; flags < 32; ++flags) {
                // Names the combination in a failure message: three skies, four qualities and 32
                // switch settings make 384 frames. The five bits drive texture, lighting, smooth,
                // shadows and blend.
                SCOPED_TRACE(std::string(c.name) + " quality " + std::to_string(quality) + " flags " +
                             std::to_string(flags));
                setVariable("texture", flags & 1 ? "1" : "0");
                setVariable("lighting", flags & 2 ? "1" : "0");
                setVariable("smooth", flags & 4 ? "1" : "0");
                setVariable("shadows", flags & 8 ? "1" : "0");
                VariableCache::blend = (flags & 16) != 0;
                RenderSettings::markChanged();
                view.quality = quality;
                view.setSky(background, c.sun, c.moon);
                // Zone view and blank view follow from remainders instead of bits of their own.
                // They still occur alone, together (flags 0, 15 and 30) and not at all, without
                // four times as many frames.
                background.setZoneView(flags % 3 == 0);
                drawFrame(background, view, flags % 5 == 0);
                EXPECT_EQ(countPixels(0, 0, kSize, kSize, isClearColour), 0);
                // Taken after each frame, so an error is reported under the combination that
                // caused it.
                EXPECT_EQ(testing_support::takeGlError(), static_cast<GLenum>(GL_NO_ERROR));
            }
}

TEST_F(BackgroundRendererTest, ZoneViewGroundIsMagenta) {
    BackgroundRenderer background;
    FixedView view;
    view.setSky(background, kDay.sun, kDay.moon);
    background.setZoneView(true);
    drawFrame(background, view);
    const Pixel ground = testing_support::readPixel(kSize / 2, 10);
    // 0.35 * 255 is about 89. This is the ground at the default quality of 2, slightly darker than
    // the 92 of simple mode.
    EXPECT_NEAR(ground[0], 0.35 * 255, 2);
    EXPECT_NEAR(ground[1], 0, 2);
    EXPECT_NEAR(ground[2], 0.35 * 255, 2);
}

TEST_F(BackgroundRendererTest, GroundLightPoolsUnderLampsAtNight) {
    setVariable("lighting", "1");
    VariableCache::blend = true;
    RenderSettings::markChanged();
    BackgroundRenderer background;
    FixedView view;
    // From 6 units up, the ground below the lamp, 15 units ahead, lies about 22 degrees under the
    // horizon. The picture's lower edge is 30 degrees down, so the pool of light is in view.
    view.placeEye({0.0f, 0.0f, 6.0f});
    Light lamp;
    lamp.setPosition({0.0f, 15.0f, 2.0f});
    lamp.setColor(1.0f, 1.0f, 1.0f);
    view.lights.push_back(lamp);
    view.setSky(background, kNight.sun, kNight.moon);
    drawFrame(background, view);
    keepPicture("ground-light");
    const double lit = meanBrightness(kSize / 2 - 4, 20, kSize / 2 + 4, 40);
    // Changes nothing but the lamps: same sky, same eye, same strip of pixels. The difference in
    // brightness is therefore the lamp's doing.
    view.lights.clear();
    drawFrame(background, view);
    EXPECT_GT(lit, meanBrightness(kSize / 2 - 4, 20, kSize / 2 + 4, 40) + 30);
}

TEST_F(BackgroundRendererTest, GridStaysBoundedForWildEyes) {
    BackgroundRenderer background;
    FixedView view;
    view.quality = 1;
    view.setSky(background, kDay.sun, kDay.moon);
    // The last two heights defeat loops that count lines up to a limit taken from the eye's
    // position, which is why the frame is timed as well.
    for (const float height : {2.0f, 1e6f, 1e30f, INFINITY, NAN}) {
        SCOPED_TRACE(height);
        view.placeEye({0.0f, 0.0f, height});
        const auto start = std::chrono::steady_clock::now();
        drawFrame(background, view);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
    // The loop leaves the eye at a height that is not a number, so an ordinary one is set before
    // the grid is looked at.
    view.placeEye({0.0f, 0.0f, 2.0f});
    drawFrame(background, view);
    keepPicture("grid");
    // The lines show on the ground, also in a blank view; the highest quality has none.
    const auto gridPixels = [] {
        return countPixels(0, 0, kSize, kSize / 2, [](const Pixel& p) { return p[2] > 40; });
    };
    EXPECT_GT(gridPixels(), 20);
    drawFrame(background, view, true);
    EXPECT_GT(gridPixels(), 20);
    view.quality = 3;
    drawFrame(background, view);
    EXPECT_EQ(gridPixels(), 0);
}

TEST_F(BackgroundRendererTest, NewContextKeepsTheHour) {
    BackgroundRenderer background;
    FixedView view;
    view.setSky(background, kNight.sun, kNight.moon);
    drawFrame(background, view);
    const int before = countBrightSpecks(kSize / 2 + 4, kSize);
    const double skyBefore = meanBrightness(0, kSize / 2 + 4, kSize, kSize);
    testing_support::remakeGlContext();
    // No setSky comes between the new context and this frame. The renderer has to bring back sky
    // and stars from the sun and moon it was given before.
    drawFrame(background, view);
    EXPECT_TRUE(background.areStarsOn());
    // Exactly the same number is expected, because the stars must return to the same places in the
    // sky.
    EXPECT_EQ(countBrightSpecks(kSize / 2 + 4, kSize), before);
    EXPECT_NEAR(meanBrightness(0, kSize / 2 + 4, kSize, kSize), skyBefore, 1.0);
    // A new world size keeps it too.
    setVariable("_worldSize", "600");
    background.resize();
    drawFrame(background, view);
    EXPECT_TRUE(background.areStarsOn());
    // Entry 4 is the pyramid's tip, whose height is 1.3 times the world size: 780 for a size of
    // 600. The test repeats the float expression so that the two can be compared exactly.
    EXPECT_EQ(BackgroundRenderer::skyPyramid()[4][2], 1.3f * 600.0f);
}

TEST_F(BackgroundRendererTest, CloudDriftWraps) {
    BackgroundRenderer background;
    background.addCloudDrift(299.7f, 0.0f);
    // The drift is kept as a fraction of 300 units, from 0 up to 1: 299.7 / 300 = 0.999. One unit
    // more gives 1.00233, which wraps to 0.00233, and -3 gives -0.01, which wraps to 0.99.
    EXPECT_NEAR(background.getCloudDrift()[0], 0.999f, 1e-5f);
    background.addCloudDrift(1.0f, -3.0f);
    EXPECT_NEAR(background.getCloudDrift()[0], 0.0023333f, 1e-5f);
    EXPECT_NEAR(background.getCloudDrift()[1], 0.99f, 1e-5f);
}

/// A wall across the view, 20 ahead: its shadow falls on the ground beyond it, away from the sun.
class WallPiece : public DrawNode {
public:
    // The middle of the wall, which is 10 wide and 20 high.
    const float* anchorPoint() const override { return anchor.data(); }
    void draw() override {
        // Goes through sceneColor3f so that the colour can be held back while shadows are drawn. A
        // direct glColor3f would paint the shadow white, and the test counts black pixels.
        sceneColor3f(1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex3f(-5.0f, 20.0f, 0.0f);
        glVertex3f(5.0f, 20.0f, 0.0f);
        glVertex3f(5.0f, 20.0f, 20.0f);
        glVertex3f(-5.0f, 20.0f, 20.0f);
        glEnd();
    }

private:
    std::array<float, 3> anchor{0.0f, 20.0f, 10.0f};
};

class ShadowView : public FixedView {
public:
    // Answers with the public list below instead of the base's private one, which stays empty, so
    // a test can add nodes that cast shadows.
    const DrawNodeList& shadowList() const override { return shadows; }
    DrawNodeList shadows;
};

TEST_F(BackgroundRendererTest, ShadowsLieOnTheGroundAwayFromTheSun) {
    BackgroundRenderer background;
    ShadowView view;
    view.placeEye({0.0f, 0.0f, 6.0f});
    WallPiece wall;
    view.shadows.append(wall);
    // Sets the switch on every call, so the order of the calls below does not matter, and counts
    // black pixels in the lower half, where the ground is.
    const auto shadowPixels = [&](const char* shadows, const SkyDirection& sun) {
        setVariable("shadows", shadows);
        RenderSettings::markChanged();
        view.setSky(background, sun, kDay.moon);
        drawFrame(background, view);
        return countPixels(0, 0, kSize, kSize / 2, testing_support::isBlack);
    };
    // The sun behind the viewer at 60 degrees: the wall's shadow reaches 11.5 beyond it, a band
    // some 12 rows high and 40 wide, half of it stippled.
    const int shadow = shadowPixels("1", kDay.sun);
    keepPicture("shadow");
    EXPECT_GT(shadow, 100);
    EXPECT_LT(shadow, 600);
    // Only the colours of the nodes are held back; the wall itself stays undrawn.
    EXPECT_FALSE(areSceneColorsSuppressed());
    EXPECT_EQ(shadowPixels("0", kDay.sun), 0);
    // A sun too low casts none, and a blank view shows none.
    EXPECT_EQ(shadowPixels("1", fromAzimuth(270.0f, 2.0f)), 0);
    // Set by hand because the helper cannot draw a blank view. Switch and sun match the first
    // count, so the blank view is the reason for the missing shadow.
    setVariable("shadows", "1");
    RenderSettings::markChanged();
    view.setSky(background, kDay.sun, kDay.moon);
    drawFrame(background, view, true);
    EXPECT_EQ(countPixels(0, 0, kSize, kSize / 2, testing_support::isBlack), 0);
}

Texture solidTexture(int width, int height, std::array<std::uint8_t, 4> rgba) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    // Uses the last of the texture filters, one below their count.
    return Texture(width, height, pixels, Texture::kFilterCount - 1, true, 0);
}

TEST_F(BackgroundRendererTest, MountainsAndCloudsWithTextures) {
    auto& library = TextureLibrary::instance();
    // The pictures must be in the shared library before the renderer is built, as the mountain
    // count and the clouds are asked for straight after its construction. Strong red is found in
    // neither the day sky nor the ground, so red pixels can be counted as mountain.
    library.addTexture("mountain1", solidTexture(64, 256, {200, 40, 40, 255}));
    library.addTexture("mountain2", solidTexture(64, 256, {200, 40, 40, 255}));
    library.addTexture("clouds", solidTexture(64, 64, {255, 255, 255, 255}));
    VariableCache::tankHeight = 2.05f;
    BackgroundRenderer background;
    ASSERT_EQ(background.getMountainCount(), 2);
    ASSERT_TRUE(background.hasClouds());

    FixedView view;
    const auto isMountain = [](const Pixel& p) { return p[0] > 150 && p[1] < 80 && p[2] < 80; };
    const auto isCloud = [](const Pixel& p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    // Sets all three inputs on every call, so a frame does not depend on the one before it.
    const auto draw = [&](int quality, bool textured, bool blend) {
        setVariable("texture", textured ? "1" : "0");
        VariableCache::blend = blend;
        RenderSettings::markChanged();
        view.quality = quality;
        view.setSky(background, kDay.sun, kDay.moon);
        drawFrame(background, view);
    };
    // The ring stands on the horizon, 180 high at 900: up to 11 degrees, 24 rows; the cloud layer
    // fades in above 3.5 degrees and covers its upper part.
    draw(2, true, true);
    keepPicture("mountains-clouds");
    // On average more than 5 of the 20 rows above the horizon must be red, since the clouds hide
    // part of the ring. Without clouds, further down, more than 18 of the 20 are required.
    EXPECT_GT(countPixels(0, kSize / 2, kSize, kSize / 2 + 20, isMountain), kSize * 5);
    EXPECT_EQ(countPixels(0, kSize / 2 + 30, kSize, kSize, isMountain), 0);
    EXPECT_GT(countPixels(0, kSize / 2 + 30, kSize, kSize, isCloud), kSize * 10);
    // Without blending no clouds, without textures neither; below quality 2 neither.
    draw(2, true, false);
    keepPicture("mountains");
    EXPECT_EQ(countPixels(0, kSize / 2 + 30, kSize, kSize, isCloud), 0);
    EXPECT_GT(countPixels(0, kSize / 2, kSize, kSize / 2 + 20, isMountain), kSize * 18);
    draw(2, false, true);
    EXPECT_EQ(countPixels(0, 0, kSize, kSize, isMountain), 0);
    // Textures and blending are both on here, so the lower quality alone has to keep mountains and
    // clouds away.
    draw(1, true, true);
    EXPECT_EQ(countPixels(0, 0, kSize, kSize, isMountain), 0);
    EXPECT_EQ(countPixels(0, kSize / 2 + 2, kSize, kSize, isCloud), 0);
    // A ground texture that is missing leaves the textured ground white.
    const Pixel ground = testing_support::readPixel(kSize / 2, 5);
    EXPECT_GT(ground[0], 240);
    EXPECT_GT(ground[1], 240);
}

} // namespace
} // namespace vorlak
