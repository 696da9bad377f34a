// An image file as the data folder holds it, through the loader the textures use: tried as a
// PNG picture, then as an SGI one, and widened to RGBA.
#include "media/ImageLoader.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorlak;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const ImageOpener open = [&bytes](const std::string& name) -> std::unique_ptr<std::istream> {
        if (name != "picture") return nullptr;
        return std::make_unique<std::istringstream>(bytes, std::ios::binary);
    };
    const auto image = loadRgbaImage("picture", open);
    if (image && image->pixels.size() != static_cast<std::size_t>(image->width) * image->height * 4)
        __builtin_trap();
    return 0;
}
