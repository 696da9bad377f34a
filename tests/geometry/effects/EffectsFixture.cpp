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

namespace {

AppWindow* openWindow() { return testing_support::openTestWindow(kWidth, kHeight); }

} // namespace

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
    const PngPicture png{kWidth, kHeight, PngColourType::rgba,
                         std::span(reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size() * 4)};
    writePngFile(name + ".png", png);
}

bool isLit(const Pixel& pixel) { return pixel[0] + pixel[1] + pixel[2] > 60; }

void EffectsTest::SetUp() {
    window = openWindow();
    if (!window) GTEST_SKIP() << "no display for an OpenGL context";
    window->makeCurrent();
    setVariable("maxQuality", "3");
    setVariable("zbuffer", "1");
    for (const char* name : {"texture", "lighting", "smooth"}) setVariable(name, "1");
    setVariable("_worldSize", "800");
    VariableCache::blend = true;
    VariableCache::flagPoleSize = 0.8f;
    VariableCache::flagPoleWidth = 0.025f;
    view.emplace(*window);
    renderer.emplace(*view);
    renderer->setQualityLevel(2);
    while (glGetError() != GL_NO_ERROR) {
    }
}

void EffectsTest::TearDown() {
    if (!window) return;
    renderer->setSceneIndex(nullptr);
    renderer.reset();
    view.reset();
    DrawState::resetAll();
    glDisable(GL_SCISSOR_TEST);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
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

    view->setViewportMode(0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, view->getWidth(), view->getHeight());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ViewVolume& volume = renderer->getViewVolume();
    volume.setLens(1.0f, 0.2f, 1200.0f, view->getWidth(), view->getHeight(), view->getViewHeight());
    volume.placeEye(eye, target);
    renderer->render(true, false, false);
    glFinish();

    Picture picture;
    picture.pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());

    renderer->setSceneIndex(nullptr);
    scene.clearMoving();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return picture;
}

} // namespace vorlak::effects_test
