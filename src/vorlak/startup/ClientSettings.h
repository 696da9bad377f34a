#pragma once

/// The client's own settings: their defaults, where they are saved, and the saved team colours.
///
/// The settings are variables of the variable database, loaded from one table before the
/// configuration file runs, so that every line of the file and every option overrides them.
/// Persistent ones are written back to the configuration file at exit.

#include "config/VariableDatabase.h"
#include "world/Team.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace vorlak {

struct LaunchOptions;
struct StartupSwitches;

struct ClientDefault {
    std::string_view name;
    std::string_view value;
    bool persistent;
    AccessLevel permission = AccessLevel::User;
    VariableCallback* onChange = nullptr;
};

/// Every client setting with its default, in the order they are loaded.
std::span<const ClientDefault> clientDefaults();

/// Sets each setting to its default and gives it its persistence, permission and callback.
/// Also gives "enhancedradar", the name that the radar reads, the default of "enhancedRadar".
void loadClientDefaults();

/// What the playing code does when "displayFlagHelp" changes: shows (true) or clears the help of
/// the user's tank's flag. Until one is installed a change does nothing, as when there is no tank.
using FlagHelpHook = void(bool show);
void setFlagHelpHook(FlagHelpHook* hook);

/// The change callback of "displayFlagHelp".
void onDisplayFlagHelpChanged(const std::string& name, void* userData);

/// The depth-buffer bits of the current OpenGL context.
int contextDepthBits();

/// What onZBufferChanged asks for the depth bits; start-up passes one whose query is
/// contextDepthBits as the callback's user data.
struct DepthBitsSource {
    int (*depthBits)();
};

/// The change callback of "zbuffer" that start-up registers: asking for the depth buffer on a
/// context that has none sets "zbuffer" back to "0". The user data is a DepthBitsSource.
void onZBufferChanged(const std::string& name, void* userData);

/// True when the visual should ask for multisampling: the saved "multisample" setting, or
/// "_multisample", which -multisample sets for one run.
bool wantsMultisampling();

/// The folder of the player's own files: "My Vorlak Files" in the user's documents folder, or
/// where os::documentsFolderOrDefault puts it without one ("C:\My Vorlak Files" on Windows, the
/// working directory on Linux). Always an absolute path.
std::filesystem::path getOwnFilesFolder();

/// The configuration file: "vorlak19.vkc" in the folder of the player's own files.
std::filesystem::path getConfigFileName();

/// Reads the configuration file; where it is not there, the file that the same settings saved
/// under a relative name while the folder of the player's own files had one. True when a file
/// was read.
bool readConfigurationFile();

/// The folder of the world cache and the server list cache: "cache" in that folder.
std::filesystem::path getCacheDirName();

/// The chat word file read when no other is named: "badwords.txt" in that folder.
std::filesystem::path getDefaultWordFileName();

/// Reads "r g b" fractions; with all three the team's tank colour becomes them, each clamped to
/// 0 .. 1, and its radar colour stays. Fewer than three change nothing.
void parseTankColor(TeamId team, std::string_view text);
/// The same for the team's radar colour, keeping its tank colour.
void parseRadarColor(TeamId team, std::string_view text);

/// Writes the start-up choices back into their settings, so that the configuration file saves
/// them: callsign, team, server, port (unset at the default port), list server and e-mail text.
/// An anonymous run keeps the saved e-mail text. "_window" and "_multisample" are made to last
/// this run only.
void saveLaunchChoices(const LaunchOptions& options, const StartupSwitches& switches);

} // namespace vorlak
