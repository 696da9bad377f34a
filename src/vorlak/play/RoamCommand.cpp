/*
 * Turns the "roam" command into changes of the roaming camera: rotate, translate and zoom set its
 * rates, while cycle picks the view and the tank or flag it looks at. An empty result means that
 * the command was carried out or ignored; any other result is a usage line. The camera's subject
 * is the chosen slot, with -1 for the automatic choice, and its target is the slot really looked
 * at. While the subject is -1, setRoamingLabel picks the target again at each call.
 */
#include "config/VariableDatabase.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/play/ClientCommands.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/RemoteSlots.h"
#include "vorlak/tanks/Player.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace vorlak {

namespace {

constexpr std::string_view kRoamUsage = "usage: roam {rotate|translate|zoom|cycle} <args>";
constexpr std::string_view kRotateUsage = "usage: roam rotate {left|right|up|down|stop}";
constexpr std::string_view kTranslateUsage =
    "usage: roam translate {left|right|forward|backward|up|down|stop}";
constexpr std::string_view kZoomUsage = "usage: roam zoom {in|out|normal|stop}";
constexpr std::string_view kCycleUsage = "usage: roam cycle {type|subject} {forward|backward}";

// Has to equal the number of RoamView values, since cycleType steps through them as the numbers 0
// to 4.
constexpr int kViewCount = 5;
/// Field of view, degrees, that "roam zoom normal" returns to, and the zoom speed in degrees a
/// second.
constexpr float kNormalZoom = 60.0f;
constexpr float kZoomRate = 50.0f;

/// The tank in a slot; null for an empty slot or one past the table (a slot of an earlier game).
Player* slotPlayer(int slot) {
    const auto slots = remoteSlots();
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size()) return nullptr;
    return slots[static_cast<std::size_t>(slot)].get();
}

bool holdsLivingTank(int slot) {
    const Player* player = slotPlayer(slot);
    return player && player->isAlive();
}

int slotCount() { return static_cast<int>(remoteSlots().size()); }

// A flag record may have no kind, so that is tested before the team is read.
bool isTeamFlag(const FlagRecord& flag) { return flag.kind && isTableTeam(flag.kind->team); }

/// The first team flag of the world (lowest index), or -1.
int firstTeamFlag() {
    const GameWorld* world = playingState().world.get();
    if (!world) return -1;
    const auto flags = world->getFlags();
    for (std::size_t index = 0; index < flags.size(); ++index) {
        if (isTeamFlag(flags[index])) return static_cast<int>(index);
    }
    return -1;
}

// Clears turning and movement together, so a stop given to either rotate or translate ends both.
// The zoom rate is left alone.
void stopMotion(RoamingCamera& roam) {
    roam.thetaRate = 0.0f;
    roam.phiRate = 0.0f;
    roam.velocity = Vec3(0.0f, 0.0f, 0.0f);
}

std::string rotate(RoamingCamera& roam, const std::string& direction) {
    // The turn slows as the field of view narrows: at a zoom of 60 the scale is 2/3, so "left"
    // sets a thetaRate of 60 and "up" a phiRate of -40.
    const float scale = roam.zoom / 90.0f;
    // This test comes before the directions, so with keyDown false any word, even a misspelt one,
    // stops the camera; the usage text comes only while keyDown is true.
    if (!playingState().keyDown || direction == "stop") {
        stopMotion(roam);
    } else if (direction == "left") {
        roam.thetaRate = scale * 90.0f;
    } else if (direction == "right") {
        roam.thetaRate = scale * -90.0f;
    } else if (direction == "up") {
        roam.phiRate = scale * -60.0f;
    } else if (direction == "down") {
        roam.phiRate = scale * 60.0f;
    } else {
        return std::string(kRotateUsage);
    }
    return {};
}

std::string translate(RoamingCamera& roam, const std::string& direction) {
    // Evaluated at each call, so a changed _tankSpeed counts from the next command on, not for a
    // movement already under way.
    const float speed = 4.0f * VariableDatabase::instance().eval("_tankSpeed");
    if (!playingState().keyDown || direction == "stop") {
        stopMotion(roam);
    } else if (direction == "left") {
        // Only the named axis is set and the others keep their speed: "forward" followed by "left"
        // moves diagonally until a stop clears all three.
        roam.velocity.y = speed;
    } else if (direction == "right") {
        roam.velocity.y = -speed;
    } else if (direction == "forward") {
        roam.velocity.x = speed;
    } else if (direction == "backward") {
        roam.velocity.x = -speed;
    } else if (direction == "up") {
        roam.velocity.z = speed;
    } else if (direction == "down") {
        roam.velocity.z = -speed;
    } else {
        return std::string(kTranslateUsage);
    }
    return {};
}

std::string zoom(RoamingCamera& roam, const std::string& direction) {
    if (!playingState().keyDown || direction == "stop") {
        roam.zoomRate = 0.0f;
    } else if (direction == "in") {
        roam.zoomRate = kZoomRate;
    } else if (direction == "out") {
        roam.zoomRate = -kZoomRate;
    } else if (direction == "normal") {
        // Sets the angle itself in one step, unlike "in" and "out", and leaves zoomRate as it was.
        roam.zoom = kNormalZoom;
    } else {
        return std::string(kZoomUsage);
    }
    return {};
}

/// A view that follows a tank needs a living one: a dead subject gives way to the first living
/// tank, or to the automatic choice.
void keepSubjectAlive(RoamingCamera& roam) {
    const Player* subject = slotPlayer(roam.subject);
    // A subject of -1 or an empty slot yields no tank here and is left unchanged; only a dead tank
    // is replaced.
    if (!subject || subject->isAlive()) return;
    // Remains -1 if the loop finds nobody alive, and setRoamingLabel then chooses the target.
    roam.subject = -1;
    for (int slot = 0; slot < slotCount(); ++slot) {
        if (holdsLivingTank(slot)) {
            roam.subject = slot;
            roam.target = slot;
            return;
        }
    }
}

void cycleType(RoamingCamera& roam, bool forwards) {
    // A step back adds 4 instead of subtracting 1, because the remainder of a negative number is
    // not positive in C++: from view 0, (0 + 4) % 5 gives 4.
    const int step = forwards ? 1 : kViewCount - 1;
    roam.view = static_cast<RoamView>((static_cast<int>(roam.view) + step) % kViewCount);
    if (roam.view == RoamView::Flag) {
        const int flag = firstTeamFlag();
        if (flag < 0) {
            // Without a team flag there is nothing for the flag view to show, so the step ends at
            // Free, whichever way it went.
            roam.view = RoamView::Free;
        } else {
            roam.targetFlag = flag;
        }
    } else if (roam.view != RoamView::Free) {
        keepSubjectAlive(roam);
    }
}

void cycleFlag(RoamingCamera& roam, bool forwards) {
    const GameWorld* world = playingState().world.get();
    if (!world) return;
    const auto flags = world->getFlags();
    const int count = static_cast<int>(flags.size());
    if (count == 0) return;
    int index = roam.targetFlag;
    // Takes count - 1 steps at most, so the walk ends before it comes round to its start; if it
    // meets no team flag, targetFlag stays as it was.
    for (int tried = 1; tried < count; ++tried) {
        // Adding count before the second remainder keeps the index in range: with 5 flags, a step
        // back from 0 gives (-1 % 5 + 5) % 5 = 4.
        index = ((forwards ? index + 1 : index - 1) % count + count) % count;
        if (isTeamFlag(flags[static_cast<std::size_t>(index)])) {
            roam.targetFlag = index;
            return;
        }
    }
}

/// The ring -1 (automatic), 0, 1, ... up to the last slot, walked once from the subject.
void cycleTank(RoamingCamera& roam, bool forwards) {
    const int ringSize = slotCount() + 1;
    // Position p on the ring stands for slot p - 1. With 3 slots the ring has 4 positions, and the
    // clamp brings a subject of 7, left from a larger table, to slot 2, which is position 3; one
    // step forward then reaches position 0, the automatic choice.
    const int start = std::clamp(roam.subject, -1, ringSize - 2) + 1;
    for (int tried = 1; tried < ringSize; ++tried) {
        const int position = ((forwards ? start + tried : start - tried) % ringSize + ringSize) % ringSize;
        const int slot = position - 1;
        // The automatic choice needs no living tank, so a walk that starts from a tank ends there
        // at the latest. With no slots at all the ring has one position and the loop does not run.
        if (slot == -1 || holdsLivingTank(slot)) {
            roam.subject = slot;
            // For the automatic choice this sets the target to -1 too; the setRoamingLabel call in
            // cycle then picks the best tank, with slot 0 to fall back on.
            roam.target = slot;
            return;
        }
    }
}

void cycleSubject(RoamingCamera& roam, bool forwards) {
    if (roam.view == RoamView::Free) return;
    if (roam.view == RoamView::Flag) {
        cycleFlag(roam, forwards);
    } else {
        cycleTank(roam, forwards);
    }
}

std::string cycle(RoamingCamera& roam, const std::vector<std::string>& arguments) {
    // The word "cycle" is itself the first argument, so a complete command has three.
    if (arguments.size() != 3) return std::string(kCycleUsage);
    const std::string& what = arguments[1];
    const std::string& direction = arguments[2];
    if ((what != "type" && what != "subject") || (direction != "forward" && direction != "backward")) {
        return std::string(kCycleUsage);
    }
    const bool forwards = direction == "forward";
    if (what == "type") {
        cycleType(roam, forwards);
    } else {
        cycleSubject(roam, forwards);
    }
    // Forced, because the view may have changed while the target stayed the same, and the label
    // depends on both.
    setRoamingLabel(true);
    return {};
}

/// The living tank with the best score; the later slot wins a tie.
int bestLivingSlot(int fallback) {
    int best = fallback;
    // Starts far below zero so that a tank with a negative score can still be chosen; the fallback
    // is returned only if no living tank reaches this value.
    int bestScore = -65536;
    for (int slot = 0; slot < slotCount(); ++slot) {
        const Player* player = slotPlayer(slot);
        if (!player || !player->isAlive()) continue;
        const int score = player->getScore();
        if (score >= bestScore) {
            bestScore = score;
            best = slot;
        }
    }
    return best;
}

} // namespace

std::string roamCommand(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return std::string(kRoamUsage);
    RoamingCamera& roam = playingState().roam;
    // Outside roaming a command with arguments is ignored without a message, whether or not its
    // words are right.
    if (!roam.roaming) return {};
    const std::string& what = arguments[0];
    // Goes before the test for two words, since cycle takes three and checks its own count.
    if (what == "cycle") return cycle(roam, arguments);
    if (arguments.size() != 2) {
        if (what == "rotate") return std::string(kRotateUsage);
        if (what == "translate") return std::string(kTranslateUsage);
        if (what == "zoom") return std::string(kZoomUsage);
        return std::string(kRoamUsage);
    }
    if (what == "rotate") return rotate(roam, arguments[1]);
    if (what == "translate") return translate(roam, arguments[1]);
    if (what == "zoom") return zoom(roam, arguments[1]);
    return std::string(kRoamUsage);
}

// Writes to the HUD what the camera looks at, after choosing the target anew if the subject is
// automatic. With force the label is written even when that choice has not changed.
void setRoamingLabel(bool force) {
    PlayingState& state = playingState();
    if (!state.world) return;
    RoamingCamera& roam = state.roam;

    std::string prefix;
    if (roam.subject == -1) {
        const int previous = roam.target;
        roam.target = bestLivingSlot(previous == -1 ? 0 : previous);
        // An unchanged winner leaves the label as it is, which lets this be called repeatedly at
        // little cost; a change of view alone therefore needs force.
        if (!force && roam.target == previous) return;
        prefix = "Winner ";
    }

    std::string label = "Roaming";
    // The flag view depends on this test as well: with no tank in the target slot the label stays
    // "Roaming" there too.
    if (const Player* player = slotPlayer(roam.target)) {
        switch (roam.view) {
        case RoamView::Tracking:
            label = "Tracking " + prefix + player->getCallSign();
            break;
        case RoamView::Following:
            label = "Following " + prefix + player->getCallSign();
            break;
        case RoamView::DrivingWith:
            label = "Driving with " + prefix + player->getCallSign();
            break;
        case RoamView::Flag:
            if (const FlagRecord* flag = state.world->getFlag(roam.targetFlag); flag && flag->kind) {
                label = "Tracking " + std::string(flag->kind->name) + " Flag";
            }
            break;
        case RoamView::Free:
            break;
        }
    }
    if (state.hudRenderer) state.hudRenderer->setObserverLabel(label);
}

} // namespace vorlak
