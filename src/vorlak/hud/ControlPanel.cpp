/*
 * Places and draws the message area with its tabs and the frame around the radar, and keeps the
 * messages shown there. A message enters through addMessage(), which stores it in the log, echoes
 * it to standard output when asked and requests a redraw; render() later breaks the stored text
 * into lines and draws them from the bottom up. All drawing relies on the placement and font that
 * layout() sets. A change of font option only clears laidOut, so render() and clearance() lay out
 * first when it is unset.
 */
#include "vorlak/hud/ControlPanel.h"

#include "base/Vec.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "ogl/AnsiText.h"
#include "ogl/DrawState.h"
#include "ogl/OpenGl.h"
#include "render/MainView.h"
#include "render/ViewRenderer.h"
#include "system/AppWindow.h"
#include "vorlak/hud/RadarRenderer.h"
#include "vorlak/play/PlayingState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>
#include <vector>

namespace vorlak {

namespace {

constexpr char kEscape = 27;
// The position in this list is the tab number that add() and list() take, so labels, label
// positions and stored lists must keep the same order.
constexpr std::array<std::string_view, PanelMessageLog::kTabCount> kTabLabels{"All", "Chat", "Server",
                                                                              "Misc"};
/// Where each tab's label starts, from the message area's left edge.
constexpr std::array<float, PanelMessageLog::kTabCount> kTabLabelX{30.0f, 100.0f, 170.0f, 250.0f};
// Four tabs span 300 pixels. drawMessageOutline() writes that extent out as 299 and 300, so a
// change of the width or of the number of tabs has to be made there too.
constexpr float kTabWidth = 75.0f;
constexpr float kTabHeight = 30.0f;
/// The height the tabs stand above a translucent panel's message area.
constexpr float kTabRaise = 30.0f;
/// How far the tab labels' baseline lies below the tabs' top.
constexpr float kTabLabelDrop = 20.0f;
constexpr int kBigFont = 5;   // "fixedbr"
constexpr int kSmallFont = 4; // "fixedmr"

/// Truncates toward zero; not a number gives 0 and the ends of int's range hold the rest.
int truncateToPixels(float value) {
    if (std::isnan(value)) return 0;
    // As a float the greatest int rounds up to 2147483648, one past the range, so the test must
    // include equality; converting a float outside int's range is undefined.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool isControlByte(char character) {
    // Where char is signed, a byte such as 0xE9 is negative and would pass for a control byte; as
    // unsigned it is 233 and is kept.
    const auto byte = static_cast<unsigned char>(character);
    return byte < 32 || byte == 127;
}

/// An escape sequence that only sets colours or attributes: ESC '[' digits and ';' 'm'.
bool isColorSequence(std::string_view sequence) {
    // The shortest match is ESC "[m" with no digits at all, three bytes, for which the search
    // below runs over an empty range and succeeds.
    if (sequence.size() < 3 || sequence[1] != '[' || sequence.back() != 'm') return false;
    return std::all_of(sequence.begin() + 2, sequence.end() - 1,
                       [](char c) { return (c >= '0' && c <= '9') || c == ';'; });
}

/// Past the escape sequence at `escape` as the line breaking skips it: a lone ESC alone; with a '['
/// also the '[', its digits and ';' and the final character.
std::size_t skipLineEscape(std::string_view text, std::size_t escape) {
    std::size_t i = escape + 1;
    if (i >= text.size() || text[i] != '[') return i;
    ++i;
    while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == ';')) ++i;
    // For ESC "[31mHi" at 0 the loop stops at the 'm', index 4, and the result is 5. A sequence
    // cut short by the end of the text has no final character, so the result is held at the text's
    // size.
    return std::min(i + 1, text.size());
}

/// The edges of an outline drawn around an area. The left and bottom edges lie inside the column
/// and row before the area: on their lower boundary the line would fall outside the clip and not
/// show.
struct OutlineEdges {
    // An area at x 10 with width 100 fills columns 10 to 109; its edges come out at 9.1 and 110.1,
    // inside the columns just outside it. The clips of the outlines are one pixel wider on each
    // side to let them show.
    explicit OutlineEdges(const PanelRect& area)
        : left(static_cast<float>(area.x) - 0.9f), bottom(static_cast<float>(area.y) - 0.9f),
          right(static_cast<float>(area.x + area.width - 1) + 1.1f),
          top(static_cast<float>(area.y + area.height - 1) + 1.1f) {}

    float left;
    float bottom;
    float right;
    float top;
};

/// An outline as a closed line, with points at the corners the line alone would leave unlit.
void drawOutline(std::span<const Vec2> loop, std::span<const Vec2> corners) {
    glBegin(GL_LINE_LOOP);
    for (const Vec2& point : loop) glVertex2f(point.x, point.y);
    glEnd();
    glBegin(GL_POINTS);
    for (const Vec2& point : corners) glVertex2f(point.x, point.y);
    glEnd();
}

} // namespace

// Here r is the side of the square set aside for the radar, and the messages take the width to its
// right. An opaque panel fills the strip that the view leaves free; a translucent one scales with
// the window's height and keeps a margin. At 1920 by 1080 with step 4, r is 324 and the margin 30:
// the radar is 262 pixels square at 31, the messages start at 325 and are 1564 wide.
PanelLayout layoutControlPanel(int width, int height, int viewHeight, float opacity, int radarSizeStep,
                               bool bigFont) {
    float r = 0.0f;
    float margin = 0.0f;
    if (opacity == 1.0f) {
        r = static_cast<float>(height - viewHeight);
    } else {
        r = static_cast<float>(radarSizeStep + 14) * static_cast<float>(height) / 60.0f;
        margin = 3.0f * static_cast<float>(width) / 192.0f;
    }
    PanelLayout layout;
    const int radarSide = std::max(0, truncateToPixels(r - 2.0f * margin) - 2);
    layout.radar = {truncateToPixels(margin) + 1, truncateToPixels(margin) + 1, radarSide, radarSide};
    layout.messages = {truncateToPixels(r) + 1, layout.radar.y,
                       std::max(0, truncateToPixels(static_cast<float>(width) - r - margin) - 2), radarSide};
    // The division is in whole numbers, so the larger font needs a width of at least 880 pixels,
    // or 660 with bigFont. A width of 1564 gives 19 and so size 11; a height of 262 then holds 23
    // lines.
    layout.fontSize = layout.messages.width / (bigFont ? 60 : 80) > 10 ? 11 : 7;
    layout.lineCapacity = std::max(1, layout.messages.height / layout.fontSize);
    return layout;
}

// Newlines, bells and cursor movements in a message would disturb the terminal, so control bytes
// and escape sequences are dropped; colour sequences alone pass, and only with keepColors.
std::string consoleEchoText(std::string_view text, bool keepColors) {
    std::string echo;
    echo.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == kEscape) {
            const std::size_t end = skipAnsiEscape(text, i);
            if (keepColors && isColorSequence(text.substr(i, end - i))) echo.append(text.substr(i, end - i));
            // Moves on by at least one byte whatever end was found, so the loop cannot stall on an
            // escape.
            i = std::max(end, i + 1);
            continue;
        }
        if (!isControlByte(text[i])) echo.push_back(text[i]);
        ++i;
    }
    // Ends the message's colours, which would otherwise run on into the next output.
    if (keepColors) echo.append(ansiColor(AnsiColor::ResetBright));
    return echo;
}

// Rounds up: with 80 characters a line, 80 visible ones take one line and 81 take two. A message
// with nothing visible takes none, so visibleLines() shows no piece of it.
int panelLineCount(int visibleLength, int charsPerLine) {
    const int perLine = std::max(1, charsPerLine);
    return (std::max(0, visibleLength) + perLine - 1) / perLine;
}

std::vector<std::string_view> splitPanelLines(std::string_view text, int charsPerLine) {
    // With zero characters a line the loop below would cut off empty pieces for ever.
    const auto perLine = static_cast<std::size_t>(std::max(1, charsPerLine));
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.size();
        // A text with no more bytes than the line has columns cannot overflow it, so it stays
        // whole without counting.
        if (text.size() > perLine) {
            std::size_t counted = 0;
            end = 0;
            while (end < text.size() && counted < perLine) {
                const auto byte = static_cast<unsigned char>(text[end]);
                if (text[end] == kEscape) {
                    end = skipLineEscape(text, end);
                    continue;
                }
                // Only printable ASCII uses up a column; control bytes and bytes from 127 on stay
                // in the piece uncounted.
                if (byte >= 32 && byte < 127) ++counted;
                ++end;
            }
            while (end < text.size() && text[end] == kEscape) end = skipLineEscape(text, end);
        }
        // Escape sequences after the last column have been taken into this piece. With four
        // columns, "abcd" followed by a colour reset is thus one piece, not a second one with
        // nothing to see. The pieces are views into the caller's text and last only as long as it
        // does.
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return lines;
}

// The length is counted once here, since visibleLines() needs it again each time the panel is
// drawn.
PanelMessage::PanelMessage(std::string_view text) : text(text), visibleLength(visibleTextLength(text)) {}

void PanelMessageLog::add(std::string_view text, int tab) {
    // The limit counts messages, not lines: an area of 23 lines keeps up to 92 messages in each
    // list.
    const auto limit = static_cast<std::size_t>(4 * std::max(1, lineCapacity));
    const auto append = [&](std::vector<PanelMessage>& messages) {
        // One message goes per add: a list left longer by a smaller area keeps its length.
        if (messages.size() >= limit) messages.erase(messages.begin());
        messages.emplace_back(text);
    };
    // List 0 collects the messages of all tabs; a tab number of 0 or out of range puts the message
    // there only. Each list drops its own oldest entry, so many server messages do not push out
    // the chat list's.
    append(lists[0]);
    if (tab >= 1 && tab < kTabCount) append(lists[static_cast<std::size_t>(tab)]);
}

const std::vector<PanelMessage>& PanelMessageLog::list(int tab) const {
    return lists[tab >= 0 && tab < kTabCount ? static_cast<std::size_t>(tab) : 0];
}

// The offset counts messages back from the newest, not lines. Mode 0 sets it and mode 1 moves it;
// other modes change nothing. With 10 messages, moving 5 on from 8 stops at 9, the oldest, and
// moving 5 back from 2 stops at 0.
void PanelMessageLog::scroll(int amount, int mode) {
    const int count = static_cast<int>(shownList().size());
    if (mode == 0) {
        scrollOffset = amount < count ? amount : count - 1;
    } else if (mode == 1) {
        if (amount > 0)
            scrollOffset = scrollOffset + amount < count ? scrollOffset + amount : count - 1;
        else if (amount < 0)
            scrollOffset = scrollOffset + amount >= 0 ? scrollOffset + amount : 0;
    }
}

// Fills rows from the bottom, row 0, with the newest message that the offset allows and goes on to
// older ones until the area is full. With three rows, a one-line message takes row 0 and an older
// three-line one would need rows 1 to 3: its first piece falls off the top and the other two are
// shown.
std::vector<PanelLine> PanelMessageLog::visibleLines(int charsPerLine) const {
    std::vector<PanelLine> lines;
    const auto& messages = shownList();
    if (messages.empty()) return lines;
    int index = static_cast<int>(messages.size()) - 1;
    // An offset that reaches past the start of the shown list stops at its oldest message.
    if (scrollOffset >= 1) index = std::max(index - scrollOffset, 0);
    const int capacity = std::max(1, lineCapacity);
    int linesUsed = 0;
    for (; index >= 0 && linesUsed < capacity; --index) {
        const PanelMessage& message = messages[static_cast<std::size_t>(index)];
        const int lineCount = panelLineCount(message.visibleLength, charsPerLine);
        int line = lineCount - 1;
        // Marks the first piece that is shown, which is not the message's first when that one fell
        // off the top, so drawing still starts it in white.
        bool first = true;
        for (const std::string_view piece : splitPanelLines(message.text, charsPerLine)) {
            // A message that breaks into more pieces than its count of lines says keeps the extra
            // ones off the message below it.
            if (line >= 0 && linesUsed + line < capacity) {
                lines.push_back({piece, linesUsed + line, first});
                first = false;
            }
            --line;
        }
        linesUsed += lineCount;
    }
    return lines;
}

// Each hook is registered with this object as its data, and the destructor must remove the same
// pairs, or a later resize, redraw or option change would call into a destroyed panel.
ControlPanel::ControlPanel(MainView& view, ViewRenderer& renderer) : view(view), renderer(renderer) {
    view.getWindow().addResizeHook(&ControlPanel::resizeCallback, this);
    view.getWindow().addRedrawHook(&ControlPanel::exposeCallback, this);
    VariableDatabase::instance().addCallback("bigfont", &ControlPanel::bigFontCallback, this);
    invalidate();
}

ControlPanel::~ControlPanel() {
    view.getWindow().removeResizeHook(&ControlPanel::resizeCallback, this);
    view.getWindow().removeRedrawHook(&ControlPanel::exposeCallback, this);
    VariableDatabase::instance().removeCallback("bigfont", &ControlPanel::bigFontCallback, this);
    const PlayingState& state = playingState();
    if (state.echoToConsole && state.echoAnsi) {
        // Leaves the terminal in its default colours after the last echoed message. fputs needs a
        // terminated string, hence the temporary.
        std::fputs(std::string(ansiColor(AnsiColor::Reset)).c_str(), stdout);
        std::fflush(stdout);
    }
}

void ControlPanel::resizeCallback(void* self) { static_cast<ControlPanel*>(self)->layout(); }

void ControlPanel::exposeCallback(void* self) { static_cast<ControlPanel*>(self)->invalidate(); }

// The message font's size follows "bigfont", which the GUI options change while the game runs.
void ControlPanel::bigFontCallback(const std::string& /*name*/, void* self) {
    // Only marks the layout as stale; the next render() or clearance() does the work, so several
    // changes in between cost one layout.
    static_cast<ControlPanel*>(self)->laidOut = false;
}

void ControlPanel::invalidate() { redrawRemaining = redrawFrameCount; }

void ControlPanel::setRedrawFrameCount(int frames) {
    redrawFrameCount = frames;
    invalidate();
}

// Reads three floats; null gives black.
void ControlPanel::setOutlineColor(const float* color) {
    if (color == nullptr)
        outlineColor = {0.0f, 0.0f, 0.0f};
    else
        outlineColor = {color[0], color[1], color[2]};
}

// The renderer learns its rectangle at the next layout(), not here. Null is allowed, and layout()
// then passes none on.
void ControlPanel::setRadarRenderer(RadarRenderer* newRadar) { radar = newRadar; }

void ControlPanel::setMessageTab(int tab) {
    log.setShownTab(tab);
    invalidate();
}

void ControlPanel::scrollMessages(int amount, int mode) {
    log.scroll(amount, mode);
    invalidate();
}

void ControlPanel::addMessage(std::string_view text, int tab) {
    log.add(text, tab);
    const PlayingState& state = playingState();
    if (state.echoToConsole) {
        std::string echo = consoleEchoText(text, state.echoAnsi);
        // Added after the filtering, which would have removed it as a control byte.
        echo.push_back('\n');
        std::fwrite(echo.data(), 1, echo.size(), stdout);
        std::fflush(stdout);
    }
    invalidate();
}

void ControlPanel::layout() {
    // Has to come first: the radar's rectangle, the font and the log's capacity are all taken from
    // it.
    placement =
        layoutControlPanel(view.getWidth(), view.getHeight(), view.getViewHeight(), renderer.panelOpacity(),
                           renderer.radarSize(), VariableDatabase::instance().isTrue("bigfont"));
    if (radar != nullptr)
        radar->setRectangle(placement.radar.x, placement.radar.y, placement.radar.width,
                            placement.radar.height);
    font = getFont(placement.fontSize == 11 ? kBigFont : kSmallFont, true);
    const auto size = static_cast<float>(placement.fontSize);
    font.setSize(size, size);
    // This also changes how many messages each list may keep, as add() derives its limit from the
    // capacity.
    log.setLineCapacity(placement.lineCapacity);
    laidOut = true;
    invalidate();
}

// Reports which parts of the view the panel covers, each as a left, a right and a top edge. It
// shares the placement, font and label baseline with the drawing code, so a change to what is
// drawn has to be matched here.
PanelClearance ControlPanel::clearance() {
    if (!laidOut) layout();
    const PanelRect& area = placement.messages;
    const PanelRect& square = placement.radar;
    // The message lines are clipped to the area's top; the outlines lie in the columns beside the
    // areas.
    const PanelArea radarArea{static_cast<float>(square.x - 1),
                              static_cast<float>(square.x + square.width + 1),
                              static_cast<float>(square.y + square.height)};
    const PanelArea messageArea{static_cast<float>(area.x - 1), static_cast<float>(area.x + area.width + 1),
                                static_cast<float>(area.y + area.height)};
    // An opaque panel blackens its strip over the whole width, so a single area without side
    // limits stands for everything.
    if (renderer.panelOpacity() == 1.0f) {
        constexpr float kWhole = std::numeric_limits<float>::infinity();
        const float stripTop = static_cast<float>(view.getHeight() - view.getViewHeight());
        return {{{-kWhole, kWhole, std::max({radarArea.top, messageArea.top, stripTop})}}, {}};
    }
    const auto areaLeft = static_cast<float>(area.x);
    // The labels' widths depend on the font, so the right end is measured; starting at the area's
    // left edge gives the search a lower bound.
    float labelsRight = areaLeft;
    for (std::size_t tab = 0; tab < kTabLabels.size(); ++tab)
        labelsRight =
            std::max(labelsRight, areaLeft + kTabLabelX[tab] + font.getStringWidth(kTabLabels[tab]));
    const PanelArea labels{areaLeft + kTabLabelX.front(), labelsRight,
                           tabLabelBaseline(kTabRaise) + font.getAscent()};
    // The outline's sides stand in the columns beside the tabs, the left one up to their top.
    const PanelArea tabsEdge{areaLeft - 1.0f,
                             areaLeft + kTabWidth * static_cast<float>(PanelMessageLog::kTabCount) + 1.0f,
                             messageArea.top + kTabRaise};
    return {{radarArea, messageArea, labels}, tabsEdge};
}

// Does just the clearing that render() does for an opaque panel, without text, tabs or outlines.
void ControlPanel::renderCovered(const ViewRenderer& frameRenderer) const {
    if (frameRenderer.panelOpacity() == 1.0f) clearOpaqueStrip();
}

void ControlPanel::scissor(int x, int y, int width, int height) const {
    // glScissor refuses a negative size and would leave the previous clip in force, so such a size
    // becomes an empty clip.
    glScissor(x, y, std::max(0, width), std::max(0, height));
}

void ControlPanel::render(ViewRenderer& frameRenderer) {
    if (!laidOut) layout();
    const float opacity = frameRenderer.panelOpacity();
    // Drawn in every frame: after a swap the back buffer's content is undefined, so a panel drawn
    // only after changes would show whatever the buffer held.
    if (redrawRemaining > 0) --redrawRemaining;

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel with the origin at the view's lower left corner, so the placement's
    // numbers serve as coordinates unchanged.
    glOrtho(0.0, view.getWidth(), 0.0, view.getHeight(), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    DrawState::resetAll();

    if (opacity == 1.0f) clearOpaqueStrip();
    // In an opaque panel the tabs take the top 30 pixels of the message area itself; in a
    // translucent one they stand on top of it.
    const float raise = opacity == 1.0f ? 0.0f : kTabRaise;
    const PanelRect& area = placement.messages;
    // This clip takes in the raised tabs as well and holds for the backdrop, tabs and labels; the
    // messages and outlines then set their own.
    scissor(view.getOriginX() + area.x, view.getOriginY() + area.y, area.width,
            truncateToPixels(static_cast<float>(area.height) + raise));
    DrawState::resetAll();
    // At opacity 0 the backdrop and tabs are left out, while labels, messages and outlines still
    // appear.
    if (opacity > 0.0f) drawBackdropAndTabs(opacity, raise);
    drawTabLabels(raise);
    drawMessages(raise);
    drawMessageOutline(raise);
    drawRadarOutline();
    // The projection stays: the radar draws its backdrop in it.
    glPopMatrix();
}

void ControlPanel::clearOpaqueStrip() const {
    // glClear ignores the viewport but obeys the scissor box, so the box must be set first to keep
    // the clearing off the view.
    scissor(view.getOriginX(), view.getOriginY(), view.getWidth(), view.getHeight() - view.getViewHeight());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void ControlPanel::drawBackdropAndTabs(float opacity, float raise) const {
    // Without blending the alpha value has no effect, and the backdrop is drawn solid.
    const bool blending = VariableCache::blend && opacity < 1.0f;
    if (blending) glEnable(GL_BLEND);
    const PanelRect& area = placement.messages;
    const auto x = static_cast<float>(area.x);
    const auto y = static_cast<float>(area.y);
    const auto top = static_cast<float>(area.y + area.height);
    glColor4f(0.0f, 0.0f, 0.0f, opacity);
    glRectf(x, y, x + static_cast<float>(area.width), top);
    // Falls back to tab 0 just as list() does, so the highlighted tab matches the messages shown.
    const int shown =
        log.getShownTab() >= 1 && log.getShownTab() < PanelMessageLog::kTabCount ? log.getShownTab() : 0;
    for (int tab = 0; tab < PanelMessageLog::kTabCount; ++tab) {
        if (tab == shown)
            glColor4f(0.0f, 0.0f, 0.0f, opacity);
        else
            glColor4f(0.15f, 0.15f, 0.15f, opacity);
        // Tab 2 runs from 150 to 225 pixels right of the area's edge, and its label starts at 170.
        const float left = x + kTabWidth * static_cast<float>(tab);
        glRectf(left, top - kTabHeight + raise, left + kTabWidth, top + raise);
    }
    if (blending) glDisable(GL_BLEND);
}

// With the area's top at 293 and a raise of 30 the baseline is 303, ten pixels above the tabs'
// lower edge.
float ControlPanel::tabLabelBaseline(float raise) const {
    return static_cast<float>(placement.messages.y + placement.messages.height) - kTabLabelDrop + raise;
}

void ControlPanel::drawTabLabels(float raise) const {
    const PanelRect& area = placement.messages;
    glColor3f(1.0f, 1.0f, 1.0f);
    const float y = tabLabelBaseline(raise);
    for (std::size_t tab = 0; tab < kTabLabels.size(); ++tab)
        font.draw(kTabLabels[tab], static_cast<float>(area.x) + kTabLabelX[tab], y, 0.0f);
}

void ControlPanel::drawMessages(float raise) const {
    const float dashWidth = font.getStringWidth("-");
    // Written as a negation so that a width that is not a number is turned away along with zero,
    // before the division below.
    if (!(dashWidth > 0.0f)) return;
    const PanelRect& area = placement.messages;
    // The width of one dash stands for every character, which holds for a font of fixed width.
    const int charsPerLine = std::max(1, truncateToPixels(static_cast<float>(area.width) / dashWidth));
    const float spacing = font.letterSpacing();
    const float x0 = static_cast<float>(area.x) + spacing / 4.0f;
    const float y0 = static_cast<float>(area.y) + spacing / 4.0f + font.getDescent() + 1.0f;
    // Without a raise the clip ends 30 pixels lower, so that messages do not run into the tabs
    // inside the area; with the raise of 30 it has the area's full height.
    scissor(view.getOriginX() + area.x, view.getOriginY() + area.y, area.width,
            truncateToPixels(static_cast<float>(area.height) - kTabHeight + raise));
    for (const PanelLine& line : log.visibleLines(charsPerLine)) {
        // Every message starts white; a colour sequence holds to its end.
        if (line.startsMessage) glColor3f(1.0f, 1.0f, 1.0f);
        font.draw(line.text, x0, y0 + static_cast<float>(line.row) * spacing, 0.0f);
    }
}

void ControlPanel::drawMessageOutline(float raise) const {
    const PanelRect& area = placement.messages;
    // The clip is in window pixels; the points are in the view's own, where the projection starts.
    scissor(view.getOriginX() + area.x - 1, view.getOriginY() + area.y - 1, area.width + 2, area.height + 32);
    DrawState::resetAll();
    glColor3fv(outlineColor.data());
    const OutlineEdges edges(area);
    const float tabsRight = static_cast<float>(area.x) + 299.0f;
    const float tabsTop = static_cast<float>(area.y + area.height) + 29.0f + 1.1f;
    // Runs along the bottom, up the right side and back along the top to the tabs' right end.
    // Raised tabs add a step up to their top; without them the last point falls on the area's top
    // left corner and the loop is a plain rectangle.
    std::vector<Vec2> loop{{edges.left, edges.bottom},
                           {edges.right, edges.bottom},
                           {edges.right, edges.top},
                           {tabsRight, edges.top}};
    std::vector<Vec2> corners{
        {edges.left, edges.bottom}, {edges.right, edges.bottom}, {edges.right, edges.top}};
    if (raise != 0.0f) {
        loop.emplace_back(edges.left + 300.0f, tabsTop);
        corners.emplace_back(tabsRight + 0.9f, tabsTop);
        corners.emplace_back(edges.left, tabsTop);
    }
    // For a top of 293 this gives 323.1 with the raise, level with tabsTop, and 293.1 without it,
    // level with edges.top.
    loop.emplace_back(edges.left,
                      static_cast<float>(area.y) - 1.0f + raise + static_cast<float>(area.height) + 1.1f);
    drawOutline(loop, corners);
}

void ControlPanel::drawRadarOutline() const {
    const PanelRect& area = placement.radar;
    scissor(view.getOriginX() + area.x - 1, view.getOriginY() + area.y - 1, area.width + 2, area.height + 2);
    DrawState::resetAll();
    glColor3fv(outlineColor.data());
    const OutlineEdges edges(area);
    const std::array<Vec2, 4> corners{Vec2{edges.left, edges.bottom}, Vec2{edges.right, edges.bottom},
                                      Vec2{edges.right, edges.top}, Vec2{edges.left, edges.top}};
    // The loop is a plain rectangle, so the same four points serve as its path and as the corners
    // to fill in.
    drawOutline(corners, corners);
}

} // namespace vorlak
