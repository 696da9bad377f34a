// The device names of Windows, which every folder seems to hold: reading one could wait on a
// serial port or a console, writing one loses the data. Neither opens.

#include "base/RegularFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <windows.h>

namespace vorlak {
namespace {

namespace fs = std::filesystem;

/// A folder whose full path is longer than the system's old limit of 260 characters, made for
/// one test and taken away level by level (a whole tree of such depth is not always walked).
class LongFolder {
public:
    LongFolder() {
        fs::path level = fs::temp_directory_path() / ("vorlak-long-" + std::to_string(GetCurrentProcessId()));
        levels_.push_back(level);
        for (const char letter : {'a', 'b', 'c'}) levels_.push_back(level /= std::string(100, letter));
        std::error_code error;
        fs::create_directories(level, error);
        made_ = fs::is_directory(level, error) && level.wstring().size() > MAX_PATH;
    }
    ~LongFolder() {
        std::error_code error;
        for (auto level = levels_.rbegin(); level != levels_.rend(); ++level) fs::remove(*level, error);
    }
    LongFolder(const LongFolder&) = delete;
    LongFolder& operator=(const LongFolder&) = delete;

    bool made() const { return made_; }
    fs::path operator/(const fs::path& name) const { return levels_.back() / name; }

private:
    std::vector<fs::path> levels_;
    bool made_ = false;
};

TEST(RegularFileWindows, ADeviceNameOpensNeitherWay) {
    const fs::path folder = fs::temp_directory_path();
    const LongFolder deep;
    // With an extension ("nul.txt") a recent system takes the name for an ordinary file.
    for (const fs::path& path :
         {fs::path("NUL"), fs::path("COM1"), fs::path("CON"), folder / "NUL", deep / "COM1"}) {
        SCOPED_TRACE(path.string());
        std::ifstream in;
        EXPECT_FALSE(openRegularFile(in, path, std::ios::binary));
        std::ofstream out;
        EXPECT_FALSE(openRegularFile(out, path, std::ios::binary | std::ios::trunc));
    }
}

TEST(RegularFileWindows, AFileUnderALongPathOpens) {
    const LongFolder deep;
    if (!deep.made()) GTEST_SKIP() << "the system takes no paths this long";
    const fs::path path = deep / "vorlak19.vkc";
    std::ofstream out;
    ASSERT_TRUE(openRegularFile(out, path, std::ios::binary | std::ios::trunc));
    out << "kept";
    out.close();
    std::ifstream in;
    ASSERT_TRUE(openRegularFile(in, path, std::ios::binary));
    std::string text;
    in >> text;
    EXPECT_EQ(text, "kept");
    in.close();
    std::error_code error;
    fs::remove(path, error);
}

} // namespace
} // namespace vorlak
