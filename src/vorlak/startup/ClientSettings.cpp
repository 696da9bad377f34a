#include "vorlak/startup/ClientSettings.h"

#include "base/Os.h"
#include "config/ConfigFile.h"
#include "ogl/OpenGl.h"
#include "vorlak/startup/CommandLine.h"
#include "vorlak/startup/LaunchOptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

namespace vorlak {
namespace {

FlagHelpHook* flagHelpHook = nullptr;

constexpr bool kSaved = true;
constexpr bool kThisRun = false;

constexpr std::array kClientDefaults{
    ClientDefault{"udpnet", "1", kSaved},
    ClientDefault{"email", "default", kSaved},
    ClientDefault{"team", "Rogue", kSaved},
    ClientDefault{"list", kDefaultListServerURL, kSaved},
    ClientDefault{"volume", "10", kSaved},
    ClientDefault{"latitude", "37.5", kSaved},
    ClientDefault{"longitude", "122", kSaved},
    ClientDefault{"joystick", "0", kSaved},
    ClientDefault{"enhancedRadar", "1", kSaved},
    ClientDefault{"coloredradarshots", "1", kSaved},
    ClientDefault{"linedradarshots", "0", kSaved},
    ClientDefault{"sizedradarshots", "0", kSaved},
    ClientDefault{"panelopacity", "0.3", kSaved},
    ClientDefault{"radarsize", "4", kSaved},
    ClientDefault{"mouseboxsize", "5", kSaved},
    ClientDefault{"bigfont", "0", kSaved},
    ClientDefault{"colorful", "1", kSaved},
    ClientDefault{"underline", "0", kSaved},
    ClientDefault{"zbuffer", "1", kSaved},
    ClientDefault{"killerhighlight", "0", kSaved},
    ClientDefault{"serverCacheAge", "0", kSaved},
    ClientDefault{"slowKeyboard", "0", kThisRun},
    ClientDefault{"displayRadarFlags", "1", kSaved},
    ClientDefault{"displayMainFlags", "1", kSaved},
    ClientDefault{"displayBinoculars", "0", kThisRun},
    ClientDefault{"displayScore", "1", kSaved},
    ClientDefault{"displayZoom", "1", kSaved},
    ClientDefault{"displayFlagHelp", "1", kSaved, AccessLevel::User, onDisplayFlagHelpChanged},
    ClientDefault{"displayRadarRange", "0.5", kThisRun},
    ClientDefault{"roamZoomMax", "120", kThisRun},
    ClientDefault{"roamZoomMin", "15", kThisRun},
    ClientDefault{"maxQuality", "3", kThisRun},
    ClientDefault{"altImageDir", "alternate", kSaved},
    ClientDefault{"groundTexRepeat", "0.1", kSaved},
    ClientDefault{"groundHighResTexRepeat", "0.05", kSaved},
    ClientDefault{"boxWallTexRepeat", "1.5", kSaved},
    ClientDefault{"boxWallHighResTexRepeat", "5.0", kSaved},
    ClientDefault{"pryWallTexRepeat", "3.0", kSaved},
    ClientDefault{"pryWallHighResTexRepeat", "8.0", kSaved},
    ClientDefault{"stdGroundTexture", "std_ground", kSaved},
    ClientDefault{"zoneGroundTexture", "zone_ground", kSaved},
    ClientDefault{"boxWallTexture", "boxwall", kSaved},
    ClientDefault{"boxTopTexture", "roof", kSaved},
    ClientDefault{"pyrWallTexture", "pyrwall", kSaved},
    ClientDefault{"cautionTexture", "caution", kSaved},
    ClientDefault{"tankTexture", "tank", kSaved},
    ClientDefault{"boltTexture", "bolt", kSaved},
    ClientDefault{"laserTexture", "laser", kSaved},
    ClientDefault{"baseTopTexture", "basetop", kSaved},
    ClientDefault{"baseWallTexture", "basewall", kSaved},
    ClientDefault{"redTeamPrefix", "red_", kSaved},
    ClientDefault{"blueTeamPrefix", "blue_", kSaved},
    ClientDefault{"greenTeamPrefix", "green_", kSaved},
    ClientDefault{"purpleTeamPrefix", "purple_", kSaved},
    ClientDefault{"rabbitTeamPrefix", "rabbit_", kSaved},
    ClientDefault{"hunterTeamPrefix", "hunter_", kSaved},
    ClientDefault{"rogueTeamPrefix", "rogue_", kSaved},
    ClientDefault{"superPrefix", "super_", kSaved},
};
static_assert(kClientDefaults.size() == 58);

/// The radar, the options menu and the speed test read the lower-case name.
constexpr ClientDefault kEnhancedRadarLowerCase{"enhancedradar", "1", kSaved};

void loadDefault(VariableDatabase& database, const ClientDefault& row) {
    database.set(row.name, row.value, AccessLevel::Program);
    database.setDefault(row.name, row.value);
    database.setPersistent(row.name, row.persistent);
    database.setPermission(row.name, row.permission);
    if (row.onChange != nullptr) database.addCallback(row.name, row.onChange, nullptr);
}

/// Three fractions, when the text holds them all and each is a number.
std::optional<Vec3> readColor(std::string_view text) {
    const std::string copy(text);
    float red = 0.0f, green = 0.0f, blue = 0.0f;
    if (std::sscanf(copy.c_str(), "%f %f %f", &red, &green, &blue) != 3) return std::nullopt;
    if (!std::isfinite(red) || !std::isfinite(green) || !std::isfinite(blue)) return std::nullopt;
    return Vec3{std::clamp(red, 0.0f, 1.0f), std::clamp(green, 0.0f, 1.0f), std::clamp(blue, 0.0f, 1.0f)};
}

} // namespace

std::span<const ClientDefault> clientDefaults() { return kClientDefaults; }

void loadClientDefaults() {
    VariableDatabase& database = VariableDatabase::instance();
    for (const ClientDefault& row : kClientDefaults) loadDefault(database, row);
    loadDefault(database, kEnhancedRadarLowerCase);
}

void setFlagHelpHook(FlagHelpHook* hook) { flagHelpHook = hook; }

void onDisplayFlagHelpChanged(const std::string& name, void*) {
    if (flagHelpHook == nullptr) return;
    flagHelpHook(VariableDatabase::instance().isTrue(name));
}

int contextDepthBits() {
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    return bits;
}

void onZBufferChanged(const std::string& name, void* userData) {
    const auto* source = static_cast<const DepthBitsSource*>(userData);
    VariableDatabase& database = VariableDatabase::instance();
    if (source == nullptr || !database.isTrue(name) || source->depthBits() != 0) return;
    // Out while it sets the value itself, so that its own change does not call it again.
    database.removeCallback(name, onZBufferChanged, userData);
    database.set(name, "0", AccessLevel::Program);
    database.addCallback(name, onZBufferChanged, userData);
}

bool wantsMultisampling() {
    VariableDatabase& database = VariableDatabase::instance();
    return database.isTrue("multisample") || database.isTrue("_multisample");
}

// Without a documents folder the name would be relative, and a relative name is read from the
// working directory but written under "data" (the data-file locator's rule for output): made
// absolute here, the file read at start-up is the one written at exit.
std::filesystem::path getOwnFilesFolder() {
    const std::filesystem::path folder = os::documentsFolderOrDefault() / "My Vorlak Files";
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    return error ? folder : absolute;
}

std::filesystem::path getConfigFileName() { return getOwnFilesFolder() / "vorlak19.vkc"; }

// Saves from before the name was absolute went through the data-file locator, which wrote the
// relative name under <directory> or data: read once through the locator as before (which finds
// the one under <directory> only when that is set by now, as the command line comes later), the
// file is then written in its new place at exit.
bool readConfigurationFile() {
    ConfigFile& file = ConfigFile::instance();
    const std::filesystem::path name = getConfigFileName();
    if (file.read(name.string())) return true;
    const std::filesystem::path earlier = os::documentsFolderOrDefault() / "My Vorlak Files" / "vorlak19.vkc";
    std::error_code error;
    if (earlier.is_absolute() || std::filesystem::exists(name, error) || error) return false;
    return file.read(earlier.string());
}

std::filesystem::path getCacheDirName() { return getOwnFilesFolder() / "cache"; }

std::filesystem::path getDefaultWordFileName() { return getOwnFilesFolder() / "badwords.txt"; }

void parseTankColor(TeamId team, std::string_view text) {
    if (const auto color = readColor(text)) setTeamColors(team, *color, teamRadarColor(team));
}

void parseRadarColor(TeamId team, std::string_view text) {
    if (const auto color = readColor(text)) setTeamColors(team, teamTankColor(team), *color);
}

void saveLaunchChoices(const LaunchOptions& options, const StartupSwitches& switches) {
    VariableDatabase& database = VariableDatabase::instance();
    constexpr AccessLevel level = AccessLevel::Program;
    database.set("callsign", options.callsign, level);
    database.set("team", teamName(options.team), level);
    database.set("server", options.serverName, level);
    if (options.serverPort == kDefaultServerPort)
        database.unset("port", level);
    else
        database.set("port", std::to_string(options.serverPort), level);
    database.set("list", options.listServerURL, level);
    database.setPersistent("_window", false);
    database.setPersistent("_multisample", false);
    // An anonymous run joined as "default"; the e-mail text the player saved stays theirs.
    if (!switches.anonymousMode) database.set("email", options.email, level);
}

} // namespace vorlak
