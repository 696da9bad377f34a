/*
 * Saves variables and key bindings to a file and reads them back, checking that nothing is lost,
 * changed or run by accident. A saved file is a list of set and bind commands, and reading
 * executes its lines, so a value written without care could start a command; the zprobe command
 * counts any such run. Variables and bindings are shared by the whole process, so each test uses a
 * name prefix of its own and unsets it at the end. Other tests block the target path and check
 * that the old file survives.
 */
#include "config/ConfigFile.h"
#include "BindingsFixture.h"
#include "config/CommandTable.h"
#include "config/VariableDatabase.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

namespace vorlak {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testsupport::allBindings;
using testsupport::TempFolder;
namespace fs = std::filesystem;

// Bindings cleared, variables of the test's own prefix only, and a command that must never run.
class ConfigFileTest : public testsupport::BindingsTest {
protected:
    void SetUp() override {
        BindingsTest::SetUp();
        // Must never be called by a file that is read. The handler holds this fixture, so TearDown
        // removes it from the table, which lives longer.
        CommandTable::instance().add(
            "zprobe",
            [this](const std::string&, const std::vector<std::string>&) {
                ++probeRuns;
                return std::string();
            },
            "");
    }
    void TearDown() override {
        CommandTable::instance().remove("zprobe");
        BindingsTest::TearDown();
    }

    // Every persistent variable of the prefix as "name=value".
    static std::vector<std::string> variables(const std::string& prefix) {
        // The walk hands its callback a single pointer, so the prefix and the results travel
        // together in this struct.
        struct Walk {
            std::string prefix;
            std::vector<std::string> found;
        } walk{prefix, {}};
        VariableDatabase::instance().iteratePersistent(
            [](const std::string& name, void* data) {
                auto& walk = *static_cast<Walk*>(data);
                if (name.starts_with(walk.prefix))
                    walk.found.push_back(name + "=" + VariableDatabase::instance().get(name));
            },
            &walk);
        return walk.found;
    }

    static void unsetAll(const std::string& prefix) {
        // The list is complete before the first unset, so the database is not changed while it is
        // being walked. The name is cut at the first "=", so test variables must not have one in
        // their names.
        for (const std::string& entry : variables(prefix))
            VariableDatabase::instance().unset(entry.substr(0, entry.find('=')), AccessLevel::Program);
    }

    ConfigFile& file = ConfigFile::instance();
    VariableDatabase& db = VariableDatabase::instance();
    TempFolder folder;
    int probeRuns = 0;
};

TEST_F(ConfigFileTest, WritesTheLinesOfThePlayersFile) {
    db.set("cfA_empty", "", AccessLevel::User);
    db.set("cfA_blank", "two words", AccessLevel::User);
    db.set("cfA_default", "5", AccessLevel::User);
    // A value equal to its default is written behind a "#", which makes the line a comment when
    // read.
    db.setDefault("cfA_default", "5");
    db.set("cfA_server", "9", AccessLevel::Program);
    // Taken out of the persistent ones, so it must not reach the file.
    db.setPersistent("cfA_server", false);
    CommandTable::instance().run("bind \"Page Up\" down fire; bind Shift+F1 up \"send all\"");

    const fs::path path = folder / "My Vorlak Files" / "vorlak19.vkc";
    // The folder in between does not exist yet; write has to make it.
    ASSERT_TRUE(file.write(path.string()));
    std::string text = "\n"; // the test's lines may come first
    text += TempFolder::read(path);
    std::erase(text, '\r'); // text mode on Windows ends lines with CR LF
    // The order is that of the names, not the order in which they were set. An empty value is
    // written as a pair of quotes, since otherwise set would get the name alone and only query it.
    EXPECT_THAT(text, HasSubstr("\nset cfA_blank \"two words\"\n#set cfA_default 5\nset cfA_empty \"\"\n"));
    EXPECT_THAT(text, Not(HasSubstr("cfA_server")));
    EXPECT_THAT(text, HasSubstr("\nbind \"Page Up\" down fire\nbind Shift+F1 up \"send all\"\n"));
    // The text goes to a file beside the target first, and none may be left after a success.
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));

    // A value equal to its default stays at the default table's value when read back.
    db.set("cfA_default", "7", AccessLevel::User);
    ASSERT_TRUE(file.read(path.string()));
    // The line with "#" is skipped, so the 7 set after saving is not turned back into 5.
    EXPECT_EQ(db.get("cfA_default"), "7");
    unsetAll("cfA_");
}

TEST_F(ConfigFileTest, AnyValueNameOrBindingSurvivesAndRunsNothing) {
    // Each value would do harm if written as it is: "x;zprobe" would read back as a set to x
    // followed by a call of zprobe. The value with a zero byte is given its length of 3, as the
    // literal alone would end after "a".
    const std::vector<std::pair<std::string, std::string>> values{
        {"cfB_semicolon", "x;zprobe"},
        {"cfB_quotes", "say \"hi\"; zprobe"},
        {"cfB_lead", "\"zprobe"},
        {"cfB_backslash", "C:\\games\\\\x\\"},
        {"cfB_escape", "\\\";zprobe;\""},
        {"cfB_controls", "tab\tline\nfeed\rreturn\v\f"},
        {"cfB_endOfFile", "ctrl\x1Az"},
        {"cfB_nul", std::string("a\0b", 3)},
        {"cfB_return", "ends with a return\r"},
        {"cfB_hash", "#zprobe"},
        {"cfB_spaces", "  padded  "},
        {"cfB_high", "gr\xFC\xDF"},
        {"cfB odd;name\"", "value"},
        {"cfB_", ""},
    };
    for (const auto& [name, value] : values) db.set(name, value, AccessLevel::User);
    const std::vector<std::string> commands{"zprobe", "a;zprobe",    "say \"x\";zprobe", "\"",     "\\",
                                            "",       "two  blanks", "line\nzprobe",     "#zprobe"};
    std::vector<std::string> keys;
    // Every printable character except the blank, 94 keys; the six named ones below make it 100.
    for (int c = 33; c <= 126; ++c) keys.emplace_back(1, static_cast<char>(c));
    for (const char* key : {"Page Up", "Shift+Ctrl++", "Alt+\"", "Space", "Tab", "Ctrl+\\"})
        keys.emplace_back(key);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        KeyEvent key;
        ASSERT_TRUE(bindings.parseKey(keys[i], key)) << keys[i];
        // Press and release alternate while nine commands go round. Nine is odd, so each command
        // is tried with both.
        bindings.bind(key, i % 2 == 0, commands[i % commands.size()]);
    }
    // The prefix has no underscore here, so that the name with a blank after "cfB" is found too.
    const std::vector<std::string> writtenVariables = variables("cfB");
    // Taken from the bindings themselves and not from the list above, because both cases of a
    // letter are one key and the later binding replaces the earlier.
    const std::vector<std::string> writtenBindings = allBindings();

    const fs::path path = folder / "vorlak19.vkc";
    ASSERT_TRUE(file.write(path.string()));
    // Variables and bindings are wiped before reading, so whatever is compared below can only have
    // come from the file.
    unsetAll("cfB");
    testsupport::clearBindings();
    ASSERT_TRUE(file.read(path.string()));

    EXPECT_EQ(probeRuns, 0);
    EXPECT_EQ(variables("cfB"), writtenVariables);
    EXPECT_EQ(allBindings(), writtenBindings);
    unsetAll("cfB");
}

TEST_F(ConfigFileTest, AFailedWriteLeavesTheOldFileWhole) {
    const fs::path path = folder / "vorlak19.vkc";
    db.set("cfC_value", "old", AccessLevel::User);
    ASSERT_TRUE(file.write(path.string()));
    const std::string old = TempFolder::read(path);

    // The temporary file's place is taken by a folder, so nothing can be written.
    fs::create_directories(path.string() + ".tmp");
    db.set("cfC_value", "new", AccessLevel::User);
    // The temporary file is written before the target is touched, so failing at this step leaves
    // the old text whole.
    EXPECT_FALSE(file.write(path.string()));
    EXPECT_EQ(TempFolder::read(path), old);
    // Frees the temporary name again; the folder is empty, so a plain remove is enough.
    fs::remove(path.string() + ".tmp");
    ASSERT_TRUE(file.write(path.string())); // replaces the old file
    EXPECT_THAT(TempFolder::read(path), HasSubstr("set cfC_value new"));

    // A folder where the file itself should be cannot be replaced either.
    const fs::path blocked = folder / "blocked.vkc";
    // The folder inside keeps "blocked.vkc" from being empty, so it cannot give way to a file.
    fs::create_directories(blocked / "inside");
    EXPECT_FALSE(file.write(blocked.string()));
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    // Here the failure comes after the temporary file's place was free, and nothing may be left
    // there.
    EXPECT_FALSE(fs::exists(blocked.string() + ".tmp"));

    EXPECT_FALSE(file.read((folder / "missing.vkc").string()));
    // A folder can be named but not read as a file, and is refused like a missing one.
    EXPECT_FALSE(file.read(folder.get().string()));
    unsetAll("cfC_");
}

TEST_F(ConfigFileTest, AFileItsOwnerMayNotWriteIsLeftAsItIsAndTheReasonTold) {
    // Read-only for its owner (on Windows the read-only attribute), even where the process could
    // write it anyway, as root can.
    const fs::path path = folder.write("vorlak19.vkc", "set cfR_value kept\n");
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Noted after the write rights are gone, to show later that the refused write did not give
    // them back.
    const fs::perms access = fs::status(path).permissions();
    db.set("cfR_value", "replaced", AccessLevel::User);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(file.write(path.string()));
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(TempFolder::read(path), "set cfR_value kept\n");
    EXPECT_EQ(fs::status(path).permissions(), access);
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
    // One line break means one message for the failure, and it has to name the file.
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_THAT(told, HasSubstr(path.string()));

    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    // With the owner's right restored the same call succeeds, so the refusal came from the
    // permission alone.
    ASSERT_TRUE(file.write(path.string()));
    EXPECT_THAT(TempFolder::read(path), HasSubstr("set cfR_value replaced"));
    unsetAll("cfR_");
}

TEST_F(ConfigFileTest, AFolderThatCannotBeMadeIsToldInTheSaveLineAlone) {
    // A file stands where a folder on the way should be made.
    folder.write("plain", "a file");
    const fs::path path = folder / "plain" / "below" / "vorlak19.vkc";
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(file.write(path.string()));
    const std::string told = ::testing::internal::GetCapturedStderr();
    // Two steps could complain here, making the folder and saving the file, but a single line may
    // appear.
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_THAT(told, HasSubstr(path.string()));
    EXPECT_EQ(TempFolder::read(folder / "plain"), "a file");
}

TEST_F(ConfigFileTest, ReadingStopsAtTheEndAndSkipsOverLongLinesAlone) {
    // The second line is too long and is dropped whole, so the zprobe at its end does not run as a
    // command of its own. The unclosed quote spoils only its own line, and the last line counts
    // although no line break follows it.
    std::istringstream in("set cfE_a 1\n"
                          "set cfE_b " +
                          std::string(2000, 'x') +
                          ";zprobe\n"
                          "\n"
                          "#set cfE_c 3\n"
                          "set cfE_d \"unclosed\n"
                          "set cfE_e 5");
    EXPECT_TRUE(file.readStream(in));
    EXPECT_THAT(variables("cfE_"), ElementsAre("cfE_a=1", "cfE_e=5"));
    EXPECT_EQ(probeRuns, 0);

    // "set cfE_f " has 10 characters, so the line is exactly 1023 long, a length that must still
    // be accepted.
    std::istringstream limit("set cfE_f " + std::string(1023 - 10, 'y'));
    file.readStream(limit);
    EXPECT_TRUE(db.isSet("cfE_f"));

    std::istringstream broken("set cfE_g 1\n");
    // Set before the first read, so no line can be taken from the stream. readStream still returns
    // true, and the variable stays unset.
    broken.setstate(std::ios::badbit);
    EXPECT_TRUE(file.readStream(broken));
    EXPECT_FALSE(db.isSet("cfE_g"));
    unsetAll("cfE_");
}

} // namespace
} // namespace vorlak
