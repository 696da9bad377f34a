/*
 * Gives each rule's name one constant and pairs most of the names with a default expression in a
 * compile-time table, which loadGameVariableDefaults copies into the VariableDatabase. Some
 * defaults name other rules, so the table also describes a small dependency graph, rooted in
 * values such as _tankLength, _tankHeight and _shotRange. The compiler catches a misspelt constant
 * but not a misspelt name inside an expression's text, so renaming a rule means searching those
 * texts as well.
 */
#pragma once

/// The rules of the game: variables whose names begin with an underscore.
///
/// The client starts with the defaults below; the server may replace any of them while the player
/// joins or plays, and every part of the game reads them through VariableDatabase::eval, so that
/// a rule derived from another follows it. Their permission is AccessLevel::Server, so the
/// user's commands cannot change them, and they are never saved. Code names a rule only through
/// these constants.

#include <array>
#include <string_view>

namespace vorlak {

namespace GameVariables {
// Names here use only letters and underscores, because a digit ends a name in an expression:
// _shot2 would be read as the name _shot followed by the number 2.
inline constexpr std::string_view AngleTolerance = "_angleTolerance";
inline constexpr std::string_view AngularAd = "_angularAd";
// Derived by default: 6.0 * 1.57 = 9.42. Its row stands before that of _muzzleHeight, so a default
// may name a rule that comes later in the table.
inline constexpr std::string_view BoxHeight = "_boxHeight";
inline constexpr std::string_view BurrowAngularAd = "_burrowAngularAd";
// The default is negative. The expression reader has no signed numbers, so "-1.32" arrives as the
// operator - and then the number 1.32.
inline constexpr std::string_view BurrowDepth = "_burrowDepth";
inline constexpr std::string_view BurrowSpeedAd = "_burrowSpeedAd";
inline constexpr std::string_view ExplodeTime = "_explodeTime";
inline constexpr std::string_view FlagAltitude = "_flagAltitude";
inline constexpr std::string_view FlagHeight = "_flagHeight";
inline constexpr std::string_view FlagPoleWidth = "_flagPoleWidth";
inline constexpr std::string_view FlagPoleSize = "_flagPoleSize";
inline constexpr std::string_view FlagRadius = "_flagRadius";
inline constexpr std::string_view GMissileAng = "_gMissileAng";
inline constexpr std::string_view GMissileAdLife = "_gMissileAdLife";
// Negative by default, and read as two tokens like the default of _burrowDepth.
inline constexpr std::string_view Gravity = "_gravity";
inline constexpr std::string_view IdentifyRange = "_identifyRange";
inline constexpr std::string_view JumpVelocity = "_jumpVelocity";
inline constexpr std::string_view LaserAdLife = "_laserAdLife";
inline constexpr std::string_view LaserAdRate = "_laserAdRate";
inline constexpr std::string_view LaserAdVel = "_laserAdVel";
inline constexpr std::string_view LockOnAngle = "_lockOnAngle";
inline constexpr std::string_view LRAdRate = "_lRAdRate";
inline constexpr std::string_view MaxFlagGrabs = "_maxFlagGrabs";
inline constexpr std::string_view MaxLOD = "_maxLOD";
inline constexpr std::string_view MomentumAngAcc = "_momentumAngAcc";
inline constexpr std::string_view MomentumLinAcc = "_momentumLinAcc";
// The default is the reciprocal of _mGunAdRate: 1.0 / 10.0 = 0.1. If only the rate is raised to
// 20, this falls to 0.05.
inline constexpr std::string_view MGunAdLife = "_mGunAdLife";
inline constexpr std::string_view MGunAdRate = "_mGunAdRate";
inline constexpr std::string_view MGunAdVel = "_mGunAdVel";
// Depends on _tankLength in two steps: _tankRadius is 0.72 * 6.0 = 4.32, and adding 0.1 gives
// 4.42.
inline constexpr std::string_view MuzzleFront = "_muzzleFront";
// _boxHeight is six times this by default, so a change here also changes the boxes' rule.
inline constexpr std::string_view MuzzleHeight = "_muzzleHeight";
inline constexpr std::string_view NotRespondingTime = "_notRespondingTime";
inline constexpr std::string_view ObeseFactor = "_obeseFactor";
inline constexpr std::string_view PauseDropTime = "_pauseDropTime";
inline constexpr std::string_view PositionTolerance = "_positionTolerance";
// By default 4.0 * 2.05 = 8.2, following _tankHeight.
inline constexpr std::string_view PyrBase = "_pyrBase";
// By default 5.0 * 2.05 = 10.25. It shares its base with _pyrBase, so the two keep their 5 to 4
// ratio when _tankHeight changes.
inline constexpr std::string_view PyrHeight = "_pyrHeight";
// By default 350.0 / 100.0 = 3.5. It is both derived and a base, since _thiefDropTime is half of
// it.
inline constexpr std::string_view ReloadTime = "_reloadTime";
// The reciprocal of _rFireAdRate by default: 1.0 / 2.0 = 0.5.
inline constexpr std::string_view RFireAdLife = "_rFireAdLife";
inline constexpr std::string_view RFireAdRate = "_rFireAdRate";
inline constexpr std::string_view RFireAdVel = "_rFireAdVel";
inline constexpr std::string_view ShieldFlight = "_shieldFlight";
inline constexpr std::string_view ShockAdLife = "_shockAdLife";
// Equal to _tankLength by default, so 6.0. _shockOutRadius is a fixed 60.0 and does not move with
// it.
inline constexpr std::string_view ShockInRadius = "_shockInRadius";
inline constexpr std::string_view ShockOutRadius = "_shockOutRadius";
inline constexpr std::string_view ShotTailLength = "_shotTailLength";
// Doubling this to 700 doubles the default _reloadTime to 7.0, and with it _thiefDropTime to 3.5.
inline constexpr std::string_view ShotRange = "_shotRange";
// The divisor in the default _reloadTime: raising it to 200 shortens that from 3.5 to 1.75.
inline constexpr std::string_view ShotSpeed = "_shotSpeed";
inline constexpr std::string_view SrRadiusMult = "_srRadiusMult";
// By default 3.5 * 6.0 = 21.0, following _tankLength.
inline constexpr std::string_view TankExplosionSize = "_tankExplosionSize";
inline constexpr std::string_view TankAngVel = "_tankAngVel";
// Base of the defaults of _pyrBase, _pyrHeight and _wallHeight. Setting it to 3.0 turns them into
// 12, 15 and 9.
inline constexpr std::string_view TankHeight = "_tankHeight";
// Base of the defaults of _tankRadius, _shockInRadius and _tankExplosionSize, and through
// _tankRadius of _muzzleFront. A change here therefore reaches four other rules.
inline constexpr std::string_view TankLength = "_tankLength";
// By default 0.72 * 6.0 = 4.32. It follows the length alone; _tankWidth plays no part in it.
inline constexpr std::string_view TankRadius = "_tankRadius";
inline constexpr std::string_view TankSpeed = "_tankSpeed";
inline constexpr std::string_view TankWidth = "_tankWidth";
inline constexpr std::string_view TargetingAngle = "_targetingAngle";
inline constexpr std::string_view TeleportTime = "_teleportTime";
inline constexpr std::string_view ThiefAdLife = "_thiefAdLife";
inline constexpr std::string_view ThiefAdRate = "_thiefAdRate";
inline constexpr std::string_view ThiefAdShotVel = "_thiefAdShotVel";
inline constexpr std::string_view ThiefTinyFactor = "_thiefTinyFactor";
inline constexpr std::string_view ThiefVelAd = "_thiefVelAd";
// Half of _reloadTime by default: 3.5 * 0.5 = 1.75, so it also follows _shotRange and _shotSpeed.
inline constexpr std::string_view ThiefDropTime = "_thiefDropTime";
inline constexpr std::string_view TinyFactor = "_tinyFactor";
inline constexpr std::string_view UpdateThrottleRate = "_updateThrottleRate";
inline constexpr std::string_view VelocityAd = "_velocityAd";
// By default 3.0 * 2.05 = 6.15, following _tankHeight.
inline constexpr std::string_view WallHeight = "_wallHeight";
inline constexpr std::string_view WideAngleAng = "_wideAngleAng";
inline constexpr std::string_view WorldSize = "_worldSize";
// This name and the next have no row in the table, which is why it holds 70 entries for 72 names.
// A new default needs the array size raised with it: too small a size does not compile, and too
// large a one adds rows with empty names.
inline constexpr std::string_view ShotRadius = "_shotRadius";
inline constexpr std::string_view ShotLength = "_shotLength";
} // namespace GameVariables

// One row of the table. Both views point at string literals, which last for the whole run, so the
// rows own nothing and can be compile-time constants.
struct GameVariableDefault {
    std::string_view name;
    // Expression text even for a plain number, so that fixed and derived rules are stored alike.
    std::string_view value;
};

/// The defaults, each an expression. _shotRadius and _shotLength have none: they stay unset
/// (not a number) until a server sends them.
inline constexpr std::array<GameVariableDefault, 70> kGameVariableDefaults{{
    {GameVariables::AngleTolerance, "0.01"},
    {GameVariables::AngularAd, "1.5"},
    {GameVariables::BoxHeight, "6.0*_muzzleHeight"},
    {GameVariables::BurrowAngularAd, "0.55"},
    {GameVariables::BurrowDepth, "-1.32"},
    {GameVariables::BurrowSpeedAd, "0.80"},
    {GameVariables::ExplodeTime, "5.0"},
    {GameVariables::FlagAltitude, "11.0"},
    {GameVariables::FlagHeight, "10.0"},
    {GameVariables::FlagPoleWidth, "0.025"},
    {GameVariables::FlagPoleSize, "0.8"},
    {GameVariables::FlagRadius, "2.5"},
    {GameVariables::GMissileAng, "0.628319"},
    {GameVariables::GMissileAdLife, "0.95"},
    {GameVariables::Gravity, "-9.8"},
    {GameVariables::IdentifyRange, "50.0"},
    {GameVariables::JumpVelocity, "19.0"},
    {GameVariables::LaserAdLife, "0.1"},
    {GameVariables::LaserAdRate, "0.5"},
    {GameVariables::LaserAdVel, "1000.0"},
    {GameVariables::LockOnAngle, "0.15"},
    {GameVariables::LRAdRate, "0.5"},
    {GameVariables::MaxFlagGrabs, "4.0"},
    {GameVariables::MaxLOD, "32767.0"},
    {GameVariables::MomentumAngAcc, "1.0"},
    {GameVariables::MomentumLinAcc, "1.0"},
    {GameVariables::MGunAdLife, "1.0 / _mGunAdRate"},
    {GameVariables::MGunAdRate, "10.0"},
    {GameVariables::MGunAdVel, "1.5"},
    {GameVariables::MuzzleFront, "_tankRadius + 0.1"},
    {GameVariables::MuzzleHeight, "1.57"},
    {GameVariables::NotRespondingTime, "5.0"},
    {GameVariables::ObeseFactor, "2.5"},
    {GameVariables::PauseDropTime, "15.0"},
    {GameVariables::PositionTolerance, "0.01"},
    {GameVariables::PyrBase, "4.0*_tankHeight"},
    {GameVariables::PyrHeight, "5.0*_tankHeight"},
    {GameVariables::ReloadTime, "_shotRange / _shotSpeed"},
    {GameVariables::RFireAdLife, "1.0 / _rFireAdRate"},
    {GameVariables::RFireAdRate, "2.0"},
    {GameVariables::RFireAdVel, "1.5"},
    {GameVariables::ShieldFlight, "2.7"},
    {GameVariables::ShockAdLife, "0.2"},
    {GameVariables::ShockInRadius, "_tankLength"},
    {GameVariables::ShockOutRadius, "60.0"},
    {GameVariables::ShotTailLength, "4.0"},
    {GameVariables::ShotRange, "350.0"},
    {GameVariables::ShotSpeed, "100.0"},
    {GameVariables::SrRadiusMult, "2.0"},
    {GameVariables::TankExplosionSize, "3.5 * _tankLength"},
    {GameVariables::TankAngVel, "0.785398"},
    {GameVariables::TankHeight, "2.05"},
    {GameVariables::TankLength, "6.0"},
    {GameVariables::TankRadius, "0.72 * _tankLength"},
    {GameVariables::TankSpeed, "25.0"},
    {GameVariables::TankWidth, "2.8"},
    {GameVariables::TargetingAngle, "0.3"},
    {GameVariables::TeleportTime, "1.0"},
    {GameVariables::ThiefAdLife, "0.05"},
    {GameVariables::ThiefAdRate, "12.0"},
    {GameVariables::ThiefAdShotVel, "8.0"},
    {GameVariables::ThiefTinyFactor, "0.5"},
    {GameVariables::ThiefVelAd, "1.67"},
    {GameVariables::ThiefDropTime, "_reloadTime * 0.5"},
    {GameVariables::TinyFactor, "0.4"},
    {GameVariables::UpdateThrottleRate, "30.0"},
    {GameVariables::VelocityAd, "1.5"},
    {GameVariables::WallHeight, "3.0*_tankHeight"},
    {GameVariables::WideAngleAng, "1.745329"},
    {GameVariables::WorldSize, "800.0"},
}};

/// Sets each default at the program's level, records it as the default, makes it not persistent
/// and locks it for the server. Called once at start-up, before the client settings.
void loadGameVariableDefaults();

} // namespace vorlak
