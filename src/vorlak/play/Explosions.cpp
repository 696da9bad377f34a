/*
 * Makes explosions from the loaded templates and adds them to the playing state's list, which the
 * frame loop advances and empties of finished ones. The tank, shot and puff variants differ in
 * size and duration and go through spawnExplosion, which tells its caller whether anything was
 * made.
 */
#include "base/Angles.h"
#include "base/Random.h"
#include "config/VariableDatabase.h"
#include "geometry/effects/BillboardSceneNode.h"
#include "render/ViewRenderer.h"
#include "system/sound/Sound.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/PlayingState.h"

#include <algorithm>
#include <array>

namespace vorlak {

namespace {

/// Below this drawing quality explosions are not drawn at all.
constexpr int kExplosionQuality = 2;

// The template list must not be empty here, because randomExplosion subtracts one from its
// unsigned size.
bool canDrawExplosions() {
    const PlayingState& state = playingState();
    if (state.explosionTemplates.empty() || !state.renderer) return false;
    if (state.renderer->qualityLevel() < kExplosionQuality) return false;
    VariableDatabase& variables = VariableDatabase::instance();
    return variables.isTrue("blend") && variables.isTrue("texture");
}

/// A copy of a template chosen at random, turned by a random angle.
std::unique_ptr<BillboardSceneNode> randomExplosion() {
    const auto& templates = playingState().explosionTemplates;
    const auto count = templates.size();
    // With 4 templates a fraction of 0.6 gives 2.4 and so index 2; the upper bound catches a
    // fraction that rounds up to the full count.
    const auto index =
        std::min(static_cast<std::size_t>(static_cast<float>(count) * randomFraction()), count - 1);
    auto explosion = templates[index]->clone();
    explosion->setAngle(kTwoPi * randomFraction());
    return explosion;
}

// Takes over the explosion and hands it to the list. Its light grows with its size in tank lengths
// and starts to fade after 70 percent of the duration.
void startExplosion(std::unique_ptr<BillboardSceneNode> explosion, const Vec3& position, float size,
                    float duration) {
    const float tankLength = VariableDatabase::instance().eval("_tankLength");
    explosion->moveTo(toArray(position));
    explosion->setSizeSquare(size);
    explosion->setDuration(duration);
    explosion->setLightScale(size / tankLength);
    explosion->setLightFadeStart(0.7f * duration);
    playingState().explosions.push_back(std::move(explosion));
}

} // namespace

bool spawnExplosion(const Vec3& position, float size, float duration) {
    if (!canDrawExplosions()) return false;
    startExplosion(randomExplosion(), position, size, duration);

    // A big explosion is a cluster of 3 to 10 more around it.
    if (size >= 3.0f * VariableDatabase::instance().eval("_tankLength")) {
        // The product is cut to 0 to 7 before 3 is added: a fraction of 0.5 gives 4 + 3 = 7. These
        // go straight to startExplosion, so they start no clusters of their own.
        const int more = static_cast<int>(8.0f * randomFraction()) + 3;
        for (int i = 0; i < more; ++i) {
            auto explosion = randomExplosion();
            Vec3 offset;
            offset.x = 12.0f * randomFraction() - 6.0f;
            offset.y = 12.0f * randomFraction() - 6.0f;
            offset.z = 10.0f * randomFraction();
            startExplosion(std::move(explosion), position + offset, size, duration);
        }
    }
    return true;
}

bool spawnTankExplosion(const Vec3& position) {
    return spawnExplosion(position, VariableDatabase::instance().eval("_tankExplosionSize"), 1.2f);
}

// The boom depends on the picture: where explosions are not drawn, no sound is played here.
bool spawnShotExplosion(const Vec3& position) {
    const bool made = spawnExplosion(position, 1.2f * VariableDatabase::instance().eval("_tankLength"), 0.8f);
    if (made) playSoundAt(SoundEffect::Boom, position.x, position.y, position.z, false);
    return made;
}

bool spawnShotPuff(const Vec3& position) {
    return spawnExplosion(position, 0.3f * VariableDatabase::instance().eval("_tankLength"), 0.8f);
}

} // namespace vorlak
