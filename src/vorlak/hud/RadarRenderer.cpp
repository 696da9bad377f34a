/*
 * Draws the radar square: a black backdrop, then either a picture of noise or a top-down map of
 * obstacles, shots, tanks and flags. A frame enters through render(), which clips to the square,
 * loads a projection with its origin at the square's centre and chooses between noise and map.
 * drawMap() works out the size of a pixel first, because the blips use it for their smallest size,
 * then turns and shifts the modelview so that its helpers can draw in world coordinates. Colour,
 * blending and smoothing are GL state shared by these methods, so the order of their calls decides
 * what covers what and how it is blended.
 */
#include "vorlak/hud/RadarRenderer.h"

#include "base/Angles.h"
#include "base/Random.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "ogl/DrawState.h"
#include "ogl/OpenGl.h"
#include "ogl/TextureLibrary.h"
#include "render/MainView.h"
#include "render/ViewRenderer.h"
#include "vorlak/hud/BlinkTimer.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/shots/ShotInstance.h"
#include "vorlak/tanks/Player.h"
#include "vorlak/tanks/UserPlayer.h"
#include "vorlak/tanks/WorldWeaponPlayer.h"
#include "world/Obstacle.h"

#include <algorithm>
#include <cmath>

namespace vorlak {

namespace {

constexpr Vec3 kWallColor{0.25f, 0.5f, 0.5f};
constexpr Vec3 kHuntedColor{0.0f, 0.8f, 0.9f};
constexpr Vec3 kFieldOfViewColor{1.0f, 0.625f, 0.125f};

// The hunted tank's blink: it alternates every 0.2 s between its own colour and the hunt colour.
BlinkTimer huntBlink;
// Shared, like the timer, by all hunted tanks, so they blink in one rhythm instead of each keeping
// its own. It flips when a hunted tank is drawn while the timer is not lit.
bool huntPhase = false;

VariableDatabase& variables() { return VariableDatabase::instance(); }

void setColor(const Vec3& color) { glColor3f(color.x, color.y, color.z); }

/// The world's table of players. The radar only reads it, but the table gives no const view.
std::span<std::unique_ptr<Player>> playersOf(const GameWorld& world) {
    // The cast only gets past the missing const accessor; callers must not change the table or the
    // players through it.
    return const_cast<GameWorld&>(world).getPlayers();
}

// Compares addresses, not contents, so each flag kind must exist as one single object.
bool carries(const Player& player, const FlagKind& flag) { return &player.getFlag() == &flag; }

/// The corners of an obstacle's footprint, counter-clockwise.
std::array<Vec2, 4> footprint(const Obstacle& obstacle) {
    // Width and breadth are half-extents: at rotation 0, u is (width, 0) and v is (0, breadth),
    // which puts the corners at the centre plus or minus each. The corners follow one another
    // round the edge, so the same list serves both a filled quad and a line loop.
    const Vec3& p = obstacle.getPosition();
    const float r = obstacle.getRotation();
    const Vec2 u{obstacle.getWidth() * std::cos(r), obstacle.getWidth() * std::sin(r)};
    const Vec2 v{-obstacle.getBreadth() * std::sin(r), obstacle.getBreadth() * std::cos(r)};
    const Vec2 centre{p.x, p.y};
    return {centre - u - v, centre + u - v, centre + u + v, centre - u + v};
}

} // namespace

// Only a reference to the world is kept, so the world must outlive the radar. The renderer is not
// stored; render() is handed one for each frame.
RadarRenderer::RadarRenderer(ViewRenderer&, const GameWorld& world) : world(world) {}

RadarRenderer::~RadarRenderer() = default;

void RadarRenderer::setOutlineColor(const float* color) {
    // Copies three floats, so a pointer that is not null must lead to at least three, and the
    // caller's array need not live on.
    if (color == nullptr)
        outlineColor = {0.0f, 0.0f, 0.0f};
    else
        outlineColor = {color[0], color[1], color[2]};
}

void RadarRenderer::setJamming(bool on) { noise.set(on); }

void RadarRenderer::render(ViewRenderer& renderer, bool blank) {
    const bool smooth = variables().isTrue("smooth");
    const MainView& view = renderer.getMainView();
    const float opacity = renderer.panelOpacity();
    // Must come before the projection is replaced below, because the backdrop's rectangle is given
    // in window pixels.
    drawBackdrop(opacity, view.getOriginX(), view.getOriginY());
    // The projection spans the whole view, so this scissor is what cuts the map off at the
    // square's edges. Negative sizes are raised to 0 because GL rejects them.
    glScissor(view.getOriginX() + x, view.getOriginY() + y, std::max(0, width), std::max(0, height));
    // glClear obeys the scissor, so only the radar square turns black. A partly transparent panel
    // gets its black from drawBackdrop() instead, and at opacity 0 neither draws.
    if (opacity == 1.0f) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (blank) return;

    const UserPlayer* user = UserPlayer::current();
    const float worldSize = variables().eval("_worldSize");
    // The flag alone does not shorten the range; the tank must also be below ground level.
    const bool burrowed = user != nullptr && carries(*user, Flags::Burrow) && user->getPosition().z < 0.0f;
    const float range = radarRange(variables().eval("displayRadarRange"), worldSize, burrowed);
    // For a square 200 pixels wide at x = 10, a range of 100 and a view 1000 wide, the centre is
    // at 110 and one pixel is one unit, so the bounds are -110 and 890.
    const auto projection = radarProjection(x, y, width, height, range, view.getWidth(), view.getHeight());
    // Leaves before any matrix is touched, and also guarantees drawMap() a positive width to
    // divide by.
    if (!projection) return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(projection->left, projection->right, projection->bottom, projection->top, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    // Only the modelview is saved and restored; the projection loaded above is still in force on
    // return.
    glPushMatrix();
    glLoadIdentity();
    DrawState::resetAll();

    // A jammed radar starts at level 0.01, so about 99 frames in 100 are noise. After a clear
    // frame sets the level to 1, the next is surely clear too, since no fraction below 1 exceeds
    // it; then the level goes 0.5, 0.25 and so on down to about 0.008, where the next clear frame
    // lifts it to 1 again.
    if (noise.isJammed() && noise.isNoiseFrame(randomFraction())) {
        drawNoise(renderer, range);
        noise.afterNoiseFrame();
    } else if (user != nullptr) {
        // The map needs a user, as drawMap() dereferences the current one without a check. With no
        // user the square keeps just its backdrop.
        noise.afterClearFrame();
        drawMap(renderer, smooth, range);
    }
    glPopMatrix();
}

void RadarRenderer::drawBackdrop(float opacity, int originX, int originY) const {
    if (!(opacity > 0.0f && opacity < 1.0f)) return;
    glScissor(originX + x - 2, originY + y - 2, std::max(0, width + 4), std::max(0, height + 4));
    const bool blending = VariableCache::blend;
    if (blending) glEnable(GL_BLEND);
    glColor4f(0.0f, 0.0f, 0.0f, opacity);
    glRectf(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width),
            static_cast<float>(y + height));
    if (blending) glDisable(GL_BLEND);
}

void RadarRenderer::drawNoise(const ViewRenderer& renderer, float range) const {
    glColor3f(1.0f, 1.0f, 1.0f);
    const Texture* picture = TextureLibrary::instance().getTexture("noise", true);
    if (picture == nullptr || !picture->isValid()) return;
    std::array<float, 4> part{0.0f, 0.0f, 1.0f, 1.0f};
    if (renderer.qualityLevel() > 0) {
        // A fraction of 0.37 picks row 3. The cap at 9 keeps the index inside the ten rows should
        // the product round up to 10.
        const int row = std::min(static_cast<int>(randomFraction() * 10.0f), 9);
        part = kRadarNoiseRows[static_cast<std::size_t>(row)];
    } else if (!variables().isTrue("texture")) {
        return;
    }
    glEnable(GL_TEXTURE_2D);
    picture->execute();
    glBegin(GL_QUADS);
    glTexCoord2f(part[0], part[1]);
    glVertex2f(-range, -range);
    glTexCoord2f(part[2], part[1]);
    glVertex2f(range, -range);
    glTexCoord2f(part[2], part[3]);
    glVertex2f(range, range);
    glTexCoord2f(part[0], part[3]);
    glVertex2f(-range, range);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

void RadarRenderer::drawMap(const ViewRenderer& renderer, bool smooth, float range) {
    const UserPlayer& user = *UserPlayer::current();
    const Vec3& position = user.getPosition();
    const bool colorblind = carries(user, Flags::Colorblindness);
    // The square is 2 * range across: a range of 400 on 200 pixels makes 4 units per pixel. This
    // has to precede every blip and the forward tick.
    pixelSize = 2.0f * range / static_cast<float>(width);

    // The field of view opens upward from the tank.
    const float halfWidth = std::tan(renderer.getViewVolume().getFov() / 2.0f) * range;
    setColor(kFieldOfViewColor);
    glBegin(GL_LINE_STRIP);
    // With a field of view of 90 degrees the tangent is 1, so the two lines run exactly into the
    // upper corners.
    glVertex2f(-halfWidth, range);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(halfWidth, range);
    glEnd();

    glPushMatrix();
    // Azimuth 0 faces +x and needs a quarter turn to point up; at pi / 2 the tank already faces +y
    // and the turn is 0. The outer matrix holds this turn alone, for the letter N, and the inner
    // one adds the shift that puts the user's position at the centre.
    glRotatef(90.0f - user.getAzimuth() * 180.0f / kPi, 0.0f, 0.0f, 1.0f);
    glPushMatrix();
    glTranslatef(-position.x, -position.y, 0.0f);
    drawObstacles(smooth, position.z);
    // Has to follow drawObstacles(), which switches blending and line smoothing off again when it
    // ends.
    if (smooth) {
        glEnable(GL_BLEND);
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_POINT_SMOOTH);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // The user's and the world's shots lie under the tanks, everyone else's over them.
    drawOwnShots(position.z);
    drawTanks(colorblind, carries(user, Flags::Seer));
    drawOtherShots(position.z, colorblind);
    drawFlags(position.z);
    if (const Vec3* antidote = user.antidotePosition()) {
        glColor3f(1.0f, 1.0f, 0.0f);
        drawFlagBlip(antidote->x, antidote->y);
    }
    glPopMatrix();

    // The letter N at the north edge, drawn in the turned frame.
    const float letter = 0.05f * range;
    const float north = 0.9f * range;
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_LINE_STRIP);
    // One strip makes the letter: up the left side, down the diagonal and up the right, between
    // 0.85 and 0.95 of the range.
    glVertex2f(-letter, north - letter);
    glVertex2f(-letter, north + letter);
    glVertex2f(letter, north - letter);
    glVertex2f(letter, north + letter);
    glEnd();
    glPopMatrix();

    // The forward tick at the top edge.
    glBegin(GL_LINES);
    // Both matrices are popped by now, so the tick stays at the top whatever the heading. It runs
    // from 1 to 4 pixels inside the edge.
    glVertex2f(0.0f, range - pixelSize);
    glVertex2f(0.0f, range - 4.0f * pixelSize);
    glEnd();
    if (smooth) {
        glDisable(GL_BLEND);
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_POINT_SMOOTH);
    }

    glColor3f(1.0f, 1.0f, 1.0f);
    // The user's tank is at the origin of the unturned frame, so its square stays upright and lies
    // over the map drawn so far.
    drawTankBlip(0.0f, 0.0f, position.z);
    if (!carries(user, Flags::Null)) {
        setColor(user.getFlag().color());
        drawCarriedFlagBlip(0.0f, 0.0f);
    }
}

void RadarRenderer::drawOwnShots(float viewerZ) const {
    const bool enhanced = VariableCache::enhancedRadar;
    const float muzzleHeight = variables().eval("_muzzleHeight");
    const auto drawGrey = [&](const ShotInstance* shot) {
        if (shot == nullptr) return;
        // The shot counts as reaching from its z up by the muzzle height. With enhancement on, a
        // shot at z = 10 seen from z = 0 gets 1 - 10 / 40 = 0.75 grey.
        const float shade = radarHeightShade(shot->getPosition().z, muzzleHeight, enhanced, viewerZ);
        glColor3f(shade, shade, shade);
        shot->drawOnRadar();
    };

    // The user's own shots in grey.
    const UserPlayer& user = *UserPlayer::current();
    for (int slot = 0; slot < world.getMaxShots(); ++slot) drawGrey(user.getShot(slot));
    // The world's own weapons likewise, in slots of their own.
    const Player& weapons = world.worldWeaponPlayer();
    for (int slot = 0; slot < weapons.getMaxShots(); ++slot) drawGrey(weapons.getShot(slot));
}

void RadarRenderer::drawOtherShots(float viewerZ, bool colorblind) const {
    const bool enhanced = VariableCache::enhancedRadar;
    const float muzzleHeight = variables().eval("_muzzleHeight");
    const int maxShots = world.getMaxShots();

    // Everyone else's in the colour of their team, or white; invisible bullets not at all.
    const bool colored = variables().isTrue("coloredradarshots");
    const auto players = playersOf(world);
    // Takes the smaller of the table's size and the world's slot count, so neither is overrun. A
    // negative count becomes 0 first, as the cast would otherwise turn it into a huge number.
    const auto count =
        std::min<std::size_t>(players.size(), static_cast<std::size_t>(std::max(0, world.playerSlotCount())));
    for (std::size_t i = 0; i < count; ++i) {
        const Player* player = players[i].get();
        if (player == nullptr) continue;
        // To a colourblind user all teams look like rogues, so the shots do not give a team away.
        const Vec3& teamColor = teamRadarColor(colorblind ? TeamId::RogueTeam : player->getTeam());
        for (int slot = 0; slot < maxShots; ++slot) {
            const ShotInstance* shot = player->getShot(slot);
            if (shot == nullptr || &shot->getFlag() == &Flags::InvisibleBullet) continue;
            if (colored)
                setColor(radarHeightShade(shot->getPosition().z, muzzleHeight, enhanced, viewerZ) *
                         teamColor);
            else
                glColor3f(1.0f, 1.0f, 1.0f);
            shot->drawOnRadar();
        }
    }
}

void RadarRenderer::drawTanks(bool colorblind, bool seer) const {
    const auto players = playersOf(world);
    const auto count =
        std::min<std::size_t>(players.size(), static_cast<std::size_t>(std::max(0, world.playerSlotCount())));
    for (std::size_t i = 0; i < count; ++i) {
        const Player* player = players[i].get();
        if (player == nullptr || !player->isAlive()) continue;
        // A stealthy tank is left out whole, with its carried flag, unless the user holds Seer.
        if (carries(*player, Flags::Stealth) && !seer) continue;
        const Vec3& position = player->getPosition();
        // The plus goes down before the tank's blip, which then covers its middle.
        if (!carries(*player, Flags::Null)) {
            setColor(player->getFlag().color());
            drawCarriedFlagBlip(position.x, position.y);
        }
        Vec3 color = teamRadarColor(player->getTeam());
        // Colour blindness comes before the dimming, so a paused or silent tank is not told apart
        // either. The hunt colour below can still replace the result.
        if (colorblind)
            color = teamRadarColor(TeamId::RogueTeam);
        else if (player->isPaused() || player->isNotResponding())
            color *= 0.4f;
        if (player->isHunted()) {
            // On the frame that flips the phase, the tank that triggers it keeps its own colour.
            // After that the phase decides: hunt colour while it is false, own colour while it is
            // true.
            if (!huntBlink.isLit()) {
                huntPhase = !huntPhase;
                huntBlink.runSteady(0.2f);
            } else if (!huntPhase) {
                color = kHuntedColor;
            }
        }
        setColor(color);
        drawTankBlip(position.x, position.y, position.z);
    }
}

void RadarRenderer::drawFlags(float viewerZ) const {
    const bool enhanced = VariableCache::enhancedRadar;
    const float muzzleHeight = variables().eval("_muzzleHeight");
    const bool showPlainFlags = variables().isTrue("displayRadarFlags");
    const auto drawPass = [&](bool teamFlags) {
        for (int index = 0; index < world.getMaxFlags(); ++index) {
            const FlagRecord* record = world.getFlag(index);
            if (record == nullptr) continue;
            const FlagRecord& flag = *record;
            // Flags on tanks are skipped because drawTanks() marks them at their carrier.
            if (flag.status == FlagStatus::NoFlag || flag.status == FlagStatus::OnTank) continue;
            if ((flag.kind->team != TeamId::NoTeam) != teamFlags) continue;
            setColor(radarHeightShade(flag.position.z, muzzleHeight, enhanced, viewerZ) * flag.kind->color());
            drawFlagBlip(flag.position.x, flag.position.y);
        }
    };
    // Team flags go last, so that they stay on top of the others.
    if (showPlainFlags) drawPass(false);
    drawPass(true);
}

void RadarRenderer::drawTankBlip(float tankX, float tankY, float z) const {
    // The pixel term keeps the blip visible at long range: at 4 units per pixel, half is at least
    // 9.5 units.
    float half = std::max(2.0f * pixelSize + 1.5f, VariableCache::tankRadius);
    if (z < 0.0f) half = 0.5f;
    glRectf(tankX - half, tankY - half, tankX + half, tankY + half);
    // The diamond is the square's size on the ground and grows with the height.
    const float boxHeight = variables().eval("_boxHeight");
    // At z = 0 the diamond's reach equals half, and at twice the box height it is double that. A
    // box height that is not positive would break the division, so the diamond then keeps the
    // square's size.
    const float r = boxHeight > 0.0f ? (z / 2.0f + boxHeight) * half / boxHeight : half;
    glBegin(GL_LINE_STRIP);
    glVertex2f(tankX - r, tankY);
    glVertex2f(tankX, tankY - r);
    glVertex2f(tankX + r, tankY);
    glVertex2f(tankX, tankY + r);
    glVertex2f(tankX - r, tankY);
    glEnd();
}

// Each stroke is drawn there and back. GL may leave out the last pixel of a line, and the return
// stroke fills it in, which shows on a mark only a few pixels long.
void RadarRenderer::drawPlus(float plusX, float plusY, float size) const {
    glBegin(GL_LINES);
    glVertex2f(plusX - size, plusY);
    glVertex2f(plusX + size, plusY);
    glVertex2f(plusX + size, plusY);
    glVertex2f(plusX - size, plusY);
    glVertex2f(plusX, plusY - size);
    glVertex2f(plusX, plusY + size);
    glVertex2f(plusX, plusY + size);
    glVertex2f(plusX, plusY - size);
    glEnd();
}

void RadarRenderer::drawFlagBlip(float flagX, float flagY) const {
    drawPlus(flagX, flagY, std::max(3.0f * pixelSize, VariableCache::flagRadius));
}

void RadarRenderer::drawCarriedFlagBlip(float flagX, float flagY) const {
    drawPlus(flagX, flagY, std::max(4.0f * pixelSize, 2.5f * VariableCache::tankRadius));
}

void RadarRenderer::drawObstacles(bool smooth, float viewerZ) const {
    const bool enhanced = VariableCache::enhancedRadar;
    if (smooth) {
        glEnable(GL_BLEND);
        glEnable(GL_LINE_SMOOTH);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    setColor(kWallColor);
    glBegin(GL_LINES);
    for (const WallObstacle& wall : world.getWalls()) {
        const Vec3& p = wall.getPosition();
        const float b = wall.getBreadth();
        const float r = wall.getRotation();
        // Breadth is half the wall's length: at rotation 0 the wall runs along y from p.y + b to
        // p.y - b.
        glVertex2f(p.x - b * std::sin(r), p.y + b * std::cos(r));
        glVertex2f(p.x + b * std::sin(r), p.y - b * std::cos(r));
    }
    glEnd();
    // Without enhancement the fills must be opaque, so blending stops here. With it, blending
    // stays on and the fills let through what lies below according to their alpha.
    if (smooth && !enhanced) glDisable(GL_BLEND);

    // Boxes and pyramids filled, then outlined when smoothing, each in its height's shade.
    const auto buildingColor = [&](const Obstacle& building) {
        const float shade =
            radarHeightShade(building.getPosition().z, building.getHeight(), enhanced, viewerZ);
        // The alpha follows the height even with enhancement off, when the shade is 1. For a
        // building from 0 to 10 seen from z = 40, 1 - 30 / 40 = 0.25 is raised to a shade of 0.35
        // when enhanced, and to an alpha of 0.5.
        glColor4f(kWallColor.x * shade, kWallColor.y * shade, kWallColor.z * shade,
                  radarObstacleAlpha(building, viewerZ));
    };
    const auto drawBuildings = [&](GLenum mode) {
        const auto drawOne = [&](const Obstacle& building) {
            buildingColor(building);
            glBegin(mode);
            for (const Vec2& corner : footprint(building)) glVertex2f(corner.x, corner.y);
            glEnd();
        };
        for (const BoxBuilding& box : world.getBoxes())
            if (!box.hasNoFaces()) drawOne(box);
        for (const PyramidBuilding& pyramid : world.getPyramids()) drawOne(pyramid);
    };
    drawBuildings(GL_QUADS);
    if (smooth) {
        // Blending may have been switched off for the fills, but the smoothed outlines need it.
        glEnable(GL_BLEND);
        drawBuildings(GL_LINE_LOOP);
    }

    if (world.hasTeamFlags()) {
        for (int team = 1; team <= 6; ++team) {
            const TeamId id = teamFromNumber(team);
            setColor(teamRadarColor(id));
            for (int index = 0;; ++index) {
                const TeamBase* base = world.getTeamBase(id, index);
                // The first null ends a team's list, so its bases must be numbered from 0 without
                // gaps.
                if (base == nullptr) break;
                // The corners are found from the half-diagonal and its angle: a width of 3 and a
                // breadth of 4 give d = 5, and at rotation 0 the angles lead in turn to (3, 4),
                // (-3, 4), (-3, -4) and (3, -4).
                const float d = std::hypot(base->width, base->breadth);
                const float a = std::atan2(base->breadth, base->width);
                const float r = base->rotation;
                glBegin(GL_LINE_LOOP);
                for (const float theta : {r + a, r - a + kPi, r + a + kPi, r - a})
                    glVertex2f(base->position.x + d * std::cos(theta),
                               base->position.y + d * std::sin(theta));
                glEnd();
            }
        }
    }

    for (const Teleporter& teleporter : world.getTeleporters()) {
        const Vec3& p = teleporter.getPosition();
        const float shade = radarHeightShade(p.z, teleporter.getHeight(), enhanced, viewerZ);
        glColor4f(shade, shade, 0.25f * shade, radarObstacleAlpha(teleporter, viewerZ));
        // The teleporter is a line across its breadth, laid out like a wall and drawn there and
        // back so that both end pixels are lit.
        const float c = teleporter.getBreadth() * std::cos(teleporter.getRotation());
        const float d = teleporter.getBreadth() * std::sin(teleporter.getRotation());
        glBegin(GL_LINE_STRIP);
        glVertex2f(p.x - d, p.y + c);
        glVertex2f(p.x + d, p.y - c);
        glVertex2f(p.x - d, p.y + c);
        glEnd();
    }

    if (smooth) {
        glDisable(GL_BLEND);
        glDisable(GL_LINE_SMOOTH);
    }
}

} // namespace vorlak
