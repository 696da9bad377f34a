/*
 * Breaks a flag's help text into lines and draws them centred below the mouse box. showFlagHelp
 * starts the help's clock, wraps the translated text once with the score font and keeps the result
 * with its line count. drawFlagHelp then only walks the stored lines, measuring each to centre it,
 * so the breaks stay as they were when the help was shown.
 */
#include "vorlak/hud/FlagHelp.h"

#include "render/MainView.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/menus/HUDuiWidget.h"
#include "world/FlagKind.h"

#include <algorithm>
#include <optional>

namespace vorlak {

std::string wrapHelpText(std::string_view text, const std::function<float(std::string_view)>& measure,
                         float spaceWidth, float limit) {
    std::string result;
    std::string word;
    float lineWidth = 0.0f;
    for (const char c : text) {
        if (c != ' ') {
            word += c;
            continue;
        }
        if (word.empty()) continue;
        const float wordWidth = measure(word);
        result += ' ';
        // lineWidth sums the words alone, and each test adds a single space. With words 40 wide, a
        // space of 5 and a limit of 100, the second word comes to 85 and stays, while the third
        // comes to 125 and opens a new line.
        if (wordWidth + lineWidth + spaceWidth < limit) {
            lineWidth += wordWidth;
        } else {
            // The running width starts again from nothing, without the word that opens the line.
            result += '\0';
            lineWidth = 0.0f;
        }
        result += word;
        word.clear();
    }
    // A word is handled when the space after it is met, so a text that does not end in a space
    // still has its last word waiting here.
    if (!word.empty()) {
        if (measure(word) + lineWidth + spaceWidth >= limit) result += '\0';
        result += ' ';
        result += word;
    }
    // The closing NUL makes the number of NULs equal the number of lines; even an empty text
    // counts as one line.
    result += '\0';
    return result;
}

int wrappedLineCount(std::string_view wrapped) {
    return static_cast<int>(std::count(wrapped.begin(), wrapped.end(), '\0'));
}

std::string HUDRenderer::wrapFlagHelp(const char* help) const {
    // A flag without help gives a string with no NUL, hence no lines to draw.
    if (help == nullptr) return {};
    // The width of a space is taken once, from the first font that wraps a help text.
    static std::optional<float> spaceWidth;
    if (!spaceWidth) spaceWidth = scoreFont.getStringWidth(" ");
    const float limit = 0.75f * static_cast<float>(mainView.getWidth());
    return wrapHelpText(
        localText(help), [this](std::string_view word) { return scoreFont.getStringWidth(word); },
        *spaceWidth, limit);
}

void HUDRenderer::showFlagHelp(const FlagKind& flag, float duration) {
    flagHelpClock.runSteady(duration);
    flagHelpText = wrapFlagHelp(flag.helpText);
    flagHelpLines = wrappedLineCount(flagHelpText);
}

void HUDRenderer::drawFlagHelp() const {
    applyColor(messageColor);
    const float spacing = scoreFont.letterSpacing();
    const float centre = static_cast<float>(halfPixels(mainView.getWidth()));
    // Together with the step at the top of the loop, this puts the first baseline one ascent and
    // one line spacing below the box's lower edge.
    float y = static_cast<float>(halfPixels(mainView.getViewHeight()) - sizes.maxMotionSize) -
              scoreFont.getAscent();
    std::string_view rest = flagHelpText;
    for (int i = 0; i < flagHelpLines && !rest.empty(); ++i) {
        const std::size_t end = rest.find('\0');
        const std::string_view line = rest.substr(0, end);
        y -= spacing;
        scoreFont.draw(line, centre - scoreFont.getStringWidth(line) / 2.0f, y, 0.0f);
        // Skips the line and its NUL. If no NUL is left, the line was the whole rest, and emptying
        // the view ends the loop.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
}

} // namespace vorlak
