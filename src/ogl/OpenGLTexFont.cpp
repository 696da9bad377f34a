/*
 * Draws text from a glyph picture, either as textured quads or, when texture filtering is off, as
 * one-bit bitmaps scaled to the font's size. Building a font reads the metrics from the picture's
 * first rows and the atlas from the rest, into a glyph set held by shared pointer. Setting a size
 * looks for bitmaps that another font already made for that size; missing ones are made at the
 * first draw that needs them. Drawing and measuring read escape sequences through the same parser,
 * so both skip the same bytes. The built-in fonts are loaded on first request and kept for the
 * whole process.
 */
#include "ogl/OpenGLTexFont.h"

#include "base/Timestamp.h"
#include "config/ErrorReporting.h"
#include "ogl/GlPrimitive.h"
#include "ogl/TextureLibrary.h"
#include "world/Team.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace vorlak {

namespace {

// Two banks of seven metrics, each metric taking two rows for its two bytes: 2 x 7 x 2 = 28.
constexpr int kMetricRows = 28;
constexpr int kGlyphCount = 95; // characters 32 to 126
constexpr GLenum kLuminance4Alpha4 = 0x8043;
constexpr char kEscape = '\033';
/// Bitmap glyphs are made for whole-pixel sizes: no glyph is made larger than a screen.
constexpr int kMaxBitmapSide = 1024;

struct GlyphMetrics {
    // Normalised: atlas coordinates as fractions, sizes as fractions of the font height.
    float s0 = 0, t0 = 0, ds = 0, dt = 0;
    // Multiplied by the font's width or height when drawn, so one set of metrics serves every
    // size.
    float xOffset = 0, yOffset = 0, width = 0, height = 0, advance = 0;
    // In atlas pixels.
    int atlasX = 0, atlasY = 0, pixelWidth = 0, pixelHeight = 0, pixelXOffset = 0, pixelYOffset = 0,
        pixelAdvance = 0;
};

// One bit per pixel, in the row layout glBitmap reads. The origin and the move are in pixels of
// the scaled size.
struct BitmapGlyph {
    int width = 1;
    int height = 1;
    float xOrigin = 0, yOrigin = 0, xMove = 0;
    std::vector<GLubyte> bits;
};

// 0 underlines in cyan, 1 in grey, and 2 in whatever GL colour is current.
int underlineMode = 0;

/// Metric m of glyph g: a signed 16-bit value, high byte in an even row, low byte in the row above.
int readMetric(std::span<const std::uint8_t> rgba, int pictureWidth, int glyph, int metric) {
    const int column = glyph < 64 ? glyph : glyph - 64;
    // Each bank is 64 columns wide, one column per glyph. Glyph 70, metric 3 is therefore read in
    // column 6 from rows 14 + 6 = 20 and 21. The cast to a signed 16-bit value lets the bytes 0xFF
    // 0xFE come out as -2.
    const int row = glyph < 64 ? 2 * metric : 14 + 2 * metric;
    const auto red = [&](int y) { return rgba[(static_cast<std::size_t>(y) * pictureWidth + column) * 4]; };
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(red(row) << 8 | red(row + 1)));
}

} // namespace

struct OpenGLTexFont::TexFontGlyphSet {
    Texture atlas;
    DrawState state;
    // 0 marks a set that was never built; setSize tests this before dividing by it.
    float fontHeight = 0;
    float ascentRatio = 0, descentRatio = 0, spacingRatio = 0;
    std::array<GlyphMetrics, 96> slots{};
    // The atlas's red channel, kept in memory because the bitmaps are sampled from it. mapWidth is
    // its row length.
    std::vector<std::uint8_t> brightness;
    int mapWidth = 0;

    /// False, and nothing made, when the picture's metrics do not fit it.
    bool build(int pictureWidth, int pictureHeight, std::span<const std::uint8_t> rgba);
};

struct OpenGLTexFont::TexFontBitmapSet {
    // Owning the glyph set keeps its address from being reused while this set lives, so
    // findBitmapSet can tell fonts apart by comparing pointers.
    std::shared_ptr<TexFontGlyphSet> glyphs;
    int width = 0;
    int height = 0;
    std::array<BitmapGlyph, kGlyphCount> glyph;
};

namespace {

// Newest first; a set lives while a font of its size refers to it.
std::vector<std::weak_ptr<OpenGLTexFont::TexFontBitmapSet>>& bitmapSets() {
    static auto* sets = new std::vector<std::weak_ptr<OpenGLTexFont::TexFontBitmapSet>>;
    return *sets;
}

std::shared_ptr<OpenGLTexFont::TexFontBitmapSet> findBitmapSet(const OpenGLTexFont::TexFontGlyphSet* glyphs,
                                                               int width, int height) {
    auto& sets = bitmapSets();
    // Sets whose last font is gone are swept out here, at each search, so the list does not grow
    // with every size once used.
    std::erase_if(sets, [](const auto& entry) { return entry.expired(); });
    for (const auto& entry : sets) {
        auto set = entry.lock();
        if (set && set->glyphs.get() == glyphs && set->width == width && set->height == height) return set;
    }
    return nullptr;
}

/// A whole-pixel size from a float size, coded so that no value can overflow the conversion.
int wholePixels(float size) {
    // Written as a negated comparison so that NaN gives 0 along with zero and negative sizes. 12.9
    // gives 12, and infinity gives 65536.
    if (!(size > 0.0f)) return 0;
    return size < 65536.0f ? static_cast<int>(size) : 65536;
}

} // namespace

// Every check runs before a member is written: metrics are gathered in a local array and copied
// over at the end, so a rejected picture leaves the set empty.
bool OpenGLTexFont::TexFontGlyphSet::build(int pictureWidth, int pictureHeight,
                                           std::span<const std::uint8_t> rgba) {
    // The metrics need 64 columns, and at least one row must remain for the atlas.
    if (pictureWidth < 64 || pictureHeight <= kMetricRows) return false;
    if (rgba.size() < static_cast<std::size_t>(pictureWidth) * pictureHeight * 4) return false;
    const int atlasHeight = pictureHeight - kMetricRows;

    const int ascent = readMetric(rgba, pictureWidth, 0, 0);
    const int descent = readMetric(rgba, pictureWidth, 0, 1);
    const int spacing = readMetric(rgba, pictureWidth, 0, 2);
    // The sum is the font height by which the metrics below are divided, so it must be positive.
    if (ascent + descent <= 0) return false;
    const float h0 = static_cast<float>(ascent + descent);

    std::array<GlyphMetrics, 96> read{};
    for (int slot = 0; slot < kGlyphCount; ++slot) {
        // Glyph 0 holds the font-wide ascent, descent and spacing, so the character in slot n is
        // glyph n + 1. The seven values are width, height, atlas x, atlas y, advance, x offset and
        // y offset, in that order.
        std::array<int, 7> m{};
        for (int metric = 0; metric < 7; ++metric)
            m[metric] = readMetric(rgba, pictureWidth, slot + 1, metric);
        const int glyphWidth = m[0], glyphHeight = m[1], atlasX = m[2], atlasY = m[3];
        // Keeps each glyph's rectangle inside the atlas. The bitmap sampling in bitmapsForSize
        // indexes the brightness map without a check of its own and relies on this.
        if (glyphWidth < 0 || glyphHeight < 0 || atlasX < 0 || atlasY < 0 ||
            atlasX + glyphWidth > pictureWidth || atlasY + glyphHeight > atlasHeight)
            return false;
        auto& glyph = read[static_cast<std::size_t>(slot)];
        glyph.s0 = static_cast<float>(atlasX) / static_cast<float>(pictureWidth);
        glyph.t0 = static_cast<float>(atlasY) / static_cast<float>(atlasHeight);
        glyph.ds = static_cast<float>(glyphWidth) / static_cast<float>(pictureWidth);
        glyph.dt = static_cast<float>(glyphHeight) / static_cast<float>(atlasHeight);
        glyph.xOffset = static_cast<float>(m[5]) / h0;
        glyph.yOffset = static_cast<float>(m[6]) / h0;
        glyph.width = static_cast<float>(glyphWidth) / h0;
        glyph.height = static_cast<float>(glyphHeight) / h0;
        // With ascent 12 and descent 4, h0 is 16 and an advance of 8 is stored as 0.5; at a font
        // width of 32 that moves the pen 16 units.
        glyph.advance = static_cast<float>(m[4]) / h0;
        glyph.atlasX = atlasX;
        glyph.atlasY = atlasY;
        glyph.pixelWidth = glyphWidth;
        glyph.pixelHeight = glyphHeight;
        glyph.pixelAdvance = m[4];
        glyph.pixelXOffset = m[5];
        glyph.pixelYOffset = m[6];
    }

    // The metric rows are cut off here, so atlas coordinates count from the first row after them.
    const auto atlasPixels = rgba.subspan(static_cast<std::size_t>(kMetricRows) * pictureWidth * 4,
                                          static_cast<std::size_t>(atlasHeight) * pictureWidth * 4);
    brightness.resize(static_cast<std::size_t>(atlasHeight) * pictureWidth);
    for (std::size_t pixel = 0; pixel < brightness.size(); ++pixel)
        brightness[pixel] = atlasPixels[pixel * 4];
    mapWidth = pictureWidth;
    atlas = Texture(pictureWidth, atlasHeight, atlasPixels, 2, true, kLuminance4Alpha4);

    fontHeight = h0;
    ascentRatio = static_cast<float>(ascent) / h0;
    descentRatio = static_cast<float>(descent) / h0;
    spacingRatio = static_cast<float>(spacing) / h0;
    slots = read;

    DrawStateBuilder builder(state);
    builder.setTexture(atlas);
    builder.setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Fragments with an alpha of 0.1 or less are dropped before blending.
    builder.setAlphaTest(GL_GREATER, 0.1f);
    state = builder.getState();
    return true;
}

// Starts with an empty glyph set instead of a null pointer, so the other methods can read it
// unchecked; its metrics are all zero and text measures as 0.
OpenGLTexFont::OpenGLTexFont() : glyphs(std::make_shared<TexFontGlyphSet>()) {
    for (auto& color : colors) color = {1.0f, 1.0f, 1.0f};
}

OpenGLTexFont::OpenGLTexFont(int pictureWidth, int pictureHeight, std::span<const std::uint8_t> rgba)
    : OpenGLTexFont() {
    auto made = std::make_shared<TexFontGlyphSet>();
    // A picture that fails the checks leaves the empty set in place, and isValid then returns
    // false.
    if (made->build(pictureWidth, pictureHeight, rgba)) glyphs = std::move(made);
}

bool OpenGLTexFont::isValid() const { return glyphs->atlas.isValid(); }

void OpenGLTexFont::setSize(float newWidth, float newHeight) {
    const float h0 = glyphs->fontHeight;
    if (h0 <= 0.0f) {
        width = newWidth;
        height = newHeight;
        bitmaps.reset();
        return;
    }
    float sx = newWidth / h0;
    float sy = newHeight / h0;
    // A font less than 14 high is scaled by whole factors of at least 1 unless both factors exceed
    // 2. With h0 12, a request for 30 by 20 gives factors 2.5 and 1.67, floored to 2 and 1, so the
    // size becomes 24 by 12. The stored size can thus differ from the requested one.
    if (h0 < 14.0f && (!(sx > 2.0f) || !(sy > 2.0f))) {
        sx = std::max(std::floor(sx), 1.0f);
        sy = std::max(std::floor(sy), 1.0f);
    }
    width = sx * h0;
    height = sy * h0;
    // Only looks for existing bitmaps. A null result also lets go of the old size's set, and
    // bitmapsForSize makes the new one when it is drawn.
    auto found = findBitmapSet(glyphs.get(), wholePixels(width), wholePixels(height));
    if (found != bitmaps) bitmaps = std::move(found);
}

float OpenGLTexFont::getAscent() const { return height * glyphs->ascentRatio; }
float OpenGLTexFont::getDescent() const { return height * glyphs->descentRatio; }
float OpenGLTexFont::letterSpacing() const { return height * glyphs->spacingRatio; }
// Added to the y of a line's middle, this gives the baseline that centres the text: ascent 12 and
// descent 4 give -4, so the text reaches from 8 above the middle to 8 below.
float OpenGLTexFont::baselineOffset() const { return (getDescent() - getAscent()) / 2.0f; }

void OpenGLTexFont::setColor(int slot, const std::array<float, 3>& rgb) {
    if (slot < 0 || slot >= static_cast<int>(colors.size())) return;
    colors[static_cast<std::size_t>(slot)] = rgb;
}

std::array<float, 3> OpenGLTexFont::getPulseColor(const std::array<float, 3>& color, float time) {
    // A triangle wave with a period of a quarter second: the factor is 1 at time 0, 0.75 at
    // 0.0625, 0.5 at 0.125, then climbs back to 1.
    const float f = 0.5f + 0.5f * std::fabs(std::fmod(time, 0.25f) - 0.125f) / 0.125f;
    return {f * color[0], f * color[1], f * color[2]};
}

std::array<float, 3> OpenGLTexFont::escapeColor(int index) const {
    switch (index) {
    case 5:
        return {1.0f, 1.0f, 1.0f};
    case 6:
        return {0.5f, 0.5f, 0.5f};
    case 7:
        return {0.5f, 0.8f, 0.85f};
    default:
        // Indices 0 to 4 come from the font's own palette; 5 to 7 above are fixed colours that
        // setColor does not change.
        return colors[static_cast<std::size_t>(std::clamp(index, 0, 4))];
    }
}

namespace {

/// What one escape sequence does to the text that follows it.
struct EscapeEffect {
    bool applies = false;
    bool blink = false;
    bool underline = false;
    int colorIndex = -1; // unchanged
};

/// Colour index by SGR parameter 30 to 37.
constexpr std::array<int, 8> kSgrColors{6, 1, 2, 0, 3, 4, 7, 5};

/// Reads the sequence whose ESC stands at `escape`; returns the position after what it consumed. A
/// sequence cut off by the end of the text, or ended by anything but 'm', has no effect.
std::size_t readEscape(std::string_view text, std::size_t escape, bool blink, bool underline,
                       EscapeEffect& effect) {
    std::size_t position = escape + 1;
    if (position >= text.size()) return position;
    // ESC followed by anything but '[' swallows that one character as well.
    if (text[position] != '[') return position + 1;
    // Starts from the caller's blink and underline, so a sequence changes only what it names. For
    // "\033[5;31m" the loop first turns blink on, then sets colour index 1, and the 'm' commits
    // both.
    EscapeEffect pending{true, blink, underline, -1};
    for (;;) {
        ++position; // the '[' or ';'
        const std::size_t digits = position;
        while (position < text.size() && text[position] >= '0' && text[position] <= '9') ++position;
        if (position >= text.size()) return position;
        const char end = text[position];
        if (end != ';' && end != 'm') return position + 1;
        const auto parameter = text.substr(digits, position - digits);
        // Parameters are compared as text, so "00" or an empty one matches nothing and is passed
        // over.
        if (parameter == "0") {
            pending.blink = false;
            pending.underline = false;
            pending.colorIndex = 6;
        } else if (parameter == "4") {
            pending.underline = true;
        } else if (parameter == "5") {
            pending.blink = true;
        } else if (parameter.size() == 2 && parameter[0] == '3' && parameter[1] >= '0' &&
                   parameter[1] <= '7') {
            pending.colorIndex = kSgrColors[static_cast<std::size_t>(parameter[1] - '0')];
        }
        if (end == 'm') {
            // The effect is written only here, at the closing 'm', so a broken sequence leaves the
            // caller's copy untouched even if some parameters were already read.
            effect = pending;
            return position + 1;
        }
    }
}

} // namespace

float OpenGLTexFont::getStringWidth(std::string_view text) const {
    float total = 0.0f;
    for (std::size_t position = 0; position < text.size();) {
        // Read as unsigned so that bytes from 128 up fail the range test below instead of turning
        // into negative slots.
        const auto c = static_cast<unsigned char>(text[position]);
        if (c == kEscape) {
            EscapeEffect ignored;
            position = readEscape(text, position, false, false, ignored);
            continue;
        }
        if (c >= 32 && c <= 126) total += glyphs->slots[c - 32].advance;
        ++position;
    }
    return total * width;
}

void OpenGLTexFont::draw(std::string_view text, float x, float y, float z) const { drawChars(text, x, y, z); }

// Tries the font's own set, then one shared by another font of the same glyphs and size, and makes
// a new set only when both fail. The returned reference stays good while this font keeps that set.
const OpenGLTexFont::TexFontBitmapSet& OpenGLTexFont::bitmapsForSize() const {
    const int w = wholePixels(width);
    const int h = wholePixels(height);
    if (bitmaps && bitmaps->width == w && bitmaps->height == h) return *bitmaps;
    if (auto found = findBitmapSet(glyphs.get(), w, h)) {
        bitmaps = std::move(found);
        return *bitmaps;
    }
    auto made = std::make_shared<TexFontBitmapSet>();
    made->glyphs = glyphs;
    made->width = w;
    made->height = h;
    const TexFontGlyphSet& set = *glyphs;
    // An empty font has height 0; dividing by 1 instead gives blank one-pixel bitmaps.
    const float h0 = set.fontHeight > 0.0f ? set.fontHeight : 1.0f;
    const float sx = static_cast<float>(w) / h0;
    const float sy = static_cast<float>(h) / h0;
    for (int slot = 0; slot < kGlyphCount; ++slot) {
        const auto& metrics = set.slots[static_cast<std::size_t>(slot)];
        auto& glyph = made->glyph[static_cast<std::size_t>(slot)];
        // A glyph without pixels, such as a space, still gets a 1 by 1 blank bitmap, since drawing
        // it is what goes with its advance.
        glyph.width = std::clamp(wholePixels(static_cast<float>(metrics.pixelWidth) * sx), 1, kMaxBitmapSide);
        glyph.height =
            std::clamp(wholePixels(static_cast<float>(metrics.pixelHeight) * sy), 1, kMaxBitmapSide);
        // glBitmap subtracts the origin from the raster position, so a glyph that starts to the
        // right of the pen needs a negative x origin.
        glyph.xOrigin = -(sx * static_cast<float>(metrics.pixelXOffset));
        glyph.yOrigin = sy * static_cast<float>(metrics.pixelYOffset);
        glyph.xMove = sx * static_cast<float>(metrics.pixelAdvance);
        // Rows are padded to 4 bytes, GL's default unpack alignment: a width of 10 takes 4 bytes
        // and a width of 33 takes 8.
        const int rowBytes = (glyph.width + 31) / 32 * 4;
        glyph.bits.assign(static_cast<std::size_t>(rowBytes) * glyph.height, 0);
        // A glyph of zero width or height may stand exactly on the atlas's far edge, where
        // sampling would read past the map; its bits stay clear.
        if (metrics.pixelWidth == 0 || metrics.pixelHeight == 0 || set.brightness.empty()) continue;
        for (int row = 0; row < glyph.height; ++row) {
            // Nearest sampling: row 3 of an 8-row bitmap made from a 16-row glyph reads glyph row
            // 6. As row is below the bitmap height, the result stays inside the glyph.
            const int mapY = metrics.atlasY + row * metrics.pixelHeight / glyph.height;
            for (int column = 0; column < glyph.width; ++column) {
                const int mapX = metrics.atlasX + column * metrics.pixelWidth / glyph.width;
                const auto level = set.brightness[static_cast<std::size_t>(mapY) * set.mapWidth + mapX];
                // The leftmost pixel is the highest bit of its byte: column 10 sets 0x80 >> 2 =
                // 0x20 in byte 1.
                if (level > 31)
                    glyph.bits[static_cast<std::size_t>(row) * rowBytes + column / 8] |=
                        static_cast<GLubyte>(0x80 >> (column % 8));
            }
        }
    }
    // The list keeps only a weak entry; the font's own pointer set below is what holds the set
    // alive.
    bitmapSets().insert(bitmapSets().begin(), made);
    bitmaps = std::move(made);
    return *bitmaps;
}

namespace {

// A default bundle, so no texture or blending affects the bitmaps. It is never destroyed, because
// its handle lasts for the whole process.
const DrawState& bitmapTextState() {
    static auto* state = new DrawState;
    return *state;
}

} // namespace

// The textured path keeps one GL_QUADS primitive open over the whole string, while the bitmap path
// has none open between characters. No colour is sent here before the first completed escape
// sequence, so until then the text takes the GL colour the caller set.
void OpenGLTexFont::drawChars(std::string_view text, float x, float y, float z) const {
    static constexpr const char* kSource = "ogl/OpenGLTexFont";
    const bool textured = Texture::getFilter() != 0;
    const TexFontGlyphSet& set = *glyphs;
    const TexFontBitmapSet* bitmapSet = nullptr;
    if (textured) {
        set.state.setState();
        beginPrimitive(GL_QUADS, kSource, __LINE__);
    } else {
        bitmapSet = &bitmapsForSize();
        bitmapTextState().setState();
    }

    // Read once per call, so all blinking characters of the string pulse in step.
    const float time = Timestamp::getCurrent().getSeconds();
    bool blink = false;
    bool underline = false;
    std::array<float, 3> color{1.0f, 1.0f, 1.0f};
    const auto sendTextColor = [&] {
        const auto shown = blink ? getPulseColor(color, time) : color;
        glColor3fv(shown.data());
    };
    const auto setUnderlineColor = [&] {
        static constexpr std::array<float, 3> kCyan{0.5f, 0.8f, 0.85f};
        static constexpr std::array<float, 3> kGrey{0.5f, 0.5f, 0.5f};
        if (underlineMode == 0)
            glColor3fv(kCyan.data());
        else if (underlineMode == 1)
            glColor3fv(kGrey.data());
    };

    for (std::size_t position = 0; position < text.size();) {
        const auto c = static_cast<unsigned char>(text[position]);
        if (blink) {
            const auto pulse = getPulseColor(color, time);
            glColor3fv(pulse.data());
        }
        if (c == kEscape) {
            EscapeEffect effect;
            position = readEscape(text, position, blink, underline, effect);
            if (effect.applies) {
                blink = effect.blink;
                underline = effect.underline;
                if (effect.colorIndex >= 0) color = escapeColor(effect.colorIndex);
                // Sends the plain colour; if the text now blinks, the next pass of the loop
                // replaces it with the pulsing one.
                glColor3fv(color.data());
            }
            continue;
        }
        ++position;
        if (c < 32 || c > 126) continue;
        const std::size_t slot = c - 32;
        const auto& metrics = set.slots[slot];
        if (textured) {
            const float quadWidth = width * metrics.width;
            const float quadHeight = height * metrics.height;
            // Rounds the quad's corner to a whole unit: x 10.3 with an offset of 1.4 gives
            // floor(12.2) = 12. The pen x itself stays unrounded, so rounding errors do not add up
            // along the string.
            const float x0 = std::floor(x + 0.5f + width * metrics.xOffset);
            const float y0 = std::floor(y + 0.5f - height * metrics.yOffset);
            if (underline) {
                // GL state cannot change inside a primitive, so the quads are closed before the
                // untextured line is drawn. Afterwards the font's bundle and the text colour must
                // be set again, since resetAll leaves no bundle current and the underline may have
                // changed the colour.
                endPrimitive(kSource, __LINE__);
                DrawState::resetAll();
                setUnderlineColor();
                beginPrimitive(GL_LINES, kSource, __LINE__);
                glVertex3f(x, y - 1.0f, z);
                glVertex3f(x + width * metrics.advance + 1.0f, y - 1.0f, z);
                endPrimitive(kSource, __LINE__);
                set.state.setState();
                sendTextColor();
                beginPrimitive(GL_QUADS, kSource, __LINE__);
            }
            glTexCoord2f(metrics.s0, metrics.t0);
            glVertex3f(x0, y0, z);
            glTexCoord2f(metrics.s0 + metrics.ds, metrics.t0);
            glVertex3f(x0 + quadWidth, y0, z);
            glTexCoord2f(metrics.s0 + metrics.ds, metrics.t0 + metrics.dt);
            glVertex3f(x0 + quadWidth, y0 + quadHeight, z);
            glTexCoord2f(metrics.s0, metrics.t0 + metrics.dt);
            glVertex3f(x0, y0 + quadHeight, z);
            x += width * metrics.advance;
        } else {
            const auto& glyph = bitmapSet->glyph[slot];
            // glRasterPos captures the current colour for the bitmap, so the text colour must have
            // been sent before this call. That is why the underline branch below restores it
            // before the next character.
            glRasterPos3f(x + 1.0f, y + 1.0f, z);
            glBitmap(glyph.width, glyph.height, glyph.xOrigin, glyph.yOrigin, glyph.xMove, 0.0f,
                     glyph.bits.data());
            if (underline) {
                setUnderlineColor();
                beginPrimitive(GL_LINES, kSource, __LINE__);
                glVertex3f(x, y - 1.0f, z);
                glVertex3f(x + glyph.xMove, y - 1.0f, z);
                endPrimitive(kSource, __LINE__);
                sendTextColor();
            }
            // The pen is advanced by hand because each character sets the raster position afresh.
            x += glyph.xMove;
        }
    }
    if (textured) endPrimitive(kSource, __LINE__);
}

void setUnderlineColorMode(int mode) { underlineMode = mode == 0 || mode == 1 ? mode : 2; }

std::string getUnderlineColorMode() { return std::to_string(underlineMode); }

namespace {

constexpr std::array<const char*, kBuiltinFontCount> kBuiltinFontNames{"timesbr", "timesbi", "helvbr",
                                                                       "helvbi",  "fixedmr", "fixedbr"};

std::array<std::optional<OpenGLTexFont>, kBuiltinFontCount>& builtinFonts() {
    // Never destroyed: the fonts hold textures, which must not be deleted after the context.
    static auto* fonts = new std::array<std::optional<OpenGLTexFont>, kBuiltinFontCount>;
    return *fonts;
}

// Tells getFont whether any picture has been found so far, which decides the kind of error it
// reports.
bool anyBuiltinFontLoaded = false;

} // namespace

OpenGLTexFont getFont(int index, bool required) {
    // An index out of range gives an empty font even when the font is required.
    if (index < 0 || index >= kBuiltinFontCount) return OpenGLTexFont();
    auto& slot = builtinFonts()[static_cast<std::size_t>(index)];
    // Loads at first request. An optional font that fails leaves its slot empty, so the next
    // request tries again.
    if (!slot) {
        const char* name = kBuiltinFontNames[static_cast<std::size_t>(index)];
        if (const auto picture = loadImage(name)) {
            OpenGLTexFont font(picture->width, picture->height, picture->pixels);
            if (font.isValid()) {
                // The team colours fill the palette before the font is stored, so every font
                // handed out later starts with them.
                for (int team = 0; team < 7; ++team) {
                    font.setColor(team, toArray(teamRadarColor(teamFromNumber(team))));
                }
                slot = font;
                anyBuiltinFontLoaded = true;
            }
        }
        if (!slot && required) {
            const std::string message = std::string("Can't continue without font: ") + name;
            // No font yet may mean no data directory at all; a picture missing or damaged in a
            // folder that exists is only that picture's fault.
            if (!anyBuiltinFontLoaded && !isDataDirectoryPresent())
                reportMissingDataDirectory(message);
            else
                reportFatalError("%s", message.c_str());
            // A required font with a valid index therefore never comes back empty.
            std::exit(1);
        }
    }
    return slot ? *slot : OpenGLTexFont();
}

} // namespace vorlak
