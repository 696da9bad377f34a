// The built program ending on a fatal error at start-up: what the player reads, the exit code, and
// an exit that comes while the audio thread mixes, which must leave that thread nothing freed.

#include "ChildProgram.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>

namespace vorlak {
namespace {

constexpr int kWaitMs = 60000;

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool hasSanitizerReport(const std::string& output) {
    return output.find("Sanitizer") != std::string::npos ||
           output.find("runtime error:") != std::string::npos;
}

/// A copy of the data folder that a test may damage, and a working folder with no data in it.
class ProgramExitTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root / "work");
        std::filesystem::copy(VORLAK_DATA_DIRECTORY, data, std::filesystem::copy_options::recursive);
    }

    /// Starts a run of the program with a home of its own (a configuration there, so no speed test)
    /// and sound on, reading from the data folder given.
    bool start(test::ChildProgram& program, int run, const std::filesystem::path& dataFolder) {
        const auto home = root / ("home" + std::to_string(run));
        std::filesystem::create_directories(home / "My Vorlak Files");
        std::ofstream(home / "My Vorlak Files" / "vorlak19.vkc") << "set email me@here\n";
        return program.start(VORLAK_PROGRAM, {"-window", "-directory", dataFolder.string()},
                             {{"HOME", home.string()}, {"SDL_AUDIODRIVER", "dummy"}}, output(run),
                             root / "work");
    }
    std::filesystem::path output(int run) const { return root / ("output" + std::to_string(run) + ".txt"); }
    /// The exit code of a run that ends by itself; -1 when it has to be stopped.
    static int waitForExit(test::ChildProgram& program) {
        int exitCode = -1;
        if (program.waitForExit(kWaitMs, exitCode)) return exitCode;
        program.stop(5000);
        return -1;
    }

    testsupport::TempFolder folder;
    const std::filesystem::path root = folder.get();
    const std::filesystem::path data = root / "data";
};

TEST_F(ProgramExitTest, AMissingFontIsNamedAndAMissingDataFolderOnlyWhenItIsMissing) {
    constexpr std::string_view kFontText = "Vorlak Error: Can't continue without font: fixedmr\n";
    constexpr std::string_view kFolderText =
        "Failed to load resource because the 'data'\ndirectory can't be found.  Please run vorlak\nwith "
        "the data directory as the current directory\nor provide the location of the data "
        "directory\nusing the -directory command line option.";
    // The first font that is read, damaged in a folder that is there.
    std::ofstream(data / "fixedmr.png", std::ios::binary | std::ios::trunc) << "not a picture";
    struct Case {
        std::filesystem::path folder;
        bool folderMissing;
    };
    int run = 0;
    for (const Case& c : {Case{data, false}, Case{root / "nowhere", true}}) {
        test::ChildProgram program;
        ASSERT_TRUE(start(program, ++run, c.folder));
        EXPECT_EQ(waitForExit(program), 1) << c.folder;
        const std::string text = readWhole(output(run));
        EXPECT_NE(text.find(std::string(kFontText) + std::string(c.folderMissing ? kFolderText : "")),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find(kFolderText) != std::string::npos, c.folderMissing) << text;
    }
}

TEST_F(ProgramExitTest, AFatalExitWhileSoundPlaysLeavesTheAudioThreadNothingFreed) {
    // The heads-up display needs this font once sound has started; the race with the exit's
    // clean-up is lost only now and then (about one run in eight without the stop at exit), so the
    // runs are many, a few at a time: 48 all miss it less than once in 500.
    std::filesystem::remove(data / "timesbr.png");
    constexpr int kRuns = 48;
    constexpr int kAtOnce = 4;
    for (int first = 0; first < kRuns; first += kAtOnce) {
        std::array<test::ChildProgram, kAtOnce> programs;
        for (int i = 0; i < kAtOnce; ++i) ASSERT_TRUE(start(programs[i], first + i, data));
        for (int i = 0; i < kAtOnce; ++i) {
            const int exitCode = waitForExit(programs[i]);
            const std::string text = readWhole(output(first + i));
            EXPECT_EQ(exitCode, 1) << "run " << first + i << "\n" << text;
            EXPECT_NE(text.find("Vorlak Error: Can't continue without font: timesbr\n"), std::string::npos)
                << text;
            EXPECT_FALSE(hasSanitizerReport(text)) << "run " << first + i << "\n" << text;
        }
    }
}

} // namespace
} // namespace vorlak
