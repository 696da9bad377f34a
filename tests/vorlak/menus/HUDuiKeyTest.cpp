// The controls' editing keys and the focus ring, without a window: controls with no font draw
// nothing but take keys as on screen.

#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiChoice.h"
#include "vorlak/menus/HUDuiImageCaption.h"
#include "vorlak/menus/HUDuiTextField.h"
#include "vorlak/menus/MenuKeyHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vorlak {
namespace {

KeyEvent character(char c) { return KeyEvent::ofCharacter(c); }
KeyEvent special(SpecialKey code) { return KeyEvent::ofSpecial(code); }

// The focus and the default key handler belong to HUDui and outlive a test, while the controls and
// handlers set there are locals of the test bodies. Clearing both after each test keeps one test's
// setting from reaching the next.
class HUDuiKeys : public ::testing::Test {
protected:
    void TearDown() override {
        HUDui::setFocus(nullptr);
        HUDui::setDefaultKeyHandler(nullptr);
    }
};

TEST_F(HUDuiKeys, NoControlTakesEnterOrEscape) {
    HUDuiChoice choice;
    // The choice gets entries and the field gets room, so a refusal below is about the key and not
    // about an empty control.
    choice.getList() = {"a", "b"};
    choice.update();
    HUDuiTextField field;
    field.setMaxLength(10);
    HUDuiCaption caption;
    HUDuiImageCaption image;
    for (HUDuiWidget* control : std::vector<HUDuiWidget*>{&choice, &field, &caption, &image}) {
        EXPECT_FALSE(control->handleKeyPress(character(KeyCharacters::Enter)));
        EXPECT_FALSE(control->handleKeyPress(character(KeyCharacters::Escape)));
    }
}

TEST_F(HUDuiKeys, ChoiceWrapsAndRunsItsCallbackOncePerStep) {
    HUDuiChoice choice;
    choice.getList() = {"low", "mid", "high"};
    EXPECT_EQ(choice.getIndex(), -1);
    // Filling the list through getList() leaves the index at -1; update() brings it into range,
    // here to the first entry.
    choice.update();
    EXPECT_EQ(choice.getIndex(), 0);
    int calls = 0;
    // Set after update(), so the counter sees only what the keys cause.
    choice.setCallback([](HUDuiWidget*, void* data) { ++*static_cast<int*>(data); }, &calls);

    struct Step {
        SpecialKey key;
        int index;
        int calls;
    };
    // Each step starts from the index the one before left: Left from 0 wraps to 2, and Right from
    // 2 wraps back to 0. The second End finds the index already at 2 and still runs the callback,
    // so calls goes from 4 to 5.
    for (const Step& step : {Step{SpecialKey::LeftArrow, 2, 1}, Step{SpecialKey::RightArrow, 0, 2},
                             Step{SpecialKey::RightArrow, 1, 3}, Step{SpecialKey::End, 2, 4},
                             Step{SpecialKey::End, 2, 5}, Step{SpecialKey::Home, 0, 6}}) {
        EXPECT_TRUE(choice.handleKeyPress(special(step.key)));
        EXPECT_EQ(choice.getIndex(), step.index);
        EXPECT_EQ(calls, step.calls);
    }
    // A typed character is taken without moving the index or running the callback, so calls stays
    // at 6, whereas Page Up and key releases are passed on.
    EXPECT_TRUE(choice.handleKeyPress(character('x')));
    EXPECT_FALSE(choice.handleKeyPress(special(SpecialKey::PageUp)));
    EXPECT_FALSE(choice.handleKeyRelease(character('x')));
    EXPECT_EQ(calls, 6);
}

TEST_F(HUDuiKeys, ChoiceIndexIsClampedAndAnEmptyListSelectsNothing) {
    HUDuiChoice choice;
    // An empty list has no valid index, so any request ends at -1, and an arrow key is still
    // taken.
    choice.setIndex(4);
    EXPECT_EQ(choice.getIndex(), -1);
    EXPECT_TRUE(choice.handleKeyPress(special(SpecialKey::RightArrow)));
    choice.getList() = {"a", "b"};
    // Clamping uses the list's size at the time of the call: with two entries 9 becomes 1 and -3
    // becomes 0.
    choice.setIndex(9);
    EXPECT_EQ(choice.getIndex(), 1);
    choice.setIndex(-3);
    EXPECT_EQ(choice.getIndex(), 0);
}

TEST_F(HUDuiKeys, SliderSteps) {
    HUDuiChoice choice;
    choice.fillSliderSteps(3);
    // There is one entry per position, each as wide as the number of steps plus the brackets, with
    // the knob at the entry's own index.
    EXPECT_EQ(choice.getList(), (std::vector<std::string>{"[O--]", "[-O-]", "[--O]"}));
    HUDuiChoice eleven;
    eleven.fillSliderSteps(11);
    EXPECT_EQ(eleven.getList().front(), "[O----------]");
    EXPECT_EQ(eleven.getList().back(), "[----------O]");
}

TEST_F(HUDuiKeys, TextFieldEditing) {
    HUDuiTextField field;
    field.setMaxLength(6);
    for (char c : std::string("abcd")) EXPECT_TRUE(field.handleKeyPress(character(c)));
    EXPECT_EQ(field.getString(), "abcd");

    struct Edit {
        KeyEvent key;
        const char* text;
        int cursor;
    };
    // The rows form one sequence, each starting from the text and cursor the row before left, so
    // their order matters. The cursor is the index at which the next character goes in: a space
    // typed at 1 in "bcd" gives "b cd" and moves it to 2.
    const Edit edits[] = {
        {special(SpecialKey::Delete), "abcd", 4}, // at the end: nothing
        {special(SpecialKey::Home), "abcd", 0},
        {character(KeyCharacters::Backspace), "abcd", 0}, // at the start: nothing
        {special(SpecialKey::LeftArrow), "abcd", 0},
        {special(SpecialKey::Delete), "bcd", 0}, // removes the character under the cursor
        {special(SpecialKey::RightArrow), "bcd", 1},
        {character(' '), "b cd", 2},
        {character(KeyCharacters::Backspace), "bcd", 1},
        {special(SpecialKey::End), "bcd", 3},
        {special(SpecialKey::RightArrow), "bcd", 3},
        {character('x'), "bcdx", 4},
        {character('y'), "bcdxy", 5},
        {character('z'), "bcdxyz", 6},
        {character('!'), "bcdxyz", 6}, // full: taken and ignored
    };
    for (const Edit& edit : edits) {
        // Keys that change nothing, such as Delete at the end, count as taken too.
        EXPECT_TRUE(field.handleKeyPress(edit.key));
        EXPECT_EQ(field.getString(), edit.text);
        EXPECT_EQ(field.getCursor(), edit.cursor);
    }
}

TEST_F(HUDuiKeys, TextFieldPassesKeysItDoesNotEdit) {
    HUDuiTextField field;
    field.setMaxLength(8);
    for (KeyEvent key :
         {character('\n'), character('\x01'), character('\x7f'), special(SpecialKey::PageUp),
          special(SpecialKey::F5), special(SpecialKey::LeftMouse), special(SpecialKey::Insert)})
        EXPECT_FALSE(field.handleKeyPress(key));
    // Releases follow the character, not the editing: a printable one is taken, Tab and Home are
    // not. This holds for a field that is not editable as well, although it refuses the press.
    EXPECT_TRUE(field.handleKeyRelease(character('a')));
    EXPECT_FALSE(field.handleKeyRelease(character(KeyCharacters::Tab)));
    EXPECT_FALSE(field.handleKeyRelease(special(SpecialKey::Home)));
    field.setEditable(false);
    EXPECT_FALSE(field.handleKeyPress(character('a')));
    EXPECT_TRUE(field.handleKeyRelease(character('a')));
    EXPECT_EQ(field.getString(), "");
}

TEST_F(HUDuiKeys, TextFieldLengthLimits) {
    HUDuiTextField field;
    field.setString("abcdefgh");
    // Lowering the maximum cuts text already stored, from 8 characters to 5, and leaves the cursor
    // at the new end.
    field.setMaxLength(5);
    EXPECT_EQ(field.getString(), "abcde");
    EXPECT_EQ(field.getCursor(), 5);

    // A text stored longer than the maximum does not grow when typed into.
    field.setString("0123456789");
    EXPECT_TRUE(field.handleKeyPress(character('x')));
    EXPECT_EQ(field.getString(), "0123456789");
    // Backspace still works above the maximum of 5, taking ten characters to nine.
    EXPECT_TRUE(field.handleKeyPress(character(KeyCharacters::Backspace)));
    EXPECT_EQ(field.getString(), "012345678");

    // Until a maximum is set the field has no room: the character is taken but not stored.
    HUDuiTextField unset;
    EXPECT_TRUE(unset.handleKeyPress(character('a')));
    EXPECT_EQ(unset.getString(), "");
}

TEST_F(HUDuiKeys, FocusFollowsTheRing) {
    HUDuiTextField field;
    field.setMaxLength(4);
    HUDuiChoice choice;
    HUDuiCaption caption;
    // The ring runs field, choice, caption and back to field, linked in both directions so that Up
    // retraces what Down and Tab do.
    field.setNext(&choice);
    choice.setNext(&caption);
    caption.setNext(&field);
    field.setPrev(&caption);
    choice.setPrev(&field);
    caption.setPrev(&choice);

    field.setFocus();
    EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Tab)));
    EXPECT_EQ(HUDui::getFocus(), &choice);
    // Tab moved the focus and was not typed into the field.
    EXPECT_EQ(field.getString(), "");
    EXPECT_TRUE(HUDui::dispatchKeyPress(special(SpecialKey::DownArrow)));
    EXPECT_EQ(HUDui::getFocus(), &caption);
    EXPECT_TRUE(HUDui::dispatchKeyPress(special(SpecialKey::DownArrow)));
    EXPECT_EQ(HUDui::getFocus(), &field);
    EXPECT_TRUE(HUDui::dispatchKeyPress(special(SpecialKey::UpArrow)));
    EXPECT_EQ(HUDui::getFocus(), &caption);
    EXPECT_TRUE(caption.hasFocus());
    // Home is neither a focus key nor one the caption takes, so the dispatch reports it as not
    // handled.
    EXPECT_FALSE(HUDui::dispatchKeyPress(special(SpecialKey::Home)));

    // A control alone keeps the focus.
    HUDuiCaption alone;
    alone.setFocus();
    EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Tab)));
    EXPECT_EQ(HUDui::getFocus(), &alone);
}

TEST_F(HUDuiKeys, TheHandlerSeesKeysBeforeTheFocusedControl) {
    // Counts each press it is shown but takes only 'a', which tells apart keys stopped here from
    // keys passed on.
    struct TakesA : MenuKeyHandler {
        int presses = 0;
        bool onKeyPress(const KeyEvent& key) override {
            ++presses;
            return key.character == 'a';
        }
    } handler;
    HUDuiTextField field;
    field.setMaxLength(8);
    field.setFocus();
    HUDui::setDefaultKeyHandler(&handler);
    EXPECT_TRUE(HUDui::dispatchKeyPress(character('a')));
    EXPECT_TRUE(HUDui::dispatchKeyPress(character('b')));
    // The 'a' ended at the handler, while 'b' was seen by both, hence two presses but one
    // character.
    EXPECT_EQ(field.getString(), "b");
    EXPECT_EQ(handler.presses, 2);
    EXPECT_FALSE(HUDui::dispatchKeyPress(character('\n')));
    EXPECT_TRUE(HUDui::dispatchKeyRelease(character('b')));

    // Without a focused control, a key the handler declines has no taker; with the handler gone
    // too, even 'a' is refused.
    HUDui::setFocus(nullptr);
    EXPECT_FALSE(HUDui::dispatchKeyPress(character('b')));
    HUDui::setDefaultKeyHandler(nullptr);
    EXPECT_FALSE(HUDui::dispatchKeyPress(character('a')));
}

TEST_F(HUDuiKeys, CaptionTextWithParameters) {
    HUDuiCaption caption;
    caption.setString("Page {1} of {2}{3}");
    EXPECT_EQ(caption.getString(), "Page {1} of {2}{3}");
    const std::vector<std::string> pages{"2", "%s%n"};
    caption.setString("Page {1} of {2}{3}", &pages);
    // Placeholders count from 1, and {3}, which has no parameter, becomes empty. The percent signs
    // in a parameter come out unchanged, not read as a format.
    EXPECT_EQ(caption.getString(), "Page 2 of %s%n");
    // A call without parameters keeps using those given earlier.
    caption.setString("{2}/{1}");
    EXPECT_EQ(caption.getString(), "%s%n/2");
}

TEST(HUDuiGeometry, ArrowSizeAndLabelPlace) {
    EXPECT_EQ(focusArrowSize(16.0f), 13.0f);
    EXPECT_EQ(focusArrowSize(9.7f), 5.0f);
    // The start lies left of 300 by the larger of the other two values: 300 - 120 = 180, and 300 -
    // 200 = 100.
    EXPECT_EQ(labelStartX(300.0f, 0.0f, 120.0f), 180.0f);
    EXPECT_EQ(labelStartX(300.0f, 120.0f, 120.0f), 180.0f);
    EXPECT_EQ(labelStartX(300.0f, 200.0f, 120.0f), 100.0f);
}

TEST(HUDuiGeometry, ArrowStepsAtMostOncePer70Milliseconds) {
    FocusArrowAnimation animation;
    // Starting from the animation's own time makes the first advance exactly 0.02 s long.
    Timestamp now = animation.time;
    const int frames = 3;
    std::vector<int> seen;
    for (int i = 0; i < 40; ++i) {
        now += 0.02f;
        animation.advance(now, frames);
        // Only changes are noted, so the first pass records frame 0. After three passes 60 ms have
        // gone by, too few for a step; the fourth reaches 80 ms and makes one.
        if (seen.empty() || seen.back() != animation.frame) seen.push_back(animation.frame);
    }
    // 0.8 s at 0.08 s a step: ten steps, in strip order.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1}));
}

} // namespace
} // namespace vorlak
