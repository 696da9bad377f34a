/*
 * Answers each drawing question from the flags alone and keeps no state. Flag kinds are compared
 * by address, so callers must pass the Flags objects themselves; a copy would match no case.
 */
#include "vorlak/play/ViewEffects.h"

#include "world/FlagKind.h"

namespace vorlak {

float viewFieldOfView(const FlagKind& userFlag, bool threeViews, bool binoculars) {
    const bool wide = &userFlag == &Flags::WideAngle;
    // Wide Angle is tested first and beats binoculars: with both, a single view is 120 degrees,
    // not 15.
    if (threeViews) return wide ? 90.0f : binoculars ? 12.0f : 45.0f;
    return wide ? 120.0f : binoculars ? 15.0f : 60.0f;
}

bool isViewBlanked(const FlagKind& userFlag, bool paused) { return paused || &userFlag == &Flags::Blindness; }

bool seesColorblind(const FlagKind& userFlag) { return &userFlag == &Flags::Colorblindness; }

TankLook ownTankLook(const FlagKind& userFlag, TeamId userTeam, bool roaming) {
    TankLook look;
    look.team = userTeam;
    look.fullyHidden = &userFlag == &Flags::Cloaking;
    look.bodyHidden = !look.fullyHidden && !roaming;
    return look;
}

TankLook remoteTankLook(const FlagKind& userFlag, TeamId userTeam, const FlagKind& tankFlag, TeamId tankTeam,
                        bool ridingAlong) {
    const bool seer = &userFlag == &Flags::Seer;
    TankLook look;
    look.team = tankTeam;
    // Colour-blindness goes before Masquerade, so a masquerading tank also turns rogue instead of
    // standing out in the user's colours.
    if (seesColorblind(userFlag))
        look.team = TeamId::RogueTeam;
    else if (&tankFlag == &Flags::Masquerade && !seer)
        look.team = userTeam;
    look.fullyHidden = &tankFlag == &Flags::Cloaking && !seer;
    look.bodyHidden = !look.fullyHidden && ridingAlong;
    return look;
}

} // namespace vorlak
