#pragma once

/// The client from its command line to its end: start-up fills the settings from their tables,
/// the configuration file and the command line, makes the window, the view and the sound, and
/// hands over to the playing phase; shutdown writes the settings back and deletes what start-up
/// made, in a fixed order.
///
/// The steps that decide something without a window are apart, for the tests.

#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

class DisplayDevice;
class ViewRenderer;
struct LaunchOptions;
struct StartupSwitches;

/// Runs the whole program on its words (the program path first); the exit code.
int runClient(std::span<const std::string> words);

/// The key-mapping table after the configuration file ran: it follows the bindings the file made,
/// and the default keys go in when there was no file or the file bound no key at all.
void setUpKeyBindings(bool configurationRead);

/// Full screen unless "_window" is set; a windowed run still goes full screen for the stereo,
/// stacked, three-view and anaglyph views.
bool isFullScreenWanted();

/// A window size and, when asked for, a position counted from the top-left corner.
struct WindowGeometry {
    int width = 0;
    int height = 0;
    bool hasPosition = false;
    int x = 0;
    int y = 0;
};

/// Reads "WIDTHxHEIGHT" or "WIDTHxHEIGHT{+-}X{+-}Y". Nothing for "default", for any other number of
/// fields, for a negative size, or for a sign that is neither '+' nor '-'. The size is raised to at
/// least 256 x 192; a '-' counts the offset from the right or bottom edge of the display.
std::optional<WindowGeometry> parseWindowGeometry(std::string_view text, int displayWidth, int displayHeight);

/// Reads "geometry" for a switch of display mode, which checks less: a size whenever the text
/// begins with a width and a height, whatever follows, raised to at least 256 x 192; a place only
/// when both offsets were read too, a '-' counting from the right or bottom edge. Nothing when no
/// width and height begin the text.
std::optional<WindowGeometry> readSwitchedWindowGeometry(std::string_view text, int displayWidth,
                                                         int displayHeight);

/// "H:M:S" within a day replaces the clock's hours, minutes and seconds; false, with the clock
/// unchanged, for anything else.
bool applyFixedTime(std::tm& clock, std::string_view text);

/// The e-mail text sent when joining: the saved one, or for "default" the login name and the host's
/// name, "anonymous" when either is missing. An anonymous run sends "default".
std::string workOutEmail(bool anonymous, const std::optional<std::string>& saved,
                         const std::optional<std::string>& loginName,
                         const std::optional<std::string>& hostName);

/// The choices saved by an earlier run: callsign, team, server, port and team colours.
/// "_window" and "_multisample" are unset, so that only this run's command line sets them.
void applySavedChoices(LaunchOptions& options);

/// Moves the callsigns saved as "silencedPerson0", "silencedPerson1", ... into the list, unsetting
/// each; the first missing number ends the list.
void loadSilencedCallsigns(std::vector<std::string>& list);
/// Saves the list as "silencedPerson0", "silencedPerson1", ... for the next run.
void saveSilencedCallsigns(const std::vector<std::string>& list);

/// Saves the name of the display format the next run starts in as "resolution": the current
/// format; while a trial of another format runs, the one before the trial, which the trial would
/// have gone back to; while the full-screen window is minimised, the one it had before. Without
/// such a format "resolution" keeps its value.
void saveVideoFormat(const DisplayDevice* display);

/// Writes the start-up choices and the display settings back into their variables, so that the
/// configuration file saves them.
void saveSettings(DisplayDevice* display, ViewRenderer& renderer, const LaunchOptions& options,
                  const StartupSwitches& switches);

} // namespace vorlak
