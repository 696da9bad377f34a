#pragma once

// What the player tests share: the game rules at their defaults, a frame clock the test sets, a
// game world built through the decoder, and a scene index that records what a frame inserted.

#include "base/Timestamp.h"
#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "render/SceneIndex.h"
#include "vorlak/play/GameWorld.h"
#include "world/FlagKind.h"
#include "world/WorldDecoder.h"

#include "support/DefaultGameRules.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace vorlak::test {

inline float rule(std::string_view name) { return VariableDatabase::instance().eval(name); }

/// Sets the frame's tick, which dead reckoning and explosions read, to a time of the test's choice.
inline void setFrameTime(double seconds) {
    const_cast<Timestamp&>(Timestamp::getTick()) = Timestamp(seconds);
}

/// A game world made current for the test's lifetime, shaped by the decoder's steps.
class CurrentWorld {
public:
    explicit CurrentWorld(const std::function<void(WorldDecoder&)>& shape = {}) {
        WorldDecoder decoder(std::make_unique<GameWorld>());
        decoder.setMaxPlayers(10);
        decoder.setMaxShots(5);
        if (shape) shape(decoder);
        world.reset(static_cast<GameWorld*>(decoder.takeWorld().release()));
        GameWorld::setCurrentWorld(world.get());
    }
    ~CurrentWorld() { GameWorld::setCurrentWorld(nullptr); }
    CurrentWorld(const CurrentWorld&) = delete;
    CurrentWorld& operator=(const CurrentWorld&) = delete;

    GameWorld& operator*() const { return *world; }
    GameWorld* operator->() const { return world.get(); }

private:
    std::unique_ptr<GameWorld> world;
};

/// Keeps the moving nodes of one frame in the order they came.
class RecordingSceneIndex : public SceneIndex {
public:
    void insertFixed(std::unique_ptr<SceneNode> node) override { fixed.push_back(std::move(node)); }
    void insertMoving(SceneNode& node) override { moving.push_back(&node); }
    void insertMovingSphere(PiecedSceneNode& sphere) override { spheres.push_back(&sphere); }
    void clearMoving() override {
        moving.clear();
        spheres.clear();
    }
    void clearAll() override {
        fixed.clear();
        clearMoving();
    }
    bool drawsInOrder() const override { return false; }
    std::unique_ptr<SceneIndexIterator> newIterator() override { return nullptr; }

    bool holds(const SceneNode* node) const {
        return std::find(moving.begin(), moving.end(), node) != moving.end() ||
               std::find(spheres.begin(), spheres.end(), node) != spheres.end();
    }

    std::vector<std::unique_ptr<SceneNode>> fixed;
    std::vector<SceneNode*> moving;
    std::vector<SceneNode*> spheres;
};

} // namespace vorlak::test
