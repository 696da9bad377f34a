/*
 * Feeds lines to the command table and compares both the calls that arrive and the text that comes
 * back. Two recording commands write each call into a list, so a case shows how the line was
 * split, which commands ran and whose answer was returned. The last test covers the opposite
 * direction, writing a word so that the table reads it back as the same single word.
 */
#include "config/CommandTable.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlak {
namespace {

using ::testing::ElementsAre;

// Records every call of the commands "a" and "b"; each answers with its name and arguments.
class CommandTableTest : public ::testing::Test {
protected:
    // The handlers hold a pointer to this fixture, while the table outlives it, so TearDown must
    // remove them again.
    void SetUp() override {
        for (const char* name : {"a", "b"})
            table.add(
                name,
                [this](const std::string& name, const std::vector<std::string>& arguments) {
                    std::string call = name;
                    // Brackets show where each argument begins and ends: [x y] is one and [x][y]
                    // are two, and an empty one still shows as [].
                    for (const auto& argument : arguments) call += "[" + argument + "]";
                    calls.push_back(call);
                    return call;
                },
                std::string("help for ") + name);
    }
    void TearDown() override {
        table.remove("a");
        table.remove("b");
    }
    CommandTable& table = CommandTable::instance();
    std::vector<std::string> calls;
};

TEST_F(CommandTableTest, SplitsLinesIntoCommandsAndWords) {
    // run returns the answer of the last command. Each command runs before the next is parsed, so
    // an unclosed quote in the second does not stop the first, and an unknown name does not stop
    // those after it. A "#" skips one command up to its semicolon, but a semicolon within quotes
    // does not end it.
    const struct {
        const char* line;
        std::vector<std::string> calls;
        const char* result;
    } cases[] = {
        {"", {}, ""},
        {" \t\r\n", {}, ""},
        {"a x  y", {"a[x][y]"}, "a[x][y]"},
        {"a \"x y;z\"", {"a[x y;z]"}, "a[x y;z]"},
        {R"(a "q\"q\nn\\\t\x")", {"a[q\"q\nn\\\tx]"}, "a[q\"q\nn\\\tx]"},
        {"a \"x\"y", {"a[x][y]"}, "a[x][y]"},
        {R"(a x"y\z)", {"a[x\"y\\z]"}, "a[x\"y\\z]"}, // bare words keep quotes and backslashes
        {"#a x;b y", {"b[y]"}, "b[y]"},
        {"#a \"x;y\";b", {"b"}, "b"},
        {"a;b", {"a", "b"}, "b"},
        {"a ;; ; b", {"a", "b"}, "b"},
        {"a x; b \"open", {"a[x]"}, "Error parsing command"},
        {"\"a", {}, "Error parsing command"},
        {"a \"\"", {"a[]"}, "a[]"},
        {";a", {"a"}, "a"},
        {"c", {}, "Command c not found"},
        {"c;a", {"a"}, "a"},
        {"\"a b\" x", {}, "Command a b not found"},
    };
    for (const auto& c : cases) {
        calls.clear();
        EXPECT_EQ(table.run(c.line), c.result) << c.line;
        EXPECT_EQ(calls, c.calls) << c.line;
    }
    // execute takes the name directly, without parsing, so even an empty one is looked up; it
    // leaves two blanks in the message.
    EXPECT_EQ(table.execute("", {}), "Command  not found");
}

TEST_F(CommandTableTest, AddReplacesAndRemoveForgets) {
    EXPECT_EQ(table.getHelp("a"), "help for a");
    // Adding under a name in use replaces handler and help together.
    table.add(
        "a", [](const std::string&, const std::vector<std::string>&) { return std::string("new"); },
        "new help");
    EXPECT_EQ(table.run("a"), "new");
    EXPECT_EQ(table.getHelp("a"), "new help");
    table.remove("a");
    // Removing a name that is already gone does nothing, which TearDown relies on after this test.
    table.remove("a");
    EXPECT_EQ(table.run("a"), "Command a not found");
    EXPECT_EQ(table.getHelp("a"), "");

    std::vector<std::string> names;
    table.iterate([](const std::string& name,
                     void* out) { static_cast<std::vector<std::string>*>(out)->push_back(name); },
                  &names);
    // Only "b" is looked for, since other tests may have left commands of their own in the table.
    EXPECT_THAT(names, ::testing::Contains("b"));
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

// A quote or backslash within a bare word is read as it stands, so a"b needs no quoting. At the
// front a quote would open a quoted word, an empty word would vanish, and a blank or semicolon
// would split the text. Once quoted, inner quotes and backslashes need a backslash.
TEST(CommandWords, QuotedOnlyWhenTheyWouldNotReadBackAsThemselves) {
    const struct {
        const char* word;
        const char* written;
        const char* withBlanks;
    } cases[] = {
        {"fire", "fire", "fire"},
        {"", "\"\"", "\"\""},
        {"send all", "\"send all\"", "\"send all\""},
        {"x;quit", "\"x;quit\"", "\"x;quit\""},
        {"C:\\path", "C:\\path", "C:\\path"},
        {"a\"b", "a\"b", "a\"b"},
        {"\"lead", "\"\\\"lead\"", "\"\\\"lead\""},
        {"tab\there", "\"tab\\there\"", "\"tab\\there\""},
        {"line\nfeed\r", "\"line\\nfeed\\r\"", "\"line\\nfeed\\r\""},
        {"back\\ and space", "\"back\\\\ and space\"", "\"back\\\\ and space\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quoteCommandWord(c.word), c.written) << c.word;
        EXPECT_EQ(quoteWordWithBlanks(c.word), c.withBlanks) << c.word;
    }
    // Forced into quotes, the single backslash becomes four characters: two quotes around an
    // escaped pair.
    EXPECT_EQ(alwaysQuotedWord("\\"), "\"\\\\\"");
}

} // namespace
} // namespace vorlak
