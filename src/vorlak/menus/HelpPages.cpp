/*
 * Keeps the words of the help pages in constant tables and hands them out as spans, so no row is
 * copied. One table pairs the controls page's labels with command lines; the others hold the rows
 * of the text pages, and textHelpPages() gives each of those a title and a column and alone fixes
 * their order. The tables of literals are compile-time constants, while the credits and the list
 * of pages are built on first use, because the version row comes from a function call. Rows are
 * views, so the text behind them must last as long as the tables.
 */
#include "vorlak/menus/HelpPages.h"

#include "vorlak/startup/Version.h"

#include <array>

namespace vorlak {
namespace {

// The 33 command rows spell their command exactly as a key binding runs it, because the page
// matches whole command lines: a key bound to "set displayRadarRange 0.50" would not be listed for
// the medium range, which is written 0.5. Each command stands here once, since the page's map
// keeps a single row for each command line. The first and last rows carry false, so "Mouse
// Position" and "Esc" are fixed texts and not commands to look up.
constexpr std::array kControlsRows{
    ControlsRow{"Controls Tank Position:", "Mouse Position", false},
    ControlsRow{"Fires Shot:", "fire", true},
    ControlsRow{"Drops Flag (if not bad):", "drop", true},
    ControlsRow{"Identifies Player (locks on GM):", "identify", true},
    ControlsRow{"Short Radar Range:", "set displayRadarRange 0.25", true},
    ControlsRow{"Medium Radar Range:", "set displayRadarRange 0.5", true},
    ControlsRow{"Long Radar Range:", "set displayRadarRange 1.0", true},
    ControlsRow{"Send Message to Everybody:", "send all", true},
    ControlsRow{"Send Message to Teammates:", "send team", true},
    ControlsRow{"Send Message to Nemesis:", "send nemesis", true},
    ControlsRow{"Send Message to Recipient:", "send recipient", true},
    ControlsRow{"Jump (if allowed):", "jump", true},
    ControlsRow{"Toggle Binoculars:", "toggle displayBinoculars", true},
    ControlsRow{"Toggle Score Sheet:", "toggle displayScore", true},
    ControlsRow{"Toggle Tank Labels:", "toggle displayLabels", true},
    ControlsRow{"Toggle Heads-up Flag Help:", "toggle displayFlagHelp", true},
    ControlsRow{"Set Time of Day Backward:", "time backward", true},
    ControlsRow{"Set Time of Day Forward:", "time forward", true},
    ControlsRow{"Pause/Resume:", "pause", true},
    ControlsRow{"Self destruct/Cancel:", "destruct", true},
    ControlsRow{"Quit:", "quit", true},
    ControlsRow{"Scroll Message Log Backward:", "scrollpanel up", true},
    ControlsRow{"Scroll Message Log Forward:", "scrollpanel down", true},
    ControlsRow{"Slow Keyboard Motion:", "toggle slowKeyboard", true},
    ControlsRow{"Toggle Radar Flags:", "toggle displayRadarFlags", true},
    ControlsRow{"Toggle Main Flags:", "toggle displayMainFlags", true},
    ControlsRow{"Silence/UnSilence:", "silence", true},
    ControlsRow{"Server Admin:", "servercommand", true},
    ControlsRow{"Hunt:", "hunt", true},
    ControlsRow{"Auto Pilot:", "autopilot", true},
    ControlsRow{"Main Message Tab: ", "messagepanel all", true},
    ControlsRow{"Chat Message Tab: ", "messagepanel chat", true},
    ControlsRow{"Server Message Tab: ", "messagepanel server", true},
    ControlsRow{"Misc Message Tab: ", "messagepanel misc", true},
    ControlsRow{"Show/Dismiss menu:", "Esc", false},
};

// Running text is broken into lines by hand, one row to a line, and each row is a catalogue key of
// its own, so moving a word to the next row changes two keys. Two neighbouring literals without a
// comma between them form one row, as in the one that ends with "capture-the-flag is to".
// HelpRow{} has an empty label and text and makes the blank line between paragraphs. The array's
// size is deduced, which needs every element written out as a HelpRow.
constexpr std::array kGeneralRows{
    HelpRow{"", "Vorlak is a multi-player networked tank battle game.  There are five teams:"},
    HelpRow{"", "red, green, blue, purple, and rogues (rogue tanks are black).  Destroying a"},
    HelpRow{"", "player on another team scores a win, while being destroyed or destroying a"},
    HelpRow{"", "teammate scores a loss.  Individual and aggregate team scores are tallied."},
    HelpRow{"", "Rogues have no teammates (not even other rogues),so they cannot shoot"},
    HelpRow{"", "teammates and they don't have a team score."},
    HelpRow{},
    HelpRow{"", "There are three styles of play, determined by the server configuration:  capture-"},
    HelpRow{"", "the-flag, rabbit-chase and free-for-all.  In free-for-all the object is simply to get the"},
    HelpRow{"",
            "highest score by shooting opponents.  The object in rabbit chase is to be the highest score"},
    HelpRow{"", "so that you have the white tank, then everyone is against you. The object in "
                "capture-the-flag is to"},
    HelpRow{"", "capture enemy flags while preventing opponents from capturing yours.  In this"},
    HelpRow{"", "style, each team (but not rogues) has a team base and each team with at least"},
    HelpRow{"", "one player has a team flag which has the color of the team.  To capture a flag,"},
    HelpRow{"", "you must grab it and bring it back to your team base (you must be on the ground"},
    HelpRow{"", "in your base to register the capture).  Capturing a flag destroys all the players"},
    HelpRow{"", "on that team and gives your team score a bonus;  the players will restart on"},
    HelpRow{"", "their team base.  Taking your flag onto an enemy base counts as a capture against"},
    HelpRow{"", "your team but not for the enemy team."},
};

// The labels are all empty, so the page can use the Narrow column and leave nearly the whole width
// to the text: in a window 600 high the lines begin at x = 100.
constexpr std::array kEnvironmentRows{
    HelpRow{"", "The world environment contains an outer wall and several buildings."},
    HelpRow{"", "You cannot go outside the outer wall (you can't even jump over it)."},
    HelpRow{"", "You cannot normally drive or shoot through buildings."},
    HelpRow{},
    HelpRow{"", "The server may be configured to include teleporters:  large transparent"},
    HelpRow{"", "black slabs.  Objects entering one side of a teleporter are instantly"},
    HelpRow{"", "moved to one side of another (or possibly the same) teleporter.  The"},
    HelpRow{"", "teleport is reversible;  reentering the same side of the destination"},
    HelpRow{"", "teleporter brings you back to where you started.  Teleport connections"},
    HelpRow{"", "are fixed at the start of the game and don't change during the game."},
    HelpRow{"", "The connections are always the same in the capture-the-flag style."},
    HelpRow{"", "Each side of a teleporter teleports independently of the other side."},
    HelpRow{"", "It's possible for a teleporter to teleport to the opposite side of"},
    HelpRow{"", "itself.  Such a thru-teleporter acts almost as if it wasn't there."},
    HelpRow{"", "A teleporter can also teleport to the same side of itself.  This is a"},
    HelpRow{"", "reverse teleporter.  Shooting at a reverse teleporter is likely to be"},
    HelpRow{"", "self destructive;  shooting a laser at one is invariably fatal."},
};

// Figures in the prose, such as the 4 possessions or two to one, are plain words that nothing here
// ties to the game's rules, so a change of those rules has to be carried into the text by hand.
constexpr std::array kFlagRulesRows{
    HelpRow{"", "Flags come in two varieties:  team flags and super flags.  Team flags"},
    HelpRow{"", "are used only in the capture-the-flag style.  The server may also be"},
    HelpRow{"", "configured to supply super flags, which give your tank some advantage"},
    HelpRow{"", "or disadvantage.  You normally can't tell which until you pick one up,"},
    HelpRow{"", "but good flags generally outnumber bad flags two to one."},
    HelpRow{},
    HelpRow{"", "Team flags are not allowed to be in Bad Places.  Bad Places are:  on"},
    HelpRow{"", "a building or on an enemy base.  Team flags dropped in a Bad Place are"},
    HelpRow{"", "moved to a safety position.  Captured flags are placed back on their"},
    HelpRow{"", "team base.  Super flags dropped above a building always disappear."},
    HelpRow{},
    HelpRow{"", "A random good super flag will remain for up to 4 possessions.  After"},
    HelpRow{"", "that it'll disappear and will eventually be replaced by a new random"},
    HelpRow{"", "flag.  Bad random super flags disappear after the first possession."},
    HelpRow{"", "Bad super flags can't normally be dropped.  The server can be set to"},
    HelpRow{"", "automatically drop the flag for you after some time, after you destroy"},
    HelpRow{"", "a certain number of enemies, and/or when you grab an antidote flag."},
    HelpRow{"", "Antidote flags are yellow and only appear when you have a bad flag."},
};

// This table stands before the flag lists but is shown after them, because a table's place in the
// source has no effect on the page order. It introduces the small and large motion boxes that the
// next table refers to.
constexpr std::array kRadarAndHudRows{
    HelpRow{"", "The radar is on the left side of the control panel.  It shows an overhead"},
    HelpRow{"", "x-ray view of the game.  Buildings and the outer wall are shown in light"},
    HelpRow{"", "blue.  Team bases are outlined in the team color.  Teleporters are short"},
    HelpRow{"", "yellow lines.  Tanks are dots in the tank's team color, except rogues are"},
    HelpRow{"", "yellow.  The size of the tank's dot is a rough indication of the tank's"},
    HelpRow{"", "altitude:  higher tanks have larger dots.  Flags are small crosses.  Team"},
    HelpRow{"", "flags are in the team color, superflags are white, and the antidote flag"},
    HelpRow{"", "is yellow.  Shots are small dots (or lines or circles, for lasers and"},
    HelpRow{"", "shock waves, respectively).  Your tank is always dead center and forward"},
    HelpRow{"", "is always up on the radar.  The yellow V is your field of view.  North"},
    HelpRow{"", "is indicated by the letter N."},
    HelpRow{},
    HelpRow{"", "The heads-up-display (HUD) has several displays.  The two boxes in the"},
    HelpRow{"", "center of the view are the motion control boxes;  within the small box"},
    HelpRow{"", "your tank won't move, outside the large box you don't move any faster than"},
    HelpRow{"", "at the edge of the large box.  Moving the mouse above or below the small"},
    HelpRow{"", "box moves forward or backward, respectively.  Similarly for left and right."},
    HelpRow{"", "The distance away from the small box determines the speed."},
};

// The first line speaks of "the larger box", which is explained only at the end of
// kRadarAndHudRows. The two tables therefore have to stay on consecutive pages, in that order, for
// the text to make sense.
constexpr std::array kTapesAndStatusRows{
    HelpRow{"", "Above the larger box is a tape showing your current heading.  North is"},
    HelpRow{"", "0, east is 90, etc.  If jumping is allowed or you have the jumping flag,"},
    HelpRow{"", "an altitude tape appears to the right of the larger box."},
    HelpRow{},
    HelpRow{"", "Small colored diamonds or arrows may appear on the heading tape.  An"},
    HelpRow{"", "arrow pointing left means that a particular flag is to your left, an"},
    HelpRow{"", "arrow pointing right means that the flag is to your right, and a diamond"},
    HelpRow{"", "indicates the heading to the flag by its position on the heading tape."},
    HelpRow{"", "In capture-the-flag mode a marker always shows where your team flag is."},
    HelpRow{"", "A yellow marker shows the way to the antidote flag."},
    HelpRow{},
    HelpRow{"", "At the top of the display are, from left to right, your callsign and"},
    HelpRow{"", "score, your status, and the flag you have.  Your callsign is in the"},
    HelpRow{"", "color of your team.  Your status is one of:  ready, dead, sealed, zoned"},
    HelpRow{"", "or reloading (showing the time until reloaded).  It can also show the"},
    HelpRow{"", "time until a bad flag is dropped (if there's a time limit)."},
    HelpRow{},
    HelpRow{"", "Other informational messages may occasionally flash on the HUD."},
};

// Here the label carries the flag's name and the text its effect, which is why the page uses the
// Wide column: in a window 1000 wide, names end and effects begin at x = 350. The heading is a row
// with a label and an empty text, so it ends at the same column as the names below it.
constexpr std::array kGoodFlagsRows{
    HelpRow{"Good Flags:", ""},
    HelpRow{"High Speed (V)", "boosts top speed"},
    HelpRow{"Quick Turn (A)", "boosts turn rate"},
    HelpRow{"Oscillation Overthruster (OO)", "can drive through buildings"},
    HelpRow{"Rapid Fire (F)", "faster shots more often"},
    HelpRow{"Machine Gun (MG)", "very fast reload, very short range"},
    HelpRow{"Guided Missile (GM)", "shots guide themselves (right mouse locks on)"},
    HelpRow{"Laser (L)", "infinite shot speed and range, long reload time"},
    HelpRow{"Ricochet (R)", "shots ricochet"},
    HelpRow{"Super Bullet (SB)", "shoots through buildings"},
    HelpRow{"Stealth (ST)", "tank invisible on enemy radar"},
    HelpRow{"Cloaking (CL)", "tank invisible out the window"},
    HelpRow{"Invisible Bullet (IB)", "shots invisible on radar"},
    HelpRow{"Tiny (T)", "tank becomes smaller"},
    HelpRow{"Narrow (N)", "tank becomes paper thin"},
    HelpRow{"Shield (SH)", "getting hit just drops the flag"},
    HelpRow{"Steamroller (SR)", "destroy tanks by touching them"},
    HelpRow{"Shock Wave (SW)", "expanding spherical shell of destruction"},
};

// The first nine rows go on with the good flags of kGoodFlagsRows and have no heading of their
// own, so this page must directly follow that one. The empty row and the "Bad Flags:" heading mark
// the change; a new good flag belongs above them and a new bad flag below.
constexpr std::array kMoreGoodAndBadFlagsRows{
    HelpRow{"Phantom Zone (PZ)", "teleport to enter/leave zone"},
    HelpRow{"Genocide (G)", "destroys player and all player's teammates"},
    HelpRow{"Jumping (JP)", "allows tank to jump"},
    HelpRow{"Identify (ID)", "shows type of nearest superflag"},
    HelpRow{"Useless (US)", "it's useless"},
    HelpRow{"Masquerade (MQ)", "In opponent's hud, you appear as a teammate"},
    HelpRow{"Seer (SE)", "See stealthed, cloaked and masquerading tanks as normal."},
    HelpRow{"Thief (TH)", "Steal flags.  Small and fast but can't kill."},
    HelpRow{"Burrow (BU)",
            "Tank burrows underground, impervious to normal shots, but can be steamrolled by anyone!"},
    HelpRow{},
    HelpRow{"Bad Flags:", ""},
    HelpRow{"Colorblindness (CB)", "can't identify tanks"},
    HelpRow{"Obesity (O)", "makes tank very large"},
    HelpRow{"Left Turn Only (<-)", "tank can't turn right"},
    HelpRow{"Right Turn Only (->)", "tank can't turn left"},
    HelpRow{"Momentum (M)", "tank has lots of momentum"},
    HelpRow{"Blindness (B)", "can't see out the window"},
    HelpRow{"Jamming (JM)", "can't see anything on radar"},
    HelpRow{"Wide Angle (WA)", "fish eye view out the window"},
};

/// Who made the program, in general words; the last row gives the version of this build.
const std::array<HelpRow, 22>& creditsRows() {
    // Built once, on the first call, because getAppVersion() supplies the last row at run time.
    // That row keeps only a view, so the version text must stay alive and unchanged for as long as
    // the array does. The size is written out here and in the return type: with more than 22 rows
    // the code does not compile, while with fewer the array is filled up with empty rows after the
    // version.
    static const std::array<HelpRow, 22> rows{
        HelpRow{"Maintainer:", "The Vorlak developers"},
        HelpRow{},
        HelpRow{"Original Author:", "The Vorlak developers"},
        HelpRow{},
        HelpRow{"Code Contributors:", "The Vorlak developers, who wrote"},
        HelpRow{"", "the tanks, their shots and the flags,"},
        HelpRow{"", "the world, its buildings and teleporters,"},
        HelpRow{"", "the robots and the autopilot,"},
        HelpRow{"", "the 3-D view, the sky, the sun and the moon,"},
        HelpRow{"", "the heads-up display, the radar and the menus,"},
        HelpRow{"", "the server link and the server browser,"},
        HelpRow{"", "and the sound, for Linux and Windows"},
        HelpRow{},
        HelpRow{"Tank Models:", "The Vorlak developers"},
        HelpRow{},
        HelpRow{"Special Thanks:", "Everyone who plays Vorlak,"},
        HelpRow{"", "everyone who reports a fault,"},
        HelpRow{"", "and the makers of the free fonts and tools it is built with"},
        HelpRow{},
        HelpRow{"Vorlak Home Page:", "see the README that comes with the game"},
        HelpRow{},
        HelpRow{"Version:", getAppVersion()},
    };
    // Returned by reference because the credits page keeps a span of these rows; a copy would be
    // gone at the end of the expression that made the span and leave it dangling.
    return rows;
}

} // namespace

// The span covers a constant that exists for the whole run, so a caller may keep it and refer to a
// row by its index, which never changes while the program runs.
std::span<const ControlsRow> controlsPageRows() { return kControlsRows; }

// The order of this list is the order of paging. Page Down goes from the controls page to
// "General", and after "Credits" the ring closes at the controls page again, from which Page Up
// leads straight to "Credits". A new page needs only its table and an entry here. The column has
// to suit the rows: Narrow for tables without labels, Wide for the flag names, Centre for the
// credits, whose labels and texts are of similar length.
std::span<const HelpPageText> textHelpPages() {
    static const std::array pages{
        HelpPageText{"General", HelpColumn::Narrow, kGeneralRows},
        HelpPageText{"Environment", HelpColumn::Narrow, kEnvironmentRows},
        HelpPageText{"Flags I", HelpColumn::Narrow, kFlagRulesRows},
        HelpPageText{"Flags II", HelpColumn::Wide, kGoodFlagsRows},
        HelpPageText{"Flags III", HelpColumn::Wide, kMoreGoodAndBadFlagsRows},
        HelpPageText{"Readouts I", HelpColumn::Narrow, kRadarAndHudRows},
        HelpPageText{"Readouts II", HelpColumn::Narrow, kTapesAndStatusRows},
        HelpPageText{"Credits", HelpColumn::Centre, creditsRows()},
    };
    // The list is static, so the returned span stays valid after the call, as do the row spans
    // inside it.
    return pages;
}

} // namespace vorlak
