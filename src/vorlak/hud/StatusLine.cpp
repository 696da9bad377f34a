/*
 * Decides the three texts of the status line and draws them along the top edge. drawStatusLine
 * gathers values from the frame and from the display's own members into a StatusLineInput,
 * composeStatusLine turns that into texts with colours, and drawStatusLine then measures and
 * places them. The composing step touches neither frame nor fonts, so its result depends on the
 * input and the current translation alone.
 */
#include "vorlak/hud/StatusLine.h"

#include "base/TextUtils.h"
#include "render/MainView.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/hud/HudFrame.h"
#include "vorlak/hud/HudLayout.h"
#include "vorlak/menus/HUDuiWidget.h"

#include <algorithm>

namespace vorlak {
namespace {

constexpr Vec3 kReadyColor{0.0f, 1.0f, 0.0f};
constexpr Vec3 kReloadColor{1.0f, 0.0f, 0.0f};
constexpr Vec3 kFlagDropColor{1.0f, 1.0f, 0.0f};

/// A translated text with one number in it, the number put in by hand.
std::string withSeconds(std::string_view text, float seconds) {
    // The text is looked up with its placeholder still in it, and the formatted number then
    // replaces that marker. "Reloaded in %.1f" with 2.5 reads "Reloaded in 2.5" if left
    // untranslated.
    return fillPlaceholder(localText(text), "%.1f", formatString("%.1f", static_cast<double>(seconds)));
}

} // namespace

StatusLineTexts composeStatusLine(const StatusLineInput& input) {
    StatusLineTexts line;

    // A roaming user has no score here, and a leader's score vanishes during the dark phase of the
    // blink.
    if (!input.roaming && (!input.userLeads || input.scoreBlinkLit)) {
        line.left.shown = true;
        line.left.text = formatString("%s: %d", input.callsign.c_str(), input.score);
        line.left.color = teamRadarColor(input.team);
    }

    line.right.shown = true;
    // Having no flag is told by the address of Flags::Null, not by a null pointer; the flag is
    // dereferenced below and must point at a kind.
    if (input.flag == &Flags::Null) {
        // The minutes are padded with a zero and the hours with a space: 9 and 5 give " 9:05".
        line.right.text = formatString("%2d:%2.2d", input.clockHours, input.clockMinutes);
    } else {
        line.right.text = localText(input.flag->name);
    }
    line.right.color = input.flag->endurance == 2 ? input.warningColor : input.messageColor;

    StatusText& centre = line.centre;
    centre.shown = true;
    centre.color = input.warningColor;
    // The time goes in first because some states below append to it while others replace it. Zero
    // seconds still shows; a negative value leaves the text empty.
    if (input.secondsLeft >= 0) centre.text = formatRemainingTime(input.secondsLeft);
    if (!input.roaming) {
        switch (input.firing) {
        case FiringStatus::Deceased:
            centre.text += localText("Dead");
            break;
        case FiringStatus::Ready:
            if (input.flag->endurance == 2 && input.flagDropTime) {
                // The countdown to the flag's drop takes the place of the game time.
                centre.text = withSeconds("%.1f", input.flagDropTimeLeft);
                centre.color = kFlagDropColor;
            } else {
                centre.text += localText("Ready");
                centre.color = kReadyColor;
            }
            break;
        case FiringStatus::Loading:
            // The reload countdown replaces the game time instead of following it.
            centre.text = withSeconds("Reloaded in %.1f", input.reloadTime);
            centre.color = kReloadColor;
            break;
        case FiringStatus::Sealed:
            centre.text += localText("Sealed");
            break;
        case FiringStatus::Zoned:
            centre.text += localText("Zoned");
            break;
        }
    } else {
        centre.color = input.messageColor;
        centre.text += input.observerLabel;
    }
    return line;
}

void HUDRenderer::drawStatusLine(const HudFrame& frame) {
    if (!frame.user || !frame.hasWorld) return;
    const HudUserTank& user = *frame.user;
    StatusLineInput input;
    input.callsign = user.tank.callsign;
    input.score = user.tank.score;
    input.team = user.tank.team;
    input.userLeads = userLeads;
    input.scoreBlinkLit = scoreBlink.isLit();
    input.roaming = roaming;
    input.flag = user.tank.flag;
    input.clockHours = frame.clockHours;
    input.clockMinutes = frame.clockMinutes;
    // The remaining time was taken at remainingTimeStart, so the time passed since is subtracted.
    // The floor of 0 matters: 5 seconds left after 8 have passed would give -3, which reads as a
    // game without a limit.
    if (remainingTime >= 0)
        input.secondsLeft =
            std::max(remainingTime - truncatePixels(Timestamp::getTick() - remainingTimeStart), 0);
    input.firing = user.firing;
    input.flagDropTime = frame.flagDropTime;
    input.flagDropTimeLeft = user.flagDropTimeLeft;
    input.reloadTime = user.reloadTime;
    input.observerLabel = observerLabel;
    input.messageColor = messageColor;
    input.warningColor = warningColor;
    const StatusLineTexts texts = composeStatusLine(input);

    const float spacing = statusFont.letterSpacing();
    const float width = static_cast<float>(mainView.getWidth());
    const float y = static_cast<float>(mainView.getViewHeight()) - spacing;
    if (texts.left.shown) {
        applyColor(texts.left.color);
        statusFont.draw(texts.left.text, 0.25f * spacing, y, 0.0f);
    }
    if (texts.right.shown) {
        applyColor(texts.right.color);
        statusFont.draw(texts.right.text,
                        width - 0.25f * spacing - statusFont.getStringWidth(texts.right.text), y, 0.0f);
    }
    if (texts.centre.shown) {
        applyColor(texts.centre.color);
        statusFont.draw(texts.centre.text, (width - statusFont.getStringWidth(texts.centre.text)) / 2.0f, y,
                        0.0f);
    }
}

} // namespace vorlak
