/*
 * Checks the built-in game rules and the plain static numbers that mirror them for fast reading.
 * Rules are text expressions in the variable database, which may refer to each other; the cache
 * holds their evaluated results. Some cached values change as soon as a variable is set, others
 * only when refreshVariableCache runs. The database and the cache are shared by the tests here, so
 * a test that changes a rule has to set it back.
 */
#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vorlak {
namespace {

class GameVariablesTest : public ::testing::Test {
protected:
    // The defaults are loaded first, so that the cache starts from real rule values. This runs
    // once for the suite, not before each test.
    static void SetUpTestSuite() {
        loadGameVariableDefaults();
        initVariableCache();
    }
    VariableDatabase& db = VariableDatabase::instance();
};

TEST_F(GameVariablesTest, DefaultsDeriveRulesFromEachOther) {
    const struct {
        std::string_view name;
        float value;
    } cases[] = {{GameVariables::ReloadTime, 3.5f},  {GameVariables::ThiefDropTime, 1.75f},
                 {GameVariables::TankRadius, 4.32f}, {GameVariables::MuzzleFront, 4.42f},
                 {GameVariables::BoxHeight, 9.42f},  {GameVariables::MGunAdLife, 0.1f},
                 {GameVariables::WorldSize, 800.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(db.eval(c.name), c.value) << c.name;
    // The loop below demands a number from each default, so ShotRadius cannot be one of them.
    EXPECT_TRUE(std::isnan(db.eval(GameVariables::ShotRadius)));

    for (const GameVariableDefault& rule : kGameVariableDefaults) {
        EXPECT_EQ(db.getPermission(rule.name), AccessLevel::Server);
        EXPECT_FALSE(db.isPersistent(rule.name));
        EXPECT_EQ(db.getDefault(rule.name), rule.value);
        EXPECT_FALSE(std::isnan(db.eval(rule.name))) << rule.name;
    }

    // The rules carry Server permission, so a change at User level is ignored without an error and
    // the old text stays.
    db.set(GameVariables::TankSpeed, "99", AccessLevel::User);
    EXPECT_EQ(db.get(GameVariables::TankSpeed), "25.0");
}

TEST_F(GameVariablesTest, CacheFollowsChangesAtOnceOrByTheNextFrame) {
    EXPECT_FLOAT_EQ(VariableCache::tankRadius, 4.32f);
    EXPECT_FLOAT_EQ(VariableCache::tankHeight, 2.05f);
    EXPECT_FLOAT_EQ(VariableCache::maxLOD, 32767.0f);
    EXPECT_EQ(VariableCache::linedRadarShots, INT32_MIN); // unset: not a number

    db.set(GameVariables::TankLength, "8", AccessLevel::Program);
    // The radius follows the length through its expression: 0.72 * 6 gives 4.32, and 0.72 * 8
    // gives 5.76.
    refreshVariableCache();
    EXPECT_FLOAT_EQ(VariableCache::tankRadius, 5.76f);

    // A cached number derived from a variable without a callback follows by the next frame.
    db.set("flagScale", "2", AccessLevel::Program);
    db.set(GameVariables::FlagRadius, "flagScale * 1.5", AccessLevel::Program);
    // Setting the rule itself updates the cache with no refresh: 2 * 1.5 is 3.
    EXPECT_FLOAT_EQ(VariableCache::flagRadius, 3.0f);
    db.set("flagScale", "4", AccessLevel::Program);
    refreshVariableCache();
    EXPECT_FLOAT_EQ(VariableCache::flagRadius, 6.0f);

    db.set("blend", "0", AccessLevel::User);
    EXPECT_FALSE(VariableCache::blend);
    db.set("blend", "1", AccessLevel::User);
    EXPECT_TRUE(VariableCache::blend);
    db.set("enhancedRadar", "1", AccessLevel::User); // the name is compared exactly
    EXPECT_FALSE(VariableCache::enhancedRadar);
    db.set("enhancedradar", "1", AccessLevel::User);
    EXPECT_TRUE(VariableCache::enhancedRadar);

    db.set("sizedradarshots", "-3.7", AccessLevel::User);
    refreshVariableCache();
    EXPECT_EQ(VariableCache::sizedRadarShots, -3);

    // Later tests share this database; a length of 6.0 is what the expected radius of 4.32 rests
    // on.
    db.set(GameVariables::TankLength, "6.0", AccessLevel::Program);
    db.set(GameVariables::FlagRadius, "2.5", AccessLevel::Program);
}

// A plain cast of NaN or of a number outside the int32 range is undefined in C++, so such input is
// given one fixed result. 3e9 lies above the largest int32, 2147483647, and yields INT32_MIN just
// as -3e9 does; numbers in range lose their fraction towards zero.
TEST(VariableCache, TruncationOfOddNumbers) {
    EXPECT_EQ(truncateToInt32(2.9f), 2);
    EXPECT_EQ(truncateToInt32(-2.9f), -2);
    EXPECT_EQ(truncateToInt32(NAN), INT32_MIN);
    EXPECT_EQ(truncateToInt32(3e9f), INT32_MIN);
    EXPECT_EQ(truncateToInt32(-3e9f), INT32_MIN);
    EXPECT_EQ(truncateToInt32(INFINITY), INT32_MIN);
}

} // namespace
} // namespace vorlak
