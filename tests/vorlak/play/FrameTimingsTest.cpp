// The frame-times file while the game runs: its pass lines reach the file within about a second,
// without waiting for the loop's end, and not at every pass. The file is opened once for the
// process, at its first use, so this program holds this test alone.

#include "vorlak/play/FrameTimings.h"
#include "support/Environment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace vorlak {
namespace {

using Clock = std::chrono::steady_clock;

/// The pass lines in the file as it stands; -1 when a line is not "pass <whole> <drawing>".
int passLines(const std::filesystem::path& path) {
    std::ifstream file(path);
    int count = 0;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string word, rest;
        long long whole = -1, drawing = -1;
        if (!(words >> word >> whole >> drawing) || word != "pass" || whole < 0 || drawing < 0 ||
            words >> rest)
            return -1;
        ++count;
    }
    return count;
}

TEST(FrameTimings, PassLinesReachTheFileWithinASecondWhileTheGameRuns) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("vorlak-frame-times-" + std::to_string(Clock::now().time_since_epoch().count()) + ".txt");
    test::setEnvironment("VORLAK_FRAME_TIMES", path.string());
    std::vector<Clock::time_point> ends;
    const auto pass = [&] {
        beginPassTiming();
        endPassTiming();
        ends.push_back(Clock::now());
    };

    pass();
    EXPECT_EQ(passLines(path), 1) << "the first pass is in the file at once";
    pass();
    // Unless this machine stalled the test for most of a second between the two.
    if (ends[1] - ends[0] < std::chrono::milliseconds(900)) {
        EXPECT_EQ(passLines(path), 1) << "the next is held for a while";
    }

    // A loop of a hundred passes a second for a little over a second: every pass that ended a
    // second before the last is in the file.
    while (Clock::now() - ends.front() < std::chrono::milliseconds(1300)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pass();
    }
    int endedBefore = 0;
    for (const Clock::time_point end : ends)
        if (end < ends.back() - std::chrono::milliseconds(1050)) ++endedBefore;
    const int written = passLines(path);
    EXPECT_GE(written, endedBefore) << ends.size() << " passes";
    EXPECT_GT(endedBefore, 2);

    flushFrameTimings();
    EXPECT_EQ(passLines(path), static_cast<int>(ends.size()));
    test::clearEnvironment("VORLAK_FRAME_TIMES");
    std::error_code error;
    std::filesystem::remove(path, error);
}

} // namespace
} // namespace vorlak
