/*
 * Drives the variable database through its public calls: text values read as truth, expression or
 * integer, access levels, callbacks and ordered walks. The tests share one instance, so a variable
 * set in one is still there for the next unless it is unset; each test therefore uses names of its
 * own. Most set a text and then read it back through another view of the same value. Callbacks
 * that point at a test's locals have to be removed before that test returns.
 */
#include "config/VariableDatabase.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlak {
namespace {

using ::testing::ElementsAre;

VariableDatabase& db() { return VariableDatabase::instance(); }

TEST(VariableDatabase, TruthFollowsTheEightFalseWordsExactly) {
    const struct {
        const char* value;
        bool truth;
    } cases[] = {{"0", false},      {"False", false}, {"false", false},   {"FALSE", false}, {"no", false},
                 {"No", false},     {"NO", false},    {"disable", false}, {"0.0", true},    {"off", true},
                 {"Disable", true}, {"None", true},   {"", true},         {"yes", true}};
    for (const auto& c : cases) {
        db().set("truthTest", c.value, AccessLevel::User);
        EXPECT_EQ(db().isTrue("truthTest"), c.truth) << '"' << c.value << '"';
        EXPECT_TRUE(db().isSet("truthTest"));
        EXPECT_EQ(db().get("truthTest"), c.value);
    }
    // Empty and unset are different states: an empty value is still set and, as the table shows,
    // true, while an unset variable is false. isEmpty holds for both.
    db().set("truthTest", "", AccessLevel::User);
    EXPECT_TRUE(db().isEmpty("truthTest"));

    db().unset("truthTest", AccessLevel::User);
    EXPECT_FALSE(db().isTrue("truthTest"));
    EXPECT_FALSE(db().isSet("truthTest"));
    EXPECT_EQ(db().get("truthTest"), "");
    EXPECT_TRUE(std::isnan(db().eval("truthTest")));

    EXPECT_FALSE(db().isTrue("neverMentioned"));
    EXPECT_TRUE(db().isEmpty("neverMentioned"));
    EXPECT_FALSE(db().isPersistent("neverMentioned"));
    EXPECT_EQ(db().getPermission("neverMentioned"), AccessLevel::User);
}

// With the permission at Server, a User call is refused without an error and without a callback.
// Program and Server calls pass, which makes the two notifications counted at the end.
TEST(VariableDatabase, SetsBelowThePermissionChangeNothing) {
    int calls = 0;
    VariableCallback* count = [](const std::string&, void* calls) { ++*static_cast<int*>(calls); };
    db().set("_lockedRule", "25.0", AccessLevel::Program);
    db().setPermission("_lockedRule", AccessLevel::Server);
    db().addCallback("_lockedRule", count, &calls);

    db().set("_lockedRule", "99", AccessLevel::User);
    db().unset("_lockedRule", AccessLevel::User);
    db().touch("_lockedRule", AccessLevel::User);
    EXPECT_EQ(db().get("_lockedRule"), "25.0");
    EXPECT_EQ(calls, 0);

    db().set("_lockedRule", "30", AccessLevel::Program);
    EXPECT_EQ(db().get("_lockedRule"), "30");
    db().set("_lockedRule", "30", AccessLevel::Server); // an unchanged value still notifies
    EXPECT_EQ(calls, 2);
    // The database outlives this test, and the callback would otherwise write through a pointer to
    // a dead local.
    db().removeCallback("_lockedRule", count, &calls);
}

// Operators of the same rank group from the left, powers too: 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2 = 64, not 2
// ^ 9 = 512. Values without an operator between them are no error; the last one wins.
TEST(VariableDatabase, EvaluatesTheSharedExpressionGrammar) {
    db().set("exprX", "4", AccessLevel::Program);
    db().set("_muzzleHeightTest", "1.57", AccessLevel::Program);
    // Far beyond the range of a float at either end: about 1e400 has to become infinity and 1e-401
    // zero, not an error.
    const std::string hugeNumber = "1" + std::string(400, '0') + ".5";
    const std::string tinyNumber = "0." + std::string(400, '0') + "1";
    const struct {
        const char* expression;
        float result;
    } cases[] = {
        {"6.0*_muzzleHeightTest", 9.42f},
        {"1 + 2 * 3", 7.0f},
        {"2 * 3 + 4", 10.0f},
        {"(1 + 2) * 3", 9.0f},
        {"16 / 4 / 2", 2.0f},
        {"8 - 3 - 2", 3.0f},
        {"2 ^ 3 ^ 2", 64.0f},
        {"-5", -5.0f},
        {"+5", 5.0f},
        {"x2", 2.0f},     // two values: the last is the result
        {"exprX2", 2.0f}, // digits end a name
        {"1e3", 3.0f},    // the number 1, the name e, the number 3
        {"2.5  ", 2.5f},
        {"3 = 4", 4.0f}, // "=" is dropped
        {"1.2.3", 1.2f},
        {".5", 0.5f},
        {"..5", 0.0f},
        {"exprX * -2", -2.0f}, // the minus meets an empty stack: 0 * 4, then 0 - 2
        {"1 / 0", INFINITY},
        {hugeNumber.c_str(), INFINITY},
        {tinyNumber.c_str(), 0.0f},
    };
    for (const auto& c : cases) {
        db().set("exprTest", c.expression, AccessLevel::Program);
        EXPECT_FLOAT_EQ(db().eval("exprTest"), c.result) << c.expression;
    }
}

TEST(VariableDatabase, MalformedExpressionsAreNotANumber) {
    // Besides broken syntax the list holds a well-formed case: (-2) ^ 0.5 has no real result.
    for (const char* expression : {"", "   ", "*", "2 * (3", "1 + 2)", "()", "(-2) ^ 0.5", "%"}) {
        db().set("malformed", expression, AccessLevel::Program);
        const float value = db().eval("malformed");
        EXPECT_TRUE(std::isnan(value)) << '"' << expression << "\" gave " << value;
    }
    // A valid text in the same variable gives a number again, so the earlier failure does not
    // stick.
    db().set("malformed", "(2)", AccessLevel::Program);
    EXPECT_EQ(db().eval("malformed"), 2.0f);
}

TEST(VariableDatabase, CachedNumbersFollowEveryChange) {
    db().set("cacheX", "6", AccessLevel::Program);
    db().set("cacheY", "cacheX * 2", AccessLevel::Program);
    EXPECT_EQ(db().eval("cacheY"), 12.0f);
    // Only cacheX is set here, yet cacheY must go from 6 * 2 to 7 * 2: a cached result may not
    // outlive a change to a variable it was computed from.
    db().set("cacheX", "7", AccessLevel::Program);
    EXPECT_EQ(db().eval("cacheY"), 14.0f);
    db().unset("cacheX", AccessLevel::Program);
    EXPECT_TRUE(std::isnan(db().eval("cacheY")));
}

TEST(VariableDatabase, CyclesAreNotANumberUntilSomethingChanges) {
    db().set("cycleSelf", "cycleSelf + 1", AccessLevel::Program);
    EXPECT_TRUE(std::isnan(db().eval("cycleSelf")));
    db().set("cycleA", "cycleB + 1", AccessLevel::Program);
    db().set("cycleB", "cycleA", AccessLevel::Program);
    EXPECT_TRUE(std::isnan(db().eval("cycleA")));
    EXPECT_TRUE(std::isnan(db().eval("cycleB")));
    // This breaks the cycle without touching cycleA, which must now give 2 + 1 and not the NaN
    // found before.
    db().set("cycleB", "2", AccessLevel::Program);
    EXPECT_EQ(db().eval("cycleA"), 3.0f);
}

// Names end at digits, so the links of a chain are named in letters.
std::string chainName(int i) {
    // Writes i in base 26 with the lowest digit first, a for 0: 27 gives "chainbbaa". Four letters
    // tell 26^4 = 456976 links apart, far more than the test needs.
    std::string name = "chain";
    for (int k = 0; k < 4; ++k, i /= 26) name += static_cast<char>('a' + i % 26);
    return name;
}

TEST(VariableDatabase, AnyLengthOfChainEndsWithoutExhaustingTheStack) {
    // A server may send a chain of names as long as it likes.
    constexpr int kLength = 20000;
    // Each link is the next one plus 1 and the last is 0, so link i stands for kLength - 1 - i.
    for (int i = 0; i < kLength; ++i)
        db().set(chainName(i), i + 1 < kLength ? chainName(i + 1) + " + 1" : std::string("0"),
                 AccessLevel::Program);
    // Link 0 would be 19999 by arithmetic, but a chain this deep gives NaN; link 19990, nine steps
    // from the end, still gives its 9.
    EXPECT_TRUE(std::isnan(db().eval(chainName(0))));
    EXPECT_EQ(db().eval(chainName(kLength - 10)), 9.0f);
    for (int i = 0; i < kLength; ++i) db().unset(chainName(i), AccessLevel::Program);
}

// The prefix picks the base: 0x for hexadecimal, 0 for octal, so "08" stops at the 8 and gives 0.
// Reading ends at the first character that does not fit. A value too large is held at 4294967295
// instead of wrapping, while "-1" does wrap to it.
TEST(VariableDatabase, IntegersReadLikeTheCLibrary) {
    const struct {
        const char* value;
        std::uint32_t result;
    } cases[] = {{"0x10", 16},
                 {"010", 8},
                 {"12abc", 12},
                 {"letters", 0},
                 {"  42", 42},
                 {"-1", 4294967295u},
                 {"+7", 7},
                 {"99999999999", 4294967295u},
                 {"0x", 0},
                 {"08", 0},
                 {"4294967295", 4294967295u},
                 {"", 0}};
    for (const auto& c : cases) {
        db().set("integerTest", c.value, AccessLevel::Program);
        EXPECT_EQ(db().getInteger("integerTest"), c.result) << c.value;
    }
    // Above the largest signed 32-bit value, so a signed conversion on the way to the text would
    // show as a negative number.
    db().setInt("integerTest", 4000000000u, AccessLevel::Program);
    EXPECT_EQ(db().get("integerTest"), "4000000000");
    db().unset("integerTest", AccessLevel::Program);
    EXPECT_EQ(db().getInteger("integerTest"), 0u);
}

std::vector<std::string> calls;

void recordFirst(const std::string& name, void*) { calls.push_back("first " + name); }
void recordSecond(const std::string& name, void*) { calls.push_back("second " + name); }
void removeItself(const std::string& name, void* data) {
    calls.push_back("self " + name);
    // Removes the pair while the database is still going through the callbacks; data has to be the
    // pointer it was registered with.
    db().removeCallback(name, removeItself, data);
}

TEST(VariableDatabase, CallbacksRunOnceEachInOrderAndMayRemoveThemselves) {
    calls.clear();
    db().addCallback("watched", recordFirst, nullptr);
    db().addCallback("watched", recordFirst, nullptr); // the same pair: held once
    db().addCallback("watched", removeItself, nullptr);
    db().addCallback("watched", recordSecond, nullptr);
    EXPECT_TRUE(calls.empty()); // not called at registration

    db().set("watched", "1", AccessLevel::User);
    // The callback after the one that removed itself must still run, neither skipped nor called
    // twice.
    EXPECT_THAT(calls, ElementsAre("first watched", "self watched", "second watched"));

    calls.clear();
    db().removeCallback("watched", recordFirst, nullptr);
    // Unsetting notifies as setting does, and the shorter list proves that both removals took
    // effect.
    db().unset("watched", AccessLevel::User);
    EXPECT_THAT(calls, ElementsAre("second watched"));
    db().removeCallback("watched", recordSecond, nullptr);
}

// Capitals sort before small letters, so walk_B comes first. walk_unset has a default but no
// value, and so neither walk visits it.
TEST(VariableDatabase, WalksVisitSetVariablesInByteOrder) {
    db().set("walk_b", "1", AccessLevel::Program);
    db().set("walk_B", "1", AccessLevel::Program);
    db().set("walk_a", "1", AccessLevel::Program);
    db().setPersistent("walk_a", false);
    db().setDefault("walk_unset", "5");
    std::vector<std::string> all;
    std::vector<std::string> persistent;
    db().iterate(
        [](const std::string& name, void* out) {
            // The shared database may hold variables of other tests, so the walk keeps just this
            // test's names.
            if (name.starts_with("walk_")) static_cast<std::vector<std::string>*>(out)->push_back(name);
        },
        &all);
    db().iteratePersistent(
        [](const std::string& name, void* out) {
            if (name.starts_with("walk_")) static_cast<std::vector<std::string>*>(out)->push_back(name);
        },
        &persistent);
    EXPECT_THAT(all, ElementsAre("walk_B", "walk_a", "walk_b"));
    EXPECT_THAT(persistent, ElementsAre("walk_B", "walk_b"));
    EXPECT_EQ(db().getDefault("walk_unset"), "5");
    EXPECT_FALSE(db().isSet("walk_unset"));
}

} // namespace
} // namespace vorlak
