#pragma once

// A small world with its free-ground map, robots and target tanks in it. Time is the fixture's:
// each step hands every robot a frame time a fixed interval on.

#include "UserTankFixture.h"

#include "GlTestWindow.h"

#include "vorlak/robots/BotPlayer.h"
#include "vorlak/robots/RobotRegions.h"
#include "vorlak/tanks/NetPlayer.h"
#include "world/BoxBuilding.h"

#include <cmath>
#include <memory>
#include <vector>

namespace vorlak::test {

/// A robot with what its driver asked for in view.
class ProbeBot : public BotPlayer {
public:
    using BotPlayer::BotPlayer;
    using BotPlayer::getDesiredSpeed;
    using BotPlayer::getDesiredTurnRate;
};

inline BoxBuilding box(float x, float y, float rotation, float width, float breadth, float z = 0.0f) {
    return BoxBuilding({x, y, z}, rotation, width, breadth, 10.0f, false, false, false);
}

/// Robots fire at what they hunt, and shots fetch their pictures, which needs a GL context.
class RobotTest : public UserTankTest {
protected:
    void SetUp() override {
        if (!testing_support::openGlTestWindow()) GTEST_SKIP() << "no display for the shots' pictures";
        UserTankTest::SetUp();
    }

    void TearDown() override {
        robots.clear();
        targets.clear();
        BotPlayer::setRegionList(nullptr);
        clearRobotRegions();
        UserTankTest::TearDown();
    }

    /// The world with the boxes, and its map.
    void makeMap(const std::vector<BoxBuilding>& boxes = {}, const WorldRules& rules = {}) {
        makeWorld(rules, [&](WorldDecoder& decoder) {
            for (const BoxBuilding& b : boxes) decoder.addBox(b);
        });
        buildRobotRegions();
        BotPlayer::setRegionList(&robotRegions());
        clock = Timestamp::getTick();
    }

    ProbeBot& robot(const Vec3& position, float azimuth = 0.0f, ServerLink* link = nullptr) {
        robots.push_back(std::make_unique<ProbeBot>(static_cast<std::uint8_t>(10 + robots.size()), "bot",
                                                    link, "bot@home"));
        robots.back()->restart(position, azimuth);
        return *robots.back();
    }

    /// Another program's tank, alive where it stands.
    NetPlayer& target(const Vec3& position, TeamId team = TeamId::RogueTeam) {
        targets.push_back(std::make_unique<NetPlayer>(static_cast<std::uint8_t>(targets.size()), team, "prey",
                                                      "prey@home", PlayerType::TankPlayer));
        targets.back()->setStatus(PlayerStatus::Alive);
        targets.back()->move(position, 0.0f);
        return *targets.back();
    }

    void stepRobots(float dt = 0.02f) {
        clock += dt;
        for (auto& bot : robots) bot->updateAt(clock);
    }

    std::vector<std::unique_ptr<ProbeBot>> robots;
    std::vector<std::unique_ptr<NetPlayer>> targets;
};

/// Whether the flat segment passes through the box's footprint grown by the margin.
inline bool segmentCrosses(const BoxBuilding& b, const PathPoint& from, const PathPoint& to, float margin) {
    for (int i = 0; i <= 200; ++i) {
        const float t = static_cast<float>(i) / 200.0f;
        const float x = from.x + t * (to.x - from.x) - b.getPosition().x;
        const float y = from.y + t * (to.y - from.y) - b.getPosition().y;
        const float a = b.getRotation();
        const float along = x * std::cos(a) + y * std::sin(a);
        const float across = -x * std::sin(a) + y * std::cos(a);
        if (std::fabs(along) < b.getWidth() + margin && std::fabs(across) < b.getBreadth() + margin)
            return true;
    }
    return false;
}

} // namespace vorlak::test
