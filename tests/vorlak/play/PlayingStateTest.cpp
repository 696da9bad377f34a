// The playing state's accessors without a window: frame callbacks that change the list while they
// run, the display-mode switch with its trial, the mouse-grab rule and the join request.

#include "vorlak/play/PlayingState.h"

#include "FormatListDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlak {
namespace {

class PlayingStateTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        PlayingState& state = playingState();
        state.display = nullptr;
        state.frameCallbacks.clear();
        state.videoTrialTime = 0.0f;
        state.previousVideoFormat = -1;
        state.mouseGrabOption = false;
        state.windowUnmapped = false;
        state.joinCallback = nullptr;
        state.joinCallbackData = nullptr;
    }
};

/// The callbacks' log, and what each does to the list when it runs.
std::vector<std::string> calls;
void first(void* data) { calls.push_back("first:" + std::to_string(*static_cast<int*>(data))); }
void second(void*) {
    calls.push_back("second");
    removeFrameCallback(second, nullptr);
    removeFrameCallback(first, nullptr);
    addFrameCallback(first, nullptr);
}

TEST_F(PlayingStateTest, FrameCallbacksMayChangeTheListWhileTheyRun) {
    calls.clear();
    int one = 1, two = 2;
    addFrameCallback(first, &one);
    addFrameCallback(first, &one);
    addFrameCallback(second, nullptr);
    addFrameCallback(first, &two);
    // A pair added twice loses one entry and is still called once.
    removeFrameCallback(first, &one);
    removeFrameCallback(first, &two);
    removeFrameCallback(first, &two);
    addFrameCallback(first, &two);
    runFrameCallbacks();
    // "second" removed itself and an entry that was gone already; the callback it added waits for
    // the next pass, which runs what is left.
    EXPECT_EQ(calls, (std::vector<std::string>{"first:1", "second", "first:2"}));

    calls.clear();
    removeFrameCallback(first, nullptr);
    runFrameCallbacks();
    EXPECT_EQ(calls, (std::vector<std::string>{"first:1", "first:2"}));
}

TEST_F(PlayingStateTest, FrameCallbackRemovingALaterOneSkipsIt) {
    calls.clear();
    static int token = 7;
    const auto remover = [](void*) {
        calls.push_back("remover");
        removeFrameCallback(first, &token);
    };
    addFrameCallback(remover, nullptr);
    addFrameCallback(first, &token);
    runFrameCallbacks();
    EXPECT_EQ(calls, (std::vector<std::string>{"remover"}));
}

TEST_F(PlayingStateTest, VideoFormatSwitchAndTrial) {
    test::FormatListDisplay display(3);
    playingState().display = &display;

    EXPECT_TRUE(setVideoFormat(0, true)) << "the current mode needs no switch";
    EXPECT_EQ(playingState().videoTrialTime, 0.0f);
    EXPECT_FALSE(setVideoFormat(3, false)) << "no such mode";
    EXPECT_FALSE(setVideoFormat(-1, false));
    EXPECT_TRUE(display.switches.empty());

    EXPECT_TRUE(setVideoFormat(2, true));
    EXPECT_EQ(display.getCurrentResolution(), 2);
    EXPECT_EQ(playingState().videoTrialTime, 10.0f);
    EXPECT_EQ(playingState().previousVideoFormat, 0);
    // While the trial runs every switch is refused, even to the current mode.
    EXPECT_FALSE(setVideoFormat(1, false));
    EXPECT_FALSE(setVideoFormat(2, false));
    EXPECT_EQ(display.switches, std::vector<int>{2});

    // The trial's end switches back to the mode before it.
    playingState().videoTrialTime = 0.0f;
    EXPECT_TRUE(setVideoFormat(playingState().previousVideoFormat, false));
    EXPECT_EQ(display.getCurrentResolution(), 0);

    display.switchSucceeds = false;
    EXPECT_FALSE(setVideoFormat(1, false));
    EXPECT_EQ(display.getCurrentResolution(), 0);
    EXPECT_FALSE(display.isValidResolution(1)) << "a mode that failed is dropped";
}

TEST_F(PlayingStateTest, MouseGrabWithoutATankFollowsTheOptionAndTheWindow) {
    EXPECT_FALSE(shouldGrabMouse());
    setMouseGrabOption(true);
    EXPECT_TRUE(shouldGrabMouse());
    playingState().windowUnmapped = true;
    EXPECT_FALSE(shouldGrabMouse());
}

TEST_F(PlayingStateTest, ALaterJoinRequestReplacesTheEarlier) {
    const JoinCallback a = [](bool, void*) {};
    const JoinCallback b = [](bool, void*) {};
    int data = 0;
    requestJoin(a, nullptr);
    requestJoin(b, &data);
    EXPECT_EQ(playingState().joinCallback, b);
    EXPECT_EQ(playingState().joinCallbackData, &data);
}

} // namespace
} // namespace vorlak
