#pragma once

// The joined game of CommandFixture.h with the playing phase's objects in a real window: the main
// view, the view renderer, the heads-up display and the control panel, made once for the test
// program as the playing start makes them. The panel echoes its messages, without their colours, to
// standard output, where the tests read them.

#include "CommandFixture.h"
#include "GlTestWindow.h"

#include "render/MainView.h"
#include "render/ViewRenderer.h"
#include "system/AppWindow.h"
#include "vorlak/hud/ControlPanel.h"
#include "vorlak/hud/HUDRenderer.h"

#include <cstdio>
#include <sstream>

namespace vorlak::test {

class PlayWindowTest : public CommandTest {
protected:
    struct Phase {
        explicit Phase(AppWindow& window)
            : view(window), renderer(view), hud(*window.getDisplay(), renderer), panel(view, renderer) {}
        MainView view;
        ViewRenderer renderer;
        HUDRenderer hud;
        ControlPanel panel;
    };

    void SetUp() override {
        CommandTest::SetUp();
        window = testing_support::openTestWindow(256, 192);
        if (!window) GTEST_SKIP() << "no display";
        // The display and the panel draw with the game's fonts.
        VariableDatabase::instance().set("directory", VORLAK_DATA_DIRECTORY, AccessLevel::Program);
        static Phase* phase = new Phase(*window);
        PlayingState& state = playingState();
        state.display = window->getDisplay();
        state.mainView = &phase->view;
        state.renderer = &phase->renderer;
        state.hudRenderer = &phase->hud;
        state.controlPanel = &phase->panel;
        state.echoToConsole = true;
        VariableDatabase::instance().set("colorful", "1", AccessLevel::Program);
        ::testing::internal::CaptureStdout();
        capturing = true;
    }

    void TearDown() override {
        if (!window) return CommandTest::TearDown();
        // What is left, a failure's report among it, goes out after all.
        if (capturing) std::fputs(::testing::internal::GetCapturedStdout().c_str(), stdout);
        PlayingState& state = playingState();
        state.echoToConsole = false;
        CommandTest::TearDown();
        state.hudRenderer->setHuntMode(false);
        state.hudRenderer->setHuntTargetChosen(false);
        state.display = nullptr;
        state.mainView = nullptr;
        state.renderer = nullptr;
        state.hudRenderer = nullptr;
        state.controlPanel = nullptr;
    }

    /// The lines the panel received since the last call.
    std::vector<std::string> panelLines() {
        std::vector<std::string> lines;
        std::istringstream echo(::testing::internal::GetCapturedStdout());
        ::testing::internal::CaptureStdout();
        for (std::string line; std::getline(echo, line);) lines.push_back(line);
        return lines;
    }

    HUDRenderer& hud() { return *playingState().hudRenderer; }

    AppWindow* window = nullptr;
    bool capturing = false;
};

} // namespace vorlak::test
