#pragma once

/// The common part of the interface controls: a value at (x, y) with an optional label left of
/// it, a place in a ring of controls that Up, Down and Tab walk, and a change callback.
///
/// The focused control is drawn brighter, with an animated arrow in the gap left of its value.
/// Controls are drawn in window pixels, origin at the lower left, by their owner (a menu or the
/// heads-up display), which also deletes them. The arrow's picture and draw state are shared by
/// all controls and released with the last of them. Main thread only.

#include "base/Timestamp.h"
#include "config/KeyEvent.h"
#include "ogl/OpenGLTexFont.h"
#include "ogl/Texture.h"

#include <string>
#include <string_view>

namespace vorlak {

/// The size of the focus arrow for a font's ascent: the ascent truncated, made odd, less 4.
float focusArrowSize(float ascent);
/// Where a label starts: it ends at least its own reserved room left of x; a larger label width wins.
float labelStartX(float x, float labelWidth, float labelTextWidth);
/// How far left of x the focus arrow's picture reaches, for an arrow of the size given.
float focusArrowRoom(float arrowSize);

/// The frame of the arrow's strip: one step per 0.07 s at most, however often it is drawn.
struct FocusArrowAnimation {
    int frame = 0;
    Timestamp time;
    void advance(const Timestamp& now, int frames);
};

class HUDuiWidget {
public:
    using Callback = void (*)(HUDuiWidget* control, void* userData);

    HUDuiWidget();
    HUDuiWidget(const HUDuiWidget&) = delete;
    HUDuiWidget& operator=(const HUDuiWidget&) = delete;
    virtual ~HUDuiWidget();

    void setPosition(float x, float y);
    float getX() const { return x; }
    float getY() const { return y; }
    /// Kept for the owner's layout; drawing does not use it.
    void setSize(float width, float height);
    float getWidth() const { return width; }
    float getHeight() const { return height; }

    /// The least room left of x kept for the label.
    void setLabelWidth(float width) { labelWidth = width; }
    float getLabelWidth() const { return labelWidth; }
    /// Stored untranslated, drawn translated.
    void setLabel(std::string_view text);
    std::string getLabel() const;

    void setFont(const OpenGLTexFont& font);
    /// Font size in pixels.
    void setFontSize(float width, float height);
    const OpenGLTexFont& getFont() const { return font; }

    /// Null links the control to itself.
    void setPrev(HUDuiWidget* control);
    void setNext(HUDuiWidget* control);
    HUDuiWidget* getPrev() const { return prev; }
    HUDuiWidget* getNext() const { return next; }

    void setCallback(Callback function, void* data);
    Callback getCallback() const { return callback; }
    void* getUserData() const { return userData; }
    void runCallback();

    bool hasFocus() const;
    void setFocus();
    void setShowFocus(bool on) { showFocus = on; }
    float getArrowSize() const { return arrowSize; }
    /// Where the control's drawing starts, in window pixels: its label or the focus arrow's room,
    /// which counts whether or not the control has the focus, so that the focus moving does not
    /// change it.
    float leftEdge() const;
    /// Where its content ends, in window pixels.
    float rightEdge() const { return x + contentWidth(); }

    /// Arrow, colour, label and content.
    void draw();

    /// The arrow picture, for those that draw with it elsewhere.
    static Texture getArrowTexture();

    /// True when the control took the key.
    virtual bool handleKeyPress(const KeyEvent& key) = 0;
    virtual bool handleKeyRelease(const KeyEvent& key) = 0;

protected:
    /// Called after anything that changes what is measured: re-sizes the arrow and the label.
    virtual void fontChanged();
    virtual void drawContent() = 0;
    /// How far right of x the content is drawn.
    virtual float contentWidth() const = 0;

    /// The focused or unfocused colour.
    void setTextColor() const;
    void focusPrevious() const;
    void focusNext() const;
    /// Up and Down move the focus round the ring; false for any other key.
    bool walkFocus(SpecialKey code) const;

private:
    void measureLabel();
    void drawLabel();
    void drawFocusArrow() const;

    bool showFocus = true;
    OpenGLTexFont font;
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    float arrowSize = 11.0f;
    float labelWidth = 0.0f;
    float labelTextWidth = 0.0f;
    std::string label;
    HUDuiWidget* prev = this;
    HUDuiWidget* next = this;
    Callback callback = nullptr;
    void* userData = nullptr;
};

/// Text from the current message catalogue; the text itself while there is none.
std::string localText(std::string_view text);
/// A character that a text field inserts: the blank to the tilde.
bool isPrintableKey(char character);

} // namespace vorlak
