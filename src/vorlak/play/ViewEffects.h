#pragma once

/// What the flags do to the 3-D view: how wide it is, whether it shows anything, and how each
/// tank looks to the user. The frame loop draws by these decisions, which need no window.

#include "world/Team.h"

namespace vorlak {

class FlagKind;

/// The field of view in degrees. Wide Angle widens it and binoculars narrow it; the view mode of
/// three side-by-side views shows each of them narrower.
float viewFieldOfView(const FlagKind& userFlag, bool threeViews, bool binoculars);

/// A paused or blinded tank sees nothing of the world.
bool isViewBlanked(const FlagKind& userFlag, bool paused);

/// Colour-blind eyes see every other tank and shot in rogue colours.
bool seesColorblind(const FlagKind& userFlag);

/// How one tank is drawn.
struct TankLook {
    /// Whose colours it wears.
    TeamId team = TeamId::RogueTeam;
    /// Nothing of it is drawn.
    bool fullyHidden = false;
    /// Its body is not drawn, because the eye sits inside it; the rest of its nodes are.
    bool bodyHidden = false;
};

/// The user's own tank: a cloaked one is not drawn at all; otherwise the eye sits inside the body
/// unless the observer camera has left it.
TankLook ownTankLook(const FlagKind& userFlag, TeamId userTeam, bool roaming);

/// Another tank as the user sees it. Colour-blindness shows it in rogue colours; Masquerade shows
/// it in the user's colours and Cloaking hides it, both unless the user carries Seer. ridingAlong:
/// the observer camera drives with this tank, so its body is left out.
TankLook remoteTankLook(const FlagKind& userFlag, TeamId userTeam, const FlagKind& tankFlag, TeamId tankTeam,
                        bool ridingAlong);

} // namespace vorlak
