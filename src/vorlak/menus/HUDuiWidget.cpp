/*
 * Lays out and draws what the controls have in common, and moves the focus along their prev and
 * next links. Changing the font or label stores new measurements, from which leftEdge and the
 * drawing take their positions; derived classes supply the content and its width. The focus itself
 * is kept in HUDui, so a control has it only while that pointer names it. The arrow's picture and
 * its animation frame are shared, built on first use and freed when the count of living controls
 * falls to zero.
 */
#include "vorlak/menus/HUDuiWidget.h"

#include "config/TranslationCatalog.h"
#include "ogl/DrawState.h"
#include "ogl/GlPrimitive.h"
#include "ogl/OpenGl.h"
#include "ogl/TextureLibrary.h"
#include "vorlak/menus/HUDui.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace vorlak {
namespace {

constexpr float kArrowFrameSeconds = 0.07f;

/// The arrow's resources, shared by all controls: made on the first draw, dropped with the last
/// control, so that controls can be made and keyed without a GL context.
struct FocusArrow {
    Texture texture;
    DrawState state;
    DrawState plainState;
    FocusArrowAnimation animation;
};

int liveControls = 0;
std::unique_ptr<FocusArrow> arrow;

FocusArrow& focusArrow() {
    if (!arrow) {
        arrow = std::make_unique<FocusArrow>();
        if (const Texture* found = TextureLibrary::instance().getTexture("menu_arrow", true))
            arrow->texture = *found;
        DrawStateBuilder builder{DrawState{}};
        builder.setTexture(arrow->texture);
        builder.setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        builder.useTextureReplace(true);
        arrow->state = builder.getState();
        // Starting the clock now gives the first frame its full time as well.
        arrow->animation.time = Timestamp::getCurrent();
    }
    return *arrow;
}

} // namespace

// The test is written as a negation so that NaN, which fails every comparison, also takes the
// default; the cast to int is then always in range. An ascent of 12.7 becomes 12, then 13, then 9.
float focusArrowSize(float ascent) {
    // A font's ascent is a few hundred pixels at most; anything else gives the default arrow.
    if (!(ascent >= 0.0f && ascent < 1.0e6f)) return 11.0f;
    return static_cast<float>((static_cast<int>(ascent) | 1) - 4);
}

// With x at 200 and a label width of 80, a text 50 wide starts at 120 and a text 100 wide starts
// at 100.
float labelStartX(float x, float labelWidth, float labelTextWidth) {
    return x - (labelWidth > labelTextWidth ? labelWidth : labelTextWidth);
}

// An arrow of size 11 needs 16 pixels, 16.5 rounded down.
float focusArrowRoom(float arrowSize) { return std::floor(1.5f * arrowSize); }

// A call moves one frame at most and restarts the time from now, so a long pause is not caught up
// by skipping frames. With 4 frames, frame 3 is followed by 0.
void FocusArrowAnimation::advance(const Timestamp& now, int frames) {
    if (now - time <= kArrowFrameSeconds) return;
    time = now;
    if (++frame >= frames) frame = 0;
}

std::string localText(std::string_view text) {
    const TranslationCatalog* catalog = TranslationCatalogSet::getCurrent();
    return catalog ? catalog->getLocalString(text) : std::string(text);
}

// Fixed bounds keep the answer independent of the locale; bytes beyond ASCII are refused whether
// char is signed or not.
bool isPrintableKey(char character) { return character >= ' ' && character <= '~'; }

HUDuiWidget::HUDuiWidget() { ++liveControls; }

HUDuiWidget::~HUDuiWidget() {
    if (--liveControls == 0) arrow.reset();
}

void HUDuiWidget::setPosition(float newX, float newY) {
    x = newX;
    y = newY;
}

void HUDuiWidget::setSize(float newWidth, float newHeight) {
    width = newWidth;
    height = newHeight;
}

void HUDuiWidget::setLabel(std::string_view text) {
    label = text;
    measureLabel();
}

std::string HUDuiWidget::getLabel() const { return localText(label); }

void HUDuiWidget::setFont(const OpenGLTexFont& newFont) {
    font = newFont;
    fontChanged();
}

void HUDuiWidget::setFontSize(float fontWidth, float fontHeight) {
    font.setSize(fontWidth, fontHeight);
    fontChanged();
}

// Since both links start at the control itself and null is replaced here, walking the ring never
// leaves the focus null.
void HUDuiWidget::setPrev(HUDuiWidget* control) { prev = control ? control : this; }
void HUDuiWidget::setNext(HUDuiWidget* control) { next = control ? control : this; }

void HUDuiWidget::setCallback(Callback function, void* data) {
    callback = function;
    userData = data;
}

void HUDuiWidget::runCallback() {
    if (callback) callback(this, userData);
}

bool HUDuiWidget::hasFocus() const { return HUDui::getFocus() == this; }
void HUDuiWidget::setFocus() { HUDui::setFocus(this); }
void HUDuiWidget::focusPrevious() const { HUDui::setFocus(prev); }
void HUDuiWidget::focusNext() const { HUDui::setFocus(next); }

bool HUDuiWidget::walkFocus(SpecialKey code) const {
    if (code == SpecialKey::UpArrow)
        focusPrevious();
    else if (code == SpecialKey::DownArrow)
        focusNext();
    else
        return false;
    return true;
}

// This builds the shared arrow if no draw has done so yet, and so has the same needs as a first
// draw.
Texture HUDuiWidget::getArrowTexture() { return focusArrow().texture; }

void HUDuiWidget::fontChanged() {
    if (font.isValid()) {
        arrowSize = focusArrowSize(font.getAscent());
        measureLabel();
    } else {
        arrowSize = 11.0f;
        labelTextWidth = 0.0f;
    }
}

void HUDuiWidget::measureLabel() {
    if (!font.isValid()) return;
    const std::string text = getLabel();
    // The width of "99" is the gap between the label and the value. An empty label reserves none.
    labelTextWidth = text.empty() ? 0.0f : font.getStringWidth(text) + font.getStringWidth("99");
}

// With x at 200 and an arrow of size 11 the arrow's room starts at 184; a label starting at 120
// moves the edge to 120. The label's width is the one last measured.
float HUDuiWidget::leftEdge() const {
    // The plain triangle drawn without the arrow's picture reaches no further than the picture.
    const float arrowStart = showFocus ? x - focusArrowRoom(arrowSize) : x;
    if (!font.isValid() || getLabel().empty()) return arrowStart;
    return std::min(arrowStart, labelStartX(x, labelWidth, labelTextWidth));
}

void HUDuiWidget::setTextColor() const {
    if (hasFocus())
        glColor3f(1.0f, 1.0f, 1.0f);
    else
        glColor3f(0.7f, 0.7f, 0.7f);
}

void HUDuiWidget::draw() {
    if (hasFocus() && showFocus) drawFocusArrow();
    // Drawing the arrow leaves white or black as the current colour, so the text colour must be
    // set after it.
    setTextColor();
    drawLabel();
    drawContent();
}

void HUDuiWidget::drawLabel() {
    if (!font.isValid()) return;
    const std::string text = getLabel();
    if (text.empty()) return;
    // The label is translated anew at each draw, so its width is measured again to keep its end in
    // place after a change of language.
    measureLabel();
    font.drawString(text, labelStartX(x, labelWidth, labelTextWidth), y, 0.0f);
}

void HUDuiWidget::drawFocusArrow() const {
    FocusArrow& shared = focusArrow();
    const int textureWidth = shared.texture.isValid() ? shared.texture.getWidth() : 0;
    const int textureHeight = shared.texture.isValid() ? shared.texture.getHeight() : 0;
    // The strip holds square frames side by side: 256 by 64 gives 4. A picture narrower than it is
    // high gives 0 and falls through to the triangle.
    const int frames = textureHeight != 0 ? textureWidth / textureHeight : 1;
    if (shared.state.isTextured() && frames > 0) {
        const float du = 1.0f / static_cast<float>(frames);
        // Frame 3 of 4 covers u from 0.75 to 1. The remainder keeps the column within the strip
        // whatever the frame number.
        const float su = static_cast<float>(shared.animation.frame % frames) / static_cast<float>(frames);
        const float sv = static_cast<float>(shared.animation.frame / frames);
        const float s = focusArrowRoom(arrowSize);
        const float d = -0.2f * s;
        shared.state.setState();
        glColor3f(1.0f, 1.0f, 1.0f);
        beginPrimitive(GL_QUADS, "HUDui", __LINE__);
        glTexCoord2f(su, sv);
        glVertex2f(x - s, y + d);
        glTexCoord2f(su + du, sv);
        glVertex2f(x, y + d);
        glTexCoord2f(su + du, sv + 1.0f);
        glVertex2f(x, y + d + s);
        glTexCoord2f(su, sv + 1.0f);
        glVertex2f(x - s, y + d + s);
        endPrimitive("HUDui", __LINE__);
        // The frame moves on after drawing, so a new one first shows at the next draw.
        shared.animation.advance(Timestamp::getCurrent(), frames);
        return;
    }
    // No picture, or one too narrow for a whole frame: a plain triangle pointing right.
    const float s = std::floor(0.5f * arrowSize);
    const float a = arrowSize;
    // For size 11 the upright side stands at x - 16 and the tip at x - 6, halfway up.
    const float points[3][2] = {
        {x - s - a, y + a - 1.0f}, {x - s - a, y}, {x - s - 1.0f, y + (a - 1.0f) * 0.5f}};
    shared.plainState.setState();
    glColor3f(1.0f, 1.0f, 1.0f);
    beginPrimitive(GL_TRIANGLES, "HUDui", __LINE__);
    for (const auto& point : points) glVertex2f(point[0], point[1]);
    endPrimitive("HUDui", __LINE__);
    // The black outline follows the filled triangle so that it lies on top.
    glColor3f(0.0f, 0.0f, 0.0f);
    beginPrimitive(GL_LINE_LOOP, "HUDui", __LINE__);
    for (const auto& point : points) glVertex2f(point[0], point[1]);
    endPrimitive("HUDui", __LINE__);
}

} // namespace vorlak
