// The data directory as the build made it: every file loads through the game's own readers, every
// picture the game asks for is there, and the pictures keep the promises the drawing code relies on.

#include "media/ImageLoader.h"
#include "media/WavReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace vorlak {
namespace {

const std::filesystem::path kData = VORLAK_DATA_DIRECTORY;

// These carry metrics rows below the atlas, so their full height is exempt from the power of two
// rule.
const std::set<std::string> kFontPictures{"timesbr", "timesbi", "helvbr", "helvbi", "fixedmr", "fixedbr"};

// Looks at the top level of the directory and not into subfolders. Directory iteration has no
// fixed order, so the sort keeps failures in the same order from run to run.
std::vector<std::filesystem::path> filesWithExtension(const std::string& extension) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kData)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Takes the name with its extension. An empty result also serves as an answer: the mountain test
// counts upwards until a picture fails to load.
std::optional<RgbaImage> loadPicture(const std::string& name) {
    const ImageOpener open = [](const std::string& path) -> std::unique_ptr<std::istream> {
        auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
        // A stream that failed to open is still an object, so it is turned into null here to tell
        // the loader that there is no file.
        if (!in->is_open()) return nullptr;
        return in;
    };
    return loadRgbaImage((kData / name).string(), open);
}

// A power of two has a single bit set: 64 & 63 is 0, while 96 & 95 is 64. Zero would pass the bit
// test, hence the check for a positive value.
bool isPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

// Pixels are four values each, row by row, with alpha fourth. Row 0 is the bottom of the picture,
// as the mountain test shows by finding the foot there and the sky at the last row.
int alphaAt(const RgbaImage& image, int x, int y) {
    return image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3];
}

/// Mean difference of the colour channels between two columns (or rows) of a picture.
double lineDifference(const RgbaImage& image, bool columns, int a, int b) {
    // Walking along a column takes as many steps as the picture is high, along a row as many as it
    // is wide.
    const int length = columns ? image.height : image.width;
    double sum = 0.0;
    for (int i = 0; i < length; ++i) {
        const std::size_t pa = columns ? (static_cast<std::size_t>(i) * image.width + a) * 4
                                       : (static_cast<std::size_t>(a) * image.width + i) * 4;
        const std::size_t pb = columns ? (static_cast<std::size_t>(i) * image.width + b) * 4
                                       : (static_cast<std::size_t>(b) * image.width + i) * 4;
        for (int channel = 0; channel < 3; ++channel) {
            sum += std::abs(image.pixels[pa + channel] - image.pixels[pb + channel]);
        }
    }
    // The sum covers three channels per pixel, so dividing by both gives a mean step per channel
    // that does not depend on the picture's size.
    return sum / (3.0 * length);
}

TEST(DataDirectory, EveryPictureLoadsWithPowerOfTwoSides) {
    const auto files = filesWithExtension(".png");
    // Without this an empty directory would pass, as the loop would check nothing.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const std::string name = file.stem().string();
        const auto image = loadPicture(file.filename().string());
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->pixels.size(), static_cast<std::size_t>(image->width) * image->height * 4) << name;
        if (kFontPictures.count(name)) {
            // A font picture holds 28 rows of metrics under its atlas, which becomes a texture.
            EXPECT_TRUE(isPowerOfTwo(image->width) && image->width <= 512)
                << name << " is " << image->width << " wide";
            // A picture 156 high passes, for example, as its atlas is 128 high.
            EXPECT_TRUE(isPowerOfTwo(image->height - 28) && image->height - 28 <= 512)
                << name << " is " << image->height << " high";
            continue;
        }
        // Textures are uploaded at most 512 on a side: anything larger would be scaled down.
        EXPECT_TRUE(isPowerOfTwo(image->width) && image->width <= 512)
            << name << " is " << image->width << " wide";
        EXPECT_TRUE(isPowerOfTwo(image->height) && image->height <= 512)
            << name << " is " << image->height << " high";
    }
}

TEST(DataDirectory, EverySoundLoads) {
    for (const auto& file : filesWithExtension(".wav")) {
        const auto sound = readSoundFile(file.string());
        ASSERT_TRUE(sound) << file.filename().string();
        EXPECT_EQ(sound->rate, 22050) << file.filename().string();
        EXPECT_GT(sound->frameCount, 0) << file.filename().string();
    }
}

TEST(DataDirectory, HoldsEveryPictureTheGameAsksFor) {
    std::vector<std::string> names{"std_ground", "zone_ground", "clouds",  "wall",      "std_wall", "boxwall",
                                   "roof",       "pyrwall",     "caution", "thief",     "missile",  "flag",
                                   "menu_arrow", "title",       "bolt",    "mountain1", "explode1"};
    // These four teams have bases; the lists below are longer, since rogue, rabbit and hunter have
    // tanks and the first two of those also have bolts.
    for (const std::string team : {"red_", "green_", "blue_", "purple_"}) {
        names.push_back(team + "basetop");
        names.push_back(team + "basewall");
    }
    for (const std::string team : {"red_", "green_", "blue_", "purple_", "rogue_", "rabbit_", "hunter_"}) {
        names.push_back(team + "tank");
    }
    for (const std::string team : {"red_", "green_", "blue_", "purple_", "rogue_", "rabbit_"}) {
        names.push_back(team + "bolt");
        names.push_back(team + "super_bolt");
    }
    for (const auto& name : names)
        EXPECT_TRUE(std::filesystem::is_regular_file(kData / (name + ".png"))) << name;
}

TEST(DataDirectory, RepeatingPicturesHaveNoSeam) {
    for (const std::string name :
         {"std_ground", "zone_ground", "clouds", "wall", "std_wall", "boxwall", "roof", "pyrwall", "caution",
          "red_basewall", "blue_tank", "rabbit_tank"}) {
        const auto image = loadPicture(name + ".png");
        ASSERT_TRUE(image) << name;
        // Across the edge where the picture meets its next copy, neighbours differ no more than
        // neighbours inside it do.
        for (const bool columns : {true, false}) {
            const int last = (columns ? image->width : image->height) - 1;
            const double seam = lineDifference(*image, columns, last, 0);
            double inside = 0.0;
            for (int i = 0; i < last; ++i) inside += lineDifference(*image, columns, i, i + 1);
            // There are as many neighbouring pairs as the index of the last line: 64 lines make 63
            // pairs.
            inside /= last;
            // The limit scales with the picture's own roughness: a mean inside of 5 allows a seam
            // below 12. The added 2 leaves some room for a flat picture, whose mean is near 0.
            EXPECT_LT(seam, inside * 2.0 + 2.0) << name << (columns ? " left and right" : " top and bottom");
        }
    }
}

TEST(DataDirectory, MountainsShareTheirHeightAndJoinInARing) {
    std::vector<RgbaImage> mountains;
    // The pictures are numbered from 1, and the first missing number ends the set.
    for (int k = 1;; ++k) {
        auto image = loadPicture("mountain" + std::to_string(k) + ".png");
        if (!image) break;
        mountains.push_back(std::move(*image));
    }
    ASSERT_GE(mountains.size(), 2u);
    // Rows run upwards, so the last row that is at least half opaque is the ridge. A column with
    // no such pixel gives 0.
    const auto ridge = [](const RgbaImage& image, int x) {
        int top = 0;
        for (int y = 0; y < image.height; ++y) {
            if (alphaAt(image, x, y) >= 128) top = y;
        }
        return top;
    };
    for (std::size_t k = 0; k < mountains.size(); ++k) {
        const RgbaImage& here = mountains[k];
        // The modulo makes the last picture meet the first, which closes the ring.
        const RgbaImage& next = mountains[(k + 1) % mountains.size()];
        ASSERT_EQ(here.height, mountains[0].height);
        ASSERT_EQ(here.width, next.width);
        // The ring shows each picture from s = 1/H to (H - 1)/H: the ridge runs on across the join.
        const int h = here.height;
        // With a width of 512 and a height of 256, end is column 510 and start is column 2.
        const int end = here.width * (h - 1) / h;
        const int start = here.width / h;
        EXPECT_LE(std::abs(ridge(here, end) - ridge(next, start)), 3) << "mountain" << k + 1;
        EXPECT_EQ(alphaAt(here, here.width / 2, h - 1), 0) << "sky above mountain" << k + 1;
        EXPECT_EQ(alphaAt(here, here.width / 2, 0), 255) << "foot of mountain" << k + 1;
    }
}

TEST(DataDirectory, GlowsFadeOutBeforeTheirFrameEdges) {
    struct Sheet {
        std::string name;
        int frames;  // frames across and up
        bool isBeam; // a beam runs on along t, so only its sides fade
    };
    std::vector<Sheet> sheets{{"missile", 4, false}, {"explode1", 8, false}, {"thief", 1, true}};
    // The empty prefix stands for the plain bolt and super_bolt pictures.
    for (const std::string team : {"", "red_", "green_", "blue_", "purple_", "rogue_", "rabbit_"}) {
        sheets.push_back({team + "bolt", 1, false});
        sheets.push_back({team + "super_bolt", 1, false});
    }
    for (const auto& sheet : sheets) {
        const auto image = loadPicture(sheet.name + ".png");
        ASSERT_TRUE(image) << sheet.name;
        ASSERT_EQ(image->width % sheet.frames, 0) << sheet.name;
        const int frame = image->width / sheet.frames;
        // The drawing discards coverage below 0.1: the border of every frame must show nothing.
        int worst = 0;
        for (int edge = 0; edge < image->width; edge += frame) {
            // The first and last line of each frame, taken as a column and, unless the sheet is a
            // beam, as a row too.
            for (const int line : {edge, edge + frame - 1}) {
                // The index counts rows and columns alike up to the width, so a sheet has to be
                // square.
                for (int i = 0; i < image->width; ++i) {
                    worst = std::max(worst, alphaAt(*image, line, i));
                    if (!sheet.isBeam) worst = std::max(worst, alphaAt(*image, i, line));
                }
            }
        }
        // 25 of 255 is 0.098 and is discarded, while 26 is 0.102 and would show.
        EXPECT_LT(worst, 26) << sheet.name;
    }
}

TEST(DataDirectory, MenuArrowIsAStripOfSquareFrames) {
    const auto arrow = loadPicture("menu_arrow.png");
    ASSERT_TRUE(arrow);
    // Whole-number division: a strip of 128 by 32 gives 4, and a single square frame gives 1 and
    // fails.
    EXPECT_GT(arrow->width / arrow->height, 1);
    EXPECT_EQ(arrow->width % arrow->height, 0);
}

} // namespace
} // namespace vorlak
