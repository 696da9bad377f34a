/*
 * Keeps the state of the head-up display and draws it over the 3-D picture once a frame. The
 * setters only store values, measuring a text's width where it will be needed for centring.
 * renderFrame first redoes a pending layout, then draws one of three arrangements, for playing,
 * roaming or neither, between beginLayout and endLayout. Sizes, fonts and measured widths all come
 * from layout and must change together, so a resize and a change of "bigfont" both lead there.
 */
#include "vorlak/hud/HUDRenderer.h"

#include "base/TextUtils.h"
#include "config/VariableDatabase.h"
#include "ogl/DrawState.h"
#include "ogl/OpenGl.h"
#include "render/MainView.h"
#include "render/ViewRenderer.h"
#include "system/AppWindow.h"
#include "vorlak/hud/HudFrame.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiTextField.h"

#include <algorithm>
#include <cmath>

namespace vorlak {
namespace {

// The key's name replaces %s in setRestartKeyName, after translation, so a translated text may put
// the key wherever its grammar wants it.
constexpr std::string_view kRestartLabel = "Press %s to start";
constexpr std::string_view kResumeLabel = "Press Pause to resume";
constexpr std::string_view kAutoPilotLabel = "AutoPilot on";
constexpr std::string_view kGameOverLabel = "GAME OVER";
/// The widest texts of the score sheet's columns.
constexpr std::string_view kScoreColumnSample = "88% 888 (888-888)[88]";
constexpr std::string_view kTeamColumnSample = "888 (888-888) 888";

constexpr int kComposeMaxLength = 127;

// The size is set on a font object of its own, so each member can hold the same face at a
// different size.
OpenGLTexFont sizedFont(const HudFontChoice& choice) {
    OpenGLTexFont font = getFont(choice.face, true);
    font.setSize(choice.size, choice.size);
    return font;
}

} // namespace

// The hooks receive this object as a bare pointer, so the destructor has to take them off again.
// The compose field is created in the initialiser list because the layout at the end hands it a
// font. That first layout uses the fixed reference size instead of the window's.
HUDRenderer::HUDRenderer(DisplayDevice& /*display*/, ViewRenderer& viewRenderer)
    : renderer(viewRenderer), mainView(viewRenderer.getMainView()),
      composeField(std::make_unique<HUDuiTextField>()) {
    mainView.getWindow().addResizeHook(&HUDRenderer::resizeCallback, this);
    VariableDatabase::instance().addCallback("bigfont", &HUDRenderer::bigFontCallback, this);
    centreBlink.run(-1.0f, 0.8f, 0.4f);
    scoreBlink.run(-1.0f, 0.5f, 0.2f);
    composeField->setLabel("Send:");
    composeField->setMaxLength(kComposeMaxLength);
    composeField->setShowFocus(false);
    layout(true);
}

// Each removal names the same function and pointer as its registration in the constructor; a hook
// left behind would call into a destroyed object.
HUDRenderer::~HUDRenderer() {
    mainView.getWindow().removeResizeHook(&HUDRenderer::resizeCallback, this);
    VariableDatabase::instance().removeCallback("bigfont", &HUDRenderer::bigFontCallback, this);
    // The focus pointer is not an owner: it must not outlive the field.
    if (HUDui::getFocus() == composeField.get()) HUDui::setFocus(nullptr);
}

// A resize lays out at once, unlike a font change, which waits for the next frame.
void HUDRenderer::resizeCallback(void* self) { static_cast<HUDRenderer*>(self)->layout(false); }

// The score sheet's font follows "bigfont", which the GUI options change while the game runs. The
// change may come from anywhere a setting is set, so the fonts are made again by the next frame.
void HUDRenderer::bigFontCallback(const std::string& /*name*/, void* self) {
    static_cast<HUDRenderer*>(self)->needsLayout = true;
}

// Computes the sizes, makes the fonts from them and then measures every stored width with the new
// fonts; that order matters, since a width taken from an old font would put its text off centre.
// With reference set, a picture of 256 x 192 stands in for the window's size.
void HUDRenderer::layout(bool reference) {
    const int width = reference ? 256 : mainView.getWidth();
    const int height = reference ? 192 : mainView.getViewHeight();
    sizes = computeHudLayout(width, height, renderer.mouseBoxSize(),
                             VariableDatabase::instance().isTrue("bigfont"));

    bigFont = sizedFont(sizes.bigFont);
    alertFont = sizedFont(sizes.alertFont);
    statusFont = sizedFont(sizes.statusFont);
    scoreFont = sizedFont(sizes.scoreFont);
    headingFont = sizedFont(sizes.headingFont);
    composeFont = sizedFont(sizes.composeFont);
    labelFont = sizedFont(sizes.labelFont);

    measureCentreMessages();
    // An alert that is not lit needs no new width, because showAlert measures again whenever it
    // sets a text.
    for (Alert& alert : alerts)
        if (alert.clock.isLit()) alert.width = alertFont.getStringWidth(alert.text);
    scoreColumnWidth = scoreFont.getStringWidth(kScoreColumnSample);
    teamColumnWidth = scoreFont.getStringWidth(kTeamColumnSample);

    // Half widths of the labels 0, 10 and so on up to 350, indexed by heading / 10: label 90 is
    // entry 9.
    for (int i = 0; i < 36; ++i)
        headingLabelHalfWidths[static_cast<std::size_t>(i)] =
            0.5f * headingFont.getStringWidth(std::to_string(10 * i));
    // The widest of the labels 0, 5 and so on up to 95, found by measuring, as digits may differ
    // in width.
    widestAltitudeLabel = 0.0f;
    for (int i = 0; i < 20; ++i)
        widestAltitudeLabel =
            std::max(widestAltitudeLabel, headingFont.getStringWidth(std::to_string(5 * i)));

    composeField->setFont(composeFont);
    composeField->setFontSize(sizes.composeFont.size, sizes.composeFont.size);
}

// Needs bigFont to be current. The drawing code passes these widths to drawCentreMessage, which
// does not measure for itself.
void HUDRenderer::measureCentreMessages() {
    restartLabelWidth = bigFont.getStringWidth(restartLabel);
    resumeLabelWidth = bigFont.getStringWidth(kResumeLabel);
    gameOverLabelWidth = bigFont.getStringWidth(kGameOverLabel);
    autoPilotLabelWidth = bigFont.getStringWidth(kAutoPilotLabel);
}

int HUDRenderer::getMouseDeadZone() const { return sizes.noMotionSize; }
int HUDRenderer::getMouseBoxEdge() const { return sizes.maxMotionSize; }

// Setters.

void HUDRenderer::setPlayingMode(bool on) { playing = on; }
void HUDRenderer::setRoamingMode(bool on) { roaming = on; }
void HUDRenderer::setDimmed(bool on) { dimmed = on; }
void HUDRenderer::setUserLeads(bool leads) { userLeads = leads; }
void HUDRenderer::setTeamLeads(bool leads) { teamLeads = leads; }
void HUDRenderer::showAltitudeTape(bool show) { altitudeTapeShown = show; }
void HUDRenderer::setColor(float red, float green, float blue) { hudColor = {red, green, blue}; }

// A NaN heading is dropped and the last good one stays.
void HUDRenderer::setHeading(float azimuth) {
    const float degrees = headingFromAzimuth(azimuth);
    if (!std::isnan(degrees)) heading = degrees;
}

// Infinities are refused as well as NaN. The value -1 is let through and has a meaning of its own:
// drawRoamingLayout then leaves out the tapes.
void HUDRenderer::setAltitude(float height) {
    if (std::isfinite(height)) altitude = height;
}

void HUDRenderer::setFrameRate(float framesPerSecond) { frameRate = framesPerSecond; }
void HUDRenderer::setFrameDrawTime(float seconds) { frameDrawTime = seconds; }

void HUDRenderer::addHeadingMarker(float azimuth, float red, float green, float blue) {
    // The game adds its markers once a frame; a list still holding another frame's markers was
    // never drawn, and those are stale now.
    const Timestamp& tick = Timestamp::getTick();
    if (tick - markerFrame != 0.0f) headingMarkers.clear();
    markerFrame = tick;
    const float degrees = headingFromAzimuth(azimuth);
    // Tested only after the stale markers are gone, so a bad azimuth adds nothing but still starts
    // the new frame's list.
    if (std::isnan(degrees)) return;
    headingMarkers.push_back({degrees, {red, green, blue}});
}

// The tick is stored beside the value, so that the seconds passed since this call can be told
// later.
void HUDRenderer::setRemainingTime(int seconds) {
    remainingTime = seconds;
    remainingTimeStart = Timestamp::getTick();
}

// A line outside 0 to 2 goes to the nearest slot. An empty text puts the alert out by giving its
// clock no duration; the old text stays stored but no longer shows.
void HUDRenderer::showAlert(int line, std::string_view text, float duration, bool warning) {
    Alert& alert = alerts[static_cast<std::size_t>(std::clamp(line, 0, 2))];
    if (text.empty()) {
        alert.clock.runSteady(0.0f);
        return;
    }
    alert.text = localText(text);
    alert.width = alertFont.getStringWidth(alert.text);
    alert.warning = warning;
    alert.clock.runSteady(duration);
}

std::string HUDRenderer::getAlertText(int line) {
    Alert& alert = alerts[static_cast<std::size_t>(std::clamp(line, 0, 2))];
    // The stored text outlives its clock, so the clock decides whether there is an alert to
    // report.
    return alert.clock.isLit() ? alert.text : std::string();
}

void HUDRenderer::setObserverLabel(std::string_view text) { observerLabel = text; }

void HUDRenderer::setRestartKeyName(std::string_view name) {
    restartLabel = fillPlaceholder(localText(kRestartLabel), "%s", name);
    // The label's length changes with the key's name, so its width is taken again here without
    // waiting for a layout.
    restartLabelWidth = bigFont.getStringWidth(restartLabel);
}

// The hunt selection.

void HUDRenderer::setHuntMode(bool on) { hunt.mode = on; }
bool HUDRenderer::isHuntMode() const { return hunt.mode; }
void HUDRenderer::setHuntCursor(int row) { hunt.cursor = row; }
int HUDRenderer::getHuntCursor() const { return hunt.cursor; }
void HUDRenderer::setHuntChosen(bool chosen) { hunt.chosen = chosen; }
void HUDRenderer::setHuntTargetChosen(bool chosen) { hunt.targetChosen = chosen; }
bool HUDRenderer::hasHuntTarget() const { return hunt.targetChosen; }

// The typed line.

void HUDRenderer::setComposePrompt(std::string_view prompt, bool allowTyping) {
    composing = !prompt.empty();
    if (!composing) {
        HUDui::setFocus(nullptr);
        return;
    }
    composeField->setEditable(allowTyping);
    composeField->setLabel(prompt);
    composeField->setString("");
    composeField->setFocus();
    const OpenGLTexFont& font = composeField->getFont();
    if (font.isValid()) {
        // The width of "99" serves as a gap after the label. With a label 60 wide and a gap of 20,
        // the field starts at 80 and gets the remaining 720 pixels of an 800 pixel view.
        const float x = font.getStringWidth(composeField->getLabel()) + font.getStringWidth("99");
        composeField->setLabelWidth(x);
        composeField->setPosition(x, font.getDescent() + 1.0f);
        composeField->setSize(static_cast<float>(mainView.getWidth()) - x, font.letterSpacing());
    }
}

std::string HUDRenderer::getComposeText() const { return composeField->getString(); }

// Makes the field editable even if the prompt was opened without typing allowed.
void HUDRenderer::setComposeText(std::string_view text) {
    composeField->setEditable(true);
    composeField->setString(text);
}

// Drawing.

void HUDRenderer::applyColor(float red, float green, float blue, float alpha) const {
    const float scale = dimmed ? 0.2f : 1.0f;
    glColor4f(red * scale, green * scale, blue * scale, alpha);
}

void HUDRenderer::applyColor(const Vec3& color, float alpha) const {
    applyColor(color.x, color.y, color.z, alpha);
}

// Playing takes precedence if roaming is set as well. The layout is redone before anything is
// drawn, so one frame never mixes old and new sizes.
void HUDRenderer::renderFrame(ViewRenderer& viewRenderer, HudFrame& frame) {
    if (needsLayout) {
        needsLayout = false;
        layout(false);
    }
    DrawState::resetAll();
    // What comes after the display (the menus) draws in the clipping it found before.
    std::array<GLint, 4> scissor{};
    glGetIntegerv(GL_SCISSOR_BOX, scissor.data());
    // The clipping box must already be saved at this point, because beginLayout replaces it.
    beginLayout();
    if (playing)
        drawPlayingLayout(viewRenderer, frame);
    else if (roaming)
        drawRoamingLayout(viewRenderer, frame);
    else
        drawNotPlayingLayout(frame);
    endLayout();
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    // Markers are the current frame's directions; a layout without tapes drops them too.
    headingMarkers.clear();
}

// Clips to the 3-D picture and sets coordinates whose y is 0 at the picture's lower edge. For a
// window 600 high with a picture of 450, y runs from -150 to 450 and the clipping starts 150 above
// the window's origin. The modelview matrix is pushed here, so each call needs its endLayout.
void HUDRenderer::beginLayout() const {
    const int width = mainView.getWidth();
    const int height = mainView.getHeight();
    const int viewHeight = mainView.getViewHeight();
    glScissor(mainView.getOriginX(), mainView.getOriginY() + height - viewHeight, width, viewHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, viewHeight - height, viewHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

// Restores the modelview matrix alone; the projection set by beginLayout stays in place.
void HUDRenderer::endLayout() const {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// The tint goes first so that the rest is drawn after it and stays readable. The score sheet
// depends on "displayScore" here, unlike in drawNotPlayingLayout.
void HUDRenderer::drawPlayingLayout(ViewRenderer& /*viewRenderer*/, HudFrame& frame) {
    VariableDatabase& variables = VariableDatabase::instance();
    drawUndergroundTint(frame);
    if (cracksShown) drawCrackedGlass();
    drawStatusLine(frame);
    drawAlerts();
    if (variables.isTrue("displayScore")) drawScoreSheet(frame);
    if (flagHelpClock.isLit()) drawFlagHelp();
    if (frame.user && centreBlink.isLit() && frame.user->tank.autoPilot)
        drawCentreMessage(kAutoPilotLabel, autoPilotLabelWidth);
    drawFrameStatistics();
    if (composing) drawCompose();
    drawTapes();
}

void HUDRenderer::drawNotPlayingLayout(HudFrame& frame) {
    if (cracksShown) drawCrackedGlass();
    drawStatusLine(frame);
    drawAlerts();
    drawScoreSheet(frame);
    drawFrameStatistics();
    if (composing) drawCompose();
    // At most one centre message shows, the first that applies: the end of the game outranks a
    // dead tank, then a pause, then the autopilot. The restart text waits until the tank has
    // finished exploding.
    if (frame.user && centreBlink.isLit()) {
        const HudTank& tank = frame.user->tank;
        if (frame.gameOver)
            drawCentreMessage(kGameOverLabel, gameOverLabelWidth);
        else if (!tank.alive && !tank.exploding)
            drawCentreMessage(restartLabel, restartLabelWidth);
        else if (tank.paused)
            drawCentreMessage(kResumeLabel, resumeLabelWidth);
        else if (tank.autoPilot)
            drawCentreMessage(kAutoPilotLabel, autoPilotLabelWidth);
    }
}

void HUDRenderer::drawRoamingLayout(ViewRenderer& viewRenderer, HudFrame& frame) {
    VariableDatabase& variables = VariableDatabase::instance();
    drawAlerts();
    if (variables.isTrue("displayScore")) drawScoreSheet(frame);
    if (variables.isTrue("displayLabels")) drawCallsignLabels(viewRenderer, frame);
    drawFrameStatistics();
    if (composing) drawCompose();
    // The end of the game is the only centre message while roaming.
    if (frame.user && centreBlink.isLit() && frame.gameOver)
        drawCentreMessage(kGameOverLabel, gameOverLabelWidth);
    drawStatusLine(frame);
    if (altitude != -1.0f) drawTapes();
}

void HUDRenderer::drawUndergroundTint(const HudFrame& frame) const {
    if (!frame.user) return;
    const float z = frame.user->tank.position.z;
    if (!(z < 0.0f)) return;
    // With both values negative the quotient is positive and the tint rises from the bottom. For a
    // _burrowDepth of -1.1, depth is -1.2; a tank at -0.6 is halfway there, so a quarter of the
    // picture's height is covered, and half of it at full depth.
    const float depth = VariableDatabase::instance().eval("_burrowDepth") - 0.1f;
    const float top = z / depth * static_cast<float>(mainView.getViewHeight()) / 2.0f;
    // An unset or degenerate burrow depth gives no tint rather than a rectangle to infinity.
    if (!std::isfinite(top)) return;
    // Set directly and not through applyColor, so dimming does not alter the tint.
    glColor4f(0.02f, 0.01f, 0.01f, 1.0f);
    glRectf(0.0f, 0.0f, static_cast<float>(mainView.getWidth()), top);
}

void HUDRenderer::drawAlerts() {
    const float spacing = alertFont.letterSpacing();
    const float centre = static_cast<float>(mainView.getWidth()) / 2.0f;
    // The first alert stands one line below the space kept for the status line.
    float y = static_cast<float>(mainView.getViewHeight()) - statusFont.letterSpacing() - spacing;
    for (Alert& alert : alerts) {
        // An unlit alert takes no row, so those after it move up instead of leaving a gap.
        if (!alert.clock.isLit()) continue;
        applyColor(alert.warning ? warningColor : messageColor);
        alertFont.draw(alert.text, centre - alert.width / 2.0f, y, 0.0f);
        y -= spacing;
    }
}

void HUDRenderer::drawCentreMessage(std::string_view text, float width) const {
    applyColor(messageColor);
    const float x = (static_cast<float>(mainView.getWidth()) - width) / 2.0f;
    const float y = static_cast<float>(mainView.getHeight()) / 2.0f + bigFont.letterSpacing();
    bigFont.draw(text, x, y, 0.0f);
}

void HUDRenderer::drawFrameStatistics() const {
    const int cx = halfPixels(mainView.getWidth());
    const int cy = halfPixels(mainView.getViewHeight());
    const int edge = sizes.maxMotionSize;
    // Both figures stand above the mouse box, the frame rate starting at its left edge and the
    // draw time ending at its right. A value of 0 or less hides its figure.
    const float y =
        static_cast<float>(cy + edge) + 3.0f * (headingFont.letterSpacing() + headingFont.getDescent());
    if (frameRate > 0.0f) {
        applyColor(1.0f, 1.0f, 1.0f);
        headingFont.draw(formatString("FPS: %d", truncatePixels(frameRate)), static_cast<float>(cx - edge), y,
                         0.0f);
    }
    if (frameDrawTime > 0.0f) {
        applyColor(1.0f, 1.0f, 1.0f);
        // Seconds become milliseconds: 0.25 reads as 250.
        const std::string text = formatString("time: %dms", truncatePixels(frameDrawTime * 1000.0f));
        headingFont.draw(text, static_cast<float>(cx + edge) - headingFont.getStringWidth(text), y, 0.0f);
    }
}

void HUDRenderer::drawCompose() {
    composeField->draw();
    // The field draws itself, so the state is reset for whatever the layout draws next, such as
    // the tapes.
    DrawState::resetAll();
}

} // namespace vorlak
