// The device names of Windows, which every folder seems to hold: reading one could wait on a
// serial port or a console, writing one loses the data. Neither opens.

#include "base/RegularFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace vorlak {
namespace {

namespace fs = std::filesystem;

TEST(RegularFileWindows, ADeviceNameOpensNeitherWay) {
    const fs::path folder = fs::temp_directory_path();
    // With an extension ("nul.txt") a recent system takes the name for an ordinary file.
    for (const fs::path& path : {fs::path("NUL"), fs::path("COM1"), fs::path("CON"), folder / "NUL"}) {
        SCOPED_TRACE(path.string());
        std::ifstream in;
        EXPECT_FALSE(openRegularFile(in, path, std::ios::binary));
        std::ofstream out;
        EXPECT_FALSE(openRegularFile(out, path, std::ios::binary | std::ios::trunc));
    }
}

} // namespace
} // namespace vorlak
