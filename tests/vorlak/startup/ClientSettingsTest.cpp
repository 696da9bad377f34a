/*
 * Checks the client's stored settings through the shared variable database: loading the defaults,
 * the hooks and callbacks that answer a changed value, and the saving of launch choices. It also
 * covers the paths of the player's files, the reading of team colours and the length limits of
 * launch texts. The database and the team colours outlive a single test, so a case first sets the
 * values it relies on, and several put changed values back at the end. Calls to set pass Program
 * where the test arranges a state and User where it acts as the player.
 */
#include "vorlak/startup/ClientSettings.h"

#include "base/Os.h"
#include "vorlak/startup/CommandLine.h"
#include "vorlak/startup/LaunchOptions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vorlak {
namespace {

VariableDatabase& settings() { return VariableDatabase::instance(); }

TEST(ClientSettings, DefaultsLoadWithValuePersistenceAndPermission) {
    ASSERT_EQ(clientDefaults().size(), 58u);
    std::set<std::string_view> names;
    for (const ClientDefault& row : clientDefaults()) names.insert(row.name);
    // A set drops repeated names, so 58 names from 58 rows proves that no setting is listed twice.
    EXPECT_EQ(names.size(), 58u);

    settings().set("zbuffer", "0", AccessLevel::Program);
    loadClientDefaults();
    for (const ClientDefault& row : clientDefaults()) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(settings().get(row.name), row.value);
        EXPECT_EQ(settings().getDefault(row.name), row.value);
        EXPECT_EQ(settings().isPersistent(row.name), row.persistent);
        EXPECT_EQ(settings().getPermission(row.name), AccessLevel::User);
    }
    EXPECT_EQ(settings().get("list"), "http://localhost/db/");
    EXPECT_EQ(settings().get("team"), "Rogue");
    EXPECT_EQ(settings().get("panelopacity"), "0.3");
    EXPECT_FALSE(settings().isPersistent("slowKeyboard"));
    EXPECT_FALSE(settings().isPersistent("maxQuality"));
    EXPECT_TRUE(settings().isPersistent("superPrefix"));
    // The radar reads the lower-case name; it gets the same default.
    EXPECT_EQ(settings().get("enhancedradar"), "1");
    EXPECT_TRUE(settings().isPersistent("enhancedradar"));
    // The user's own commands may change every one of them.
    settings().set("volume", "3", AccessLevel::User);
    EXPECT_EQ(settings().get("volume"), "3");
    // The database is shared by the whole process; loading again puts volume back from 3 to its
    // default for later tests.
    loadClientDefaults();
}

// The hook is a plain function and can carry no state of its own, so what it was told is kept in
// these two globals.
bool flagHelpShown = false;
int flagHelpCalls = 0;
void recordFlagHelp(bool show) {
    flagHelpShown = show;
    ++flagHelpCalls;
}

TEST(ClientSettings, FlagHelpChangesReachThePlayingCodeOnlyOnceItListens) {
    loadClientDefaults();
    // The counter is global and keeps its value if the test is repeated in one process, so it
    // starts again from zero.
    flagHelpCalls = 0;
    settings().set("displayFlagHelp", "0", AccessLevel::User);
    EXPECT_EQ(flagHelpCalls, 0);

    setFlagHelpHook(recordFlagHelp);
    settings().set("displayFlagHelp", "1", AccessLevel::User);
    EXPECT_EQ(flagHelpCalls, 1);
    EXPECT_TRUE(flagHelpShown);
    settings().set("displayFlagHelp", "0", AccessLevel::User);
    EXPECT_FALSE(flagHelpShown);
    // With the hook removed the next change must not arrive: the count stays at 2, from the
    // earlier "1" and "0". It also keeps the recorder from being called by later tests.
    setFlagHelpHook(nullptr);
    settings().set("displayFlagHelp", "1", AccessLevel::User);
    EXPECT_EQ(flagHelpCalls, 2);
}

// Fixed answers for the number of depth bits, so that both outcomes can be tested without a
// graphics context.
int noDepthBits() { return 0; }
int someDepthBits() { return 24; }

TEST(ClientSettings, DepthBufferIsNotAskedOfAContextWithoutOne) {
    DepthBitsSource without{noDepthBits};
    DepthBitsSource with{someDepthBits};
    for (DepthBitsSource* source : {&without, &with}) {
        // The value starts at "0" before the callback is registered, so the request for "1" below
        // is a real change.
        settings().set("zbuffer", "0", AccessLevel::Program);
        settings().addCallback("zbuffer", onZBufferChanged, source);
        settings().set("zbuffer", "1", AccessLevel::User);
        // With 0 depth bits the callback turns the requested "1" back into "0"; with 24 bits the
        // "1" stays.
        EXPECT_EQ(settings().get("zbuffer"), source == &without ? "0" : "1");
        // Still registered, so a later request is refused too.
        settings().set("zbuffer", "1", AccessLevel::User);
        EXPECT_EQ(settings().get("zbuffer"), source == &without ? "0" : "1");
        // Only the request for a depth buffer is turned back: "disable" is kept with either
        // source.
        settings().set("zbuffer", "disable", AccessLevel::User);
        EXPECT_EQ(settings().get("zbuffer"), "disable");
        // The sources are local to this test and the database holds their address, so each
        // registration must end here; otherwise a later change of zbuffer would reach a destroyed
        // object.
        settings().removeCallback("zbuffer", onZBufferChanged, source);
    }
    settings().set("zbuffer", "1", AccessLevel::Program);
}

TEST(ClientSettings, FilesLiveInTheirFolderOfTheDocuments) {
    const std::filesystem::path documents = os::documentsFolder().value_or(std::filesystem::path{});
    // Without a documents folder, the working directory: as an absolute path, which the file's
    // reading and writing both take as it is.
    const std::filesystem::path own = std::filesystem::absolute(documents / "My Vorlak Files");
    EXPECT_EQ(getConfigFileName(), own / "vorlak19.vkc");
    EXPECT_EQ(getCacheDirName(), own / "cache");
    EXPECT_EQ(getDefaultWordFileName(), own / "badwords.txt");
    EXPECT_TRUE(getConfigFileName().is_absolute());
    if (!documents.empty()) {
        EXPECT_TRUE(std::filesystem::is_directory(documents));
    }
}

TEST(ClientSettings, SavedColoursAreClampedAndNeedAllThreeNumbers) {
    const Vec3 redTank = teamTankColor(TeamId::RedTeam);
    const Vec3 redRadar = teamRadarColor(TeamId::RedTeam);
    const Vec3 blueTank = teamTankColor(TeamId::BlueTeam);
    const Vec3 blueRadar = teamRadarColor(TeamId::BlueTeam);

    // Each component is limited to the range 0 to 1: 2 becomes 1, -1 becomes 0 and 0.5 is kept.
    // The radar colour of the same team is stored apart and must not move.
    parseTankColor(TeamId::RedTeam, "2 -1 0.5");
    EXPECT_EQ(teamTankColor(TeamId::RedTeam), Vec3(1.0f, 0.0f, 0.5f));
    EXPECT_EQ(teamRadarColor(TeamId::RedTeam), redRadar);

    parseRadarColor(TeamId::RedTeam, "0.25 0.5 0.75");
    EXPECT_EQ(teamRadarColor(TeamId::RedTeam), Vec3(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(teamTankColor(TeamId::RedTeam), Vec3(1.0f, 0.0f, 0.5f));

    // Two numbers, no text, a word, and a NaN between good numbers: each must leave both colours
    // whole, so the leading 0.1 may not be stored before the rest has been accepted.
    for (const std::string_view text : {"0.1 0.2", "", "red", "0.1 nan 0.2"}) {
        parseTankColor(TeamId::BlueTeam, text);
        parseRadarColor(TeamId::BlueTeam, text);
        EXPECT_EQ(teamTankColor(TeamId::BlueTeam), blueTank) << text;
        EXPECT_EQ(teamRadarColor(TeamId::BlueTeam), blueRadar) << text;
    }
    // Team colours are shared state, so red gets back what was read at the start; blue was never
    // changed.
    setTeamColors(TeamId::RedTeam, redTank, redRadar);
}

TEST(ClientSettings, LaunchChoicesAreSavedBack) {
    loadClientDefaults();
    settings().set("email", "me at home", AccessLevel::Program);
    settings().set("_window", "1", AccessLevel::Program);
    settings().set("_multisample", "1", AccessLevel::Program);

    LaunchOptions options;
    options.setCallsign("tiger");
    options.team = TeamId::BlueTeam;
    options.setServerName("127.0.0.1");
    options.serverPort = 5155;
    options.listServerURL = "http://127.0.0.1/list";
    StartupSwitches switches;
    // In anonymous mode the email in the options is not saved, so the stored "me at home" must
    // survive the first save. The second save, with the mode off, writes the new address.
    switches.anonymousMode = true;
    saveLaunchChoices(options, switches);
    EXPECT_EQ(settings().get("callsign"), "tiger");
    EXPECT_EQ(settings().get("team"), teamName(TeamId::BlueTeam));
    EXPECT_EQ(settings().get("server"), "127.0.0.1");
    EXPECT_EQ(settings().get("port"), "5155");
    EXPECT_EQ(settings().get("list"), "http://127.0.0.1/list");
    EXPECT_EQ(settings().get("email"), "me at home");
    // Saving takes persistence from these two, although their values were set before the call.
    EXPECT_FALSE(settings().isPersistent("_window"));
    EXPECT_FALSE(settings().isPersistent("_multisample"));

    // The default port is not written as a number: the setting is removed, which also clears the
    // 5155 saved above.
    options.serverPort = kDefaultServerPort;
    options.setEmail("tiger at work");
    switches.anonymousMode = false;
    saveLaunchChoices(options, switches);
    EXPECT_FALSE(settings().isSet("port"));
    EXPECT_EQ(settings().get("email"), "tiger at work");
    // Other tests see these as a fresh run would.
    settings().setPersistent("_window", true);
    settings().setPersistent("_multisample", true);
}

TEST(ClientSettings, LaunchOptionTextsKeepTheirLengths) {
    LaunchOptions options;
    options.setCallsign(std::string(40, 'c'));
    options.setEmail(std::string(200, 'e'));
    options.setServerName(std::string(90, 's'));
    // Longer texts are cut, not refused: 40 characters become 31, 200 become 127 and 90 become 79.
    EXPECT_EQ(options.callsign.size(), 31u);
    EXPECT_EQ(options.email.size(), 127u);
    EXPECT_EQ(options.serverName.size(), 79u);
}

} // namespace
} // namespace vorlak
