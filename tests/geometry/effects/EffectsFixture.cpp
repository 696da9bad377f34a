/*
 * Draws a handful of scene nodes through the view renderer into a small window and turns the back
 * buffer into a Picture whose pixels can be counted or saved. Settings live in process-wide state,
 * the variable database and the variable cache, so SetUp writes them before the base fixture
 * starts and the setters tell the renderer when one changes later. drawFrame fills an index, lends
 * it to the renderer for one frame, and takes it back.
 */
#include "EffectsFixture.h"

#include "GlTestWindow.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "geometry/effects/SphereSceneNode.h"
#include "media/PngWriter.h"
#include "ogl/DrawState.h"
#include "ogl/OpenGl.h"
#include "ogl/TextureLibrary.h"
#include "render/MainView.h"
#include "render/ZBufferSceneIndex.h"
#include "system/AppWindow.h"

#include <cstdlib>
#include <memory>

namespace vorlak::effects_test {

void setVariable(const char* name, const char* value) {
    VariableDatabase::instance().set(name, value, AccessLevel::Program);
}

const Texture& gamePicture(const char* name) {
    setVariable("directory", VORLAK_DATA_DIRECTORY);
    return *TextureLibrary::instance().getTexture(name, true);
}

int Picture::count(int x0, int y0, int x1, int y1, const std::function<bool(const Pixel&)>& test) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
    return n;
}

void Picture::save(const std::string& name) const {
    // A Pixel is four bytes, so the full 320 by 240 picture is passed on as 307200 bytes.
    const PngPicture png{kWidth, kHeight, PngColourType::rgba,
                         std::span(reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size() * 4)};
    writePngFile(name + ".png", png);
}

// The bytes add up as int and cannot wrap: (20, 20, 20) gives 60 and is dark, (21, 20, 20) is lit.
// Alpha is not counted.
bool isLit(const Pixel& pixel) { return pixel[0] + pixel[1] + pixel[2] > 60; }

void EffectsTest::SetUp() {
    setVariable("maxQuality", "3");
    setVariable("zbuffer", "1");
    for (const char* name : {"texture", "lighting", "smooth"}) setVariable(name, "1");
    setVariable("_worldSize", "800");
    VariableCache::blend = true;
    VariableCache::flagPoleSize = 0.8f;
    VariableCache::flagPoleWidth = 0.025f;
    SceneViewTest::SetUp();
    if (!window) return;
    renderer->setQualityLevel(2);
}

void EffectsTest::setBlend(bool on) {
    VariableCache::blend = on;
    renderer->markSettingsChanged();
}

void EffectsTest::setTexture(bool on) {
    setVariable("texture", on ? "1" : "0");
    renderer->markSettingsChanged();
}

Picture EffectsTest::drawFrame(const std::vector<SceneNode*>& nodes, const Point& eye, const Point& target,
                               SceneIndex* index) {
    ZBufferSceneIndex ownIndex;
    SceneIndex& scene = index ? *index : ownIndex;
    for (SceneNode* node : nodes) {
        if (auto* sphere = dynamic_cast<SphereSceneNode*>(node))
            scene.insertMovingSphere(*sphere);
        else
            scene.insertMoving(*node);
    }
    renderer->setSceneIndex(&scene);
    renderFrame({0.2f, 1200.0f}, eye, target);

    Picture picture;
    picture.pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
    testing_support::readBackBuffer(0, 0, kWidth, kHeight, GL_RGBA, picture.pixels.data());

    // The local index dies on return, so the renderer must let go of it first.
    renderer->setSceneIndex(nullptr);
    scene.clearMoving();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return picture;
}

} // namespace vorlak::effects_test
