// Start-up's decisions without a window: the window geometry, the fixed time of day, the e-mail
// text, the choices saved by an earlier run and the silenced callsigns, and their way through the
// configuration file to the next start; the keys a configuration file leaves; the display format
// saved at exit.

#include "vorlak/startup/StartUp.h"
#include "config/BuiltinCommands.h"
#include "config/ConfigFile.h"
#include "config/KeyBindings.h"
#include "config/VariableDatabase.h"
#include "system/DisplayDevice.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/startup/ClientSettings.h"
#include "vorlak/startup/CommandLine.h"
#include "vorlak/startup/LaunchOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vorlak {
namespace {

// Calls the start-up functions directly with texts, option structs and settings, and compares what
// they return or leave behind. Most tests reach them through the one settings database that db()
// returns; others also use the shared key bindings, configuration file and playing state. That
// state outlives a test, so a test sets or unsets what it depends on before it calls, and most put
// things back at the end. Where a value is to come from a file, it is removed from memory between
// the write and the read.
VariableDatabase& db() { return VariableDatabase::instance(); }

// A text and the geometry it should give on a 1280 by 1024 display; nullopt means that the text
// gives none.
struct GeometryCase {
    const char* text;
    std::optional<WindowGeometry> expected;
};

// Compares two geometries field by field. Offsets count only when a position was read, so the
// zeros in the rows without one are never compared.
void expectGeometry(const std::optional<WindowGeometry>& geometry,
                    const std::optional<WindowGeometry>& expected) {
    // A failed ASSERT leaves this helper only, so the caller's loop goes on with its next row. It
    // also guards the reads through expected below.
    ASSERT_EQ(geometry.has_value(), expected.has_value());
    if (!geometry) return;
    EXPECT_EQ(geometry->width, expected->width);
    EXPECT_EQ(geometry->height, expected->height);
    EXPECT_EQ(geometry->hasPosition, expected->hasPosition);
    if (geometry->hasPosition) {
        EXPECT_EQ(geometry->x, expected->x);
        EXPECT_EQ(geometry->y, expected->y);
    }
}

// A minus offset is measured from the far edge of the display: 640x480-10-20 puts the left edge at
// 1280 - 10 - 640 = 630 and the top at 1024 - 20 - 480 = 524. So -0-0 means the far corner, not
// the origin. Sizes below 256 by 192 are raised to it, and a text with a single offset or a wrong
// sign is refused as a whole.
TEST(StartUp, WindowGeometry) {
    const GeometryCase cases[] = {
        {"800x600", WindowGeometry{800, 600, false, 0, 0}},
        {"800x600-0-0", WindowGeometry{800, 600, true, 480, 424}},
        {"640x480-10-20", WindowGeometry{640, 480, true, 1280 - 10 - 640, 1024 - 20 - 480}},
        {"640x480+10+20", WindowGeometry{640, 480, true, 10, 20}},
        {"100x100", WindowGeometry{256, 192, false, 0, 0}},
        {"800x600*5+5", std::nullopt},
        {"800x600+5", std::nullopt},
        {"-800x600", std::nullopt},
        {"default", std::nullopt},
        {"large", std::nullopt},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.text);
        expectGeometry(parseWindowGeometry(c.text, 1280, 1024), c.expected);
    }
}

// A switch of display mode sizes the window whenever a width and a height begin the text and
// places it only when both offsets follow.
TEST(StartUp, SwitchedWindowGeometry) {
    // Here a broken tail is dropped where parseWindowGeometry refuses the text: 800x600+5 still
    // gives the size, without a position. A negative width is read as a number and raised, so
    // -800x100 gives 256 by 192. A width without a height gives nothing.
    const GeometryCase cases[] = {
        {"800x600", WindowGeometry{800, 600, false, 0, 0}},
        {"800x600+5", WindowGeometry{800, 600, false, 0, 0}},
        {"800x600+5-", WindowGeometry{800, 600, false, 0, 0}},
        {"800x600junk", WindowGeometry{800, 600, false, 0, 0}},
        {"640x480-10-20", WindowGeometry{640, 480, true, 1280 - 10 - 640, 1024 - 20 - 480}},
        {"640x480+10+20", WindowGeometry{640, 480, true, 10, 20}},
        {"-800x100", WindowGeometry{256, 192, false, 0, 0}},
        {"800", std::nullopt},
        {"default", std::nullopt},
        {"", std::nullopt},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.text);
        expectGeometry(readSwitchedWindowGeometry(c.text, 1280, 1024), c.expected);
    }
}

TEST(StartUp, FixedTimeReplacesOnlyAValidTimeOfDay) {
    std::tm clock{};
    // The day serves as a witness: it must still be 4 after the time of day has been replaced.
    clock.tm_mday = 4;
    EXPECT_TRUE(applyFixedTime(clock, "13:45:07"));
    EXPECT_EQ(clock.tm_hour, 13);
    EXPECT_EQ(clock.tm_min, 45);
    EXPECT_EQ(clock.tm_sec, 7);
    EXPECT_EQ(clock.tm_mday, 4);
    // An hour and a minute one past their range, a text without seconds, and no number at all.
    for (const char* bad : {"24:00:00", "12:60:00", "12:30", "noon"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(applyFixedTime(clock, bad));
        // Had a refused text been written in part, the hour would now be 24 or 12 instead of 13.
        EXPECT_EQ(clock.tm_hour, 13);
    }
}

TEST(StartUp, EmailText) {
    const std::optional<std::string> none;
    const std::optional<std::string> login = "pat", host = "box.example";
    // With the first argument true the answer is the word default, even though an address is
    // given.
    EXPECT_EQ(workOutEmail(true, std::string("me@home"), login, host), "default");
    EXPECT_EQ(workOutEmail(false, std::string("me@home"), login, host), "me@home");
    // A saved default counts like no address at all, so login and host are joined. If either of
    // those is missing, the result is anonymous.
    EXPECT_EQ(workOutEmail(false, std::string("default"), login, host), "pat@box.example");
    EXPECT_EQ(workOutEmail(false, none, login, host), "pat@box.example");
    EXPECT_EQ(workOutEmail(false, none, none, host), "anonymous");
    EXPECT_EQ(workOutEmail(false, none, login, none), "anonymous");
    // The 200 letters are cut to the limit, not refused.
    EXPECT_EQ(workOutEmail(false, std::string(200, 'e'), login, host).size(), kMaxEmailLength);
}

// A window needs _window to be set and a view other than stereo or anaglyph. An unknown view such
// as "anything" counts as flat, as does an unset one.
TEST(StartUp, FullScreenUnlessWindowedInAFlatView) {
    struct Case {
        bool windowed;
        const char* view; ///< null for unset
        bool fullScreen;
    };
    const Case cases[] = {{false, nullptr, true},  {false, "normal", true},   {true, nullptr, false},
                          {true, "normal", false}, {true, "anything", false}, {true, "stereo", true},
                          {true, "anaglyph", true}};
    // Each round sets or unsets both settings, so none inherits a value from the row before.
    for (const Case& c : cases) {
        if (c.windowed)
            db().set("_window", "1", AccessLevel::Program);
        else
            db().unset("_window", AccessLevel::Program);
        if (c.view != nullptr)
            db().set("view", c.view, AccessLevel::Program);
        else
            db().unset("view", AccessLevel::Program);
        EXPECT_EQ(isFullScreenWanted(), c.fullScreen) << c.windowed << " " << (c.view ? c.view : "unset");
    }
    db().unset("_window", AccessLevel::Program);
    db().unset("view", AccessLevel::Program);
}

// Saved values are bent into shape where possible: 40 letters of callsign become 31, and the port
// is read from the digits that begin its text. The team text Blue changes nothing here, so the
// options keep the team they had.
TEST(StartUp, SavedChoices) {
    struct Case {
        const char* team;
        TeamId expected;
    };
    for (const Case c : {Case{"Observer", TeamId::ObserverTeam}, Case{"Automatic", TeamId::AutomaticTeam},
                         Case{"Blue", TeamId::RedTeam}}) {
        LaunchOptions options;
        // The team set beforehand shows whether a saved text was taken or passed over.
        options.team = TeamId::RedTeam;
        db().set("team", c.team, AccessLevel::Program);
        db().set("callsign", std::string(40, 'c'), AccessLevel::Program);
        db().set("port", "5155 or so", AccessLevel::Program);
        db().set("_window", "1", AccessLevel::Program);
        applySavedChoices(options);
        EXPECT_EQ(options.team, c.expected) << c.team;
        EXPECT_EQ(options.callsign, std::string(31, 'c'));
        EXPECT_EQ(options.serverPort, 5155);
        EXPECT_FALSE(db().isSet("_window")) << "only this run's command line sets it";
    }
    // _window is not in this list because applySavedChoices has already unset it.
    for (const char* name : {"team", "callsign", "port"}) db().unset(name, AccessLevel::Program);
}

// Numbers are read from 0 upwards until one is missing. With only silencedPerson1 set, the search
// ends at once and that entry stays in the database.
TEST(StartUp, SilencedCallsignsStopAtTheFirstMissingNumber) {
    db().set("silencedPerson1", "late", AccessLevel::Program);
    std::vector<std::string> list;
    loadSilencedCallsigns(list);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(db().isSet("silencedPerson1"));

    // Writes entries 0 and 1, replacing the "late" left above.
    saveSilencedCallsigns({"*", "rude"});
    loadSilencedCallsigns(list);
    EXPECT_EQ(list, (std::vector<std::string>{"*", "rude"}));
    // Loading takes the entries out of the database, so a list saved later cannot be followed by
    // leftovers of a longer one.
    EXPECT_FALSE(db().isSet("silencedPerson0"));
    EXPECT_FALSE(db().isSet("silencedPerson1"));
}

// Follows the choices from one LaunchOptions into the settings, out to a file, back into the
// settings and into a second LaunchOptions.
TEST(StartUp, ChoicesComeBackThroughTheConfigurationFile) {
    registerBuiltinCommands();
    loadClientDefaults();
    LaunchOptions options;
    options.setCallsign("driver");
    options.setServerName("game.example");
    options.serverPort = 5160;
    options.team = TeamId::GreenTeam;
    saveLaunchChoices(options, StartupSwitches{});
    saveSilencedCallsigns({"pest"});

    const auto path = std::filesystem::temp_directory_path() / "vorlak-startup-test.vkc";
    ASSERT_TRUE(ConfigFile::instance().write(path.string()));
    // Without this the read could fail to restore a value and the checks would still pass on the
    // one left in memory.
    for (const char* name : {"callsign", "server", "port", "team", "silencedPerson0"})
        db().unset(name, AccessLevel::Program);
    ASSERT_TRUE(ConfigFile::instance().read(path.string()));
    std::filesystem::remove(path);

    // Starts from fresh options, so the values checked below have come through applySavedChoices.
    LaunchOptions next;
    applySavedChoices(next);
    std::vector<std::string> silenced;
    loadSilencedCallsigns(silenced);
    EXPECT_EQ(next.callsign, "driver");
    EXPECT_EQ(next.serverName, "game.example");
    EXPECT_EQ(next.serverPort, 5160);
    EXPECT_EQ(next.team, TeamId::GreenTeam);
    EXPECT_EQ(silenced, std::vector<std::string>{"pest"});
}

/// Unbinds every key, as nothing is bound when the program starts.
void unbindEveryKey() {
    KeyBindings& keys = KeyBindings::instance();
    // The bindings are collected first and removed afterwards, so that the table does not change
    // while iterate walks it. The bool is true for a press and false for a release.
    std::vector<std::pair<std::string, bool>> bound;
    keys.iterate(
        [](const std::string& key, bool press, const std::string&, void* list) {
            // The lambda captures nothing; the list reaches it through the untyped pointer handed
            // to iterate.
            static_cast<std::vector<std::pair<std::string, bool>>*>(list)->emplace_back(key, press);
        },
        &bound);
    for (const auto& [text, press] : bound) {
        KeyEvent key;
        if (keys.parseKey(text, key)) keys.unbind(key, press);
    }
}

// One binding in the file is enough to keep all default keys out. F12 tells the cases apart: it is
// quit with the defaults and empty without them. F5 is screenshot either way, once as a default
// and once from the file.
TEST(StartUp, AConfigurationThatBindsNoKeyGetsTheDefaultKeysAndSavesThem) {
    registerBuiltinCommands();
    loadClientDefaults();
    KeyBindings& keys = KeyBindings::instance();
    KeyEvent f12, f5;
    ASSERT_TRUE(keys.parseKey("F12", f12));
    ASSERT_TRUE(keys.parseKey("F5", f5));
    const auto path = std::filesystem::temp_directory_path() / "vorlak-startup-keys-test.vkc";
    struct Case {
        const char* file;
        bool defaults;
    };
    // The second file has an unclosed quote and stray bytes before the word bind; it binds
    // nothing, so the defaults still come.
    for (const Case& c :
         {Case{"set callsign eve\n", true}, Case{"set callsign \"eve\n\x01\xfe\x7f bind\n", true},
          Case{"set callsign eve\nbind F5 down screenshot\n", false}}) {
        SCOPED_TRACE(c.file);
        unbindEveryKey();
        // Binary mode writes the bytes as they stand, and the temporary stream closes at the end
        // of the statement, before the file is read.
        std::ofstream(path, std::ios::binary) << c.file;
        ASSERT_TRUE(ConfigFile::instance().read(path.string()));
        setUpKeyBindings(true);
        EXPECT_EQ(keys.get(f12, true), c.defaults ? "quit" : "");
        EXPECT_EQ(keys.get(f5, true), "screenshot");

        // Overwrites the case's file with the bindings now in force, so that the text can be
        // searched for them.
        ASSERT_TRUE(ConfigFile::instance().write(path.string()));
        std::stringstream saved;
        saved << std::ifstream(path).rdbuf();
        EXPECT_EQ(saved.str().find("bind F12 down quit\n") != std::string::npos, c.defaults) << saved.str();
        EXPECT_NE(saved.str().find("bind F5 down screenshot\n"), std::string::npos) << saved.str();
        if (!c.defaults) {
            EXPECT_EQ(saved.str().find("bind Enter"), std::string::npos) << "only the file's key";
        }
    }
    std::filesystem::remove(path);
    unbindEveryKey();
    db().unset("callsign", AccessLevel::Program);
}

/// A display whose modes all switch, with the mode in use at start-up given.
class FakeDisplay final : public DisplayDevice {
public:
    // current is an index into the three modes, 0 to 2, or -1 for none in use.
    explicit FakeDisplay(int current) {
        std::vector<std::unique_ptr<DisplayResolution>> modes;
        for (const char* name : {"640x480", "800x600", "1024x768"})
            modes.push_back(std::make_unique<DisplayResolution>(DisplayResolution{name, 0, 0, 60}));
        storeResolutions(std::move(modes), current);
    }
    bool isValid() const override { return true; }
    bool hasPendingEvent() override { return false; }
    bool getEvent(WindowEvent&) override { return false; }

protected:
    // Every switch succeeds, so setVideoFormat can be followed without real hardware.
    bool applyResolution(int) override { return true; }
};

// saveVideoFormat has to pick between the mode on the screen, the one before a trial and the one
// remembered while minimised. The second argument of setVideoFormat is true for a trial.
TEST(StartUp, QuittingDuringAVideoTrialOrMinimisedKeepsTheFormatBefore) {
    PlayingState& state = playingState();
    FakeDisplay display(0);
    state.display = &display;
    db().unset("resolution", AccessLevel::Program);

    ASSERT_TRUE(setVideoFormat(2, false));
    saveVideoFormat(&display);
    EXPECT_EQ(db().get("resolution"), "1024x768");

    ASSERT_TRUE(setVideoFormat(1, true));
    // The running trial time is what marks the format as not yet kept.
    ASSERT_GT(state.videoTrialTime, 0.0f);
    saveVideoFormat(&display);
    EXPECT_EQ(db().get("resolution"), "1024x768") << "the trial's format is not kept";

    // Once the trial is over and a format chosen for good, that one is kept.
    state.videoTrialTime = 0.0f;
    ASSERT_TRUE(setVideoFormat(1, false));
    saveVideoFormat(&display);
    EXPECT_EQ(db().get("resolution"), "800x600");

    // A minimised full-screen window has given the screen its first format back for a while.
    state.windowUnmapped = true;
    state.savedVideoFormat = 1;
    // The display is now back at 640x480 while savedVideoFormat holds 1, so the 800x600 expected
    // below can only come from the remembered index.
    ASSERT_TRUE(display.setDefaultResolution());
    // Clears the 800x600 saved earlier, which would otherwise satisfy the next check by itself.
    db().unset("resolution", AccessLevel::Program);
    saveVideoFormat(&display);
    EXPECT_EQ(db().get("resolution"), "800x600");
    state.windowUnmapped = false;
    state.savedVideoFormat = -1;

    // A display with no format in use leaves the setting alone.
    FakeDisplay unknown(-1);
    saveVideoFormat(&unknown);
    EXPECT_EQ(db().get("resolution"), "800x600");

    // The playing state outlives this test but the display is a local, so the pointer must not
    // stay behind.
    state.display = nullptr;
    state.previousVideoFormat = -1;
    db().unset("resolution", AccessLevel::Program);
}

} // namespace
} // namespace vorlak
