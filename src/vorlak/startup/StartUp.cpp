/*
 * Runs the client: Client::run reads the settings, makes the window, view and sound, hands over to
 * startPlaying and, once that returns, saves the settings and deletes what was made. The steps
 * share the variable database: the configuration file and the command line fill it, later steps
 * read it, and saveSettings fills it again before the file is written. Order matters: saved
 * choices go in before the command line is parsed, so that the command line has the last word, and
 * OpenGL is set up only once the window's context is current.
 */
#include "vorlak/startup/StartUp.h"

#include "base/Os.h"
#include "base/Random.h"
#include "config/ActionKeyMap.h"
#include "config/BadWordFilter.h"
#include "config/BuiltinCommands.h"
#include "config/ConfigFile.h"
#include "config/ErrorReporting.h"
#include "config/GameVariables.h"
#include "config/KeyBindings.h"
#include "config/TranslationCatalog.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "network/NetAddress.h"
#include "network/Socket.h"
#include "ogl/CurrentContext.h"
#include "ogl/DrawState.h"
#include "ogl/OpenGLTexFont.h"
#include "ogl/OpenGl.h"
#include "ogl/Texture.h"
#include "render/MainView.h"
#include "render/ViewRenderer.h"
#include "system/AppWindow.h"
#include "system/AudioDevice.h"
#include "system/ContextRebuild.h"
#include "system/DisplayDevice.h"
#include "system/SystemFactory.h"
#include "system/VisualConfig.h"
#include "system/sound/Sound.h"
#include "vorlak/browser/KnownServerCache.h"
#include "vorlak/menus/StartServerMenu.h"
#include "vorlak/play/PlayingStart.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/QuitSignals.h"
#include "vorlak/scenery/SkyClockAlmanac.h"
#include "vorlak/startup/ClientSettings.h"
#include "vorlak/startup/CommandLine.h"
#include "vorlak/startup/LaunchOptions.h"
#include "vorlak/startup/Version.h"
#include "world/FlagKind.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>

namespace vorlak {

namespace {

constexpr AccessLevel kProgram = AccessLevel::Program;

/// The views of the "view" setting, by mode number.
constexpr std::array<std::string_view, 5> kViewNames{"normal", "stereo", "stacked", "three", "anaglyph"};
// The index in this table is the quality level itself: start-up turns the name into a level with
// it and saveSettings turns the level back into a name, so the order must not change.
constexpr std::array<std::string_view, 4> kQualityNames{"low", "medium", "high", "experimental"};

/// Upper bound on the numbered settings read back at start-up.
constexpr int kMaxSilenced = 1000000;

// Both limits serve twice: they raise a size read from "geometry" and they are the main view's
// minimum size.
constexpr int kMinWindowWidth = 256;
constexpr int kMinWindowHeight = 192;

VariableDatabase& variables() { return VariableDatabase::instance(); }

/// The index of a text in a table of names, or nothing.
template <std::size_t N>
std::optional<int> indexOf(const std::array<std::string_view, N>& names, std::string_view text) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == text) return static_cast<int>(i);
    return std::nullopt;
}

/// The leading decimal number of a setting, 0 when it has none.
int leadingNumber(std::string_view name) { return std::atoi(variables().get(name).c_str()); }

// Keeps an unset variable apart from one that is set to an empty text; workOutEmail treats the two
// differently.
std::optional<std::string> settingIfSet(std::string_view name) {
    if (!variables().isSet(name)) return std::nullopt;
    return variables().get(name);
}

// The result of std::localtime points to storage that later calls may overwrite, so it is copied
// at once. If the conversion fails, the clock stays all zero.
std::tm localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (const std::tm* converted = std::localtime(&now)) local = *converted;
    return local;
}

// The start-up steps, in the order runClient takes them.

void loadVariableTables() {
    variables().setDebug(true);
    // The seed is the time in whole seconds, so two runs started within the same second get the
    // same one.
    seedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
    loadGameVariableDefaults();
    initVariableCache();
    buildFlagKinds();
}

// The first name that is present wins, so VKID counts only without VORLAKID. The value goes into
// the options as well as the variable, because applySavedChoices copies the variable across only
// when a configuration file was read.
void takeCallsignFromEnvironment(LaunchOptions& options) {
    for (const char* name : {"VORLAKID", "VKID"}) {
        if (const char* value = std::getenv(name)) {
            variables().set("callsign", value, kProgram);
            options.setCallsign(value);
            return;
        }
    }
}

bool readConfiguration() {
    registerBuiltinCommands();
    // The defaults go in before the file is read, so that the file's values replace them and not
    // the other way round. The key bindings come after it, since they depend on what the file
    // bound.
    loadClientDefaults();
    const bool present = readConfigurationFile();
    setUpKeyBindings(present);
    KnownServerCache::instance().load();
    return present;
}

// Without "fixedTime" the clock keeps the local time it was given. A refused value does not alter
// it either, since applyFixedTime writes only after all its checks have passed.
void checkFixedTime(std::tm& clock) {
    if (!variables().isSet("fixedTime")) return;
    const std::string value = variables().get("fixedTime");
    if (!applyFixedTime(clock, value)) reportFatalError("Invalid argument for fixedTime = %s", value.c_str());
}

/// The default word file is read and counted, but only a -badwords file filters chat.
std::unique_ptr<BadWordFilter> loadWordFilter() {
    if (!variables().isSet("filterFilename")) {
        const std::filesystem::path path = getDefaultWordFileName();
        BadWordFilter defaultWords;
        const int count = defaultWords.loadFromFile(path.string(), false);
        if (count > 0) std::cout << "Loaded " << count << " words from \"" << path.string() << "\"\n";
        return nullptr;
    }
    const std::string name = variables().get("filterFilename");
    std::cout << "Filter file name specified is \"" << name << "\"\n";
    if (name.empty()) {
        std::cerr << "WARNING: A proper file name was not given for the -badwords argument\n";
        return nullptr;
    }
    auto filter = std::make_unique<BadWordFilter>();
    std::cout << "Loading " << name << "\n";
    const int count = filter->loadFromFile(name, true);
    std::cout << "Loaded " << count << " words\n";
    return filter;
}

void setUpVisual(VisualConfig& visual) {
    visual.setLevel(0);
    visual.setDoubleBuffer(true);
    visual.setRgba(1, 1, 1, 0);
    // Only the exact text "disable" asks for no depth buffer; any other value, "0" included, still
    // asks for 16 bits. The whole visual must be filled in before the window is created from it.
    const bool noDepth = variables().isSet("zbuffer") && variables().get("zbuffer") == "disable";
    visual.setDepth(noDepth ? 0 : 16);
    if (wantsMultisampling()) visual.setMultisample(4);
    if (variables().isSet("view") && variables().get("view") == "stereo") visual.setStereo(true);
}

// Must follow the step that applies "directory", because the set is built on the media path of
// that moment. The global setting receives a bare pointer, so the returned owner has to stay alive
// until that pointer is cleared, as shutDown does.
std::unique_ptr<TranslationCatalogSet> loadCatalogues() {
    auto catalogues = std::make_unique<TranslationCatalogSet>(getAudioDevice().mediaPath(), "vorlak");
    setTranslationCatalogSet(catalogues.get());
    setLocale(variables().isSet("locale") ? variables().get("locale") : std::string("default"));
    catalogues->getCatalog(getLocale(), true);
    return catalogues;
}

/// Sizes and places the window from "geometry"; a bad value is unset.
void sizeWindow(AppWindow& window, DisplayDevice& display) {
    std::optional<WindowGeometry> geometry;
    if (variables().isSet("geometry")) {
        geometry = parseWindowGeometry(variables().get("geometry"), display.getWidth(), display.getHeight());
        if (geometry)
            display.setRequestedSize(geometry->width, geometry->height);
        else
            variables().unset("geometry", kProgram);
    }
    // The same test later decides whether the main view is made full screen, so window and view
    // agree. A geometry still sets the size in full screen, where the display has also been asked
    // for it.
    if (isFullScreenWanted()) {
        window.setFullScreen();
        if (geometry) window.setSize(geometry->width, geometry->height);
    } else if (geometry) {
        window.setSize(geometry->width, geometry->height);
    } else {
        // Reached by a windowed run whose geometry is unset, "default" or unreadable. A
        // full-screen run without a geometry is given no size here.
        window.setSize(640, 480);
    }
    if (geometry && geometry->hasPosition) window.setPosition(geometry->x, geometry->y);
}

void startSoundUnlessMuted(bool muted, bool hasConfiguration) {
    if (muted) return;
    // The volume can be set only after the sound has started, and it is taken from the variable
    // only when a configuration file was read.
    startSound("vorlak");
    if (hasConfiguration && variables().isSet("volume"))
        setEffectsVolume(truncateToInt32(variables().eval("volume")));
}

// Needs a current OpenGL context, so prepareOpenGl calls it straight after makeCurrent and before
// the renderer is built.
void setOpenGlDefaults() {
    setContextDefaults();
    DrawState::init();
    // A new context (after a display change) gets the same defaults and all GL objects again.
    setContextRebuild([] { rebuildContext(); });
}

void watchDepthBuffer() {
    // Static because the callback is registered with its address and can run long after this
    // function has returned.
    static DepthBitsSource source{contextDepthBits};
    variables().addCallback("zbuffer", onZBufferChanged, &source);
}

// A value that is already set wins; the renderer's name decides only when there is none. The name
// is compared by its beginning, so a version or board name after it does not matter.
void chooseFakeCursor() {
    if (variables().isSet("fakecursor")) return;
    // glGetString returns null on an error, and a string_view must not be built from a null
    // pointer.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view name = renderer != nullptr ? renderer : "";
    if (name.starts_with("Mesa Glide") || name.starts_with("3Dfx"))
        variables().set("fakecursor", "1", kProgram);
}

// A window that cannot change its gamma is left alone. saveSettings makes the same check, so the
// saved value survives a run on such a window.
void applySavedGamma(AppWindow& window) {
    if (variables().isSet("gamma") && window.canSetGamma())
        window.setGamma(static_cast<float>(std::strtod(variables().get("gamma").c_str(), nullptr)));
}

// Called only when a configuration file was read. A setting whose variable is unset, or whose
// quality name is unknown, leaves the renderer as it was built.
void applySavedDisplaySettings(ViewRenderer& renderer) {
    VariableDatabase& db = variables();
    if (db.isSet("zbuffersplit")) renderer.setDepthSplit(db.isTrue("zbuffersplit"));
    if (db.isSet("texture")) Texture::setFilterByName(db.get("texture"));
    if (db.isSet("quality"))
        if (const auto level = indexOf(kQualityNames, db.get("quality"))) renderer.setQualityLevel(*level);
    // Reads the level the renderer now has, so the quality must be applied first. With lighting
    // off, "medium" is level 1 and gives "1", while "high" is level 2 and gives "0"; with lighting
    // on the result is "0" at any level. The variable is marked as not persistent because it is
    // derived from the other two.
    db.set("_texturereplace", !db.isTrue("lighting") && renderer.qualityLevel() < 2 ? "1" : "0", kProgram);
    db.setPersistent("_texturereplace", false);
    if (db.isSet("view")) {
        // Mode 0 goes in first, so that a name missing from the table ends in the normal view.
        renderer.setViewMode(0);
        if (const auto mode = indexOf(kViewNames, db.get("view"))) renderer.setViewMode(*mode);
    }
    if (db.isSet("startcode")) StartServerMenu::applySavedChoices(db.get("startcode"));
    if (db.isSet("panelopacity")) renderer.setPanelOpacity(db.eval("panelopacity"));
    if (db.isSet("radarsize")) renderer.setRadarSize(leadingNumber("radarsize"));
    if (db.isSet("mouseboxsize")) renderer.setMouseBoxSize(leadingNumber("mouseboxsize"));
    if (db.isSet("underline")) setUnderlineColorMode(leadingNumber("underline"));
}

// Reads the view mode from the renderer, so it must run after the saved display settings have
// chosen one. It also runs when there was no configuration file.
void applyViewSettings(MainView& view, const ViewRenderer& renderer) {
    // Only a "mousegrab" that is set and false forbids the grab; an unset one changes nothing.
    if (variables().isSet("mousegrab") && !variables().isTrue("mousegrab")) view.disallowMouseGrab();
    if (renderer.viewMode() == static_cast<int>(ViewMode::Three))
        view.setViewportMode(static_cast<int>(ViewportMode::UpperRight));
    else if (renderer.viewMode() == static_cast<int>(ViewMode::Stacked))
        view.setViewportMode(static_cast<int>(ViewportMode::LowerHalf));
}

} // namespace

void setUpKeyBindings(bool configurationRead) {
    // A file that binds nothing, written by hand or damaged, would leave the player no key into
    // the game or out of it, and would be saved that way at exit.
    if (configurationRead && !KeyBindings::instance().isEmpty())
        ActionKeyMap::instance().loadFromKeyBindings();
    else
        ActionKeyMap::instance().resetToDefaults();
}

bool isFullScreenWanted() {
    if (!variables().isSet("_window")) return true;
    if (!variables().isSet("view")) return false;
    const auto mode = indexOf(kViewNames, variables().get("view"));
    // Index 0 is "normal", so the indexes 1 to 4 force full screen. An unknown name gives no index
    // and leaves the run windowed.
    return mode && *mode >= 1;
}

namespace {

/// "geometry" as scanned: the number of fields read, up to six, and what they hold.
struct ScannedGeometry {
    // Can be negative: sscanf returns EOF when the text ends before the first number. Both callers
    // refuse that along with counts that are too small.
    int fields = 0;
    WindowGeometry geometry;
    char xSign = '+';
    char ySign = '+';
};

ScannedGeometry scanGeometry(std::string_view text) {
    // sscanf needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    ScannedGeometry scanned;
    WindowGeometry& geometry = scanned.geometry;
    // "800x600-10+20" gives six fields: 800, 600, '-', 10, '+' and 20. "800x600" gives two, and
    // the fields that were not reached keep their defaults.
    scanned.fields = std::sscanf(copy.c_str(), "%dx%d%c%d%c%d", &geometry.width, &geometry.height,
                                 &scanned.xSign, &geometry.x, &scanned.ySign, &geometry.y);
    return scanned;
}

/// Raises the size to the smallest window and, with both offsets, places it; a '-' counts the
/// offset from the right or bottom edge of the display.
WindowGeometry finishGeometry(const ScannedGeometry& scanned, int displayWidth, int displayHeight) {
    WindowGeometry geometry = scanned.geometry;
    // The size is raised before the place is worked out, because an offset from the right or
    // bottom edge depends on the final size. On a 1920 x 1080 display "100x100-0-0" becomes 256 x
    // 192 at 1664, 888; with the size as typed the window would stick out past the edges.
    geometry.width = std::max(geometry.width, kMinWindowWidth);
    geometry.height = std::max(geometry.height, kMinWindowHeight);
    if (scanned.fields == 6) {
        geometry.hasPosition = true;
        // On a display 1920 wide, "800x600-10+20" gives x = 1920 - 10 - 800 = 1110, while y stays
        // 20 because a '+' already counts from the top.
        if (scanned.xSign == '-') geometry.x = displayWidth - geometry.x - geometry.width;
        if (scanned.ySign == '-') geometry.y = displayHeight - geometry.y - geometry.height;
    } else {
        // With four or five fields x has been scanned but the place is incomplete, so the offset
        // is dropped and hasPosition stays false.
        geometry.x = geometry.y = 0;
    }
    return geometry;
}

} // namespace

std::optional<WindowGeometry> parseWindowGeometry(std::string_view text, int displayWidth,
                                                  int displayHeight) {
    if (text == "default") return std::nullopt;
    const ScannedGeometry scanned = scanGeometry(text);
    // Three to five fields mean a place that was cut short: "800x600+10" gives four and is refused
    // here, though readSwitchedWindowGeometry takes its size.
    if (scanned.fields != 6 && scanned.fields != 2) return std::nullopt;
    // Zero passes this check and is then raised to the smallest size like any other small number.
    if (scanned.geometry.width < 0 || scanned.geometry.height < 0) return std::nullopt;
    const auto isSign = [](char c) { return c == '+' || c == '-'; };
    // The signs are checked only when all six fields were read; with two they still hold their
    // default '+'.
    if (scanned.fields == 6 && (!isSign(scanned.xSign) || !isSign(scanned.ySign))) return std::nullopt;
    return finishGeometry(scanned, displayWidth, displayHeight);
}

std::optional<WindowGeometry> readSwitchedWindowGeometry(std::string_view text, int displayWidth,
                                                         int displayHeight) {
    const ScannedGeometry scanned = scanGeometry(text);
    // Neither the size nor the signs are checked further: "800x600+10" gives a size without a
    // place, and a negative size is raised to the smallest one.
    if (scanned.fields < 2) return std::nullopt;
    return finishGeometry(scanned, displayWidth, displayHeight);
}

bool applyFixedTime(std::tm& clock, std::string_view text) {
    const std::string copy(text);
    int hours = 0, minutes = 0, seconds = 0;
    if (std::sscanf(copy.c_str(), "%d:%d:%d", &hours, &minutes, &seconds) != 3) return false;
    // All three numbers are checked before the clock is touched, so a refusal changes nothing.
    // 23:59:59 is the latest time accepted; the date fields are left alone.
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) return false;
    clock.tm_hour = hours;
    clock.tm_min = minutes;
    clock.tm_sec = seconds;
    return true;
}

std::string workOutEmail(bool anonymous, const std::optional<std::string>& saved,
                         const std::optional<std::string>& loginName,
                         const std::optional<std::string>& hostName) {
    // "default" serves as the mark for "not chosen". Without a saved text, or with "default"
    // saved, login "player" on host "box" gives "player@box". An anonymous run keeps the mark and
    // does not look at the saved text.
    std::string email = "default";
    if (!anonymous) {
        if (saved) email = *saved;
        if (email == "default") {
            email = "anonymous";
            if (loginName && hostName) email = *loginName + "@" + *hostName;
        }
    }
    // Cuts the end off a text that is too long; a shorter one comes through whole.
    return email.substr(0, kMaxEmailLength);
}

void applySavedChoices(LaunchOptions& options) {
    VariableDatabase& db = variables();
    if (db.isSet("callsign")) options.setCallsign(db.get("callsign"));
    if (db.isSet("team")) {
        const std::string team = db.get("team");
        // The team is saved by name, so each numbered team's name is compared with it. A name that
        // matches none leaves the team in the options as it was.
        for (int number = 0; number < kTeamCount; ++number) {
            if (teamName(teamFromNumber(number)) == team) {
                options.team = teamFromNumber(number);
                break;
            }
        }
        // The automatic choice is compared by itself, apart from the numbered teams.
        if (team == teamName(TeamId::AutomaticTeam)) options.team = TeamId::AutomaticTeam;
    }
    if (db.isSet("server")) options.setServerName(db.get("server"));
    if (db.isSet("port")) options.serverPort = leadingNumber("port");

    // The position in both tables is the team number, from 0 to 4, so their entries must stay in
    // team order.
    constexpr std::array<std::string_view, 5> tankColors{"roguecolor", "redcolor", "greencolor", "bluecolor",
                                                         "purplecolor"};
    constexpr std::array<std::string_view, 5> radarColors{"rogueradar", "redradar", "greenradar", "blueradar",
                                                          "purpleradar"};
    for (int team = 0; team < 5; ++team)
        if (db.isSet(tankColors[static_cast<std::size_t>(team)]))
            parseTankColor(teamFromNumber(team), db.get(tankColors[static_cast<std::size_t>(team)]));
    for (int team = 0; team < 5; ++team)
        if (db.isSet(radarColors[static_cast<std::size_t>(team)]))
            parseRadarColor(teamFromNumber(team), db.get(radarColors[static_cast<std::size_t>(team)]));

    // Has to happen before the command line is parsed; done later it would wipe out what this
    // run's switches set.
    db.unset("_window", kProgram);
    db.unset("_multisample", kProgram);
}

void loadSilencedCallsigns(std::vector<std::string>& list) {
    for (int n = 0; n < kMaxSilenced; ++n) {
        const std::string name = "silencedPerson" + std::to_string(n);
        if (!variables().isSet(name)) break;
        list.push_back(variables().get(name));
        // Unsetting keeps removed callsigns from coming back. If five were saved and the list
        // shrinks to three, saving writes numbers 0 to 2, and 3 and 4 stay unset instead of
        // keeping their old names.
        variables().unset(name, kProgram);
    }
}

void saveVideoFormat(const DisplayDevice* display) {
    if (display == nullptr) return;
    const PlayingState& state = playingState();
    int kept = display->getCurrentResolution();
    // A running trial is looked at first, so it decides even when the window is also unmapped.
    if (state.videoTrialTime > 0.0f)
        kept = state.previousVideoFormat;
    else if (state.windowUnmapped && state.savedVideoFormat != -1)
        kept = state.savedVideoFormat; // the minimised window gave the screen its first format back
    // -1 stands for no known format. In that case, or when the display has no entry for the
    // number, the variable is not touched.
    if (kept == -1) return;
    if (const DisplayResolution* mode = display->getResolution(kept))
        variables().set("resolution", mode->name, kProgram);
}

// Only fills the variables; shutDown writes the file afterwards. It reads the renderer, its main
// view and the window, so it must run before any of them is deleted.
void saveSettings(DisplayDevice* display, ViewRenderer& renderer, const LaunchOptions& options,
                  const StartupSwitches& switches) {
    VariableDatabase& db = variables();
    saveLaunchChoices(options, switches);
    // When the sound was not started, as in a muted run, the volume saved earlier is kept.
    if (isSoundStarted()) db.set("volume", std::to_string(getEffectsVolume()), kProgram);
    // The depth bits can be asked for only while a context is current, hence the order of the two
    // tests.
    if (isGlContextCurrent() && contextDepthBits() == 0) db.set("zbuffer", "0", kProgram);
    AppWindow& window = renderer.getMainView().getWindow();
    if (window.canSetGamma()) {
        // The largest float takes 47 characters with %f: a sign, 39 digits, the point and 6
        // decimals. So 64 are enough.
        char gamma[64];
        std::snprintf(gamma, sizeof gamma, "%f", static_cast<double>(window.getGamma()));
        db.set("gamma", gamma, kProgram);
    }
    const int quality = renderer.qualityLevel();
    // A level outside the table has no name, so the saved quality then stays as it was.
    if (quality >= 0 && quality < static_cast<int>(kQualityNames.size()))
        db.set("quality", kQualityNames[static_cast<std::size_t>(quality)], kProgram);
    saveVideoFormat(display);
    db.set("startcode", getStartServerCode(), kProgram);
    char opacity[64];
    std::snprintf(opacity, sizeof opacity, "%f", static_cast<double>(renderer.panelOpacity()));
    db.set("panelopacity", opacity, kProgram);
    db.set("radarsize", std::to_string(renderer.radarSize()), kProgram);
    db.set("mouseboxsize", std::to_string(renderer.mouseBoxSize()), kProgram);
    db.set("underline", getUnderlineColorMode(), kProgram);
    saveSilencedCallsigns(getSilenceList());
    char cacheAge[32];
    std::snprintf(cacheAge, sizeof cacheAge, "%1d", KnownServerCache::instance().getMaxAgeMinutes());
    db.set("serverCacheAge", cacheAge, kProgram);
    KnownServerCache::instance().save();
}

void saveSilencedCallsigns(const std::vector<std::string>& list) {
    // Works on a copy, so that a change to the caller's list while the variables are being set
    // cannot disturb the loop.
    const std::vector<std::string> silenced = list;
    for (std::size_t i = 0; i < silenced.size() && i < static_cast<std::size_t>(kMaxSilenced); ++i)
        variables().set("silencedPerson" + std::to_string(i), silenced[i], kProgram);
}

namespace {

/// The program from its words to its end: what start-up makes lives here until shutdown deletes it,
/// in a fixed order.
class Client {
public:
    // Copies the words, so the client does not depend on the caller's storage.
    explicit Client(std::span<const std::string> words) : words(words.begin(), words.end()) {}
    int run();

private:
    /// Nothing when start-up goes on, else the exit code.
    std::optional<int> readSettings();
    void takeStartupSwitches();
    bool makePlatformObjects();
    void prepareOpenGl();
    void shutDown();

    std::vector<std::string> words;
    LaunchOptions startOptions;
    StartupSwitches switches;
    std::unique_ptr<BadWordFilter> wordFilter;
    // When run returns early, the members are destroyed in reverse order of declaration, so the
    // window goes before the visual and the display it was created from. A full run deletes them
    // in shutDown instead, in that function's own order.
    std::unique_ptr<DisplayDevice> display;
    std::unique_ptr<VisualConfig> visual;
    std::unique_ptr<AppWindow> window;
    std::unique_ptr<TranslationCatalogSet> catalogues;
    std::unique_ptr<MainView> mainView;
    std::unique_ptr<ViewRenderer> renderer;
};

int Client::run() {
    playingState().programPath = words.empty() ? std::string("vorlak") : words[0];
    // A local of run, so it lives through playing and shutdown and ends only when run returns.
    NetworkStartup network;
    if (!network.started()) {
        reportFatalError("Failed to initialize winsock.  Terminating.\n");
        return 1;
    }
    // Exactly 2.2 is accepted; a higher version is refused just like a lower one.
    if (network.majorVersion() != 2 || network.minorVersion() != 2) {
        reportFatalError("Version mismatch in winsock;  got %d.%d.  Terminating.\n", network.majorVersion(),
                         network.minorVersion());
        return 1;
    }
    // An early return here or after makePlatformObjects skips shutDown, so the settings are not
    // saved.
    if (const auto exitCode = readSettings()) return *exitCode;
    takeStartupSwitches();
    if (!makePlatformObjects()) return 1;
    // Comes after makePlatformObjects, which has by then applied the media folder from
    // "directory".
    startSoundUnlessMuted(switches.muteSound, startOptions.hasConfiguration);
    prepareOpenGl();
    startPlaying(*display, *renderer, startOptions, switches);
    shutDown();
    return 0;
}

/// The tables, the configuration file, the saved choices, the command line.
std::optional<int> Client::readSettings() {
    loadVariableTables();
    // Comes before the configuration file is read. If there is a file, applySavedChoices later
    // copies whatever the callsign variable then holds over this choice.
    takeCallsignFromEnvironment(startOptions);
    switches.clockStartTime = localTimeNow();
    startOptions.hasConfiguration = readConfiguration();
    if (startOptions.hasConfiguration) applySavedChoices(startOptions);
    // Set after the saved choices and before the command line is parsed.
    startOptions.useUDP = true;
    const ProgramVersion version{getAppVersion(), getProtocolVersion()};
    switch (parseCommandLine(words, startOptions, switches, version)) {
    case CommandLineOutcome::ExitOk:
        return 0;
    case CommandLineOutcome::ExitUsage:
        return 1;
    case CommandLineOutcome::Continue:
        break;
    }
    // Waits until the command line has been parsed, so that a "fixedTime" from any earlier step
    // counts. It changes only the time of day in the clock taken above.
    checkFixedTime(switches.clockStartTime);
    return std::nullopt;
}

/// The word filter, the console echo, the robots asked for and the e-mail text.
void Client::takeStartupSwitches() {
    PlayingState& state = playingState();
    wordFilter = loadWordFilter();
    // The playing state gets a bare pointer, null when chat is not to be filtered. The client
    // keeps the ownership and must clear this pointer before it deletes the filter.
    state.activeWordFilter = wordFilter.get();
    state.echoToConsole = switches.echoToConsole;
    state.echoAnsi = switches.echoAnsi;
    state.requestedRobotCount = switches.requestedRobotCount;
    // An empty login name is passed on as a missing one, so workOutEmail falls back to "anonymous"
    // instead of building an address that begins with '@'.
    const std::string login = os::userName();
    startOptions.setEmail(workOutEmail(switches.anonymousMode, settingIfSet("email"),
                                       login.empty() ? std::nullopt : std::optional<std::string>(login),
                                       NetAddress::canonicalHostName(std::nullopt)));
}

/// The display, the visual and the window, the media folder, the catalogues and the main view.
bool Client::makePlatformObjects() {
    SystemFactory& factory = SystemFactory::getInstance();
    // The order follows what each object is made from: the visual needs the display, the window
    // needs both, and the main view needs the window.
    display = factory.createDisplayDevice();
    if (display == nullptr) {
        reportFatalError("Can't open display.  Exiting.");
        return false;
    }
    visual = factory.createVisualConfig(*display);
    setUpVisual(*visual);
    window = factory.createAppWindow(*display, *visual);
    if (window == nullptr || !window->isValid()) {
        reportFatalError("Can't create window.  Exiting.");
        return false;
    }
    window->setTitle("vorlak");
    if (variables().isTrue("joystick")) window->initJoystick(variables().get("joystickname"));
    // Must come before the catalogues are loaded and the sound is started, so that both find the
    // chosen media folder.
    if (variables().isSet("directory")) getAudioDevice().setMediaPath(variables().get("directory"));
    catalogues = loadCatalogues();
    sizeWindow(*window, *display);
    mainView = std::make_unique<MainView>(*window);
    if (isFullScreenWanted()) mainView->setFullscreen();
    return true;
}

/// The GL defaults, the view renderer with the sky, and the saved display settings.
void Client::prepareOpenGl() {
    mainView->setMinSize(kMinWindowWidth, kMinWindowHeight);
    // The steps below call OpenGL, directly or through the renderer, and need this window's
    // context to be current.
    window->makeCurrent();
    setOpenGlDefaults();
    watchDepthBuffer();
    chooseFakeCursor();
    applySavedGamma(*window);
    renderer = std::make_unique<ViewRenderer>(*mainView);
    // Static, so that the address given to the renderer stays valid for as long as the renderer
    // lives.
    static const SkyClockAlmanac almanac;
    renderer->setSkyAlmanac(&almanac);
    if (startOptions.hasConfiguration) applySavedDisplaySettings(*renderer);
    applyViewSettings(*mainView, *renderer);
    if (variables().isSet("list")) startOptions.listServerURL = variables().get("list");
    // From here until saveSettings runs, the silenced callsigns are held in the list and no longer
    // in the variables.
    loadSilencedCallsigns(getSilenceList());
    if (variables().isSet("serverCacheAge"))
        KnownServerCache::instance().setMaxAgeMinutes(leadingNumber("serverCacheAge"));
}

/// The settings back into their file, then the objects in a fixed order: the screen gets its mode
/// back while sound still runs, and the renderer goes last.
void Client::shutDown() {
    // Comes first because it reads the display, the renderer and the window, all of which are
    // deleted below.
    saveSettings(display.get(), *renderer, startOptions, switches);
    ConfigFile::instance().write(getConfigFileName().string());
    markExitSaved(); // a closing console lets the system end the process from here on
    // Cleared before the filter is deleted, so that the playing state is not left with a dangling
    // pointer.
    playingState().activeWordFilter = nullptr;
    wordFilter.reset();
    // Needs the display object, which is deleted only after the window and the sound.
    display->setDefaultResolution();
    mainView.reset();
    window.reset();
    visual.reset();
    stopSound();
    display.reset();
    SystemFactory::destroyInstance();
    // The global pointer is cleared before its owner deletes the catalogues.
    setTranslationCatalogSet(nullptr);
    catalogues.reset();
    renderer.reset();
}

} // namespace

// The client is a temporary: it lives until run has returned, and its destructor then frees
// whatever an early return left behind.
int runClient(std::span<const std::string> words) { return Client(words).run(); }

} // namespace vorlak
