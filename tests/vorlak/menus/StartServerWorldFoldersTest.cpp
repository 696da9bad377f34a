// The world files that the start-server menu offers from its two folders: the data directory and
// "My Vorlak Files" in the documents folder, which the test points at folders of its own.

#include "vorlak/menus/StartServerMenu.h"

#include "config/VariableDatabase.h"
#include "support/Environment.h"
#include "vorlak/menus/HUDuiChoice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vorlak {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// Builds a menu over two temporary folders and compares its world rows and the path stored for
// each name. SetUp points the "directory" variable at one folder and XDG_DOCUMENTS_DIR at the
// parent of the other, and both must be set before a menu is built. Each test then creates its
// files, builds the menu and reads the rows through rows(). TearDown gives the variable and the
// environment back before it deletes the folders.
class StartServerWorldFolders : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("start server worlds " + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        fs::remove_all(root);
        data = root / "data";
        own = root / "documents" / "My Vorlak Files";
        fs::create_directories(data);
        fs::create_directories(own);
        // The value is copied before the environment changes, because the pointer from getenv may
        // not outlive that change. The optional stays empty if the variable was unset, so TearDown
        // can tell unset from empty.
        if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR")) savedDocuments = documents;
        test::setEnvironment("XDG_DOCUMENTS_DIR", (root / "documents").string());
        VariableDatabase::instance().set("directory", data.string(), AccessLevel::Program);
    }
    void TearDown() override {
        VariableDatabase::instance().unset("directory", AccessLevel::Program);
        if (savedDocuments)
            test::setEnvironment("XDG_DOCUMENTS_DIR", *savedDocuments);
        else
            test::clearEnvironment("XDG_DOCUMENTS_DIR");
        fs::remove_all(root);
    }
    static void touch(const fs::path& file) { std::ofstream(file) << "world\nend\n"; }
    static Words rows(const StartServerMenu& menu) { return menu.choice(ServerChoice::WorldMap).getList(); }

    fs::path root;
    fs::path data;
    fs::path own;
    std::optional<std::string> savedDocuments;
};

TEST_F(StartServerWorldFolders, TheDataDirectoryFirstThenThePlayersOwnFolder) {
    touch(data / "b.vkw");
    touch(data / "a.vkw");
    touch(own / "mine.vkw");
    const StartServerMenu menu;
    // The files of the data directory were created as b, then a, so the expected order comes from
    // sorting. The player's own file follows them.
    EXPECT_EQ(rows(menu), (Words{"random map", "a.vkw", "b.vkw", "mine.vkw"}));
    EXPECT_EQ(fs::path(menu.getWorldFiles().at("mine.vkw")), own / "mine.vkw");
    EXPECT_EQ(fs::path(menu.getWorldFiles().at("a.vkw")), data / "a.vkw");
}

TEST_F(StartServerWorldFolders, AWorldInThePlayersFolderAloneIsOffered) {
    touch(own / "saved world.vkw");
    const StartServerMenu menu;
    EXPECT_EQ(rows(menu), (Words{"random map", "saved world.vkw"}));
    EXPECT_EQ(fs::path(menu.getWorldFiles().at("saved world.vkw")), own / "saved world.vkw");
}

// Rows are keyed by file name, so "town.vkw" appears once, and the path stored for it is the one
// in the player's folder. "zoo.vkw" has no namesake and simply adds a row.
TEST_F(StartServerWorldFolders, ANameInBothFoldersIsOneRowForThePlayersOwnFile) {
    touch(data / "town.vkw");
    touch(own / "town.vkw");
    touch(own / "zoo.vkw");
    const StartServerMenu menu;
    EXPECT_EQ(rows(menu), (Words{"random map", "town.vkw", "zoo.vkw"}));
    EXPECT_EQ(fs::path(menu.getWorldFiles().at("town.vkw")), own / "town.vkw");
}

} // namespace
} // namespace vorlak
