// The decisions of the frame loop and the playing start that need no window: countdowns, the
// game clock, the zoom setting, explosions running out, the frame callbacks, what the flags do to
// the view and the lead flags.

#include "vorlak/play/FrameLoop.h"
#include "config/VariableDatabase.h"
#include "geometry/effects/BillboardSceneNode.h"
#include "vorlak/play/FrameRenderer.h"
#include "vorlak/play/PlayingStart.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/ViewEffects.h"
#include "world/FlagKind.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vorlak {
namespace {

// Sixteen steps of 0.25 bring 5 down to 1, and the quarters are exact in binary, so the countdown
// lands on the whole numbers without rounding. The starting 5 is not shown: the first step gives
// 4.75, and the first number comes when 4.25 becomes 4.
TEST(FrameLoop, CountdownShowsEachWholeSecondOnceAndZeroJustBeforeTheEnd) {
    float countdown = 5.0f;
    std::vector<int> shown;
    for (int frame = 0; frame < 16; ++frame)
        if (const auto seconds = countDown(countdown, 0.25f)) shown.push_back(*seconds);
    EXPECT_EQ(shown, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_FLOAT_EQ(countdown, 1.0f);
    // 1 - 0.995 leaves about 0.005, which is shown as 0 before the countdown has run out.
    EXPECT_EQ(countDown(countdown, 0.995f), 0) << "a frame that leaves it between 0 and 0.01";
    // This step takes it to about -0.005. Past the end there is nothing to show, so 0 is not
    // reported twice.
    EXPECT_EQ(countDown(countdown, 0.01f), std::nullopt);
    EXPECT_LE(countdown, 0.0f);
}

// Two parts add up when the world gives no time: the pass itself, 0.1 seconds unless the time is
// fixed, and the adjustment, which moves the clock 5 seconds per unit in a pass this long. So -1
// on a running clock gives 1000 + 0.1 - 5 = 995.1. When the world gives the time, both the fixing
// and the adjustment are ignored.
TEST(FrameLoop, GameClock) {
    struct Case {
        bool fixedTime;
        bool worldGivesTime;
        float adjust;
        double expected;
    };
    // One pass of 0.1 seconds from 1000.
    const Case cases[] = {
        {false, false, 0.0f, 1000.1}, {true, false, 0.0f, 1000.0}, {true, false, 1.0f, 1005.0},
        {false, false, -1.0f, 995.1}, {true, true, 1.0f, 1000.1},  {false, true, 1.0f, 1000.1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(advanceGameClock(1000.0, 0.1f, c.fixedTime, c.worldGivesTime, c.adjust), c.expected, 1e-4)
            << c.fixedTime << c.worldGivesTime << " " << c.adjust;
}

// The value is evaluated as an expression, cut to a whole number and held between 1 and 8: "2*2"
// gives 4, 3.7 gives 3, 9 gives 8. Text that is no number counts as 1, like an unset variable.
// 1e30 does not fit an int, so a clamp made only after the conversion could not be relied on to
// give 8.
TEST(FrameLoop, ZoomFactor) {
    auto& db = VariableDatabase::instance();
    db.unset("displayZoom", AccessLevel::Program);
    EXPECT_EQ(getZoomFactor(), 1);
    const std::pair<const char*, int> cases[] = {{"0", 1},   {"nothing", 1}, {"-3", 1}, {"1", 1},
                                                 {"3.7", 3}, {"2*2", 4},     {"9", 8},  {"1e30", 8}};
    for (const auto& [value, zoom] : cases) {
        db.set("displayZoom", value, AccessLevel::Program);
        EXPECT_EQ(getZoomFactor(), zoom) << value;
    }
    // The database is shared by the whole process, so the last value must not stay for later
    // tests.
    db.unset("displayZoom", AccessLevel::Program);
}

// After 2 seconds the explosions of 1 and 0.5 seconds are over and the one of 3 remains. One more
// second brings it exactly to its duration, which already counts as the end.
TEST(FrameLoop, ExplosionsAtTheirEndAreDeleted) {
    // This is the shared list of the playing state, and the sizes checked below hold only if it is
    // empty at the start.
    auto& explosions = playingState().explosions;
    for (float duration : {1.0f, 3.0f, 0.5f}) {
        auto explosion = std::make_unique<BillboardSceneNode>(std::array<float, 3>{0.0f, 0.0f, 0.0f});
        explosion->setDuration(duration);
        explosions.push_back(std::move(explosion));
    }
    // The address identifies the survivor. The list holds owning pointers, so erasing its
    // neighbours moves the pointer but not the node.
    const BillboardSceneNode* longest = explosions[1].get();
    advanceExplosions(2.0f);
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_EQ(explosions[0].get(), longest);
    advanceExplosions(1.0f);
    EXPECT_TRUE(explosions.empty());
}

/// Each call appends the callback's name; "remove" entries take another registration out first.
struct Callback {
    std::vector<std::string>* calls = nullptr;
    std::string name;
    // One registration of this other callback is taken out at each call; null takes out none.
    Callback* removes = nullptr;
    bool removesItself = false;
};

// A registration is the pair of function and data, so one function serves all the callbacks here
// and the data pointer tells them apart. The name is recorded before any removal, so a callback
// that removes itself still shows up in the calls.
void runCallback(void* data) {
    auto* callback = static_cast<Callback*>(data);
    callback->calls->push_back(callback->name);
    if (callback->removes != nullptr) removeFrameCallback(runCallback, callback->removes);
    if (callback->removesItself) removeFrameCallback(runCallback, callback);
}

TEST(FrameLoop, FrameCallbacksRemovedDuringTheWalkGoOneAtATime) {
    std::vector<std::string> calls;
    Callback twice{&calls, "twice"};
    Callback remover{&calls, "remover", &twice};
    Callback self{&calls, "self", nullptr, true};
    auto& callbacks = playingState().frameCallbacks;
    // The list belongs to the shared playing state, so registrations left by anything earlier
    // would upset the counts.
    callbacks.clear();

    // One of two registrations of the same callback goes: the other is still called, once.
    addFrameCallback(runCallback, &remover);
    addFrameCallback(runCallback, &twice);
    addFrameCallback(runCallback, &twice);
    addFrameCallback(runCallback, &self);
    runFrameCallbacks();
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "twice", "self"}));
    // Four registrations, less one "twice" taken by the remover and "self" taken by itself, leave
    // the remover and the other "twice".
    ASSERT_EQ(callbacks.size(), 2u);

    // Removed now: the remover takes the last "twice", and "self" went in the last pass.
    calls.clear();
    runFrameCallbacks();
    // The remover runs first and takes out "twice" before the walk gets there. A removal put off
    // to the end of the pass would let "twice" into this list.
    EXPECT_EQ(calls, (std::vector<std::string>{"remover"}));
    ASSERT_EQ(callbacks.size(), 1u);
    // The data points to a local of this test, so the registration must not outlive it.
    removeFrameCallback(runCallback, &remover);
    EXPECT_TRUE(callbacks.empty());
}

TEST(FrameLoop, WhatTheFlagsDoToTheView) {
    struct Case {
        const FlagKind* mine;
        const FlagKind* theirs;
        float fieldOfView;     // degrees, in the single view
        float threeViewsField; // degrees, each of the three views
        bool blank;
        TeamId theirLook; // the other tank, blue, seen by a red user
        bool theyAreHidden;
        bool iAmHidden;
    };
    // The rows show which flag wins. Seer undoes both Cloaking and Masquerade on the other tank.
    // Masquerade makes the blue tank look red, the user's own team, but Colorblindness turns it to
    // the rogue look whether it masquerades or not.
    const Case cases[] = {
        {&Flags::Null, &Flags::Null, 60.0f, 45.0f, false, TeamId::BlueTeam, false, false},
        {&Flags::WideAngle, &Flags::Null, 120.0f, 90.0f, false, TeamId::BlueTeam, false, false},
        {&Flags::Blindness, &Flags::Null, 60.0f, 45.0f, true, TeamId::BlueTeam, false, false},
        {&Flags::Cloaking, &Flags::Null, 60.0f, 45.0f, false, TeamId::BlueTeam, false, true},
        {&Flags::Null, &Flags::Cloaking, 60.0f, 45.0f, false, TeamId::BlueTeam, true, false},
        {&Flags::Seer, &Flags::Cloaking, 60.0f, 45.0f, false, TeamId::BlueTeam, false, false},
        {&Flags::Null, &Flags::Masquerade, 60.0f, 45.0f, false, TeamId::RedTeam, false, false},
        {&Flags::Seer, &Flags::Masquerade, 60.0f, 45.0f, false, TeamId::BlueTeam, false, false},
        {&Flags::Colorblindness, &Flags::Masquerade, 60.0f, 45.0f, false, TeamId::RogueTeam, false, false},
        {&Flags::Colorblindness, &Flags::Null, 60.0f, 45.0f, false, TeamId::RogueTeam, false, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.mine->name) + " seeing " + std::string(c.theirs->name);
        EXPECT_EQ(viewFieldOfView(*c.mine, false, false), c.fieldOfView) << what;
        // Each of three views gets three quarters of the single field: 60 becomes 45 and 120
        // becomes 90.
        EXPECT_EQ(viewFieldOfView(*c.mine, true, false), c.threeViewsField) << what;
        EXPECT_EQ(isViewBlanked(*c.mine, false), c.blank) << what;
        EXPECT_TRUE(isViewBlanked(*c.mine, true)) << what << ": paused";
        const TankLook theirs = remoteTankLook(*c.mine, TeamId::RedTeam, *c.theirs, TeamId::BlueTeam, false);
        EXPECT_EQ(theirs.team, c.theirLook) << what;
        EXPECT_EQ(theirs.fullyHidden, c.theyAreHidden) << what;
        EXPECT_FALSE(theirs.bodyHidden) << what;
        const TankLook mine = ownTankLook(*c.mine, TeamId::RedTeam, false);
        // The user's own tank keeps its team colour in every row, even with Colorblindness.
        EXPECT_EQ(mine.team, TeamId::RedTeam) << what;
        EXPECT_EQ(mine.fullyHidden, c.iAmHidden) << what;
        // Hiding the body alone and hiding the whole tank exclude each other here: with Cloaking
        // the tank is fully hidden and the body mark stays off.
        EXPECT_EQ(mine.bodyHidden, !c.iAmHidden) << what << ": the eye sits inside the body";
    }
    // Binoculars narrow the view unless Wide Angle widens it.
    EXPECT_EQ(viewFieldOfView(Flags::Null, false, true), 15.0f);
    // The three-quarters rule does not carry over to binoculars, where 15 degrees become 12 and
    // not 11.25.
    EXPECT_EQ(viewFieldOfView(Flags::Null, true, true), 12.0f);
    EXPECT_EQ(viewFieldOfView(Flags::WideAngle, false, true), 120.0f);
    // The observer camera leaves the user's body and hides only the body of the tank it rides in.
    EXPECT_FALSE(ownTankLook(Flags::Null, TeamId::RedTeam, true).bodyHidden);
    EXPECT_TRUE(remoteTankLook(Flags::Null, TeamId::RedTeam, Flags::Null, TeamId::BlueTeam, true).bodyHidden);
    EXPECT_TRUE(seesColorblind(Flags::Colorblindness));
    EXPECT_FALSE(seesColorblind(Flags::Seer));
}

// A lead needs a strictly higher score than the best rival, and at least one rival. The user's
// score is compared with the other players' scores; the team's is wins less losses, compared with
// the teams that have players.
TEST(PlayingStart, LeaderFlags) {
    std::array<TeamRecord, kTeamCount> teams{};
    const std::vector<int> nobody;
    EXPECT_FALSE(decideLeaderFlags(5, TeamId::RedTeam, nobody, teams).userLeads) << "nobody to lead";

    const std::vector<int> others{2, 4};
    EXPECT_TRUE(decideLeaderFlags(5, TeamId::RogueTeam, others, teams).userLeads);
    EXPECT_FALSE(decideLeaderFlags(4, TeamId::RogueTeam, others, teams).userLeads) << "a tie is no lead";
    // Without a tank the user counts as 0, which loses to 4 here and beats -1 in the next check.
    EXPECT_FALSE(decideLeaderFlags(std::nullopt, TeamId::NoTeam, others, teams).userLeads);
    EXPECT_TRUE(decideLeaderFlags(std::nullopt, TeamId::NoTeam, std::vector<int>{-1}, teams).userLeads)
        << "no tank scores 0";

    // Red 3 - 1 against blue 5 - 0 with nobody on blue, and green 2 - 0 with a player.
    teams[1] = TeamRecord{2, 3, 1};
    teams[3] = TeamRecord{0, 5, 0};
    teams[2] = TeamRecord{1, 2, 0};
    // Red has 3 - 1 = 2 and green 2 - 0 = 2. Blue's 5 does not count because its size, the first
    // number in the record, is 0.
    EXPECT_FALSE(decideLeaderFlags(1, TeamId::RedTeam, others, teams).teamLeads) << "a tie with green";
    teams[2].won = 1;
    // With one win green falls to 1, so red's 2 is now a lead.
    EXPECT_TRUE(decideLeaderFlags(1, TeamId::RedTeam, others, teams).teamLeads);
    EXPECT_FALSE(decideLeaderFlags(1, TeamId::RogueTeam, others, teams).teamLeads) << "not a colour team";
}

} // namespace
} // namespace vorlak
