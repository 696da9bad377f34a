/*
 * Checks that TextureLibrary finds pictures by name, keeps one handle for a name, reports a failed
 * load once and makes its noise texture without a file. The fixture writes two PNG files into a
 * temporary folder and points the program's variables at it before a test asks for a texture.
 * Messages go through the error callback into a list that the tests search. TearDown undoes these
 * global settings, then lets the base fixture finish.
 */
#include "ogl/TextureLibrary.h"
#include "GlTestWindow.h"
#include "config/ErrorReporting.h"
#include "config/TranslationCatalog.h"
#include "config/VariableDatabase.h"
#include "media/PngWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace vorlak {
namespace {

// At namespace scope because the callback is a plain function and has no object to reach its list
// through.
std::vector<std::string> reports;
void collectReport(const char* message) { reports.emplace_back(message); }

/// A data directory of its own with two small pictures, and an empty folder of alternative images.
class TextureLibraryGl : public testing_support::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // The base fixture may skip the test, and a return here does not stop TearDown from
        // running. TearDown therefore asks IsSkipped() too; otherwise it would install the null
        // `previous` as the callback.
        if (IsSkipped()) return;
        // The random suffix keeps test programs running at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() /
                 ("vorlak-texture-library-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder / "alternative");
        const std::vector<std::uint8_t> pixels(4 * 2 * 4, 200);
        const PngPicture picture{4, 2, PngColourType::rgba, pixels};
        ASSERT_TRUE(writePngFile(folder / "bricks.png", picture));
        ASSERT_TRUE(writePngFile(folder / "tiles.png", picture));
        auto& variables = VariableDatabase::instance();
        variables.set("directory", folder.string(), AccessLevel::Program);
        variables.set("altImageDir", (folder / "alternative").string(), AccessLevel::Program);
        catalogs = std::make_unique<TranslationCatalogSet>(folder.string(), "vorlak");
        catalogs->getCatalog("default", true);
        previous = setErrorCallback(&collectReport);
        // Drops what an earlier test collected, since the list outlives the fixture.
        reports.clear();
    }
    void TearDown() override {
        if (!IsSkipped()) {
            setErrorCallback(previous);
            catalogs.reset();
            VariableDatabase::instance().unset("altImageDir", AccessLevel::Program);
            VariableDatabase::instance().unset("directory", AccessLevel::Program);
            std::error_code ignored;
            // With an error code the call does not throw, so a folder that cannot be removed does
            // not fail the test.
            std::filesystem::remove_all(folder, ignored);
        }
        GlTest::TearDown();
    }

    std::filesystem::path folder;
    std::unique_ptr<TranslationCatalogSet> catalogs;
    ErrorCallback* previous = nullptr;
};

TEST_F(TextureLibraryGl, LoadsEachNameOnceAndRemembersFailures) {
    auto& library = TextureLibrary::instance();
    const Texture* bricks = library.getTexture("bricks", true);
    ASSERT_NE(bricks, nullptr);
    EXPECT_TRUE(bricks->isValid());
    EXPECT_EQ(bricks->getWidth(), 4);
    EXPECT_EQ(library.getTexture("bricks", true), bricks);      // the same stored handle
    EXPECT_TRUE(library.getTexture("tiles", false)->isValid()); // not in the alternative folder

    const Texture* missing = library.getTexture("nowhere", true);
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->isValid());
    // The second request must stay silent: the failure is remembered, and the count below stays at
    // 1. An unknown name still gets a handle, though an invalid one, whereas the empty name gets a
    // null pointer.
    library.getTexture("nowhere", true);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "cannot load texture: nowhere"), 1);

    EXPECT_EQ(library.getTexture("", true), nullptr);
    EXPECT_FALSE(loadImage(""));
    EXPECT_TRUE(loadImage("tiles"));
    EXPECT_EQ(reports.back(), "loading tiles");
}

TEST_F(TextureLibraryGl, NoiseIsMadeInCodeAndFilteredNearest) {
    const Texture* noise = TextureLibrary::instance().getTexture("noise", false);
    ASSERT_NE(noise, nullptr);
    ASSERT_TRUE(noise->isValid());
    EXPECT_EQ(noise->getWidth(), 128);
    EXPECT_TRUE(noise->hasAlpha());
    // Asks for the finest filter, so GL_NEAREST below can only come from the texture's own limit.
    Texture::setFilter(6);
    noise->execute();
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(filter, GL_NEAREST);
}

} // namespace
} // namespace vorlak
