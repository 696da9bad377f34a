/*
 * Runs the built-in commands as typed lines through the command table and checks the text they
 * return and what they leave in the variable database. The tests prepare variables directly
 * through the database at a chosen access level, then let the commands act on them. Table,
 * database and the quit request belong to the whole process and outlast a test, so every test
 * registers the commands anew and the quit test comes last.
 */
#include "config/BuiltinCommands.h"
#include "config/CommandTable.h"
#include "config/VariableDatabase.h"

#include <gtest/gtest.h>

namespace vorlak {
namespace {

class BuiltinCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { registerBuiltinCommands(); }
    std::string run(const std::string& line) { return CommandTable::instance().run(line); }
    VariableDatabase& db = VariableDatabase::instance();
};

TEST_F(BuiltinCommandsTest, PrintExpandsVariableReferences) {
    db.set("px", "5", AccessLevel::User);
    // Makes sure the name is unset, whatever ran before.
    db.unset("pnone", AccessLevel::User);
    const struct {
        const char* line;
        const char* result;
    } cases[] = {
        {"print a $px", "a 5"},
        {"print $$px", "$px"},
        {"print ${px}y", "5y"},
        {"print a${px", "a"},
        {"print \"$px\ttab\"", "5\ttab"},
        {"print [$pnone]", "["},
        {"print", ""},
    };
    // A doubled dollar gives one plain dollar, and a brace never closed drops the rest. Without
    // braces a name runs on to the next blank, so in "[$pnone]" the closing bracket belongs to the
    // name and vanishes with it.
    for (const auto& c : cases) {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(run(c.line), c.result) << c.line;
        // print both returns its text and shows it on the console; the two must agree.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "printing \"" + std::string(c.result) + "\"\n");
    }
}

TEST_F(BuiltinCommandsTest, SetListsAndQueriesButHidesRulesAndPasswords) {
    db.set("_hiddenRule", "1", AccessLevel::Program);
    db.set("listedSetting", "on", AccessLevel::Program);
    db.set("pilot@example.net:5154", "hunter2", AccessLevel::Program);
    const std::string listing = run("set");
    // Each line is searched for by itself, as variables from other tests may be listed too.
    EXPECT_NE(listing.find("listedSetting = on\n"), std::string::npos);
    EXPECT_EQ(listing.find("_hiddenRule"), std::string::npos);
    // The value must appear nowhere in the listing, not just be missing from its own line.
    EXPECT_EQ(listing.find("hunter2"), std::string::npos);
    EXPECT_NE(listing.find("pilot@example.net:5154 = ********\n"), std::string::npos);

    EXPECT_EQ(run("set listedSetting"), "listedSetting is on");
    EXPECT_EQ(run("set pilot@example.net:5154"), "pilot@example.net:5154 is ********");
    EXPECT_EQ(run("set nothingHere"), "variable nothingHere does not exist");
    EXPECT_EQ(run("set a b c"), "usage: set <name> [<value>]");
    EXPECT_EQ(run("set listedSetting \"two words\""), "");
    EXPECT_EQ(db.get("listedSetting"), "two words");

    db.setPermission("_hiddenRule", AccessLevel::Server);
    // If the permission did not hold, the value would go from 1 to 2, be unset, be toggled to 1
    // and end as 3.000000. The unchanged "1" shows that no step took effect.
    run("set _hiddenRule 2; unset _hiddenRule; toggle _hiddenRule; mult _hiddenRule 3");
    EXPECT_EQ(db.get("_hiddenRule"), "1");

    // Set at Program level and taken away at the same level, so the entry does not stay for later
    // tests.
    db.unset("pilot@example.net:5154", AccessLevel::Program);
    EXPECT_EQ(run("unset listedSetting"), "");
    EXPECT_FALSE(db.isSet("listedSetting"));
    EXPECT_EQ(run("unset"), "usage: unset <name>");
}

TEST_F(BuiltinCommandsTest, ToggleAndMult) {
    // mult writes six decimals. A variable that is unset or no number counts as 0, but a factor
    // that is no number leaves the value as it was, only rewritten: 2 becomes 2.000000. Text after
    // a number is ignored, so "-2.5x" is -2.5.
    const struct {
        const char* setup;
        const char* line;
        const char* value;
    } cases[] = {
        {"unset tv", "toggle tv", "1"},
        {"set tv no", "toggle tv", "1"},
        {"set tv yes", "toggle tv", "0"},
        {"set mv 2", "mult mv 1.5", "3.000000"},
        {"set mv 2", "mult mv many", "2.000000"},
        {"unset mv", "mult mv 4", "0.000000"},
        {"set mv \"  -2.5x\"", "mult mv 2", "-5.000000"},
        {"set mv 0.1", "mult mv 3", "0.300000"},
        {"set mv --5", "mult mv 2", "0.000000"}, // one sign at most, as strtod reads
        {"set mv 5", "mult mv +-2", "5.000000"},
        // Beyond a double's range a number is infinite or 0, as strtod makes it.
        {"set mv 2", "mult mv 1e999", "inf"},
        {"set mv -1000e997", "mult mv 2", "-inf"},
        {"set mv 2", "mult mv 0.001e-998", "0.000000"},
        {"set mv 2", "mult mv 0.000e999", "0.000000"},
    };
    for (const auto& c : cases) {
        run(c.setup);
        EXPECT_EQ(run(c.line), "") << c.line;
        // Cuts two characters after the first blank, "tv" from "toggle tv", so every variable in
        // the table needs a name of exactly two letters.
        const std::string name = std::string(c.line).substr(std::string(c.line).find(' ') + 1, 2);
        EXPECT_EQ(db.get(name), c.value) << c.setup << "; " << c.line;
    }
    EXPECT_EQ(run("toggle"), "usage: toggle <name>");
    EXPECT_EQ(run("mult mv"), "usage: mult <name> <value>");
}

TEST_F(BuiltinCommandsTest, HelpAndQuit) {
    EXPECT_EQ(run("help set"), "set [<name> <value>]:  set a variable or print all set variables");
    EXPECT_EQ(run("help print"),
              "print ...:  print arguments; $name is replaced by value of variable \"name\"");
    EXPECT_EQ(run("help nothing"), "");
    EXPECT_EQ(run("help a b"), "usage: help [<command-name>]");
    const std::string list = run("help");
    // The names come sorted, one to a line. Other commands may stand before or after this run, but
    // one sorting in between would break it.
    EXPECT_NE(list.find("bind\nhelp\nmult\nprint\nquit\nset\ntoggle\nunbind\nunset\n"), std::string::npos);

    unregisterBuiltinCommands();
    // While the commands are unregistered the same line must fail and request nothing. This has to
    // be checked before the real quit, since nothing here takes a request back.
    EXPECT_EQ(run("quit"), "Command quit not found");
    EXPECT_FALSE(isQuitRequested());
    registerBuiltinCommands();
    EXPECT_EQ(run("quit"), "");
    EXPECT_TRUE(isQuitRequested());
}

} // namespace
} // namespace vorlak
