// The control panel's layout for window shapes, its four message lists with their capacity and
// scrolling, the breaking of messages into lines and the console echo, without a window.

#include "vorlak/hud/ControlPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlak {
namespace {

struct LayoutCase {
    int width, height, viewHeight;
    float opacity;
    int radarStep;
    bool bigFont;
    PanelRect radar, messages;
    int fontSize, lineCapacity;
};

TEST(ControlPanelLayoutTest, RadarSquareAndMessageAreaForTheWindowShape) {
    const LayoutCase cases[] = {
        // Translucent: r = (4 + 14) x 600 / 60 = 180, margin = 3 x 800 / 192 = 12.5.
        {800, 600, 600, 0.3f, 4, false, {13, 13, 153, 153}, {181, 13, 605, 153}, 7, 21},
        // 605 / 60 is 10, not above: the small font even with big fonts asked for.
        {800, 600, 600, 0.3f, 4, true, {13, 13, 153, 153}, {181, 13, 605, 153}, 7, 21},
        // Opaque: the strip below an 800-pixel picture, no margins; 1054 / 80 = 13 takes the big font.
        {1280, 1024, 800, 1.0f, 4, false, {1, 1, 222, 222}, {225, 1, 1054, 222}, 11, 20},
        // Opaque with the picture filling the view: nothing is left for the panel.
        {640, 480, 480, 1.0f, 4, false, {1, 1, 0, 0}, {1, 1, 638, 0}, 7, 1},
        // A tall, very narrow window: the message area would be negative.
        {10, 2000, 2000, 0.5f, 4, false, {1, 1, 597, 597}, {601, 1, 0, 597}, 7, 85},
        // A flat one: no radar square at all.
        {2000, 1, 1, 0.5f, 0, false, {32, 32, 0, 0}, {1, 32, 1966, 0}, 11, 1},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " opacity " << c.opacity);
        const PanelLayout layout =
            layoutControlPanel(c.width, c.height, c.viewHeight, c.opacity, c.radarStep, c.bigFont);
        EXPECT_EQ(layout.radar, c.radar);
        EXPECT_EQ(layout.messages, c.messages);
        EXPECT_EQ(layout.fontSize, c.fontSize);
        EXPECT_EQ(layout.lineCapacity, c.lineCapacity);
    }
}

std::vector<std::string> texts(const std::vector<PanelMessage>& messages) {
    std::vector<std::string> result;
    for (const auto& message : messages) result.push_back(message.text);
    return result;
}

TEST(PanelMessageLogTest, EveryMessageGoesToAllAndTabsOneToThreeAlsoToTheirOwn) {
    PanelMessageLog log;
    log.add("plain", 0);
    log.add("odd tab", 5);
    log.add("negative", -1);
    log.add("server", 2);
    log.add("chat", 1);
    log.add("misc", 3);
    EXPECT_EQ(texts(log.list(0)),
              (std::vector<std::string>{"plain", "odd tab", "negative", "server", "chat", "misc"}));
    EXPECT_EQ(texts(log.list(1)), std::vector<std::string>{"chat"});
    EXPECT_EQ(texts(log.list(2)), std::vector<std::string>{"server"});
    EXPECT_EQ(texts(log.list(3)), std::vector<std::string>{"misc"});
}

TEST(PanelMessageLogTest, EachListKeepsFourTimesTheLineCapacity) {
    PanelMessageLog log;
    // Before the first layout the area counts 30 lines.
    for (int i = 0; i < 125; ++i) log.add(std::to_string(i), 2);
    ASSERT_EQ(log.list(0).size(), 120u);
    ASSERT_EQ(log.list(2).size(), 120u);
    EXPECT_EQ(log.list(0).front().text, "5");
    EXPECT_EQ(log.list(0).back().text, "124");
    // A smaller area drops one message per add, so the longer list keeps its length.
    log.setLineCapacity(5);
    log.add("next", 0);
    EXPECT_EQ(log.list(0).size(), 120u);
    EXPECT_EQ(log.list(0).front().text, "6");
    EXPECT_EQ(log.list(2).size(), 120u);
}

TEST(PanelMessageLogTest, ScrollingStaysWithinTheShownList) {
    PanelMessageLog log;
    for (const char* text : {"a", "b", "c"}) log.add(text, 0);
    struct Step {
        int amount, mode, offset;
    };
    const Step steps[] = {{2, 1, 2}, {2, 1, 2}, {-2, 1, 0}, {-2, 1, 0}, {0, 1, 0},
                          {1, 0, 1}, {7, 0, 2}, {-1, 1, 1}, {5, 3, 1}};
    for (const Step& step : steps) {
        log.scroll(step.amount, step.mode);
        EXPECT_EQ(log.getScrollOffset(), step.offset) << step.amount << " mode " << step.mode;
    }
    // An empty shown list leaves -1, shown as the newest; scrolling up by 2 in a list of 2 gives 1.
    log.setShownTab(1);
    log.scroll(2, 1);
    EXPECT_EQ(log.getScrollOffset(), -1);
    log.add("d", 1);
    log.add("e", 1);
    log.scroll(2, 1);
    EXPECT_EQ(log.getScrollOffset(), 1);
}

TEST(PanelLinesTest, MessagesBreakByVisibleCharacters) {
    EXPECT_EQ(panelLineCount(25, 10), 3);
    EXPECT_EQ(panelLineCount(0, 10), 0);
    // Too narrow an area for one character still gives one character a line.
    EXPECT_EQ(panelLineCount(3, 0), 3);

    const std::string text(25, 'x');
    const auto pieces = splitPanelLines(text, 10);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].size(), 10u);
    EXPECT_EQ(pieces[1].size(), 10u);
    EXPECT_EQ(pieces[2].size(), 5u);

    // A colour sequence at the boundary stays with the piece before it and takes no room.
    const std::string colored = "0123456789\033[31mabcdefghij\033[0;1mk";
    EXPECT_EQ(splitPanelLines(colored, 10),
              (std::vector<std::string_view>{"0123456789\033[31m", "abcdefghij\033[0;1m", "k"}));
    // Control bytes take no room either.
    EXPECT_EQ(splitPanelLines("ab\tcd\x7f"
                              "ef",
                              3),
              (std::vector<std::string_view>{"ab\tc", "d\x7f"
                                                      "ef"}));
    EXPECT_TRUE(splitPanelLines("", 10).empty());
}

TEST(PanelLinesTest, NewestMessageEndsOnTheBottomLine) {
    PanelMessageLog log;
    log.setLineCapacity(4);
    log.add("old", 0);
    log.add(std::string(25, 'n'), 0);
    // 25 characters at 10 a line take rows 2, 1 and 0, top piece highest; "old" gets row 3.
    const auto lines = log.visibleLines(10);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (PanelLine{std::string_view(log.list(0)[1].text).substr(0, 10), 2, true}));
    EXPECT_EQ(lines[2].row, 0);
    EXPECT_EQ(lines[2].text.size(), 5u);
    EXPECT_FALSE(lines[1].startsMessage);
    EXPECT_EQ(lines[3], (PanelLine{"old", 3, true}));

    // With two lines the top piece of the long one and the old message are left out.
    log.setLineCapacity(2);
    const auto fewer = log.visibleLines(10);
    ASSERT_EQ(fewer.size(), 2u);
    EXPECT_EQ(fewer[0].row, 1);
    EXPECT_EQ(fewer[1].row, 0);
}

std::vector<std::string> shownTexts(const PanelMessageLog& log) {
    std::vector<std::string> result;
    for (const PanelLine& line : log.visibleLines(80)) result.emplace_back(line.text);
    return result;
}

TEST(PanelLinesTest, TheScrollOffsetShowsOlderMessagesInEveryTab) {
    PanelMessageLog log;
    for (const char* text : {"1", "2", "3"}) log.add(text, 0);
    log.add("c1", 1);
    log.add("c2", 1);
    log.scroll(2, 1);
    EXPECT_EQ(shownTexts(log), (std::vector<std::string>{"3", "2", "1"}));

    // The offset is one for all tabs: 2 in a list of 2 shows its oldest; an empty tab shows nothing.
    log.setShownTab(1);
    EXPECT_EQ(shownTexts(log), std::vector<std::string>{"c1"});
    log.setShownTab(2);
    EXPECT_TRUE(shownTexts(log).empty());

    // At the oldest message or beyond, it alone shows, on the bottom line.
    log.setShownTab(0);
    log.scroll(9, 0);
    EXPECT_EQ(log.getScrollOffset(), 4);
    EXPECT_EQ(shownTexts(log), std::vector<std::string>{"1"});
    EXPECT_EQ(log.visibleLines(80).front().row, 0);
}

TEST(ConsoleEchoTest, OnlyColourSequencesPassAndOnlyWhenAsked) {
    struct Case {
        std::string text;
        bool keepColors;
        std::string echo;
    };
    const Case cases[] = {
        {"\033[31mhi", false, "hi"},
        {"\033[31mhi", true, "\033[31mhi\033[0;1m"},
        {"\033[0;1;33mok", true, "\033[0;1;33mok\033[0;1m"},
        // A peer's text may carry any bytes: clearing the screen, moving the cursor, setting the
        // title, a bell or a carriage return never reach the terminal.
        {"a\033[2Jb\033[10;10Hc", true, "abc\033[0;1m"},
        {"x\033]0;title\ay", true, "x0;titley\033[0;1m"},
        {"bell\a\r\nback\b\x7f", false, "bellback"},
        {"\033", true, "\033[0;1m"},
        {"caf\xc3\xa9", false, "caf\xc3\xa9"},
    };
    for (const Case& c : cases) EXPECT_EQ(consoleEchoText(c.text, c.keepColors), c.echo) << c.text;
}

} // namespace
} // namespace vorlak
