/*
 * Checks how materials, display lists and lights share and reuse their GL lists. Handles are
 * copied, compared and dropped, and GL is asked whether a list exists or which values a call has
 * set. The last test needs no context, as it looks at light arithmetic alone.
 */
#include "GlTestWindow.h"
#include "ogl/DisplayList.h"
#include "ogl/Light.h"
#include "ogl/Material.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorlak {
namespace {

using MaterialGl = testing_support::GlTest;

TEST_F(MaterialGl, EqualValuesShareOneRecordCompiledOnFirstUse) {
    const Material first({0.1f, 0.2f, 0.3f}, {0.0f, 0.0f, 0.5f}, 12.0f);
    const Material same({0.1f, 0.2f, 0.3f}, {0.0f, 0.0f, 0.5f}, 12.0f);
    // The next float above 0.2: even the smallest difference makes another material, so the
    // comparison has no tolerance.
    const Material nudged({0.1f, std::nextafter(0.2f, 1.0f), 0.3f}, {0.0f, 0.0f, 0.5f}, 12.0f);
    EXPECT_TRUE(first == same);
    EXPECT_TRUE(first != nudged);
    EXPECT_TRUE(Material() < first);
    EXPECT_FALSE(first < Material());
    // Exactly one of the two must hold, as a strict order requires for unequal values.
    EXPECT_NE(first < nudged, nudged < first);

    EXPECT_FALSE(first.isCompiled());
    first.execute();
    // Just the first handle was executed, so this shows that both use one record.
    EXPECT_TRUE(same.isCompiled());
    std::array<float, 4> specular{};
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular.data());
    EXPECT_EQ(specular, (std::array<float, 4>{0.1f, 0.2f, 0.3f, 1.0f}));
    Material().execute(); // nothing
}

TEST_F(MaterialGl, DisplayListIsNamedOnFirstBeginAndFreedWithItsLastHandle) {
    GLuint name = 0;
    {
        DisplayList list;
        EXPECT_EQ(list.getName(), 0u);
        list.execute(); // holds nothing yet: no call
        list.begin();
        glColor3f(0.25f, 0.5f, 0.75f);
        list.end();
        name = list.getName();
        EXPECT_TRUE(glIsList(name));
        const DisplayList copy = list;
        EXPECT_EQ(copy.getName(), name);
    }
    // The copy and the original both ended with the block; the list goes with the last of them.
    EXPECT_FALSE(glIsList(name));
}

using LightGl = testing_support::GlTest;

TEST_F(LightGl, CompilesEachSlotOnceAndRecyclesItsLists) {
    const int slots = Light::getMaxLights();
    ASSERT_GE(slots, 8);
    GLuint firstBase = 0;
    {
        Light light;
        firstBase = light.getListBase();
        light.setPosition({1.0f, 2.0f, 3.0f});
        light.setColor(0.5f, 0.25f, 1.0f);
        glMatrixMode(GL_MODELVIEW);
        // GL transforms a light position by the current modelview matrix when it is set, so the
        // identity is needed to read the same numbers back.
        glLoadIdentity();
        light.execute(2);
        std::array<float, 4> position{}, diffuse{};
        glGetLightfv(GL_LIGHT2, GL_POSITION, position.data());
        glGetLightfv(GL_LIGHT2, GL_DIFFUSE, diffuse.data());
        EXPECT_EQ(position, (std::array<float, 4>{1.0f, 2.0f, 3.0f, 1.0f}));
        EXPECT_EQ(diffuse, (std::array<float, 4>{0.5f, 0.25f, 1.0f, 1.0f}));

        // Unchanged, the slot's list is only called: GL changed behind it is set back by the call.
        glLightf(GL_LIGHT2, GL_CONSTANT_ATTENUATION, 9.0f);
        light.execute(2);
        float constant = 0.0f;
        glGetLightfv(GL_LIGHT2, GL_CONSTANT_ATTENUATION, &constant);
        EXPECT_EQ(constant, 1.0f);

        const int version = light.getVersion();
        light = light; // assigning itself changes nothing
        EXPECT_EQ(light.getVersion(), version);
    }
    const Light next;
    // The first light is gone by now, and its range of lists is given to the new one.
    EXPECT_EQ(next.getListBase(), firstBase);
}

TEST(Light, ImportanceFallsWithAttenuatedDistance) {
    Light light;
    EXPECT_EQ(light.getImportance({100.0f, 0.0f, 0.0f}), 1.0f); // directional
    light.setPosition({10.0f, 0.0f, 0.0f});
    EXPECT_EQ(light.getImportance({-500.0f, 0.0f, 0.0f}), 1.0f); // attenuation (1, 0, 0)
    light.setAttenuation(1, 0.1f);
    // The distance is 10, so the importance is 1 / (1 + 0.1 * 10) = 0.5.
    EXPECT_FLOAT_EQ(light.getImportance({0.0f, 0.0f, 0.0f}), 0.5f);
}

} // namespace
} // namespace vorlak
