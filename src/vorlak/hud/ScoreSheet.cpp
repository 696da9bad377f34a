/*
 * Turns a frame's snapshot into the score sheet and draws it. planScoreSheet sorts the tanks,
 * places the user's line among them, runs the hunt selection row by row and returns a plan.
 * drawScoreSheet passes the plan's hunted changes on to the frame and walks its lines and teams
 * downwards, with tankLineTexts and teamLineText supplying the wording. The HuntSelection is state
 * carried from one frame to the next, and planning both reads and changes it, so a sheet should be
 * planned once per drawn frame.
 */
#include "vorlak/hud/ScoreSheet.h"

#include "base/TextUtils.h"
#include "config/VariableDatabase.h"
#include "render/MainView.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/menus/HUDuiWidget.h"

#include <algorithm>

namespace vorlak {
namespace {

// The sort and the placing of the user's line both use this key; if they used different ones, the
// user could land among tanks with better values.
int tankKey(const HudTank& tank, bool rabbitChase) { return rabbitChase ? tank.winRatioPercent : tank.score; }

/// Builds the lines in order and keeps the one-line cursor arrow: set just before the line that
/// shows it, gone after that line whatever it showed.
struct SheetBuilder {
    ScoreSheetPlan& plan;
    bool arrow = false;

    // A hunted tank shows its hunted mark even when the cursor is on it. The arrow is cleared
    // either way, so it cannot slip down to the next line.
    void add(const HudTank* tank, bool isUser, bool observer, bool hunted) {
        ScoreSheetLine line{tank, isUser, observer, hunted, HuntMark::None};
        if (hunted)
            line.mark = HuntMark::Hunted;
        else if (arrow)
            line.mark = HuntMark::Cursor;
        arrow = false;
        plan.lines.push_back(line);
    }
    void addEmpty() { plan.lines.push_back({}); }
};

} // namespace

// Subtracting a from b puts the larger key first: keys 30 and 20 give 20 - 30 = -10, so a goes
// first.
int compareTankLines(const HudTank& a, const HudTank& b, bool rabbitChase) {
    return tankKey(b, rabbitChase) - tankKey(a, rabbitChase);
}

int compareTeamLines(const TeamRecord& a, const TeamRecord& b) {
    // The casts make each difference a signed int, so a team may stand below zero. With a at 5-2
    // and b at 1-4 the result is -3 - 3 = -6, and a goes first.
    return (static_cast<int>(b.won) - static_cast<int>(b.lost)) -
           (static_cast<int>(a.won) - static_cast<int>(a.lost));
}

ScoreSheetPlan planScoreSheet(const HudFrame& frame, HuntSelection& hunt) {
    ScoreSheetPlan plan;
    // Without a user the plan stays empty and the hunt selection is left as it was, so a pending
    // choice waits for a later frame.
    if (!frame.user) return plan;
    const HudTank& user = frame.user->tank;
    const bool rabbit = frame.rabbitChase;
    const bool userObserver = user.team == TeamId::ObserverTeam;

    std::vector<const HudTank*> tanks;
    std::vector<const HudTank*> observers;
    // The lists hold pointers into frame.tanks, and the plan's lines take them over. The plan is
    // therefore valid only while the frame lives and its tank list is not altered.
    for (const HudTank& tank : frame.tanks)
        (tank.team == TeamId::ObserverTeam ? observers : tanks).push_back(&tank);
    std::stable_sort(tanks.begin(), tanks.end(), [rabbit](const HudTank* a, const HudTank* b) {
        return compareTankLines(*a, *b, rabbit) < 0;
    });

    SheetBuilder sheet{plan};
    // The frame is const here, so a new hunted state goes into the row's local copy and, if it
    // differs from the tank's, into huntedChanges for the caller to pass on. An unchanged state
    // leaves no entry.
    const auto setHunted = [&plan](const HudTank& tank, bool& hunted, bool value) {
        if (hunted != value) plan.huntedChanges.push_back({tank.slot, value});
        hunted = value;
    };
    // The cursor counts these rows alone: neither the user's line nor the observers can be
    // selected.
    const int rows = static_cast<int>(tanks.size());
    bool userDrawn = false;
    bool foundHunted = false;
    for (int row = 0; row < rows; ++row) {
        const HudTank& tank = *tanks[static_cast<std::size_t>(row)];
        bool hunted = tank.hunted;

        if (hunt.mode) {
            // The cursor may have been moved past either end, or tanks may have left since. With 4
            // rows, 4 becomes 0 and -1 becomes 3. With no rows the loop does not run and the
            // cursor keeps its value.
            if (hunt.cursor >= rows)
                hunt.cursor = 0;
            else if (hunt.cursor < 0)
                hunt.cursor = rows - 1;
            if (hunt.cursor == row) {
                sheet.arrow = true;
                // The choice is used up here and closes the selection in mid-loop. The rows below
                // then take the closed branch, where targetChosen, already set, keeps their hunted
                // states from being cleared.
                if (hunt.chosen) {
                    setHunted(tank, hunted, true);
                    hunt.targetChosen = true;
                    hunt.chosen = false;
                    hunt.mode = false;
                    foundHunted = true;
                }
            } else {
                sheet.arrow = false;
            }
        } else {
            sheet.arrow = false;
            // With the selection closed and no target standing, leftover hunted states are
            // cleared; otherwise a hunted row proves that the target is still in the game.
            if (!hunt.targetChosen)
                setHunted(tank, hunted, false);
            else if (hunted)
                foundHunted = true;
        }

        // The user goes before the first tank with a strictly lower key, so ties put the user
        // last: a score of 10 among 12, 10 and 7 lands between 10 and 7.
        if (!userDrawn && !userObserver && tankKey(user, rabbit) > tankKey(tank, rabbit)) {
            // The arrow belongs to the cursor's tank, not to the user's line put before it, also in
            // the frame in which the choice closed the selection.
            sheet.arrow = false;
            sheet.add(&user, true, false, user.hunted);
            userDrawn = true;
        }
        // Adding the user's line has cleared the arrow, so it is set again for the cursor's own
        // row while the selection is open.
        if (hunt.mode && hunt.cursor == row) sheet.arrow = true;
        sheet.add(&tank, false, false, hunted);
    }
    // The target is dropped when no row confirmed it. While the selection is open only a choice
    // confirms one, so opening it gives up an earlier target, whose mark is cleared on the next
    // sheet planned with the selection closed.
    if (!foundHunted && hunt.targetChosen) hunt.targetChosen = false;
    // No tank had a lower key, or there are no other tanks, so the user's line comes last.
    if (!userDrawn && !userObserver) sheet.add(&user, true, false, user.hunted);

    sheet.addEmpty();
    for (const HudTank* observer : observers) sheet.add(observer, false, true, observer->hunted);
    if (userObserver) sheet.add(&user, true, true, user.hunted);

    for (int number = 1; number <= 6; ++number) {
        const TeamId team = teamFromNumber(number);
        if (hasTeamColor(team) && frame.teams[static_cast<std::size_t>(number)].size != 0)
            plan.teams.push_back(team);
    }
    // Teams with equal differences keep the ascending number order in which they were collected.
    std::stable_sort(plan.teams.begin(), plan.teams.end(), [&frame](TeamId a, TeamId b) {
        return compareTeamLines(frame.teams[static_cast<std::size_t>(teamIndex(a))],
                                frame.teams[static_cast<std::size_t>(teamIndex(b))]) < 0;
    });
    return plan;
}

TankLineTexts tankLineTexts(const HudTank& tank, bool rabbitChase, bool isUser, bool observer) {
    TankLineTexts texts;
    if (!observer) {
        // With ratio 60, score 5, 9 wins, 4 losses and 1 team kill this gives "60% 5(9-4)[1]" in a
        // rabbit chase and "5 (9-4)[1]" otherwise.
        texts.score =
            rabbitChase ? formatString("%2d%% %d(%d-%d)[%d]", tank.winRatioPercent, tank.score, tank.wins,
                                       tank.losses, tank.teamKills)
                        : formatString("%d (%d-%d)[%d]", tank.score, tank.wins, tank.losses, tank.teamKills);
        if (!isUser) texts.kills = formatString("%d/%d", tank.localWins, tank.localLosses);
    }
    if (!tank.email.empty()) texts.email = formatString(" (%s)", tank.email.c_str());
    if (tank.flag != &Flags::Null) {
        // The view need not end in a null character, so its length is passed along with the
        // pointer.
        const std::string_view shown = tank.flag->endurance == 0 ? tank.flag->name : tank.flag->abbreviation;
        texts.flag = formatString("/%.*s", static_cast<int>(shown.size()), shown.data());
    }
    // A tank that is both paused and not responding shows as paused.
    if (tank.paused)
        texts.status = "[p]";
    else if (tank.notResponding)
        texts.status = "[nr]";
    return texts;
}

std::string teamLineText(const TeamRecord& record) {
    return formatString("%d (%d-%d) %d", static_cast<int>(record.won) - static_cast<int>(record.lost),
                        record.won, record.lost, record.size);
}

void HUDRenderer::drawScoreSheet(HudFrame& frame) {
    if (!frame.user || !frame.hasWorld) return;
    const float width = static_cast<float>(mainView.getWidth());
    const float scoreX = 0.01f * width;
    const float killsX = scoreX + scoreColumnWidth;
    const float nameX = killsX + scoreColumnWidth;
    const float teamX = 0.99f * width - teamColumnWidth;

    const float headerY = static_cast<float>(mainView.getViewHeight()) - statusFont.letterSpacing() -
                          2.0f * alertFont.letterSpacing() + alertFont.getDescent();
    applyColor(messageColor);
    scoreFont.draw(localText("Score"), scoreX, headerY, 0.0f);
    scoreFont.draw(localText("Kills"), killsX, headerY, 0.0f);
    scoreFont.draw(localText("Player"), nameX, headerY, 0.0f);
    if (!frame.rabbitChase) scoreFont.draw(localText("Team Score"), teamX, headerY, 0.0f);

    const float step = scoreFont.letterSpacing();
    // Tank lines move down by a whole number of pixels but team lines by the unrounded step, so
    // the two columns need not stay level.
    const int lineStep = truncatePixels(step);
    int y = truncatePixels(headerY - step);
    // Planning updates the member hunt; the changes are appended to the frame's own list, which
    // leaves the tanks that the plan points at untouched.
    const ScoreSheetPlan plan = planScoreSheet(frame, hunt);
    frame.huntedChanges.insert(frame.huntedChanges.end(), plan.huntedChanges.begin(),
                               plan.huntedChanges.end());
    for (const ScoreSheetLine& line : plan.lines) {
        if (line.tank) drawTankLine(line, frame.rabbitChase, scoreX, killsX, nameX, static_cast<float>(y));
        y -= lineStep;
    }

    float teamY = headerY - step;
    for (const TeamId team : plan.teams) {
        drawTeamLine(team, frame.teams[static_cast<std::size_t>(teamIndex(team))], teamX, teamY);
        teamY -= step;
    }
}

void HUDRenderer::drawTankLine(const ScoreSheetLine& line, bool rabbitChase, float scoreX, float killsX,
                               float nameX, float y) const {
    // The caller must have skipped the empty line, whose tank is null.
    const HudTank& tank = *line.tank;
    const TankLineTexts texts = tankLineTexts(tank, rabbitChase, line.isUser, line.observer);
    const Vec3& tankColor = teamRadarColor(tank.team);
    applyColor(tankColor);
    if (!texts.score.empty()) scoreFont.draw(texts.score, scoreX, y, 0.0f);
    if (!texts.kills.empty()) scoreFont.draw(texts.kills, killsX, y, 0.0f);

    // The texts from here to the status run on from one another, so x must grow by the width of
    // each before the next is drawn.
    float x = nameX;
    scoreFont.draw(tank.callsign, x, y, 0.0f);
    x += scoreFont.getStringWidth(tank.callsign);
    scoreFont.draw(texts.email, x, y, 0.0f);
    x += scoreFont.getStringWidth(texts.email);
    if (!texts.flag.empty()) {
        const FlagKind* flag = tank.flag;
        if (VariableDatabase::instance().isTrue("colorful")) {
            // Four kinds of flag are drawn white and other flags with a team in that team's
            // colour; the rest keep the tank's colour.
            if (flag == &Flags::ShockWave || flag == &Flags::Genocide || flag == &Flags::Laser ||
                flag == &Flags::GuidedMissile)
                applyColor(1.0f, 1.0f, 1.0f);
            else if (flag->team != TeamId::NoTeam)
                applyColor(teamRadarColor(flag->team));
        }
        scoreFont.draw(texts.flag, x, y, 0.0f);
        x += scoreFont.getStringWidth(texts.flag);
        // The status and the hunt mark that follow are drawn in the tank's colour again.
        applyColor(tankColor);
    }
    scoreFont.draw(texts.status, x, y, 0.0f);

    const float columnEnd = killsX + scoreColumnWidth;
    if (line.mark == HuntMark::Hunted)
        scoreFont.draw("Hunt->", columnEnd - scoreFont.getStringWidth("Hunt->"), y, 0.0f);
    else if (line.mark == HuntMark::Cursor)
        scoreFont.draw("->", columnEnd - scoreFont.getStringWidth("-> "), y, 0.0f);
}

void HUDRenderer::drawTeamLine(TeamId team, const TeamRecord& record, float x, float y) const {
    applyColor(teamRadarColor(team));
    scoreFont.draw(teamLineText(record), x, y, 0.0f);
}

} // namespace vorlak
