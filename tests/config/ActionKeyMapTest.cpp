/*
 * Drives the action map and the key bindings side by side and checks that they agree. A change
 * goes in through associate, deassociate or resetToDefaults, and comes out both in the bindings,
 * read back with get, and in the observer's list of single binds and unbinds. loadFromKeyBindings
 * goes the other way, rebuilding the map from the bindings without changing them. Both are single
 * instances shared by the tests, so the fixture empties them before and after.
 */
#include "config/ActionKeyMap.h"
#include "BindingsFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlak {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using testsupport::allBindings;

// Starts from an empty picture and no bindings, and hears every change of the key bindings.
class ActionKeyMapTest : public testsupport::BindingsTest {
protected:
    // The map is loaded after the base class has cleared the bindings, which leaves it empty too.
    // The observer comes last, so that clearing is not heard.
    void SetUp() override {
        BindingsTest::SetUp();
        map.loadFromKeyBindings();
        bindings.addObserver(record, &heard);
    }
    void TearDown() override {
        // Removed first, since the bindings outlive this fixture and would otherwise go on writing
        // to its list.
        bindings.removeObserver(record, &heard);
        BindingsTest::TearDown();
        map.loadFromKeyBindings();
    }
    static void record(const std::string& key, bool press, const std::string& command, void* out) {
        // An unbind arrives with an empty command, so it is recorded with nothing after the blank,
        // as in "Space down ".
        static_cast<std::vector<std::string>*>(out)->push_back(key + (press ? " down " : " up ") + command);
    }
    std::string get(const char* text, bool press) {
        KeyEvent key;
        EXPECT_TRUE(bindings.parseKey(text, key)) << text;
        return bindings.get(key, press);
    }
    ActionKeyMap& map = ActionKeyMap::instance();
    std::vector<std::string> heard;
};

TEST_F(ActionKeyMapTest, DefaultsBindEachActionTheWayItActs) {
    map.resetToDefaults();
    EXPECT_EQ(get("F12", true), "quit");
    EXPECT_EQ(get("F12", false), "");
    EXPECT_EQ(get("Left Mouse", true), "fire");
    EXPECT_EQ(get("Left Mouse", false), "fire");
    EXPECT_EQ(get("Left Arrow", true), "");
    EXPECT_EQ(get("Left Arrow", false), "roam rotate stop");
    EXPECT_EQ(get("i", true), "identify");
    EXPECT_EQ(get("I", false), "restart");
    EXPECT_EQ(get("1", true), "set displayRadarRange 0.25");
    EXPECT_EQ(allBindings().size(), 75u); // 60 defaults, 15 of them on press and release

    // Resetting again first takes the current keys off, then binds the same again.
    heard.clear();
    map.resetToDefaults();
    // 75 removals and 75 new bindings.
    EXPECT_EQ(heard.size(), 2 * 75u);
    EXPECT_EQ(allBindings().size(), 75u);
}

TEST_F(ActionKeyMapTest, AssociateTakesOffOnlyWhatCollides) {
    map.resetToDefaults();
    heard.clear();
    map.associate("Space", "fire", true);
    // Space had a binding on press only, so a single removal is heard before fire is bound both
    // ways.
    EXPECT_THAT(heard, ElementsAre("Space down ", "Space down fire", "Space up fire"));

    heard.clear();
    map.associate("I", "pause", true);
    EXPECT_THAT(heard, ElementsAre("I down ", "I down pause"));
    // pause acts on press alone, so it pushes out identify and leaves restart on the release of
    // the same key.
    EXPECT_EQ(get("I", false), "restart");

    heard.clear();
    map.associate("F1", "fire now", true); // no action
    map.associate("F1", "", true);
    EXPECT_THAT(heard, IsEmpty());

    map.deassociate("fire");
    // Each key of fire loses both its bindings, the two default keys first and then the Space
    // added above.
    EXPECT_THAT(heard, ElementsAre("Left Mouse down ", "Left Mouse up ", "Enter down ", "Enter up ",
                                   "Space down ", "Space up "));
    EXPECT_THAT(map.keysOf("fire"), IsEmpty());
}

TEST_F(ActionKeyMapTest, KeysAreComparedAsKeysNotAsTexts) {
    map.resetToDefaults();
    // The menu passes the text of the key as pressed: a lower-case letter.
    map.associate("i", "pause", true);
    EXPECT_EQ(get("I", true), "pause");
    EXPECT_THAT(map.keysOf("identify"), ElementsAre("Right Mouse"));
    // If the map still held "I" under identify because the text differed, this would take pause
    // off the key.
    map.deassociate("identify");
    EXPECT_EQ(get("i", true), "pause");
    EXPECT_EQ(get("Right Mouse", true), "");
}

TEST_F(ActionKeyMapTest, KeysWithQuotesBackslashesAndPlusBind) {
    // In "Ctrl++" the first plus joins the modifier and the second is the key itself.
    for (const char* key : {"\"", "\\", "+", "Ctrl++", ";", "#"}) map.associate(key, "jump", true);
    EXPECT_EQ(get("\"", true), "jump");
    EXPECT_EQ(get("\\", true), "jump");
    EXPECT_EQ(get("+", true), "jump");
    EXPECT_EQ(get("Ctrl++", true), "jump");
    EXPECT_EQ(get(";", true), "jump");
    EXPECT_EQ(get("#", true), "jump");
    map.deassociate("jump");
    EXPECT_THAT(allBindings(), IsEmpty());
}

TEST_F(ActionKeyMapTest, LoadingFromBindingsLetsTheActionDecide) {
    CommandTable::instance().run("bind \"Right Mouse\" down fire");
    map.loadFromKeyBindings();
    // The key was bound on press only, yet it counts for fire, which acts on press and release.
    EXPECT_THAT(map.keysOf("fire"), ElementsAre("Right Mouse"));

    CommandTable::instance().run("bind \"Right Mouse\" up restart; bind F3 down \"not an action\"");
    map.loadFromKeyBindings();
    // In the map fire claims press and release together, so the release given to restart takes the
    // whole key from it.
    EXPECT_THAT(map.keysOf("fire"), IsEmpty());
    EXPECT_THAT(map.keysOf("restart"), ElementsAre("Right Mouse"));
    EXPECT_EQ(get("Right Mouse", true), "fire"); // the bindings themselves stay
    EXPECT_THAT(allBindings(), Contains("F3 down not an action"));
    // Entries are compared whole, so this one would be F3 with an empty command.
    EXPECT_THAT(allBindings(), Not(Contains("F3 down ")));
}

} // namespace
} // namespace vorlak
