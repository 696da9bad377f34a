#pragma once

/// Screenshots: the picture of the 3-D view saved as "vlki0000.png", "vlki0001.png", ... in the
/// current directory, numbered from 0 at each start, the program's version in the file's
/// "Software" text.
///
/// The command only asks for a picture: the frame loop saves it from the frame it has just drawn,
/// before the buffers swap, since after a swap neither buffer holds a picture to rely on. The panel
/// then names the file and the picture's size, or says that the file could not be written.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

/// The handler of "screenshot": takes the next number and asks for the next drawn frame.
std::string screenshotCommand(const std::vector<std::string>& arguments);
/// Whether a screenshot waits for a drawn frame.
bool isScreenshotRequested();
/// Saves every screenshot asked for from the frame just drawn; the frame loop calls it every drawn
/// frame, after the overlays and before the swap.
void saveRequestedScreenshots();

/// "vlki%04d.png" filled with the number.
std::string screenshotFileName(int number);
/// Entry i is the whole part of 256 x (i / 256) ^ (1 / gamma); the identity for a gamma that is
/// not a positive number.
std::array<std::uint8_t, 256> screenshotGammaTable(float gamma);
/// Reads the read buffer's lower-left width x height pixels, corrects them through the table when
/// one is given, and writes them as PNG; false when the file could not be written.
bool writeScreenshot(const std::filesystem::path& path, int width, int height, std::string_view software,
                     const std::array<std::uint8_t, 256>* gamma);

} // namespace vorlak
