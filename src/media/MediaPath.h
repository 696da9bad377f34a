#pragma once

/// The names of media files: joining a directory and a name, finding and swapping a file's
/// extension, and the order in which a sound's file is looked for.
///
/// The audio device offers these as its own operations; they live here so that the readers and
/// the tools can use them without a device.

#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

/// The directory media files are read from when none is configured.
inline constexpr std::string_view kDefaultMediaDirectory = "data";
/// The extensions tried for an image and for a sound.
inline constexpr std::string_view kImageSuffix = "png";
inline constexpr std::string_view kSoundSuffix = "wav";

/// directory + "/" + name, or the name alone when the directory is empty or the name starts
/// with "/".
std::string joinPath(std::string_view directory, std::string_view name);

/// The index of the "." that starts the name's extension; 0 when there is none. Dots before the
/// last "/", and a dot at index 0, do not count.
std::size_t extensionStart(std::string_view name);

/// The name without its extension, followed by "." and the extension given.
std::string swapSuffix(std::string_view name, std::string_view extension);

/// Replaces every "/" by the system's own separator, in place.
void toNativePath(std::string& path);

/// The paths a sound's file is looked for under, first to last: in the media directory, as
/// named, then under "data", "../data" and "../../data", each followed by the same path with
/// the sound extension.
std::vector<std::string> soundSearchPaths(std::string_view name, std::string_view mediaDirectory);

} // namespace vorlak
