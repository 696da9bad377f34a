// The heads-up display's decisions without a window: its layout, the status line's texts, the
// score sheet's order and hunt selection, the tapes, the cracks and the flag help's wrapping.

#include "base/Random.h"
#include "config/TranslationCatalog.h"
#include "vorlak/hud/CrackedGlass.h"
#include "vorlak/hud/FlagHelp.h"
#include "vorlak/hud/HudLayout.h"
#include "vorlak/hud/HudTapes.h"
#include "vorlak/hud/PlayerLabels.h"
#include "vorlak/hud/ScoreSheet.h"
#include "vorlak/hud/StatusLine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <numbers>
#include <string>

namespace vorlak {
namespace {

using namespace std::string_literals;

constexpr float kPi = std::numbers::pi_v<float>;

TEST(HudLayout, SizesFollowThePictureAndTheMouseBoxStep) {
    const HudLayout wide = computeHudLayout(800, 600, 0, false);
    EXPECT_EQ(wide.maxMotionSize, 80);
    EXPECT_EQ(wide.noMotionSize, 10);
    EXPECT_FLOAT_EQ(wide.headingRange, 22.0f);
    EXPECT_EQ(wide.headingTickSpacing, 18);
    EXPECT_FLOAT_EQ(wide.altitudeTickSpacing, 20.0f);

    // The reference size scales by 1: the box is smaller than one unit, and so is the range.
    const HudLayout reference = computeHudLayout(256, 192, 0, false);
    EXPECT_EQ(reference.maxMotionSize, 25);
    EXPECT_FLOAT_EQ(reference.headingRange, 22.0f * 0.7f);

    // A picture squeezed to nothing keeps finite sizes.
    const HudLayout squeezed = computeHudLayout(0, 0, 0, false);
    EXPECT_GE(squeezed.headingRange, 0.0f);
    EXPECT_TRUE(std::isfinite(squeezed.altitudeTickSpacing));
}

TEST(HudLayout, FontFacesBySize) {
    const HudLayout plain = computeHudLayout(640, 480, 0, false);
    EXPECT_FLOAT_EQ(plain.scoreFont.size, 10.0f);
    EXPECT_EQ(plain.scoreFont.face, kFontFixedMedium);
    const HudLayout big = computeHudLayout(640, 480, 0, true);
    EXPECT_FLOAT_EQ(big.scoreFont.size, 15.0f);
    EXPECT_EQ(big.scoreFont.face, kFontFixedBold);
    // The big and status fonts keep their faces at any size.
    EXPECT_EQ(plain.bigFont.face, kFontHelveticaBold);
    EXPECT_EQ(computeHudLayout(256, 192, 0, false).bigFont.face, kFontHelveticaBold);
    EXPECT_EQ(plain.statusFont.face, kFontTimesBold);
    EXPECT_EQ(computeHudLayout(1920, 1080, 0, false).alertFont.face, kFontHelveticaBold);
}

TEST(HudText, HeadingsWrapByRemainder) {
    struct Case {
        float azimuth;
        float heading;
    };
    for (const Case c : {Case{0.0f, 90.0f}, Case{kPi, 270.0f}, Case{4.0f * kPi, 90.0f},
                         Case{kPi / 2.0f, 0.0f}, Case{-kPi / 2.0f, 180.0f}})
        EXPECT_NEAR(headingFromAzimuth(c.azimuth), c.heading, 1e-3f) << c.azimuth;
    // A huge azimuth wraps at once instead of by 360 a step; what gives no heading is not a number.
    const float huge = headingFromAzimuth(1.0e30f);
    EXPECT_TRUE(huge >= 0.0f && huge < 360.0f) << huge;
    EXPECT_TRUE(std::isnan(headingFromAzimuth(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(headingFromAzimuth(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(headingFromAzimuth(std::numeric_limits<float>::max())));
}

TEST(HudText, RemainingTimeFormats) {
    EXPECT_EQ(formatRemainingTime(59), "0:59   ");
    EXPECT_EQ(formatRemainingTime(60), "1:00   ");
    EXPECT_EQ(formatRemainingTime(3599), "59:59   ");
    EXPECT_EQ(formatRemainingTime(3600), "1:00:00   ");
    EXPECT_EQ(formatRemainingTime(-5), "0:00   ");
}

StatusLineInput readyUser() {
    StatusLineInput input;
    input.callsign = "Gunner";
    input.score = -3;
    input.team = TeamId::BlueTeam;
    input.firing = FiringStatus::Ready;
    input.clockHours = 7;
    input.clockMinutes = 5;
    return input;
}

TEST(StatusLine, TextsAndColoursByState) {
    StatusLineInput input = readyUser();
    input.secondsLeft = 75;
    StatusLineTexts line = composeStatusLine(input);
    EXPECT_EQ(line.left.text, "Gunner: -3");
    EXPECT_EQ(line.left.color, teamRadarColor(TeamId::BlueTeam));
    EXPECT_EQ(line.right.text, " 7:05");
    EXPECT_EQ(line.centre.text, "1:15   Ready");
    EXPECT_EQ(line.centre.color, (Vec3{0.0f, 1.0f, 0.0f}));

    // Reloading shows only the countdown, in red.
    input.firing = FiringStatus::Loading;
    input.reloadTime = 1.25f;
    line = composeStatusLine(input);
    EXPECT_EQ(line.centre.text, "Reloaded in 1.2");
    EXPECT_EQ(line.centre.color, (Vec3{1.0f, 0.0f, 0.0f}));

    // States that are appended keep the time, in the warning colour.
    input.firing = FiringStatus::Sealed;
    input.warningColor = {0.5f, 0.0f, 0.0f};
    line = composeStatusLine(input);
    EXPECT_EQ(line.centre.text, "1:15   Sealed");
    EXPECT_EQ(line.centre.color, input.warningColor);

    // A sticky bad flag: its name in the warning colour, and its drop countdown in yellow when
    // the game drops bad flags by time.
    input.firing = FiringStatus::Ready;
    input.flag = &Flags::Colorblindness;
    input.flagDropTime = true;
    input.flagDropTimeLeft = 4.0f;
    line = composeStatusLine(input);
    EXPECT_EQ(line.right.text, Flags::Colorblindness.name);
    EXPECT_EQ(line.right.color, input.warningColor);
    EXPECT_EQ(line.centre.text, "4.0");
    EXPECT_EQ(line.centre.color, (Vec3{1.0f, 1.0f, 0.0f}));

    // Roaming: no score, the observer label in the message colour, no firing state.
    input.roaming = true;
    input.observerLabel = "Tracking Gunner";
    line = composeStatusLine(input);
    EXPECT_FALSE(line.left.shown);
    EXPECT_EQ(line.centre.text, "1:15   Tracking Gunner");
    EXPECT_EQ(line.centre.color, input.messageColor);

    // A leading score blinks: it is hidden while the blink is off.
    input = readyUser();
    input.userLeads = true;
    input.scoreBlinkLit = false;
    EXPECT_FALSE(composeStatusLine(input).left.shown);
    input.scoreBlinkLit = true;
    EXPECT_TRUE(composeStatusLine(input).left.shown);
}

/// A catalogue whose translations hold printf directives of their own.
class TranslatedHud : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("hud-l10n-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(folder / "l10n");
        std::ofstream(folder / "l10n" / "vorlak_xt.po")
            << "msgid \"Reloaded in %.1f\"\nmsgstr \"%s%n wait %.1f %d\"\n"
               "msgid \"Ready\"\nmsgstr \"Bereit\"\n";
        set = std::make_unique<TranslationCatalogSet>(folder.string(), "vorlak");
        ASSERT_NE(set->getCatalog("xt", true), nullptr);
    }
    void TearDown() override {
        set.reset();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::unique_ptr<TranslationCatalogSet> set;
};

TEST_F(TranslatedHud, TranslationsAreNeverFormats) {
    StatusLineInput input = readyUser();
    EXPECT_EQ(composeStatusLine(input).centre.text, "Bereit");
    input.firing = FiringStatus::Loading;
    input.reloadTime = 2.0f;
    EXPECT_EQ(composeStatusLine(input).centre.text, "%s%n wait 2.0 %d");
}

TEST(ScoreSheet, TankLineTexts) {
    HudTank tank;
    tank.score = 5;
    tank.wins = 7;
    tank.losses = 2;
    tank.teamKills = 1;
    tank.localWins = 3;
    tank.localLosses = 4;
    tank.winRatioPercent = 9;
    tank.email = "a@b";
    tank.flag = &Flags::GuidedMissile;
    tank.paused = true;
    tank.notResponding = true;
    TankLineTexts texts = tankLineTexts(tank, false, false, false);
    EXPECT_EQ(texts.score, "5 (7-2)[1]");
    EXPECT_EQ(texts.kills, "3/4");
    EXPECT_EQ(texts.email, " (a@b)");
    EXPECT_EQ(texts.flag, "/GM");
    EXPECT_EQ(texts.status, "[p]");
    EXPECT_EQ(tankLineTexts(tank, true, false, false).score, " 9% 5(7-2)[1]");

    tank.flag = &Flags::RedTeam;
    tank.paused = false;
    tank.email.clear();
    texts = tankLineTexts(tank, false, true, false);
    EXPECT_EQ(texts.flag, "/Red Team");
    EXPECT_EQ(texts.status, "[nr]");
    EXPECT_EQ(texts.kills, "");
    EXPECT_EQ(texts.email, "");
    texts = tankLineTexts(tank, false, false, true);
    EXPECT_EQ(texts.score, "");
    EXPECT_EQ(texts.kills, "");
}

HudTank tankAt(int slot, int score, TeamId team = TeamId::RedTeam) {
    HudTank tank;
    tank.slot = slot;
    tank.callsign = "t" + std::to_string(slot);
    tank.score = static_cast<std::int16_t>(score);
    tank.team = team;
    return tank;
}

HudFrame frameWithUser(int userScore, std::vector<HudTank> tanks, TeamId userTeam = TeamId::BlueTeam) {
    HudFrame frame;
    frame.hasWorld = true;
    HudUserTank user;
    user.tank = tankAt(-1, userScore, userTeam);
    user.tank.callsign = "me";
    frame.user = user;
    frame.tanks = std::move(tanks);
    return frame;
}

/// The sheet as callsigns; "" for the empty line.
std::vector<std::string> sheetNames(const ScoreSheetPlan& plan) {
    std::vector<std::string> names;
    for (const ScoreSheetLine& line : plan.lines) names.push_back(line.tank ? line.tank->callsign : "");
    return names;
}

TEST(ScoreSheet, UserLineGoesAboveTheFirstLowerScore) {
    HuntSelection hunt;
    const std::vector<HudTank> tanks{tankAt(0, 1), tankAt(1, 4), tankAt(2, 4), tankAt(3, -2)};
    EXPECT_EQ(sheetNames(planScoreSheet(frameWithUser(2, tanks), hunt)),
              (std::vector<std::string>{"t1", "t2", "me", "t0", "t3", ""}));
    // Equal scores: after them; the lowest: last among the tanks. Equal keys keep slot order.
    EXPECT_EQ(sheetNames(planScoreSheet(frameWithUser(4, tanks), hunt)),
              (std::vector<std::string>{"t1", "t2", "me", "t0", "t3", ""}));
    EXPECT_EQ(sheetNames(planScoreSheet(frameWithUser(-9, tanks), hunt)),
              (std::vector<std::string>{"t1", "t2", "t0", "t3", "me", ""}));

    // Observers follow an empty line in slot order; an observing user comes after them all.
    std::vector<HudTank> withObservers = tanks;
    withObservers.push_back(tankAt(5, 0, TeamId::ObserverTeam));
    withObservers.insert(withObservers.begin(), tankAt(4, 0, TeamId::ObserverTeam));
    const HudFrame observing = frameWithUser(99, withObservers, TeamId::ObserverTeam);
    const ScoreSheetPlan plan = planScoreSheet(observing, hunt);
    EXPECT_EQ(sheetNames(plan), (std::vector<std::string>{"t1", "t2", "t0", "t3", "", "t4", "t5", "me"}));
    EXPECT_TRUE(plan.lines.back().observer);

    // A rabbit chase sorts by win ratio.
    HudFrame rabbit = frameWithUser(0, {tankAt(0, 9), tankAt(1, 0)});
    rabbit.rabbitChase = true;
    rabbit.tanks[1].winRatioPercent = 50;
    rabbit.user->tank.winRatioPercent = 20;
    EXPECT_EQ(sheetNames(planScoreSheet(rabbit, hunt)), (std::vector<std::string>{"t1", "me", "t0", ""}));
}

TEST(ScoreSheet, TeamLinesListPlayingColouredTeamsBestFirst) {
    HudFrame frame = frameWithUser(0, {});
    frame.teams[teamIndex(TeamId::RogueTeam)] = {3, 9, 0};
    frame.teams[teamIndex(TeamId::RedTeam)] = {1, 2, 2};
    frame.teams[teamIndex(TeamId::GreenTeam)] = {0, 9, 0};
    frame.teams[teamIndex(TeamId::BlueTeam)] = {2, 5, 1};
    frame.teams[teamIndex(TeamId::RabbitTeam)] = {1, 9, 0};
    HuntSelection hunt;
    EXPECT_EQ(planScoreSheet(frame, hunt).teams, (std::vector<TeamId>{TeamId::BlueTeam, TeamId::RedTeam}));
    EXPECT_EQ(teamLineText({2, 5, 1}), "4 (5-1) 2");
}

TEST(ScoreSheet, HuntCursorWrapsWithinTheRows) {
    const std::vector<HudTank> tanks{tankAt(0, 5), tankAt(1, 4), tankAt(2, 3), tankAt(3, 2), tankAt(4, 1)};
    struct Case {
        int cursor;
        int wrapped;
    };
    for (const Case c : {Case{5, 0}, Case{9, 0}, Case{-1, 4}, Case{2, 2}}) {
        HuntSelection hunt{true, c.cursor, false, false};
        // The user has the lowest score, so no line of theirs shifts the rows.
        const HudFrame frame = frameWithUser(-5, tanks);
        const ScoreSheetPlan plan = planScoreSheet(frame, hunt);
        EXPECT_EQ(hunt.cursor, c.wrapped) << c.cursor;
        int arrows = 0;
        for (std::size_t i = 0; i < plan.lines.size(); ++i)
            if (plan.lines[i].mark == HuntMark::Cursor) {
                ++arrows;
                EXPECT_EQ(i, static_cast<std::size_t>(c.wrapped));
            }
        EXPECT_EQ(arrows, 1);
    }
}

TEST(ScoreSheet, ChoosingHuntsTheCursorsTank) {
    std::vector<HudTank> tanks{tankAt(7, 5), tankAt(8, 1)};
    HuntSelection hunt{true, 1, true, false};
    // The user's line comes between the two, before the cursor's row: it gets no arrow.
    HudFrame frame = frameWithUser(3, tanks);
    ScoreSheetPlan plan = planScoreSheet(frame, hunt);
    EXPECT_FALSE(hunt.mode);
    EXPECT_FALSE(hunt.chosen);
    EXPECT_TRUE(hunt.targetChosen);
    ASSERT_EQ(plan.huntedChanges.size(), 1u);
    EXPECT_EQ(plan.huntedChanges[0].slot, 8);
    EXPECT_TRUE(plan.huntedChanges[0].hunted);
    EXPECT_EQ(plan.lines[1].tank->callsign, "me");
    EXPECT_EQ(plan.lines[1].mark, HuntMark::None);
    EXPECT_EQ(plan.lines[2].mark, HuntMark::Hunted);
    // The arrow is gone after the line it was set for, even when that line showed "Hunt->".
    for (const ScoreSheetLine& line : plan.lines) EXPECT_NE(line.mark, HuntMark::Cursor);

    // While the target is in the game it stays hunted; once it has gone the choice lapses.
    tanks[1].hunted = true;
    frame = frameWithUser(3, tanks);
    plan = planScoreSheet(frame, hunt);
    EXPECT_TRUE(hunt.targetChosen);
    EXPECT_TRUE(plan.huntedChanges.empty());
    tanks.pop_back();
    planScoreSheet(frameWithUser(3, tanks), hunt);
    EXPECT_FALSE(hunt.targetChosen);

    // Without a target, a closed selection clears every tank's hunted state, however it was set.
    tanks = {tankAt(1, 0), tankAt(2, 0)};
    tanks[0].hunted = tanks[1].hunted = true;
    frame = frameWithUser(3, tanks);
    plan = planScoreSheet(frame, hunt);
    EXPECT_EQ(plan.huntedChanges.size(), 2u);
    for (const HuntedChange& change : plan.huntedChanges) EXPECT_FALSE(change.hunted);
}

TEST(HudTapes, HeadingTapeSpansTheRange) {
    const HeadingTapePlan plan = planHeadingTape(0.0f, 22.0f, 80, 18, false);
    EXPECT_EQ(plan.first, -3);
    EXPECT_EQ(plan.last, 3);
    std::vector<int> labels;
    for (int i = plan.first; i <= plan.last; ++i) labels.push_back(10 * headingLabelIndex(i));
    EXPECT_EQ(labels, (std::vector<int>{330, 340, 350, 0, 10, 20, 30}));
    EXPECT_FLOAT_EQ(plan.offset, std::floor(80.0f * 30.0f / 22.0f));
    ASSERT_EQ(plan.tickX.size(), 14u);
    EXPECT_EQ(plan.tickX[0], 0);
    EXPECT_EQ(plan.tickX[1], 17);
    EXPECT_EQ(plan.tickX[2], 35);

    // Smooth tapes slide by fractions; a degenerate range draws nothing.
    const HeadingTapePlan smooth = planHeadingTape(93.5f, 22.0f, 80, 18, true);
    EXPECT_NE(smooth.offset, std::floor(smooth.offset));
    EXPECT_EQ(smooth.tickX[1], 18);
    EXPECT_TRUE(planHeadingTape(10.0f, 0.0f, 80, 18, false).tickX.empty());
}

TEST(HudTapes, MarkersOnAndOffTheTape) {
    struct Case {
        float marker;
        MarkerShape shape;
        float x;
    };
    const float heading = 100.0f;
    for (const Case c :
         {Case{100.0f, MarkerShape::Diamond, 0.0f}, Case{122.0f, MarkerShape::Diamond, 80.0f},
          Case{78.0f, MarkerShape::Diamond, -80.0f}, Case{122.1f, MarkerShape::RightArrow, 0.0f},
          Case{280.0f, MarkerShape::RightArrow, 0.0f}, Case{280.1f, MarkerShape::LeftArrow, 0.0f},
          Case{77.0f, MarkerShape::LeftArrow, 0.0f}}) {
        const MarkerPlacement place = placeHeadingMarker(c.marker, heading, 22.0f, 80);
        EXPECT_EQ(place.shape, c.shape) << c.marker;
        if (c.shape == MarkerShape::Diamond) {
            EXPECT_NEAR(place.x, c.x, 1e-3f) << c.marker;
        }
    }
}

TEST(HudTapes, AltitudeTapeStopsAtNinetyFive) {
    struct Case {
        float altitude;
        int last;
    };
    for (const Case c :
         {Case{0.0f, 5}, Case{12.0f, 7}, Case{70.0f, 19}, Case{1.0e30f, 19}, Case{-40.0f, -3}}) {
        const AltitudeTapePlan plan = planAltitudeTape(c.altitude, 80, 20.0f, false);
        EXPECT_EQ(plan.first, 0);
        EXPECT_EQ(plan.last, c.last) << c.altitude;
        EXPECT_EQ(plan.tickY.size(), static_cast<std::size_t>(std::max(c.last + 1, 0)));
    }
    const AltitudeTapePlan plan = planAltitudeTape(3.0f, 80, 20.0f, false);
    EXPECT_FLOAT_EQ(plan.offset, 12.0f);
    EXPECT_TRUE(planAltitudeTape(std::numeric_limits<float>::quiet_NaN(), 80, 20.0f, false).tickY.empty());
}

TEST(CrackedGlass, PatternFromTheSharedGenerator) {
    seedRandom(11);
    const CrackPattern first = makeCrackPattern(80.0f, &randomFraction);
    seedRandom(11);
    EXPECT_EQ(makeCrackPattern(80.0f, &randomFraction), first);
    const CrackPattern second = makeCrackPattern(80.0f, &randomFraction);
    EXPECT_NE(second, first);
    for (int i = 0; i < kCrackCount; ++i) {
        const CrackPoints& crack = first[static_cast<std::size_t>(i)];
        EXPECT_EQ(crack[0], (Vec2{0.0f, 0.0f}));
        // The trunk is 0.81 to 1.71 box edges long, in its eighth of the circle.
        const float length = std::hypot(crack[1].x, crack[1].y);
        EXPECT_GE(length, 0.81f * 80.0f - 1e-3f);
        EXPECT_LT(length, 1.71f * 80.0f);
        float angle = std::atan2(crack[1].y, crack[1].x);
        if (angle < -1e-4f) angle += 2.0f * kPi;
        EXPECT_GE(angle, static_cast<float>(i) * kPi / 4.0f - 1e-4f);
        EXPECT_LT(angle, static_cast<float>(i + 1) * kPi / 4.0f + 1e-4f);
        // The forks leave from their parents: every point but the trunk's lies near its parent.
        for (int k = 2; k < kCrackPoints; ++k) {
            const Vec2 step = crack[static_cast<std::size_t>(k)] - crack[static_cast<std::size_t>(k / 2)];
            EXPECT_LT(std::hypot(step.x, step.y), 0.75f * 80.0f + 1e-3f);
        }
    }
}

TEST(CrackedGlass, GrowsWithinAFifthOfASecond) {
    struct Case {
        float elapsed;
        int levels;
        std::size_t segments;
    };
    for (const Case c : {Case{0.0f, 0, 1}, Case{0.09f, 1, 1}, Case{0.1f, 2, 3}, Case{0.15f, 3, 7},
                         Case{0.2f, 4, 15}, Case{9.0f, 4, 15}, Case{-1.0f, 0, 1}}) {
        EXPECT_EQ(crackGrowthLevels(c.elapsed), c.levels) << c.elapsed;
        EXPECT_EQ(crackSegments(c.levels).size(), c.segments) << c.elapsed;
    }
    const auto all = crackSegments(4);
    EXPECT_EQ(all.front(), (std::pair<int, int>{0, 1}));
    EXPECT_EQ(all.back(), (std::pair<int, int>{7, 15}));
}

TEST(FlagHelp, WrapsAtThreeQuartersOfTheWidth) {
    // Every character is 1 wide, a space too.
    const auto measure = [](std::string_view word) { return static_cast<float>(word.size()); };
    EXPECT_EQ(wrapHelpText("one two six", measure, 1.0f, 100.0f), " one two six\0"s);
    EXPECT_EQ(wrapHelpText("  one  two   six", measure, 1.0f, 100.0f), " one two six\0"s);
    // A word that would reach the limit opens a new line, the running width restarting at 0.
    // The line before a break keeps its trailing space.
    EXPECT_EQ(wrapHelpText("aaaa bbbb cccc dd", measure, 1.0f, 10.0f), " aaaa bbbb \0cccc dd\0"s);
    EXPECT_EQ(wrapHelpText("aaaa bbbbbbbbb", measure, 1.0f, 10.0f), " aaaa\0 bbbbbbbbb\0"s);
    EXPECT_EQ(wrappedLineCount(" aaaa bbbb \0cccc dd\0"s), 2);
    EXPECT_EQ(wrapHelpText("", measure, 1.0f, 10.0f), "\0"s);
}

TEST(PlayerLabels, ProjectsThroughTheMatrices) {
    // Identity view, a projection that halves x: the origin goes to the viewport's centre.
    std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<float, 16> halve = identity;
    halve[0] = 0.5f;
    const auto centre = projectToWindow({0.0f, 0.0f, 0.0f}, identity, halve, {10, 20, 200, 100});
    ASSERT_TRUE(centre);
    EXPECT_FLOAT_EQ(centre->x, 110.0f);
    EXPECT_FLOAT_EQ(centre->y, 70.0f);
    EXPECT_FLOAT_EQ(centre->z, 0.5f);
    const auto edge = projectToWindow({2.0f, 1.0f, 0.0f}, identity, halve, {10, 20, 200, 100});
    EXPECT_FLOAT_EQ(edge->x, 210.0f);
    EXPECT_FLOAT_EQ(edge->y, 120.0f);
    std::array<float, 16> flat = identity;
    flat[15] = 0.0f;
    EXPECT_FALSE(projectToWindow({0.0f, 0.0f, 0.0f}, identity, flat, {0, 0, 1, 1}));
}

} // namespace
} // namespace vorlak
