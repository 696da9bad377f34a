/*
 * Keeps a queue of file names between the command, which only adds to it, and savePending, which
 * writes all of them from the same frame. The pixels pass through a gamma table if the "gamma"
 * variable is set, and then go to the PNG writer. Saving reads from OpenGL, so it needs the
 * context current on the calling thread.
 */
#include "vorlak/play/Screenshot.h"

#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "media/PngWriter.h"
#include "ogl/OpenGl.h"
#include "render/MainView.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/startup/Version.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace vorlak {

namespace {

/// Screenshots taken since the start; the next one's number.
int screenshotCounter = 0;
/// Files asked for and not yet saved.
std::vector<std::string> pendingScreenshots;

// A longer text is cut by snprintf, which still ends it with a null; the buffer has one byte more
// for that.
constexpr std::size_t kPanelTextLimit = 127;

std::optional<std::array<std::uint8_t, 256>> gammaTableFromSettings() {
    VariableDatabase& variables = VariableDatabase::instance();
    if (!variables.isSet("gamma")) return std::nullopt;
    return screenshotGammaTable(variables.eval("gamma"));
}

/// Writes every file asked for from the read buffer and tells the panel how it went.
void savePending() {
    if (pendingScreenshots.empty()) return;
    const MainView* view = playingState().mainView;
    // Without a view the names stay in the queue for a later call.
    if (!view) return;
    const int width = view->getWidth();
    const int height = view->getHeight();
    const auto gamma = gammaTableFromSettings();
    for (const std::string& name : pendingScreenshots) {
        const bool saved = writeScreenshot(name, width, height, getAppVersion(), gamma ? &*gamma : nullptr);
        char text[kPanelTextLimit + 1];
        if (saved) {
            std::snprintf(text, sizeof text, "%s: %dx%d", name.c_str(), width, height);
        } else {
            std::snprintf(text, sizeof text, "%s: could not be written", name.c_str());
        }
        postPanelMessage(nullptr, text, MessageTab::Misc);
    }
    // Failed files are dropped along with the saved ones, so each request is tried once.
    pendingScreenshots.clear();
}

} // namespace

std::string screenshotFileName(int number) {
    char name[32];
    // Four digits are the minimum, not a limit: 7 gives "vlki0007.png" and 10000 gives
    // "vlki10000.png".
    std::snprintf(name, sizeof name, "vlki%04d.png", number);
    return name;
}

std::array<std::uint8_t, 256> screenshotGammaTable(float gamma) {
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        // Negated so that a NaN, which fails every comparison, keeps the identity entry just as
        // zero and negative values do.
        if (!(gamma > 0.0f)) continue;
        // With a gamma of 2, entry 64 becomes 256 x 0.25 ^ 0.5 = 128.
        const float corrected = 256.0f * std::pow(static_cast<float>(i) / 256.0f, 1.0f / gamma);
        table[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(std::clamp(truncateToInt32(corrected), 0, 255));
    }
    return table;
}

bool writeScreenshot(const std::filesystem::path& path, int width, int height, std::string_view software,
                     const std::array<std::uint8_t, 256>* gamma) {
    if (width <= 0 || height <= 0) return false;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // The buffer has no padding between rows. OpenGL's default alignment of 4 would stretch a row
    // 5 pixels wide from 15 to 16 bytes and write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    if (gamma) {
        for (std::uint8_t& sample : pixels) sample = (*gamma)[sample];
    }
    const PngPicture picture{width, height, PngColourType::rgb, pixels};
    return writePngFile(path, picture, software);
}

std::string screenshotCommand(const std::vector<std::string>& arguments) {
    if (!arguments.empty()) return "usage: screenshot";
    pendingScreenshots.push_back(screenshotFileName(screenshotCounter++));
    return {};
}

bool isScreenshotRequested() { return !pendingScreenshots.empty(); }

void saveRequestedScreenshots() { savePending(); }

} // namespace vorlak
