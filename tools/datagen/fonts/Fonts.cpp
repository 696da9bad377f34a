/*
 * Writes a PNG for each built-in font into the data directory, followed by the licence notice for
 * the fonts. Each step reports its own failure on stderr and returns false, which ends the run.
 */
#include "../Generators.h"
#include "BuiltInFonts.h"
#include "FontLicences.h"
#include "media/PngWriter.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace vorlak::datagen {

namespace {

constexpr const char* kLicenceFileName = "font_licenses.txt";

bool writeFontPicture(const std::filesystem::path& dataDirectory, const BuiltInFont& font) {
    const auto picture = makeBuiltInFontPicture(font);
    if (!picture) {
        // The name is printed with an explicit length, so it need not end in a null character.
        std::fprintf(stderr, "vorlak-datagen: cannot make the font %.*s\n",
                     static_cast<int>(font.name.size()), font.name.data());
        return false;
    }
    const auto path = dataDirectory / (std::string(font.name) + ".png");
    const PngPicture png{picture->width, picture->height, PngColourType::greyAlpha, picture->pixels};
    if (!writePngFile(path, png)) {
        std::fprintf(stderr, "vorlak-datagen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

bool writeLicenceNotice(const std::filesystem::path& dataDirectory) {
    const auto path = dataDirectory / kLicenceFileName;
    // Binary mode keeps the notice's line ends the same on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string_view notice = fontLicenceNotice();
    out.write(notice.data(), static_cast<std::streamsize>(notice.size()));
    if (!out) std::fprintf(stderr, "vorlak-datagen: cannot write %s\n", path.string().c_str());
    return static_cast<bool>(out);
}

} // namespace

// Stops at the first font that fails. Pictures written before it stay in place, and the notice is
// written only after all of them succeeded.
bool writeFonts(const std::filesystem::path& dataDirectory) {
    for (const BuiltInFont& font : builtInFonts()) {
        if (!writeFontPicture(dataDirectory, font)) return false;
    }
    return writeLicenceNotice(dataDirectory);
}

} // namespace vorlak::datagen
